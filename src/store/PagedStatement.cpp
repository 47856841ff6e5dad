#include "store/PagedStatement.h"

#include "store/SqlDialect.h"

namespace {

// A key as it is compared: with the pinyin collation for text in pinyin order.
QString compared(const OrderKey &key, SqlEngine engine)
{
    return key.pinyin ? key.expression + pinyinCollation(engine) : key.expression;
}

// Conditions on one key against one value of the last row, with the values they bind.
struct KeyConditions {
    const OrderKey &key;
    const QVariant &last;
    SqlEngine engine;

    // The row comes after the last on this key.
    QString after(QVariantList &values) const
    {
        const QString k = compared(key, engine);
        if (last.isNull()) // NULL is first ascending, last descending
            return key.descending ? QStringLiteral("(1=0)") : QStringLiteral("(%1 IS NOT NULL)").arg(k);
        values << last;
        if (key.descending)
            return key.nullable ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(k) : QStringLiteral("(%1 < ?)").arg(k);
        return QStringLiteral("(%1 > ?)").arg(k);
    }

    QString equal(QVariantList &values) const
    {
        const QString k = compared(key, engine);
        if (last.isNull())
            return QStringLiteral("(%1 IS NULL)").arg(k);
        values << last;
        return QStringLiteral("(%1 = ?)").arg(k);
    }

    // The row comes after or with the last on this key: a range an index can start at.
    // Empty where it would say nothing or need an OR.
    QString fromLast(QVariantList &values) const
    {
        const QString k = compared(key, engine);
        if (last.isNull())
            return key.descending ? QStringLiteral("(%1 IS NULL)").arg(k) : QString();
        if (key.descending && key.nullable)
            return {};
        values << last;
        return QStringLiteral("(%1 %2 ?)").arg(k, key.descending ? QStringLiteral("<=") : QStringLiteral(">="));
    }
};

} // namespace

QString PagedStatement::orderBy() const
{
    QStringList keys;
    for (const OrderKey &key : order) {
        QString text = compared(key, engine) + (key.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        // A server puts NULL last ascending: say where it goes, as SQLite has it.
        if (key.nullable && engine == SqlEngine::PostgreSQL)
            text += key.descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        keys << text;
    }
    return QStringLiteral(" order by ") + keys.join(QStringLiteral(", "));
}

BoundStatement PagedStatement::whole() const
{
    return {select + from + orderBy(), values};
}

BoundStatement PagedStatement::page(const QVariantList &after, int rows) const
{
    QString keyColumns;
    for (qsizetype i = 0; i < order.size(); ++i)
        keyColumns += QStringLiteral(", %1 as \"key%2\"").arg(order[i].expression).arg(i);
    BoundStatement statement{select + keyColumns + from, values};
    if (!after.isEmpty()) {
        // k1 > l1 OR (k1 = l1 AND (k2 > l2 OR (k2 = l2 AND ... id > l_id))), built from
        // the last key outwards; led by k1 >= l1 for the index.
        QVariantList afterValues;
        QString condition;
        for (qsizetype i = order.size() - 1; i >= 0; --i) {
            const KeyConditions key{order[i], after.value(i), engine};
            if (condition.isEmpty()) {
                condition = key.after(afterValues);
                continue;
            }
            QVariantList equalValues, laterValues;
            const QString equal = key.equal(equalValues);
            const QString later = key.after(laterValues);
            condition = QStringLiteral("(%1 OR (%2 AND %3))").arg(later, equal, condition);
            afterValues = laterValues + equalValues + afterValues;
        }
        QVariantList rangeValues;
        const QString range = KeyConditions{order.first(), after.value(0), engine}.fromLast(rangeValues);
        if (!range.isEmpty())
            statement.text += QStringLiteral(" AND ") + range;
        statement.text += QStringLiteral(" AND ") + condition;
        statement.values += rangeValues + afterValues;
    }
    statement.text += orderBy() + QStringLiteral(" LIMIT %1").arg(rows);
    return statement;
}

#include "queries/ListStatement.h"

#include "store/DocumentTotals.h"
#include "store/Numbers.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"

#include <QLocale>
#include <algorithm>

QString ListConditions::text() const
{
    QString text;
    for (const SqlCondition &condition : m_conditions)
        text += QStringLiteral(" AND ") + condition.text;
    return text;
}

bool ListConditions::onLines() const
{
    return std::any_of(m_conditions.cbegin(), m_conditions.cend(),
                       [](const SqlCondition &condition) { return condition.onLines; });
}

QVariantList ListConditions::values() const
{
    QVariantList values;
    for (const SqlCondition &condition : m_conditions)
        values += condition.values;
    return values;
}

namespace {

QString quotedAlias(const QString &title)
{
    return QLatin1Char('"') + title + QLatin1Char('"');
}

} // namespace

OrderKey pinyinKey(const QString &expression)
{
    return {expression, false, true};
}

OrderKey rowKey(const QString &expression, SortDirection direction)
{
    return {expression, direction == SortDirection::Descending, false, false};
}

PagedStatement ListStatement::listStatement(const ListConditions &conditions,
                                            const std::optional<ListSort> &sort) const
{
    QStringList selected;
    for (const ListColumn &column : columns)
        selected << column.expression + QStringLiteral(" as ") + quotedAlias(column.title);
    PagedStatement statement{QStringLiteral("select ") + selected.join(QLatin1Char(',')),
                             from + where + conditions.text(), conditions.values(), order, engine};
    if (sort) {
        // By the column's expression: a server takes no collation on an alias, and
        // none on a number; text sorts by pinyin.
        OrderKey sorted{quotedAlias(sort->title), sort->direction == SortDirection::Descending, !sort->number};
        for (const ListColumn &column : columns) {
            if (column.title == sort->title)
                sorted.expression = column.expression;
        }
        statement.order = {sorted};
    }
    statement.order << key;
    return statement;
}

BoundStatement ListStatement::totalsStatement(const ListConditions &conditions) const
{
    if (headerTotals && !conditions.onLines()) {
        QString text = QStringLiteral("select coalesce(sum(LineRows), 0) as ") + kRecordCountTitle;
        for (qsizetype index = 0; index < sums.size(); ++index) {
            text += QLatin1Char(',') + summedDocumentTotal(int(index) + 1) + QStringLiteral(" as ")
                    + quotedAlias(sums[index].title);
        }
        text += QStringLiteral(" from %1%2 Where (%1.theDel=0)").arg(headerTotals->header, headerTotals->joins)
                + conditions.text();
        return {text, conditions.values()};
    }
    QString text = QStringLiteral("select count(*) as ") + kRecordCountTitle;
    for (const ListSum &sum : sums)
        text += QLatin1Char(',') + exactSum(sum.expression) + QStringLiteral(" as ") + quotedAlias(sum.title);
    text += (totalsFrom.isEmpty() ? from : totalsFrom) + where + conditions.text();
    return {text, conditions.values()};
}

BoundStatement ListStatement::anyRowStatement(const ListConditions &conditions) const
{
    return {QStringLiteral("select 1") + from + where + conditions.text() + QStringLiteral(" LIMIT 1"),
            conditions.values()};
}

std::optional<SqlCondition> storageCondition(const QString &column, const QStringList &storages,
                                             StorageRule rule)
{
    if (storages.isEmpty()) {
        if (rule == StorageRule::WhenListed)
            return std::nullopt;
        return SqlCondition{QStringLiteral("(0=1)")};
    }
    SqlCondition condition{QStringLiteral("(%1 IN (%2))").arg(column, placeholders(storages.size()))};
    for (const QString &storage : storages)
        condition.values << storage;
    return condition;
}

QString sumText(const QVariant &value, SumFormat format)
{
    const double number = value.isNull() ? 0.0 : value.toDouble();
    if (format == SumFormat::Money)
        return QLocale(QLocale::Chinese, QLocale::China).toString(roundToCents(number), 'f', 2);
    return numberText(number);
}

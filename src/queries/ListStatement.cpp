#include "queries/ListStatement.h"

#include "store/DirectRows.h"
#include "store/DocumentTotals.h"
#include "store/Numbers.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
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

bool ListConditions::narrows() const
{
    return std::any_of(m_conditions.cbegin(), m_conditions.cend(),
                       [](const SqlCondition &condition) { return condition.narrows; });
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

// The exact sum of a sum of a list valued at its items' prices: a stored count, or a
// count at the item's price. A server's decimals are exact: each line's amount is rounded
// to four decimals, as a stored figure is, and added as it is, which costs it far less
// than making whole ten-thousandths of every line as SQLite's REAL values need (exactSum).
QString pricedListSum(const ListSum &sum, SqlEngine engine)
{
    const QString figure = sum.atItemPrice ? QStringLiteral("(%1)*UArticle.APrice").arg(sum.expression)
                                           : sum.expression;
    if (engine == SqlEngine::SQLite)
        return exactSum(figure);
    return sum.atItemPrice ? QStringLiteral("SUM(ROUND(%1, 4))").arg(figure) : QStringLiteral("SUM(%1)").arg(figure);
}

// The list's tables with the items joined to the lines.
QString withItems(const ItemPriceTotals &priced)
{
    return priced.tables + QStringLiteral(" INNER JOIN UArticle ON UArticle.ID = ") + priced.item;
}

// Each item's price in ten-thousandths, none for an item without one; every item is in it.
QHash<qint64, std::optional<qint64>> itemPrices(const QSqlDatabase &database)
{
    QHash<qint64, std::optional<qint64>> prices;
    DirectRows items(database, QStringLiteral("SELECT ID, APrice FROM UArticle"));
    while (items.next())
        prices.insert(items.integer(0), items.tenThousandths(1));
    return prices;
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
    if (!sort) {
        statement.order << key;
        return statement;
    }
    const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                     [&sort](const ListColumn &column) { return column.title == sort->title; });
    const bool descending = sort->direction == SortDirection::Descending;
    // By the column's expression: a server takes no collation on an alias, and none on
    // a number; text sorts by pinyin.
    if (column == columns.cend()) {
        statement.order = {OrderKey{quotedAlias(sort->title), descending, !sort->number}, key};
        return statement;
    }
    const OrderKey sorted{column->expression, descending, !sort->number && !column->plainOrder};
    const auto route = conditions.narrows() ? sortRoutes.cend() : sortRoutes.constFind(column->table);
    if (route == sortRoutes.cend()) {
        statement.order = {sorted, key};
        return statement;
    }
    // Every key in the sort's direction, so that the engine reads the table's index
    // forwards or backwards and each row's lines by theirs, and stops after a page.
    statement.from = route->from + where + conditions.text();
    statement.order = {sorted};
    for (const QString &tableKey : route->tableKeys)
        statement.order << rowKey(tableKey, sort->direction);
    statement.order << rowKey(key.expression, sort->direction);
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
    for (const ListSum &sum : sums) {
        const QString summed = itemPriceTotals ? pricedListSum(sum, engine) : exactSum(sum.expression);
        text += QLatin1Char(',') + summed + QStringLiteral(" as ") + quotedAlias(sum.title);
    }
    text += (itemPriceTotals ? withItems(*itemPriceTotals) : from) + where + conditions.text();
    return {text, conditions.values()};
}

ListTotals ListStatement::totals(const QSqlDatabase &database, const ListConditions &conditions) const
{
    if (itemPriceTotals && engine == SqlEngine::SQLite)
        return totalsAtItemPrices(database, conditions);
    const BoundStatement statement = totalsStatement(conditions);
    QSqlQuery row = runStatement(database, statement.text, statement.values, ResultRows::ForwardOnly);
    ListTotals totals;
    if (!row.next())
        return totals;
    totals.records = row.value(0).toLongLong();
    for (int column = 1; column <= sums.size(); ++column)
        totals.sums << row.value(column);
    return totals;
}

// Each sum added exactly in ten-thousandths. A line whose item is gone is not in the list.
ListTotals ListStatement::totalsAtItemPrices(const QSqlDatabase &database, const ListConditions &conditions) const
{
    const ItemPriceTotals &priced = *itemPriceTotals;
    QStringList columns{priced.item};
    for (const ListSum &sum : sums)
        columns << sum.expression;
    // A search on item columns needs the items joined; the others read the lines alone.
    const QString tables = conditions.onLines() ? withItems(priced) : priced.tables;
    DirectRows lines(database,
                     QStringLiteral("select ") + columns.join(QLatin1Char(',')) + tables + where
                         + conditions.text(),
                     conditions.values());
    // Read while the lines are open: on SQLite the prices then come from the same snapshot.
    const QHash<qint64, std::optional<qint64>> prices = itemPrices(database);
    const qsizetype sumCount = sums.size();
    QList<TenThousandthsSum> figures(sumCount);
    ListTotals totals;
    while (lines.next()) {
        const auto price = prices.constFind(lines.integer(0));
        if (price == prices.cend())
            continue;
        ++totals.records;
        for (qsizetype index = 0; index < sumCount; ++index) {
            std::optional<qint64> figure = lines.tenThousandths(int(index) + 1);
            if (figure && sums[index].atItemPrice)
                figure = *price ? std::optional(amountOf(**price, *figure)) : std::nullopt;
            figures[index].add(figure);
        }
    }
    for (const TenThousandthsSum &figure : figures)
        totals.sums << figure.value();
    return totals;
}

BoundStatement ListStatement::anyRowStatement(const ListConditions &conditions, const QString &lookFirstAt) const
{
    const QString order = lookFirstAt.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + lookFirstAt;
    return {QStringLiteral("select 1") + from + where + conditions.text() + order + QStringLiteral(" LIMIT 1"),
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

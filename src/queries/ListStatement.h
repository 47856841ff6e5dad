#pragma once

#include "store/PagedStatement.h"
#include "store/Schema.h"
#include "store/SqlStatement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The statements of a filtered list, without widgets. The list statement and the totals
// statement are both made from one ListStatement and one ListConditions, so the totals
// always count exactly the rows the list shows.

// One AND condition with its bound values, e.g. {"(AName like ? or thePY like ?)", {p, p}}.
struct SqlCondition {
    QString text;
    QVariantList values = {};
    bool onLines = false; // compares columns of the lines or items, not only the header's
    bool narrows = false; // a filter or state the user chose, which may leave few rows
};

// The AND conditions of one search, in the order they were added.
class ListConditions {
public:
    void add(const SqlCondition &condition) { m_conditions.append(condition); }
    void add(const std::optional<SqlCondition> &condition)
    {
        if (condition)
            add(*condition);
    }
    // " AND c1 AND c2 ...", empty without conditions.
    QString text() const;
    QVariantList values() const;
    bool onLines() const;
    bool narrows() const;

private:
    QList<SqlCondition> m_conditions;
};

// The table whose index serves a title-click sort on a column: the sort reads that
// table in the order of its index and the lines of each of its rows
// (ListStatement::sortRoutes). A sort on a column no index serves (None) orders the rows
// it selects.
enum class SortTable { None, Lines, Header, Item, Supplier };

// One column of the list: the statement's expression and the alias that is its title.
struct ListColumn {
    QString expression;
    QString title;
    int width = 0;       // pixels; 0 keeps the grid's default
    bool hidden = false; // read by commands (AID, SID, ID), not shown
    SortTable table = SortTable::None;
    // Dates and document numbers: their text in the engine's own order is their order,
    // so an index of the column serves a sort on it.
    bool plainOrder = false;
};

// How the rows of a list are read in the order of one table's index: that table first,
// the others joined in written order, and the table's own ID after the sorted column,
// so that each of its rows' lines follow one another.
struct SortRoute {
    QString from;               // " from (UArticle CROSS JOIN lines ON ...) CROSS JOIN ..."
    QStringList tableKeys;      // "UArticle.ID": the IDs between the sorted column and the row's
};

// How a sum is shown in the status strip.
enum class SumFormat {
    Number, // as the number is, without rounding ("12.5")
    Money,  // two decimals with thousands separators ("1,234.50")
};

// One sum of the totals statement and its label in the status strip.
struct ListSum {
    QString expression; // e.g. "theCount*thePrice"
    QString title;      // the alias; the export's totals row finds it by this name
    QString label;      // e.g. "金额："
    SumFormat format = SumFormat::Number;
    // The expression is a count, summed at the current price of each line's item
    // (ListStatement::itemPriceTotals).
    bool atItemPrice = false;
};

// Which way a title click sorts.
enum class SortDirection { Ascending, Descending };

struct ListSort {
    QString title; // the alias of the sorted column
    SortDirection direction = SortDirection::Ascending;
    bool number = false; // numbers sort as numbers, text by pinyin
};

// The alias under which the totals statement counts the rows.
inline const QString kRecordCountTitle = QStringLiteral("RecordCount");

// The totals of a list from the totals its document headers keep (DocumentTotals.h):
// the same figures from one row per document, for searches on header columns only.
struct HeaderTotals {
    QString header;       // "UOut_LY"
    QString joins = {};   // what the header's conditions need: " INNER JOIN UMerchant ON ..."
};

// The tables of a list whose sums value counts at the items' current prices, which no
// header can keep.
struct ItemPriceTotals {
    QString item;   // the line's item ID: "USQ_Bill.AID"
    // The list's tables without the items, every live header first and then its lines by
    // their index: " from (USQ CROSS JOIN USQ_Bill ON ...)".
    QString tables;
};

// The record count and the sums of one search, the sums in the order of the list's; a
// sum over no rows is NULL, as SUM gives it.
struct ListTotals {
    qint64 records = 0;
    QVariantList sums;
};

// The fixed parts of a list's statements.
struct ListStatement {
    QList<ListColumn> columns;
    QString from;      // " from ... INNER JOIN ..."
    QString where;     // the base condition, " Where (...)"
    QList<OrderKey> order; // the default row order before the key; may be empty
    // The row's unique ID, the last key of every order, so that the order is complete
    // and each page of the grid starts where the one before ended.
    OrderKey key;
    QList<ListSum> sums;
    // When set, the sums are Total1, Total2, ... of the header, in order.
    std::optional<HeaderTotals> headerTotals = std::nullopt;
    // Set when sums are atItemPrice.
    std::optional<ItemPriceTotals> itemPriceTotals = std::nullopt;
    // The routes of sorts on the columns of other tables than the lines, for a search
    // that does not narrow the rows (a narrowed one is ordered after it is selected).
    QHash<SortTable, SortRoute> sortRoutes = {};
    SqlEngine engine = SqlEngine::SQLite; // for the pinyin order

    // "select columns" + from + where + conditions, in order: the title-click sort when
    // given (by the database, text in pinyin order), else the default order; the key last.
    PagedStatement listStatement(const ListConditions &conditions,
                                 const std::optional<ListSort> &sort = std::nullopt) const;
    // "select count(*) as RecordCount, sum(...) as ..." over the same from, where and
    // conditions, without an order: one row. From the headers' totals when the list has
    // them and no condition is on the lines.
    BoundStatement totalsStatement(const ListConditions &conditions) const;
    // The figures of totalsStatement(), from totalsAtItemPrices() for a list valued at its
    // items' prices on SQLite.
    ListTotals totals(const QSqlDatabase &database, const ListConditions &conditions) const;
    // The same figures of a list valued at its items' prices, added up in the program: its
    // lines read as stored, each item's price once, instead of SQLite joining the item to
    // every line and making every figure a whole number of ten-thousandths. (A server adds
    // its exact decimals faster itself than it sends every line.)
    ListTotals totalsAtItemPrices(const QSqlDatabase &database, const ListConditions &conditions) const;
    // "select 1" over the same rows, stopping at the first: does the list have rows?
    // `lookFirstAt`, when given, is an ORDER BY that sends the engine where a row is
    // likeliest, for a statement whose joins the engine takes in written order.
    BoundStatement anyRowStatement(const ListConditions &conditions, const QString &lookFirstAt = {}) const;
};

// A key of a list's order: text by pinyin.
OrderKey pinyinKey(const QString &expression);
// The row key: an ID, never NULL.
OrderKey rowKey(const QString &expression, SortDirection direction = SortDirection::Ascending);

// The storage restriction on `column` for the user's storages. Overview lists apply it
// always, so a user without storages sees no rows; the stock list only when the user
// has storages listed.
enum class StorageRule { Always, WhenListed };
std::optional<SqlCondition> storageCondition(const QString &column, const QStringList &storages,
                                             StorageRule rule);

// The text of a sum or total as the strip shows it: an empty (NULL) sum shows as "0".
QString sumText(const QVariant &value, SumFormat format = SumFormat::Number);

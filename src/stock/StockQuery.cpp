/*
 * Describes the stock list: its columns, joins and sums, its filters and stock states, and
 * statements that select one column of the same rows. config() is rebuilt from statement() on
 * every call. columnOfRows reuses that statement's FROM and WHERE with the list's conditions, so
 * item and ID selections match the rows the list shows. lastSearch packages the full list query,
 * the item query and the record count from one set of searched conditions.
 */
#include "stock/StockQuery.h"

#include "store/TfrmDM.h"

namespace StockQuery {

namespace {

ListColumn shown(const char *expression, const char16_t *title, int width = 0)
{
    return {QLatin1String(expression), QString::fromUtf16(title), width};
}

// Hidden columns have width 0 and no shown title; ID, AID and SID are fetched but not shown.
ListColumn hidden(const char *expression, const char *title)
{
    return {QLatin1String(expression), QLatin1String(title), 0, true};
}

ListFilter text(const char16_t *caption, QStringList columns)
{
    return {QString::fromUtf16(caption), FilterKind::Text, std::move(columns)};
}

ListStatement statement()
{
    // The amount column is computed per row as WCount*APrice, the same expression the amount sum
    // uses, so row amounts and the total agree.
    return {.columns = {hidden("UWare.ID", "ID"), shown("SName", u"仓库名称", 100),
                        shown("theNum", u"物品编码"), shown("AType", u"物品分类", 100),
                        shown("AName", u"物品名称", 200), shown("AStandard", u"规格型号", 100),
                        shown("AUnit", u"单位"), shown("APrice", u"单价", 60),
                        shown("WCount", u"库存数量", 60), shown("WCount*APrice", u"库存金额", 80),
                        shown("UArticle.Remark", u"备注", 90), shown("PName", u"货位名称"),
                        hidden("UWare.AID", "AID"), hidden("UWare.SID", "SID")},
            .from = QStringLiteral(" from (UWare INNER JOIN SStorage ON UWare.SID = SStorage.ID)"
                                   " INNER JOIN UArticle ON UWare.AID = UArticle.ID"),
            .where = QStringLiteral(" Where (UWare.ID > 0)"),
            .order = {},
            .key = rowKey(QStringLiteral("UWare.ID")),
            .sums = {{QStringLiteral("WCount"), QStringLiteral("库存数量"), QStringLiteral("库存数量："),
                      SumFormat::Number},
                     {QStringLiteral("WCount*APrice"), QStringLiteral("库存金额"),
                      QStringLiteral("库存金额："), SumFormat::Money}}};
}

} // namespace

FilteredListConfig config()
{
    return {
        .objectName = QStringLiteral("frmWare_Q"),
        .caption = QStringLiteral("库存物品一览表"),
        .groupCaption = QStringLiteral("库存物品一览表"),
        .statement = statement(),
        .filters = {{QStringLiteral("仓库名称"), FilterKind::Lookup, {QStringLiteral("SName")},
                     [](TfrmDM &dm) { return dm.DBComStorage(); }},
                    text(u"物品编码", {QStringLiteral("theNum")}),
                    {QStringLiteral("物品分类"), FilterKind::Lookup, {QStringLiteral("AType")},
                     [](TfrmDM &dm) { return dm.DBComAType(); }},
                    text(u"物品名称", {QStringLiteral("AName"), QStringLiteral("UArticle.thePY")}),
                    text(u"规格型号", {QStringLiteral("AStandard")}),
                    text(u"备       注", {QStringLiteral("UArticle.Remark")})},
        .storageColumn = QStringLiteral("SName"),
        .storageRule = StorageRule::WhenListed,
        // The warnings are strict (a quantity at its limit is no warning) and need the
        // item's warning switched on.
        .states = {{QStringLiteral("正库存"), QStringLiteral("(WCount > 0)")},
                   {QStringLiteral("零库存"), QStringLiteral("(WCount = 0)")},
                   {QStringLiteral("负库存"), QStringLiteral("(WCount < 0)")},
                   {QStringLiteral("全部"), QString()},
                   {kBelowMinimumState, QStringLiteral("(WCount < YJMin) AND (theYJ = '是')")},
                   {kAboveMaximumState, QStringLiteral("(WCount > YJMax) AND (theYJ = '是')")}},
        .recordLabel = QStringLiteral("记录数："),
        .exportWindow = QStringLiteral("TfrmWare_Q"),
    };
}

QString stateCondition(const QString &caption)
{
    // Builds the whole config to search its states; an unknown caption returns an empty condition,
    // the same as the one for "全部".
    for (const ListState &state : config().states) {
        if (state.caption == caption)
            return state.condition;
    }
    return {};
}

namespace {

BoundStatement columnOfRows(const QString &column, const ListConditions &conditions)
{
    const ListStatement list = statement();
    // Selects a single column over the list's FROM and WHERE plus the conditions' text, binding
    // the conditions' values in order.
    return {QStringLiteral("select ") + column + list.from + list.where + conditions.text(),
            conditions.values()};
}

} // namespace

BoundStatement itemsStatement(const ListConditions &conditions)
{
    // Returns one row per balance row, so an item held in several storages yields its AID more
    // than once.
    return columnOfRows(QStringLiteral("UWare.AID"), conditions);
}

BoundStatement balanceIdsStatement(const ListConditions &conditions)
{
    // Returns the balance-row IDs that the same conditions select.
    return columnOfRows(QStringLiteral("UWare.ID"), conditions);
}

StockListSearch lastSearch(const FilteredList &stockList)
{
    const ListConditions &conditions = stockList.searchedConditions();
    // The list statement follows the list's current sort; the item statement has no order.
    return {stockList.config().statement.listStatement(conditions, stockList.sort()).whole(),
            itemsStatement(conditions), stockList.recordCount()};
}

} // namespace StockQuery

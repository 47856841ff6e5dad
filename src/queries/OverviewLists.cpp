/*
 * Builds the settings of each overview list (loan, requisition, purchase, return to supplier,
 * return of loan, damage, surplus, request, transfer) as a FilteredListConfig. Each list factory
 * fills the config's ListStatement: shown and hidden grid columns, a from clause over the header,
 * lines and UArticle tables, a where clause that drops deleted rows, one join route per sortable
 * table, totals, sums and a row key. It then adds the filter panel, the states and the labels.
 * overviewConfig picks the factory by kind and stamps the engine, and overdueLoanConditions reuses
 * the loan config to build search conditions for its overdue state. The helpers share no state and
 * only build text and values from their arguments.
 */
#include "queries/OverviewLists.h"

#include "store/LoanRules.h"
#include "store/SqlDialect.h"
#include "store/TfrmDM.h"

#include <algorithm>

namespace {

// Widths of the grid, as the lists give them.
constexpr int kDefault = 0;

ListColumn shown(const QString &expression, const QString &title, int width = kDefault)
{
    // Aggregate init of the first three members only; the other members, such as table, plainOrder
    // and the flag hidden() sets, keep their defaults.
    return {expression, title, width};
}

ListColumn hidden(const QString &expression, const QString &title)
{
    // Hidden columns always get the default width and the fourth member set to true. They carry
    // values such as AID, SID or a line ID that the rows need but the grid does not show.
    return {expression, title, kDefault, true};
}

// A shown column whose sort an index of `table` serves.
ListColumn indexed(SortTable table, const QString &expression, const QString &title, int width = kDefault)
{
    // The column keeps the expression, title and width from shown(); only its sort table is added.
    ListColumn column = shown(expression, title, width);
    // This tag picks which entry of ListStatement::sortRoutes serves a title click on the column,
    // so it must be a key that sortRoutes() or supplierSortRoutes() inserts.
    column.table = table;
    return column;
}

// The document number of the lines and the date of the header: ordered as their text is.
ListColumn numberColumn(const QString &lines)
{
    // The number is qualified with the lines table because the header also has theNum, as both
    // join conditions show. For example, numberColumn("UDB_Bill") sorts on "UDB_Bill.theNum"
    // through the Lines route.
    ListColumn column = indexed(SortTable::Lines, lines + QStringLiteral(".theNum"), QStringLiteral("编号"));
    column.plainOrder = true;
    return column;
}

ListColumn dateColumn(const QString &expression, const QString &title)
{
    // Dates sort through the Header route, which reads the header first. The expression is passed
    // as given, so each list names its own date column.
    ListColumn column = indexed(SortTable::Header, expression, title);
    column.plainOrder = true;
    return column;
}

ListColumn headerColumn(const QString &expression, const QString &title, int width)
{
    // A plain indexed column on the header, with no plainOrder flag, unlike the date and number
    // columns.
    return indexed(SortTable::Header, expression, title, width);
}

// The item columns every list shows after its header columns.
QList<ListColumn> itemColumns(int categoryWidth)
{
    // The five item columns all sort through the Item route, which reads UArticle first.
    const SortTable item = SortTable::Item;
    // Only the category width varies: issueList passes 100 for loans and 80 for requisitions, and
    // every other list passes 80.
    return {indexed(item, QStringLiteral("UArticle.theNum"), QStringLiteral("物品编码"), 100),
            indexed(item, QStringLiteral("AType"), QStringLiteral("物品分类"), categoryWidth),
            indexed(item, QStringLiteral("AName"), QStringLiteral("物品名称"), 200),
            indexed(item, QStringLiteral("AStandard"), QStringLiteral("规格型号"), 100),
            indexed(item, QStringLiteral("AUnit"), QStringLiteral("单位"), 60)};
}

// Filters shared by the lists, by what they compare.
ListFilter numberFilter(const QString &lines)
{
    // The column is qualified with the lines table, and onLines marks the filter as one on the
    // lines, as itemFilters also does.
    ListFilter filter{QStringLiteral("编       号"), FilterKind::Text, {lines + QStringLiteral(".theNum")}};
    filter.onLines = true;
    return filter;
}

ListFilter datesFilter(const QString &caption)
{
    // The filter always compares the unqualified myDate column, whatever caption the list shows.
    return {caption, FilterKind::Dates, {QStringLiteral("myDate")}};
}

ListFilter departmentFilter(const QString &column, const QString &personsCaption)
{
    // refillsPersonsOf names the caption of the person filter this department refills. Callers
    // pass the exact caption they also give personFilter, for example `person` in issueList and
    // the same literal twice in requestList, so the two must stay equal.
    ListFilter filter = lookupFilter(QStringLiteral("部门名称"), column, &TfrmDM::DBComDepartment);
    filter.refillsPersonsOf = personsCaption;
    return filter;
}

ListFilter personFilter(const QString &caption, const QString &column)
{
    return lookupFilter(caption, column, &TfrmDM::DBComPersonAll);
}

ListFilter storageFilter(const QString &caption, const QString &column)
{
    return lookupFilter(caption, column, &TfrmDM::DBComStorage);
}

ListFilter supplierFilter()
{
    // One text filter checked against two columns: the supplier name and UMerchant.thePY.
    return {QStringLiteral("供  应  商"), FilterKind::Text,
            {QStringLiteral("MName"), QStringLiteral("UMerchant.thePY")}};
}

// Item code, category, name or initials, standard (model) and remark: the last filters of
// every list.
QList<ListFilter> itemFilters(const QString &lines, const QString &codeCaption)
{
    // Only the caption of the code filter varies by list; the remark is qualified with the lines
    // table because the header may also have a Remark column.
    QList<ListFilter> filters = {
        {codeCaption, FilterKind::Text, {QStringLiteral("UArticle.theNum")}},
        lookupFilter(QStringLiteral("物品分类"), QStringLiteral("AType"), &TfrmDM::DBComAType),
        {QStringLiteral("物品名称"), FilterKind::Text, {QStringLiteral("AName"), QStringLiteral("UArticle.thePY")}},
        {QStringLiteral("规格型号"), FilterKind::Text, {QStringLiteral("AStandard")}},
        {QStringLiteral("备       注"), FilterKind::Text, {lines + QStringLiteral(".Remark")}}};
    // Every item filter is marked as one on the lines, including the category lookup.
    for (ListFilter &filter : filters)
        filter.onLines = true;
    return filters;
}



QString baseCondition(const QString &header, const QString &lines)
{
    // The leading space lets the text follow a from clause directly. For example,
    // baseCondition("USQ", "USQ_Bill") gives " Where (USQ.theDel=0) AND (USQ_Bill.theDel=0)", so
    // rows show only when neither the header nor the line is deleted.
    return QStringLiteral(" Where (%1.theDel=0) AND (%2.theDel=0)").arg(header, lines);
}

// " from (header JOIN lines ...) JOIN UArticle ...": the lists ordered by the header's
// person in pinyin order read the headers first, in the order of that index.
QString headerLinesItem(const QString &header, const QString &lines, SqlEngine engine)
{
    // The join text is placed with no spaces of its own around it, so joinInWrittenOrder must
    // return its keyword with surrounding spaces.
    const QString join = joinInWrittenOrder(engine);
    // For header UOut_JC and lines UOut_JC_Bill this yields " from (UOut_JC J UOut_JC_Bill ON
    // UOut_JC_Bill.theNum=UOut_JC.theNum) J UArticle ON UArticle.ID=UOut_JC_Bill.AID", where J is
    // the engine's written-order join. The issue and write-off lists pair it with an order that
    // starts with the header's person.
    return QStringLiteral(" from (%1%3%2 ON %2.theNum=%1.theNum)%3UArticle ON UArticle.ID=%2.AID").arg(header, lines, join);
}

// " from (lines INNER JOIN UArticle ...) INNER JOIN header ...": the join of most lists.
QString linesItemHeader(const QString &lines, const QString &header)
{
    // Plain INNER JOINs, independent of the engine, so the engine may read the tables in any
    // order; the request and transfer lists use it.
    return QStringLiteral(" from (%1 INNER JOIN UArticle ON %1.AID = UArticle.ID) INNER JOIN %2 ON "
                          "%1.theNum = %2.theNum")
        .arg(lines, header);
}

QString supplierJoin(const QString &header, const QString &lines)
{
    // The supplier joins the header by MID before the lines and items, so each row carries MName
    // for the supplier column and filter.
    return QStringLiteral(" from ((%1 INNER JOIN UMerchant ON %1.MID = UMerchant.ID) INNER JOIN %2 ON "
                          "%1.theNum = %2.theNum) INNER JOIN UArticle ON %2.AID = UArticle.ID")
        .arg(header, lines);
}

// A table the lists join to their lines or header by that table's ID.
struct Lookup {
    // Table joined next, named as it appears in the clause.
    QString table; // "UMerchant"
    // Full ON condition, written in terms of tables joined earlier.
    QString on;    // "UIn_CG.MID = UMerchant.ID"
};

// " from ((first J next1 ON ..) J next2 ON ..)": the tables joined in written order.
QString joinedInOrder(const QString &first, const QList<Lookup> &next, SqlEngine engine)
{
    // Each step wraps everything built so far in parentheses. Lines plus [header, UArticle] gives
    // "((lines J header ON ..) J UArticle ON ..)", and an empty `next` gives just " from lines".
    QString from = first;
    for (const Lookup &table : next)
        from = QStringLiteral("(%1%2%3 ON %4)").arg(from, joinInWrittenOrder(engine), table.table, table.on);
    return QStringLiteral(" from ") + from;
}

QString headerOfLine(const QString &header, const QString &lines)
{
    // Used in both directions: the same condition joins the header to lines or the lines to a
    // header.
    return QStringLiteral("%1.theNum = %2.theNum").arg(header, lines);
}

QString itemOfLine(const QString &lines)
{
    // Likewise shared by the route that reads lines first and the one that reads UArticle first.
    return QStringLiteral("UArticle.ID = %1.AID").arg(lines);
}

// The routes of the title-click sorts of a list over `header`, `lines`, the items and
// the `lookups`: each reads the table of the sorted column first and joins the others in
// written order, which keeps the order of that table's index (see SortRoute).
QHash<SortTable, SortRoute> sortRoutes(const QString &header, const QString &lines, SqlEngine engine,
                                       const QList<Lookup> &lookups = {})
{
    // The four lookups pair the table to add with its condition, so each route can name the other
    // tables in the order it needs.
    const Lookup headerLookup{header, headerOfLine(header, lines)};
    const Lookup linesOfHeader{lines, headerOfLine(header, lines)};
    const Lookup item{QStringLiteral("UArticle"), itemOfLine(lines)};
    const Lookup linesOfItem{lines, itemOfLine(lines)};
    QHash<SortTable, SortRoute> routes;
    // The `lookups` go after the core tables in every route, so tables such as UMerchant or
    // SStorage join last. The Lines route lists no ID columns, while the other routes list the IDs
    // of the tables they read before the lines, in reading order.
    routes.insert(SortTable::Lines, {joinedInOrder(lines, QList<Lookup>{headerLookup, item} + lookups, engine), {}});
    // Header route: header, then its lines, then items.
    routes.insert(SortTable::Header, {joinedInOrder(header, QList<Lookup>{linesOfHeader, item} + lookups, engine),
                                      {header + QStringLiteral(".ID")}});
    // Item route: UArticle, then the lines that use it, then their header.
    routes.insert(SortTable::Item, {joinedInOrder(QStringLiteral("UArticle"), QList<Lookup>{linesOfItem, headerLookup} + lookups, engine),
                                    {QStringLiteral("UArticle.ID")}});
    return routes;
}

// The routes of the purchase-in and return-to-supplier lists: also by the supplier,
// through the supplier's documents.
QHash<SortTable, SortRoute> supplierSortRoutes(const QString &header, const QString &lines, SqlEngine engine)
{
    // Also appended to the three base routes, because the list's rows carry MName and so every
    // route must join UMerchant.
    const QString supplierOfHeader = QStringLiteral("%1.MID = UMerchant.ID").arg(header);
    QHash<SortTable, SortRoute> routes =
        sortRoutes(header, lines, engine, {{QStringLiteral("UMerchant"), supplierOfHeader}});
    const QList<Lookup> next{{header, supplierOfHeader},
                             {lines, headerOfLine(header, lines)},
                             {QStringLiteral("UArticle"), itemOfLine(lines)}};
    // The supplier route reads UMerchant, then its headers by MID, then lines and items. Its ID
    // list names UMerchant.ID and then the header ID, in the order those tables are read.
    routes.insert(SortTable::Supplier, {joinedInOrder(QStringLiteral("UMerchant"), next, engine),
                                        {QStringLiteral("UMerchant.ID"), header + QStringLiteral(".ID")}});
    return routes;
}

ListSum sum(const QString &expression, const QString &title, const QString &label)
{
    // Plain sum of a column expression with its grid title and the label shown next to the total.
    return {expression, title, label};
}

// The sum of a count at the current price of each line's item.
ListSum pricedSum(const QString &count, const QString &title, const QString &label)
{
    // The count is passed alone with the fifth member set to true. Both lists that use this, the
    // return-of-loan and request lists, also set itemPriceTotals, and their amount columns are
    // shown but not indexed.
    return {count, title, label, SumFormat::Number, true};
}

// The loan and requisition lists differ in their tables, words and the loan's extras.
FilteredListConfig issueList(bool loan, SqlEngine engine)
{
    // The loan (JC) and requisition (LY) lists share this layout; the lines table is always the
    // header name plus "_Bill".
    const QString header = loan ? QStringLiteral("UOut_JC") : QStringLiteral("UOut_LY");
    const QString lines = header + QStringLiteral("_Bill");
    const QString verb = loan ? QStringLiteral("借用") : QStringLiteral("领用");
    const QString person = loan ? QStringLiteral("借  用  人") : QStringLiteral("领  用  人");
    FilteredListConfig config;
    // Form object name, caption and export window are each picked from the same flag.
    config.objectName = loan ? QStringLiteral("frmYLB_JC") : QStringLiteral("frmYLB_LY");
    config.caption = verb + QStringLiteral("物品一览表");
    config.groupCaption = config.caption;
    ListStatement &statement = config.statement;
    // Header columns in grid order: number, date, department, person, the approver on loans only,
    // then the storage.
    statement.columns = {numberColumn(lines), dateColumn(QStringLiteral("myDate"), verb + QStringLiteral("日期")),
                         headerColumn(header + QStringLiteral(".DName"), QStringLiteral("部门名称"), 80),
                         headerColumn(QStringLiteral("theLYPro"), verb + QStringLiteral("人"), 80)};
    if (loan)
        statement.columns << headerColumn(QStringLiteral("thePZPro"), QStringLiteral("批准人"), 80);
    statement.columns << headerColumn(header + QStringLiteral(".SName"), QStringLiteral("出库仓库"), 80);
    // Item columns follow the header columns; loans give the category 100 pixels, requisitions 80.
    statement.columns << itemColumns(loan ? 100 : 80);
    // Amount and count sort through the Lines route; returned and outstanding counts are shown
    // without a sort route.
    statement.columns << shown(QStringLiteral("thePrice"), QStringLiteral("单价"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount"), verb + QStringLiteral("数量"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount*thePrice"), QStringLiteral("金额"), 80)
                      << shown(QStringLiteral("GHCount"), QStringLiteral("归还数量"), 60)
                      << shown(QStringLiteral("theCount-GHCount"), QStringLiteral("未还数量"), 60)
                      << shown(lines + QStringLiteral(".Remark"), QStringLiteral("备注"), 100);
    if (loan)
        statement.columns << shown(QStringLiteral("theGH"), QStringLiteral("归还天数"), 60);
    // AID, SID and the line ID ride hidden on each row; the line ID also serves as the row key
    // below.
    statement.columns << hidden(QStringLiteral("AID"), QStringLiteral("AID"))
                      << hidden(QStringLiteral("SID"), QStringLiteral("SID"))
                      << hidden(lines + QStringLiteral(".ID"), QStringLiteral("ID"));
    statement.from = headerLinesItem(header, lines, engine);
    // The routes mirror the from clause's tables without any lookups, since these lists show no
    // supplier or storage join.
    statement.sortRoutes = sortRoutes(header, lines, engine);
    statement.where = baseCondition(header, lines);
    // Totals over the header table only, with no extra join, unlike supplierList.
    statement.headerTotals = HeaderTotals{header};
    // No direction is given here or in writeOffList, while the other lists ask for Descending.
    statement.key = rowKey(lines + QStringLiteral(".ID"));
    // Person, then category, then item name, each by pinyin; this fits the header-first from
    // clause above.
    statement.order = {pinyinKey(QStringLiteral("theLYPro")), pinyinKey(QStringLiteral("AType")),
                       pinyinKey(QStringLiteral("AName"))};
    // Each sum repeats a column expression so the totals line matches the grid: counts, amount,
    // returned and outstanding.
    statement.sums = {sum(QStringLiteral("theCount"), verb + QStringLiteral("数量"), verb + QStringLiteral("数量：")),
                      sum(QStringLiteral("theCount*thePrice"), QStringLiteral("金额"), QStringLiteral("金额：")),
                      sum(QStringLiteral("GHCount"), QStringLiteral("归还数量"), QStringLiteral("归还数量：")),
                      sum(QStringLiteral("theCount-GHCount"), QStringLiteral("未还数量"), QStringLiteral("未还数量："))};
    statement.engine = engine;
    // The department filter refills the person filter whose caption is `person`, the same text
    // passed to personFilter next.
    config.filters = {numberFilter(lines), datesFilter(verb + QStringLiteral("日期")),
                      departmentFilter(header + QStringLiteral(".DName"), person),
                      personFilter(person, QStringLiteral("theLYPro")),
                      storageFilter(QStringLiteral("出库仓库"), QStringLiteral("SName"))};
    config.filters << itemFilters(lines, QStringLiteral("物品编号"));
    config.storageColumn = QStringLiteral("SName");
    // The order matters: overdueLoanConditions finds the overdue state by caption and passes its
    // index on. For loans that index is 3: all, not returned (theCount<>GHCount), returned
    // (equal), overdue.
    config.states = {{kAllState, {}},
                     {kNotReturnedState, QStringLiteral("(theCount<>GHCount)")},
                     {kReturnedState, QStringLiteral("(theCount=GHCount)")}};
    if (loan) {
        // Only loans get the overdue state, with a condition built for the engine.
        config.states << ListState{kOverdueState, overdueLoanCondition(engine)};
    }
    config.recordLabel = verb + QStringLiteral("记录：");
    config.exportWindow = loan ? QStringLiteral("TfrmYLB_JC") : QStringLiteral("TfrmYLB_LY");
    return config;
}

// The purchase-in and return-to-supplier lists: a supplier, one person, one storage.
FilteredListConfig supplierList(bool purchase, SqlEngine engine)
{
    // Purchase (CG) reads into storage and return-to-supplier (TH) reads out of it; the flag also
    // picks the person column.
    const QString header = purchase ? QStringLiteral("UIn_CG") : QStringLiteral("UOut_TH");
    const QString lines = header + QStringLiteral("_Bill");
    const QString verb = purchase ? QStringLiteral("采购") : QStringLiteral("退货");
    const QString person = purchase ? QStringLiteral("theCGPro") : QStringLiteral("theTHPro");
    const QString storage = purchase ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库");
    FilteredListConfig config;
    config.objectName = purchase ? QStringLiteral("frmYLB_CG") : QStringLiteral("frmYLB_TH");
    config.caption = verb + QStringLiteral("物品一览表");
    config.groupCaption = config.caption;
    ListStatement &statement = config.statement;
    // MName sorts through the Supplier route that supplierSortRoutes adds; the person column is
    // unqualified.
    statement.columns = {numberColumn(lines), dateColumn(QStringLiteral("myDate"), verb + QStringLiteral("日期")),
                         headerColumn(person, verb + QStringLiteral("人"), 80),
                         indexed(SortTable::Supplier, QStringLiteral("MName"), QStringLiteral("供应商"), 140),
                         headerColumn(header + QStringLiteral(".SName"), storage, 80)};
    statement.columns << itemColumns(80);
    // The price is qualified as lines.APrice, here and in the amount and its sum, so it is not
    // confused with UArticle's APrice.
    statement.columns << shown(lines + QStringLiteral(".APrice"), QStringLiteral("单价"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount"), QStringLiteral("数量"), 60)
                      << indexed(SortTable::Lines, lines + QStringLiteral(".APrice*theCount"), QStringLiteral("金额"), 80)
                      << shown(lines + QStringLiteral(".Remark"), QStringLiteral("备注"), 100)
                      << hidden(QStringLiteral("AID"), QStringLiteral("AID"));
    statement.from = supplierJoin(header, lines);
    // The supplier routes replace the plain ones so that every route joins UMerchant.
    statement.sortRoutes = supplierSortRoutes(header, lines, engine);
    statement.where = baseCondition(header, lines);
    // The header totals join UMerchant by MID, matching the rows' from clause.
    statement.headerTotals = HeaderTotals{header, QStringLiteral(" INNER JOIN UMerchant ON %1.MID = UMerchant.ID").arg(header)};
    statement.key = rowKey(lines + QStringLiteral(".ID"), SortDirection::Descending);
    statement.sums = {sum(QStringLiteral("theCount"), QStringLiteral("数量"), verb + QStringLiteral("数量：")),
                      sum(lines + QStringLiteral(".APrice*theCount"), QStringLiteral("金额"), verb + QStringLiteral("金额："))};
    config.filters = {numberFilter(lines), datesFilter(verb + QStringLiteral("日期")),
                      personFilter(purchase ? QStringLiteral("采  购  人") : QStringLiteral("退  货  人"), person),
                      supplierFilter(),
                      storageFilter(storage, header + QStringLiteral(".SName"))};
    config.filters << itemFilters(lines, QStringLiteral("物品编码"));
    // The storage column is qualified here, unlike the other lists, because this join reads both
    // header and lines.
    config.storageColumn = header + QStringLiteral(".SName");
    config.recordLabel = verb + QStringLiteral("记录：");
    config.exportWindow = purchase ? QStringLiteral("TfrmYLB_CG") : QStringLiteral("TfrmYLB_TH");
    return config;
}

FilteredListConfig returnOfLoanList(SqlEngine engine)
{
    // The header UIn_GH is named inline throughout, and the lines table is UIn_GH_Bill.
    const QString lines = QStringLiteral("UIn_GH_Bill");
    FilteredListConfig config;
    config.objectName = QStringLiteral("frmYLB_GH");
    config.caption = QStringLiteral("归还物品一览表");
    config.groupCaption = config.caption;
    ListStatement &statement = config.statement;
    // The storage name comes from SStorage through the lines' SID, so its column is shown but has
    // no sort route.
    statement.columns = {numberColumn(lines), dateColumn(QStringLiteral("myDate"), QStringLiteral("归还日期")),
                         headerColumn(QStringLiteral("theGHPro"), QStringLiteral("归还人"), 80),
                         shown(QStringLiteral("SName"), QStringLiteral("入库仓库"), 80)};
    statement.columns << itemColumns(80);
    statement.columns << shown(QStringLiteral("APrice"), QStringLiteral("单价"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount"), QStringLiteral("归还数量"), 60)
                      << shown(QStringLiteral("theCount*APrice"), QStringLiteral("金额"), 80)
                      << shown(lines + QStringLiteral(".Remark"), QStringLiteral("备注"), 100)
                      << hidden(QStringLiteral("AID"), QStringLiteral("AID"));
    // The rows read the lines first, in the order of their IDs; the totals every live
    // header first and its lines by their index.
    const auto withStorage = [](const QString &headerAndLines) {
        // Wraps any header-and-lines join with SStorage by the line's SID, so the rows and the
        // totals share one storage join.
        return QStringLiteral(" from (%1 INNER JOIN SStorage ON UIn_GH_Bill.SID = SStorage.ID)").arg(headerAndLines);
    };
    // Gives " from ((UIn_GH_Bill INNER JOIN UIn_GH ON ..) INNER JOIN SStorage ON ..) INNER JOIN
    // UArticle ON ..".
    statement.from = withStorage(QStringLiteral("(UIn_GH_Bill INNER JOIN UIn_GH ON UIn_GH_Bill.theNum = UIn_GH.theNum)"))
                     + QStringLiteral(" INNER JOIN UArticle ON UIn_GH_Bill.AID = UArticle.ID");
    // Totals are keyed by each line's item and read UIn_GH first in written order, then the lines
    // and storage, without UArticle.
    statement.itemPriceTotals = ItemPriceTotals{
        QStringLiteral("UIn_GH_Bill.AID"),
        withStorage(QStringLiteral("(UIn_GH%1UIn_GH_Bill ON UIn_GH_Bill.theNum = UIn_GH.theNum)")
                        .arg(joinInWrittenOrder(engine)))};
    // SStorage is appended to every route because the rows carry SName from it.
    statement.sortRoutes = sortRoutes(QStringLiteral("UIn_GH"), lines, engine,
                                      {{QStringLiteral("SStorage"), QStringLiteral("UIn_GH_Bill.SID = SStorage.ID")}});
    statement.where = baseCondition(QStringLiteral("UIn_GH"), lines);
    statement.key = rowKey(lines + QStringLiteral(".ID"), SortDirection::Descending);
    // The count sums plainly, and the amount is a priced sum of the same count.
    statement.sums = {sum(QStringLiteral("theCount"), QStringLiteral("归还数量"), QStringLiteral("归还数量：")),
                      pricedSum(QStringLiteral("theCount"), QStringLiteral("金额"), QStringLiteral("归还金额："))};
    config.filters = {numberFilter(lines), datesFilter(QStringLiteral("归还日期")),
                      personFilter(QStringLiteral("归  还  人"), QStringLiteral("theGHPro")),
                      storageFilter(QStringLiteral("入库仓库"), QStringLiteral("SName"))};
    config.filters << itemFilters(lines, QStringLiteral("物品编码"));
    config.storageColumn = QStringLiteral("SName");
    config.recordLabel = QStringLiteral("归还记录：");
    config.exportWindow = QStringLiteral("TfrmYLB_GH");
    return config;
}

// The damage and surplus lists: an approver and one storage.
FilteredListConfig writeOffList(bool damage, SqlEngine engine)
{
    const QString header = damage ? QStringLiteral("UOut_BS") : QStringLiteral("UIn_BY");
    const QString lines = header + QStringLiteral("_Bill");
    const QString verb = damage ? QStringLiteral("报损") : QStringLiteral("报溢");
    const QString storage = damage ? QStringLiteral("出库仓库") : QStringLiteral("入库仓库");
    FilteredListConfig config;
    config.objectName = damage ? QStringLiteral("frmYLB_BS") : QStringLiteral("frmYLB_BY");
    // For damage the caption and the group caption are the same text; for surplus the caption
    // drops the word the group caption keeps.
    config.caption = damage ? QStringLiteral("报损物品一览表") : QStringLiteral("报溢一览表");
    config.groupCaption = verb + QStringLiteral("物品一览表");
    ListStatement &statement = config.statement;
    // The approver and the storage are header columns that sort through the Header route.
    statement.columns = {numberColumn(lines), dateColumn(QStringLiteral("MyDate"), verb + QStringLiteral("日期")),
                         headerColumn(QStringLiteral("thePZPro"), QStringLiteral("批准人"), 80),
                         headerColumn(QStringLiteral("SName"), storage, 80)};
    statement.columns << itemColumns(80);
    statement.columns << shown(QStringLiteral("thePrice"), QStringLiteral("单价"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount"), QStringLiteral("数量"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount*thePrice"), QStringLiteral("金额"), 80)
                      << shown(lines + QStringLiteral(".Remark"), QStringLiteral("备注"), 100)
                      << hidden(QStringLiteral("AID"), QStringLiteral("AID"));
    statement.from = headerLinesItem(header, lines, engine);
    statement.sortRoutes = sortRoutes(header, lines, engine);
    statement.where = baseCondition(header, lines);
    statement.headerTotals = HeaderTotals{header};
    statement.key = rowKey(lines + QStringLiteral(".ID"));
    // Approver, category, item name by pinyin, matching the header-first from clause.
    statement.order = {pinyinKey(QStringLiteral("thePZPro")), pinyinKey(QStringLiteral("AType")),
                       pinyinKey(QStringLiteral("AName"))};
    statement.sums = {sum(QStringLiteral("theCount"), QStringLiteral("数量"), verb + QStringLiteral("数量：")),
                      sum(QStringLiteral("theCount*thePrice"), QStringLiteral("金额"), QStringLiteral("金额："))};
    config.filters = {numberFilter(lines), datesFilter(verb + QStringLiteral("日期")),
                      personFilter(QStringLiteral("批  准  人"), QStringLiteral("thePZPro")),
                      storageFilter(storage, QStringLiteral("SName"))};
    config.filters << itemFilters(lines, QStringLiteral("物品编码"));
    config.storageColumn = QStringLiteral("SName");
    config.recordLabel = verb + QStringLiteral("记录：");
    config.exportWindow = damage ? QStringLiteral("TfrmYLB_BS") : QStringLiteral("TfrmYLB_BY");
    return config;
}

FilteredListConfig requestList(SqlEngine engine)
{
    const QString lines = QStringLiteral("USQ_Bill");
    FilteredListConfig config;
    config.objectName = QStringLiteral("frmYLB_SQ");
    config.caption = QStringLiteral("申请物品一览表");
    config.groupCaption = config.caption;
    ListStatement &statement = config.statement;
    statement.columns = {numberColumn(lines), dateColumn(QStringLiteral("myDate"), QStringLiteral("申请日期")),
                         headerColumn(QStringLiteral("USQ.DName"), QStringLiteral("部门名称"), 80),
                         headerColumn(QStringLiteral("theSQPro"), QStringLiteral("申请人"), 80)};
    statement.columns << itemColumns(80);
    // Price and amount use UArticle.APrice, the item's own price, and the amount pairs with the
    // priced sum below.
    statement.columns << shown(QStringLiteral("UArticle.APrice"), QStringLiteral("单价"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount"), QStringLiteral("申请数量"), 60)
                      << shown(QStringLiteral("theCount*UArticle.APrice"), QStringLiteral("金额"), 80)
                      << shown(QStringLiteral("theCG"), QStringLiteral("已购数量"), 60)
                      << shown(QStringLiteral("theLY"), QStringLiteral("已领数量"), 60)
                      << shown(QStringLiteral("theJY"), QStringLiteral("已借数量"), 60)
                      << shown(lines + QStringLiteral(".Remark"), QStringLiteral("备注"), 100)
                      << hidden(QStringLiteral("AID"), QStringLiteral("AID"));
    // Lines, items, then the USQ header with plain inner joins.
    statement.from = linesItemHeader(lines, QStringLiteral("USQ"));
    statement.sortRoutes = sortRoutes(QStringLiteral("USQ"), lines, engine);
    // Totals keyed by the line's AID read USQ first in written order, then its lines.
    statement.itemPriceTotals = ItemPriceTotals{
        lines + QStringLiteral(".AID"),
        QStringLiteral(" from USQ%1%2 ON %2.theNum=USQ.theNum").arg(joinInWrittenOrder(engine), lines)};
    statement.where = baseCondition(QStringLiteral("USQ"), lines);
    statement.key = rowKey(lines + QStringLiteral(".ID"), SortDirection::Descending);
    // The purchased, requisitioned and loaned counts are summed as well as the requested count.
    statement.sums = {sum(QStringLiteral("theCount"), QStringLiteral("申请数量"), QStringLiteral("申请数量：")),
                      pricedSum(QStringLiteral("theCount"), QStringLiteral("金额"), QStringLiteral("金额：")),
                      sum(QStringLiteral("theCG"), QStringLiteral("已购数量"), QStringLiteral("已购数量：")),
                      sum(QStringLiteral("theLY"), QStringLiteral("已领数量"), QStringLiteral("已领数量：")),
                      sum(QStringLiteral("theJY"), QStringLiteral("已借数量"), QStringLiteral("已借数量："))};
    // No storage filter or storageColumn is set, since the request rows carry no storage.
    config.filters = {numberFilter(lines), datesFilter(QStringLiteral("申请日期")),
                      departmentFilter(QStringLiteral("USQ.DName"), QStringLiteral("申  请  人")),
                      personFilter(QStringLiteral("申  请  人"), QStringLiteral("theSQPro"))};
    config.filters << itemFilters(lines, QStringLiteral("物品编号"));
    config.recordLabel = QStringLiteral("申请记录：");
    config.exportWindow = QStringLiteral("TfrmYLB_SQ");
    return config;
}

FilteredListConfig transferList(SqlEngine engine)
{
    const QString lines = QStringLiteral("UDB_Bill");
    FilteredListConfig config;
    config.objectName = QStringLiteral("frmYLB_DB");
    config.caption = QStringLiteral("调拨物品一览表");
    config.groupCaption = config.caption;
    ListStatement &statement = config.statement;
    // Two storage columns (DBName and RKName) sort as header columns.
    statement.columns = {numberColumn(lines), dateColumn(QStringLiteral("myDate"), QStringLiteral("调拨日期")),
                         headerColumn(QStringLiteral("DBName"), QStringLiteral("调拨仓库"), 80),
                         headerColumn(QStringLiteral("RKName"), QStringLiteral("入库仓库"), 80)};
    statement.columns << itemColumns(80);
    statement.columns << shown(QStringLiteral("thePrice"), QStringLiteral("单价"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount"), QStringLiteral("调拨数量"), 60)
                      << indexed(SortTable::Lines, QStringLiteral("theCount*thePrice"), QStringLiteral("金额"), 80)
                      << shown(lines + QStringLiteral(".Remark"), QStringLiteral("备注"), 100)
                      << hidden(QStringLiteral("AID"), QStringLiteral("AID"));
    statement.from = linesItemHeader(lines, QStringLiteral("UDB"));
    statement.sortRoutes = sortRoutes(QStringLiteral("UDB"), lines, engine);
    statement.where = baseCondition(QStringLiteral("UDB"), lines);
    statement.headerTotals = HeaderTotals{QStringLiteral("UDB")};
    statement.key = rowKey(lines + QStringLiteral(".ID"), SortDirection::Descending);
    statement.sums = {sum(QStringLiteral("theCount"), QStringLiteral("调拨数量"), QStringLiteral("调拨数量：")),
                      sum(QStringLiteral("theCount*thePrice"), QStringLiteral("金额"), QStringLiteral("金额："))};
    // Each storage has its own filter, so one transfer can match on either end.
    config.filters = {numberFilter(lines), datesFilter(QStringLiteral("调拨日期")),
                      storageFilter(QStringLiteral("调拨仓库"), QStringLiteral("DBName")),
                      storageFilter(QStringLiteral("入库仓库"), QStringLiteral("RKName"))};
    config.filters << itemFilters(lines, QStringLiteral("物品编号"));
    config.recordLabel = QStringLiteral("调拨记录：");
    config.exportWindow = QStringLiteral("TfrmYLB_DB");
    return config;
}

} // namespace

FilteredListConfig overviewConfig(OverviewKind kind, SqlEngine engine)
{
    // Kinds no case handles return this default config, with only the engine stamped below.
    FilteredListConfig config;
    switch (kind) {
    case OverviewKind::Loan: config = issueList(true, engine); break;
    case OverviewKind::Requisition: config = issueList(false, engine); break;
    case OverviewKind::Purchase: config = supplierList(true, engine); break;
    case OverviewKind::ReturnToSupplier: config = supplierList(false, engine); break;
    case OverviewKind::ReturnOfLoan: config = returnOfLoanList(engine); break;
    case OverviewKind::Damage: config = writeOffList(true, engine); break;
    case OverviewKind::Surplus: config = writeOffList(false, engine); break;
    case OverviewKind::Request: config = requestList(engine); break;
    case OverviewKind::Transfer: config = transferList(engine); break;
    }
    // Only issueList sets the engine itself; this line sets it for every other list.
    config.statement.engine = engine;
    return config;
}

ListConditions overdueLoanConditions(const QStringList &storages, SqlEngine engine)
{
    // The whole loan config is rebuilt on each call so its states and filters match the loan list
    // exactly.
    const FilteredListConfig loans = overviewConfig(OverviewKind::Loan, engine);
    // Position of the overdue state in the loan states, 3 for the list issueList builds. If no
    // state matched, this would equal the count of states.
    const int overdue = int(std::find_if(loans.states.cbegin(), loans.states.cend(),
                                         [](const ListState &state) { return state.caption == kOverdueState; })
                            - loans.states.cbegin());
    // The given storages, an empty third argument and that state index go with the loan config
    // into the shared search builder.
    return searchConditions(loans, storages, {}, overdue);
}

// The nine overview lists: totals agree with the rows over a table of filters, the
// storage restriction, the loan and requisition states and the overdue rule.
#include "OverviewData.h"
#include "queries/FilteredList.h"
#include "queries/OverviewLists.h"
#include "queries/TfrmYLB.h"
#include "store/SchemaUpgrade.h"
#include "support/Screenshots.h"
#include "ui/RowsModel.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The nine kinds of overview list; each test below runs over all of them, skipping those without
// the feature it checks.
const OverviewKind kAllKinds[] = {
    OverviewKind::Loan,    OverviewKind::Requisition, OverviewKind::Purchase,
    OverviewKind::ReturnToSupplier, OverviewKind::ReturnOfLoan, OverviewKind::Damage,
    OverviewKind::Surplus, OverviewKind::Request, OverviewKind::Transfer,
};

void fetchAll(RowsModel &rows)
{
    while (rows.canFetchMore())
        rows.fetchMore();
}

// Checks that the totals of the last search are the sums of the rows listed.
void expectTotalsAgree(OverviewList &list, const QString &what)
{
    RowsModel &rows = *list.rows();
    fetchAll(rows);
    EXPECT_EQ(list.recordCount(), rows.rowCount()) << what.toStdString();
    // The expected status texts: the record label with the row count, then one label and figure
    // per configured sum, in the config's order.
    QStringList expected{list.config().recordLabel + QString::number(rows.rowCount())};
    for (const ListSum &sum : list.config().statement.sums) {
        double total = 0;
        for (int row = 0; row < rows.rowCount(); ++row)
            total += rows.value(row, sum.title).toDouble();
        // Rounding to six decimals, as 0.30000000000000004 becomes 0.3, keeps the noise of adding
        // doubles row by row out of the comparison with sumText.
        expected << sum.label + sumText(std::round(total * 1e6) / 1e6);
    }
    EXPECT_EQ(list.statusTexts(), expected) << what.toStdString();
}

struct FilterCase {
    const char *what;
    QString caption; // the filter's check box; empty: no filter
    FilterValue value;
    qsizetype rows;   // expected in every list that has the filter
};

// Each test gets a fresh database filled by OverviewData.
struct OverviewListsTest : ::testing::Test {
    TestDatabase db;
    OverviewData data{db};
};

// The totals statement's one row as numbers, NULL sums as 0.
QStringList totalsRow(TestDatabase &db, const BoundStatement &statement)
{
    // Only the first row is read; 17 significant digits keep each double exact, and NULL converts
    // to 0, so a NULL sum and a zero sum compare equal here.
    QSqlQuery query = db.dm.select(statement.text, statement.values);
    QStringList values;
    if (query.next()) {
        for (int column = 0; column < query.record().count(); ++column)
            values << QString::number(query.value(column).toDouble(), 'g', 17);
    }
    return values;
}

// The lists whose totals come from the document headers give exactly the figures of
// their lines, after every kind of change a line can go through.
TEST_F(OverviewListsTest, HeaderTotalsEqualTheLineTotalsAfterEveryChangeOfTheLines)
{
    // Each change is written against LINES, which becomes the lines table of every list with
    // header totals. The changes are applied in turn and never undone, so each comparison sees
    // every change before it; the lines-before-header step names document 2603200001, whose header
    // the next step inserts.
    const struct { const char *what; const char *statement; } changes[] = {
        {"as written", nullptr},
        {"a count corrected", "update LINES set theCount = theCount * 2 + 0.0001 where ID = (select min(ID) from LINES where theDel = 0)"},
        {"a line deleted", "update LINES set theDel = 1 where ID = (select max(ID) from LINES where theDel = 0)"},
        {"a deleted line back", "update LINES set theDel = 0 where ID = (select max(ID) from LINES where theDel = 1)"},
        {"a line moved to another document", "update LINES set theNum = '2603010001' where ID = (select max(ID) from LINES)"},
        {"a line removed", "delete from LINES where ID = (select min(ID) from LINES)"},
        {"two lines corrected in one statement",
         "update LINES set theCount = theCount + 1 where ID in (select ID from LINES where theDel = 0 order by ID limit 2)"},
        {"a document's lines deleted in one statement",
         "update LINES set theDel = 1 where theNum = (select min(theNum) from LINES where theDel = 0)"},
        {"lines written before their header", "insert into LINES (theNum, AID, theCount, theDel) values ('2603200001', 1, 0.3, 0)"},
        {"the header after its lines", nullptr},
    };
    const QList<std::pair<const char *, FilterValue>> searches = {
        {"", {}}, {"dates", {true, "2026-03-01", "2026-03-05"}}};
    const auto compare = [&](const char *change) {
        for (OverviewKind kind : kAllKinds) {
            const FilteredListConfig config = overviewConfig(kind, db.dm.engine());
            if (!config.statement.headerTotals)
                continue;
            // A copy without header totals makes totalsStatement add up the lines, the figure that
            // the header totals must equal.
            ListStatement lines = config.statement;
            lines.headerTotals.reset();
            for (const auto &[what, value] : searches) {
                QList<FilterValue> values;
                // The date range goes in the second filter's place, with the first left unset.
                if (*what)
                    values = {{}, value};
                const ListConditions conditions = searchConditions(config, db.context.UserStorages, values, -1);
                const BoundStatement fromHeaders = config.statement.totalsStatement(conditions);
                // The header totals must come without reading any _Bill table.
                ASSERT_FALSE(fromHeaders.text.contains("_Bill")) << fromHeaders.text.toStdString();
                EXPECT_EQ(totalsRow(db, fromHeaders), totalsRow(db, lines.totalsStatement(conditions)))
                    << config.caption.toStdString() << " / " << change << " / " << what;
            }
        }
    };
    for (const auto &change : changes) {
        for (OverviewKind kind : kAllKinds) {
            const FilteredListConfig config = overviewConfig(kind, db.dm.engine());
            if (!config.statement.headerTotals)
                continue;
            const QString header = config.statement.headerTotals->header;
            if (change.statement) {
                db.dm.myESQL(QString::fromUtf8(change.statement).replace("LINES", header + "_Bill"));
            } else if (QByteArray(change.what) != "as written") {
                data.insert(header, {{"theNum", "2603200001"}, {"myDate", "2026-03-20"}, {"theDel", 0}, {"MID", 1},
                                     {"SName", "一号库"}, {"DBName", "一号库"}, {"RKName", "二号库"}});
            }
        }
        compare(change.what);
    }
    // A database of the version before keeps its figures: the upgrade sums the lines.
    db.makeSchemaVersion(6);
    upgradeSchema(db.dm.database());
    compare("upgraded");
}

// The figures of ListStatement::totals() as numbers, NULL sums as "NULL".
QStringList totalsFigures(const ListTotals &totals)
{
    // The record count comes first, then the sums in order, matching the layout of
    // statementFigures.
    QStringList values{QString::number(totals.records)};
    for (const QVariant &sum : totals.sums)
        values << (sum.isNull() ? QStringLiteral("NULL") : QString::number(sum.toDouble(), 'g', 17));
    return values;
}

// The figures of the totals statement, which joins the item to every line.
QStringList statementFigures(TestDatabase &db, const BoundStatement &statement)
{
    // Column 0 is read as the record count and the rest as sums, with NULL kept apart from 0, so
    // the program's totals must leave NULL where the statement does.
    QSqlQuery query = db.dm.select(statement.text, statement.values);
    QStringList values;
    if (query.next()) {
        values << QString::number(query.value(0).toLongLong());
        for (int column = 1; column < query.record().count(); ++column) {
            values << (query.isNull(column) ? QStringLiteral("NULL")
                                            : QString::number(query.value(column).toDouble(), 'g', 17));
        }
    }
    return values;
}

// The request and return-of-loan lists value their lines at the items' current prices; on
// SQLite they are added up in the program: the same count and figures as the statement that
// joins the item to every line, whatever the items and the search, on both engines.
TEST_F(OverviewListsTest, TotalsAtItemPricesEqualTheTotalsStatement)
{
    // Gives the inserted line a storage: the one named 一号库.
    const int storage = db.value("select ID from SStorage where SName='一号库'").toInt();
    // Each change is applied once per list, with that list's lines table, and stays for the rest
    // of the test.
    const std::pair<const char *, std::function<void(const QString &lines)>> changes[] = {
        {"as written", [](const QString &) {}},
        {"a price changed", [&](const QString &) { db.dm.myESQL("update UArticle set APrice = 3.3333 where ID = 1"); }},
        {"figures of four decimals",
         [&](const QString &lines) { db.dm.myESQL("update " + lines + " set theCount = 1.0005 where AID = 2"); }},
        {"an item without a price", [&](const QString &) { db.dm.myESQL("update UArticle set APrice = NULL where ID = 3"); }},
        {"a line whose item is gone",
         [&](const QString &lines) {
             data.insert(lines, {{"theNum", "2603010001"}, {"AID", 99}, {"theCount", 5}, {"theDel", 0}, {"SID", storage}});
         }},
    };
    const QList<std::pair<const char *, QList<FilterValue>>> searches = {
        {"no filter", {}},
        {"dates", {{}, {true, "2026-03-01", "2026-03-05"}}},
        {"dates without rows", {{}, {true, "2026-03-02", "2026-03-04"}}},
    };
    for (const auto &change : changes) {
        for (OverviewKind kind : kAllKinds) {
            const FilteredListConfig config = overviewConfig(kind, db.dm.engine());
            if (!config.statement.itemPriceTotals)
                continue;
            // The part of the item column's name before the first dot is taken as the lines table.
            change.second(config.statement.itemPriceTotals->item.section('.', 0, 0));
            QList<std::pair<QString, QList<FilterValue>>> all;
            for (const auto &[what, values] : searches)
                all.append({what, values});
            // An extra search ticks only the 物品名称 filter, with the initials bgz, wherever that
            // filter sits in this list.
            QList<FilterValue> byName(config.filters.size());
            for (int index = 0; index < config.filters.size(); ++index) {
                if (config.filters[index].caption == "物品名称")
                    byName[index] = {true, "bgz"};
            }
            all.append({"item name", byName});
            for (const auto &[what, values] : all) {
                const ListConditions conditions = searchConditions(config, db.context.UserStorages, values, -1);
                // The program's totals and the joining statement must give the same count, the
                // same figures to 17 digits and NULL in the same places.
                EXPECT_EQ(totalsFigures(config.statement.totalsAtItemPrices(db.dm.database(), conditions)),
                          statementFigures(db, config.statement.totalsStatement(conditions)))
                    << config.caption.toStdString() << " / " << change.first << " / " << what.toStdString();
            }
        }
    }
}

TEST_F(OverviewListsTest, TotalsEqualTheSumsOfTheRowsForEveryListAndFilter)
{
    // Each case ticks at most one filter, besides the date case; a list without the case's caption
    // skips it, so the two code cases cover lists naming the field 物品编号 or 物品编码. % and _ act as
    // wildcards: a lone % matches all four rows, and O_Brien finds O'Brien.
    const FilterCase cases[] = {
        {"no filter", "", {}, 4},
        {"name by initials", "物品名称", {true, "bg"}, 1},
        {"name with %", "物品名称", {true, "100%"}, 2},
        {"a lone % matches all", "物品名称", {true, "%"}, 4},
        {"name with apostrophe", "物品名称", {true, "O'N"}, 1},
        {"remark with apostrophe", "备       注", {true, "O'Brien"}, 1},
        {"remark _ is a wildcard", "备       注", {true, "O_Brien"}, 1},
        {"both date ends included", "", {}, 4},
        {"category", "物品分类", {true, "文具"}, 2},
        {"category ticked, nothing chosen", "物品分类", {true, ""}, 0},
        {"code", "物品编号", {true, "0012"}, 1},
        {"code", "物品编码", {true, "0012"}, 1},
        {"number", "编       号", {true, "031000"}, 2},
    };
    for (OverviewKind kind : kAllKinds) {
        OverviewList list(db.services, kind);
        // The second filter of every list is taken as its date range.
        const QString dates = list.config().filters[1].caption;
        for (const FilterCase &filter : cases) {
            const QString what = list.windowTitle() + " / " + filter.what;
            const bool hasFilter = std::any_of(list.config().filters.cbegin(), list.config().filters.cend(),
                                               [&](const ListFilter &f) { return f.caption == filter.caption; });
            if (!filter.caption.isEmpty() && !hasFilter)
                continue;
            // Every filter is unticked first, since one list object serves all the cases in turn.
            for (const ListFilter &each : list.config().filters)
                list.setFilter(each.caption, {false});
            if (!filter.caption.isEmpty())
                list.setFilter(filter.caption, filter.value);
            // This case ticks only the dates, 03-01 to 03-10, and all four rows remain, so both
            // ends count.
            if (QString(filter.what) == "both date ends included")
                list.setFilter(dates, {true, "2026-03-01", "2026-03-10"});
            list.search();
            expectTotalsAgree(list, what);
            EXPECT_EQ(list.recordCount(), filter.rows) << what.toStdString();
        }
        // With both ends moved in by a day no row remains: every row lies on 03-01 or 03-10, which
        // the inclusive case above counted.
        list.setFilter(dates, {true, "2026-03-02", "2026-03-09"});
        list.search();
        EXPECT_EQ(list.recordCount(), 0) << list.windowTitle().toStdString();
    }
    OverviewList requests(db.services, OverviewKind::Request);
    requests.search();
    saveScreenshot(requests, "overview_request_list");
}

TEST_F(OverviewListsTest, PersonsDepartmentsAndStoragesFilterByTheChosenName)
{
    TfrmYLB_JC loans(db.services);
    // The person filter matches the name with its apostrophe kept as data.
    loans.setFilter("借  用  人", {true, "O'Brien"});
    loans.search();
    EXPECT_EQ(loans.recordCount(), 2);
    expectTotalsAgree(loans, "loan by person");
    loans.setFilter("借  用  人", {false});
    loans.setFilter("出库仓库", {true, "一号库"});
    loans.search();
    EXPECT_EQ(loans.recordCount(), 2);
    // Worked: 借用数量 13.5 less 归还数量 3 leaves 未还数量 10.5.
    EXPECT_EQ(loans.statusTexts(),
              QStringList({"借用记录：2", "借用数量：13.5", "金额：115.125", "归还数量：3", "未还数量：10.5"}));

    TfrmYLB_CG purchases(db.services);
    // The supplier filter matches by initials: bjwj finds all 4 purchases.
    purchases.setFilter("供  应  商", {true, "bjwj"});
    purchases.search();
    EXPECT_EQ(purchases.recordCount(), 4);
    TfrmYLB_DB transfers(db.services);
    transfers.setFilter("调拨仓库", {true, "二号库"});
    transfers.search();
    EXPECT_EQ(transfers.recordCount(), 2);
    saveScreenshot(loans, "overview_loan_list");
}

TEST_F(OverviewListsTest, AUserWithoutStoragesSeesOnlyRequestsAndTransfers)
{
    // With no storages, only requests and transfers still show rows; the other lists find none,
    // and their totals must still agree, at zero.
    db.context.UserStorages.clear();
    for (OverviewKind kind : kAllKinds) {
        OverviewList list(db.services, kind);
        list.search();
        const bool unrestricted = kind == OverviewKind::Request || kind == OverviewKind::Transfer;
        EXPECT_EQ(list.recordCount(), unrestricted ? 4 : 0) << list.windowTitle().toStdString();
        expectTotalsAgree(list, list.windowTitle());
    }
    // With only 二号库, the return list shows 2 rows.
    db.context.UserStorages = {"二号库"};
    TfrmYLB_GH returns(db.services);
    returns.search();
    EXPECT_EQ(returns.recordCount(), 2);
}

TEST_F(OverviewListsTest, StatesOfTheLoanAndRequisitionLists)
{
    for (OverviewKind kind : {OverviewKind::Loan, OverviewKind::Requisition}) {
        OverviewList list(db.services, kind);
        EXPECT_EQ(list.chosenState(), -1);
        EXPECT_EQ(list.rows()->rowCount(), 0); // nothing is searched at opening
        const std::pair<QString, qint64> states[] = {{"未还", 3}, {"已还", 1}, {"全部", 4}};
        // chooseState searches at once; 未还 3 and 已还 1 add up to 全部 4.
        for (const auto &[state, rows] : states) {
            list.chooseState(state);
            EXPECT_EQ(list.recordCount(), rows) << state.toStdString();
            expectTotalsAgree(list, state);
        }
    }
}

// End on the grid of a list longer than its first screen reads every page and puts the
// cursor on the last row, as the list sorted.
TEST_F(OverviewListsTest, EndReadsEveryPageAndGoesToTheLastRow)
{
    // Adds kFirstPageRows + 10 loans whose first argument cycles from 0 to 29, so the list has
    // more rows than its first page.
    for (int loan = 0; loan < RowsModel::kFirstPageRows + 10; ++loan)
        data.loan(loan % 30, 1, 0, 7);
    OverviewList list(db.services, OverviewKind::Loan);
    list.search();
    list.titleClick(list.rows()->column("借用日期"));
    // The assert makes sure the End key has pages left to fetch.
    ASSERT_LT(list.rows()->rowCount(), list.recordCount());
    list.grid()->setFocus();
    QTest::keyClick(list.grid(), Qt::Key_End);
    EXPECT_EQ(list.rows()->rowCount(), list.recordCount());
    EXPECT_EQ(list.grid()->currentIndex().row(), list.recordCount() - 1);
    // After an ascending date sort the last row is the newest loan, whose date is today's.
    EXPECT_EQ(list.rows()->value(int(list.recordCount()) - 1, "借用日期").toString(),
              QDate::currentDate().toString("yyyy-MM-dd"));
}

TEST_F(OverviewListsTest, OverdueMeansMoreWholeDaysThanAllowedAndNotFullyReturned)
{
    // Marks every existing loan deleted, so only the four loans below are listed.
    db.dm.myESQL("update UOut_JC_Bill set theDel=1");
    const int sevenDays = data.loan(7, 2, 0, 7);
    const int eightDays = data.loan(8, 2, 0, 7);
    data.loan(30, 2, 2, 7);    // fully returned: never overdue
    const int partly = data.loan(30, 5, 1, 7);
    TfrmYLB_JC loans(db.services);
    loans.chooseState("超出归还天数");
    fetchAll(*loans.rows());
    QList<int> listed;
    for (int row = 0; row < loans.rows()->rowCount(); ++row)
        listed << loans.rows()->value(row, "ID").toInt();
    std::sort(listed.begin(), listed.end());
    // sevenDays is left out and eightDays is listed, so the days must exceed the allowed 7; partly
    // stays overdue while not all of it is returned.
    EXPECT_EQ(listed, QList<int>({eightDays, partly}));
    EXPECT_FALSE(listed.contains(sevenDays));
    expectTotalsAgree(loans, "overdue");
    loans.chooseState("已还");
    // 已还 shows just the fully returned loan.
    EXPECT_EQ(loans.recordCount(), 1);
}

TEST_F(OverviewListsTest, ColumnsTitlesWidthsAndHiddenColumns)
{
    TfrmYLB_JC loans(db.services);
    loans.search();
    QStringList titles;
    for (int column = 0; column < loans.rows()->columnCount(); ++column)
        titles << loans.rows()->headerData(column, Qt::Horizontal).toString();
    // AID, SID and ID follow the shown titles; index 20 is ID and stays hidden, while 归还天数 at
    // index 17 is shown.
    EXPECT_EQ(titles, QStringList({"编号", "借用日期", "部门名称", "借用人", "批准人", "出库仓库", "物品编码",
                                   "物品分类", "物品名称", "规格型号", "单位", "单价", "借用数量", "金额",
                                   "归还数量", "未还数量", "备注", "归还天数", "AID", "SID", "ID"}));
    // Column 8 is 物品名称.
    EXPECT_EQ(loans.grid()->columnWidth(8), 200);
    EXPECT_TRUE(loans.grid()->isColumnHidden(20));
    EXPECT_FALSE(loans.grid()->isColumnHidden(17));
    // Rows in borrower, category, name order, names by pinyin: O'Brien before 张三.
    EXPECT_EQ(loans.rows()->value(0, "借用人").toString(), "O'Brien");
    EXPECT_EQ(loans.rows()->value(3, "借用人").toString(), "张三");
    // Index 11 is 单价, shown as stored, with no rounding to two decimals.
    EXPECT_EQ(loans.rows()->data(loans.rows()->index(1, 11)).toString(), "99999.99");
    loans.titleClick(loans.rows()->column("物品名称")); // 100%棉手套 first, then 办公纸 (bàn)
    EXPECT_EQ(loans.rows()->value(0, "物品名称").toString(), "100%棉手套");
    EXPECT_EQ(loans.rows()->value(3, "物品名称").toString(), "办公纸");
    loans.resize(1200, 420);
    saveScreenshot(loans, "overview_loan_list_sorted");
}

} // namespace

namespace {

// One sorted list read a page at a time, as the grid scrolls: the shown values of the
// sorted column and the rows' line IDs (the last order key).
struct PagedRead {
    QStringList values;
    QList<qint64> lineIds;
};

PagedRead readByPages(TestDatabase &db, const PagedStatement &statement, const QString &title)
{
    // Two rows a page, so even five rows take three pages.
    constexpr int kRowsAPage = 2;
    PagedRead read;
    QVariantList after;
    for (;;) {
        // Each page starts after the order key values of the last row read; the first page gets an
        // empty list.
        const BoundStatement page = statement.page(after, kRowsAPage);
        QSqlQuery rows = runStatement(db.dm.database(), page.text, page.values);
        int count = 0;
        while (rows.next()) {
            ++count;
            // The last order.size() columns of each row are taken as its order keys, and the very
            // last column as the line ID.
            const int keys = int(statement.order.size());
            const int columns = rows.record().count();
            read.values << rows.value(title).toString();
            read.lineIds << rows.value(columns - 1).toLongLong();
            // after is cleared for each row, so it ends holding only the last row's keys.
            after.clear();
            for (int key = columns - keys; key < columns; ++key)
                after << rows.value(key);
        }
        // A short page ends the read; when the row count is a multiple of 2, one more, empty page
        // is read.
        if (count < kRowsAPage)
            return read;
    }
}

// Each title-click sort on an indexed column is read from that column's table, page by
// page, and shows every row once in the order a sort of all the selected rows gives:
// with ties on the sorted column inside one document and across documents, and empty
// (NULL) values, in both directions.
TEST_F(OverviewListsTest, SortsReadFromAnIndexShowTheRowsOfASortOfAllRows)
{
    // The new item 办公纸 gets one line in every document table, giving each list the five rows the
    // checks below expect.
    const int item = data.insert("UArticle", {{"theNum", "A003"}, {"AName", "办公纸"}});
    const QVariant storage = db.value("select ID from SStorage where SName = '一号库'");
    for (const DocumentTables &kind : documentTables()) {
        data.insert(kind.lines, {{"theNum", "2603010001"}, {"AID", item}, {"theCount", 1}, {"theDel", 0},
                                 {"SID", storage}, {"DBID", storage}, {"RKID", storage}, {"theLY", 0}});
    }
    const SqlCondition everyRow{"(1=1)", {}, false, true};
    for (OverviewKind kind : kAllKinds) {
        const FilteredListConfig config = overviewConfig(kind, db.dm.engine());
        const ListConditions routed = searchConditions(config, db.context.UserStorages, {}, -1);
        ListConditions selected = routed;
        selected.add(everyRow); // a narrowed search sorts the rows it selects
        for (const ListColumn &column : config.statement.columns) {
            if (column.table == SortTable::None)
                continue;
            // A figure of the lines: the grid tells a figure column to sort as numbers.
            const bool figure = column.table == SortTable::Lines && !column.plainOrder;
            for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
                const ListSort sort{column.title, direction, figure};
                // routed leaves the conditions as the search made them, so the sort may read from
                // the sorted column's table; selected carries the extra condition and sorts the
                // rows it selects.
                const PagedStatement byIndex = config.statement.listStatement(routed, sort);
                const PagedStatement bySort = config.statement.listStatement(selected, sort);
                const std::string what = config.objectName.toStdString() + " " + column.title.toStdString()
                                         + (direction == SortDirection::Ascending ? " up" : " down");
                // The two statements must read from different tables, or both reads would take the
                // same path.
                ASSERT_NE(byIndex.from.section(" Where ", 0, 0), bySort.from.section(" Where ", 0, 0)) << what;
                const PagedRead indexRead = readByPages(db, byIndex, column.title);
                const PagedRead sortRead = readByPages(db, bySort, column.title);
                // Values must agree in order, but line IDs only as sets, since ties on the sorted
                // column may come in either order.
                EXPECT_EQ(indexRead.values, sortRead.values) << what;
                QList<qint64> indexIds = indexRead.lineIds, sortIds = sortRead.lineIds;
                std::sort(indexIds.begin(), indexIds.end());
                std::sort(sortIds.begin(), sortIds.end());
                EXPECT_EQ(indexIds, sortIds) << what;
                // No line ID appears twice, and there are five in all: each row is read once
                // across the pages.
                EXPECT_EQ(std::adjacent_find(indexIds.cbegin(), indexIds.cend()), indexIds.cend()) << what;
                EXPECT_EQ(indexIds.size(), 5) << what;
            }
        }
    }
    // The order follows a renamed item at once: nothing of the names is kept elsewhere.
    db.dm.myESQL("update UArticle set AName = 'AA胶' where theNum = 'A002'");
    const FilteredListConfig purchases = overviewConfig(OverviewKind::Purchase, db.dm.engine());
    const PagedStatement byName = purchases.statement.listStatement(
        searchConditions(purchases, db.context.UserStorages, {}, -1), ListSort{"物品名称"});
    EXPECT_EQ(readByPages(db, byName, "物品名称").values.first(), "AA胶");
}

// The first screen of every list reads in the order of an index, whatever the size of
// the data: SQLite's plan for it never sorts all the rows first ("USE TEMP B-TREE FOR
// ORDER BY"; sorting only the rows of one person, "RIGHT PART OF ORDER BY", is fine).
TEST(OverviewListPlans, TheFirstScreenIsReadInIndexOrderWithoutSortingEveryRow)
{
    TestDatabase db;
    if (db.onServer())
        GTEST_SKIP() << "the server plans from its own statistics";
    for (const OverviewKind kind : kAllKinds) {
        const FilteredListConfig config = overviewConfig(kind, db.dm.engine());
        const BoundStatement firstPage =
            config.statement.listStatement(searchConditions(config, {"物品仓库"}, {}, -1)).page({}, 256);
        QSqlQuery plan = runStatement(db.dm.database(), "EXPLAIN QUERY PLAN " + firstPage.text, firstPage.values);
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        // contains() on a QStringList matches whole steps, so a RIGHT PART OF ORDER BY step does
        // not fail.
        EXPECT_FALSE(steps.contains("USE TEMP B-TREE FOR ORDER BY")) << config.objectName.toStdString() << ": "
                                                                     << steps.join(" / ").toStdString();
    }
}

// A title-click sort on a column an index serves reads the first screen and every later
// page in that index's order: no plan of it sorts the rows.
TEST(OverviewListPlans, IndexedSortsReadEveryPageInIndexOrder)
{
    TestDatabase db;
    if (db.onServer())
        GTEST_SKIP() << "the server plans from its own statistics";
    for (const OverviewKind kind : kAllKinds) {
        const FilteredListConfig config = overviewConfig(kind, db.dm.engine());
        const ListConditions conditions = searchConditions(config, {"物品仓库"}, {}, -1);
        for (const ListColumn &column : config.statement.columns) {
            if (column.table == SortTable::None)
                continue;
            const bool figure = column.table == SortTable::Lines && !column.plainOrder;
            for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
                const PagedStatement sorted =
                    config.statement.listStatement(conditions, ListSort{column.title, direction, figure});
                // The later page is asked for with 1 for every order key; only the plan is read,
                // so the values need not match a row.
                const QVariantList after(sorted.order.size(), QVariant(1));
                for (const BoundStatement &page : {sorted.page({}, 256), sorted.page(after, 256)}) {
                    QSqlQuery plan = runStatement(db.dm.database(), "EXPLAIN QUERY PLAN " + page.text, page.values);
                    QStringList steps;
                    while (plan.next())
                        steps << plan.value(3).toString();
                    // Here any temp B-tree fails, whole or partial, because the joined text is
                    // searched for a substring.
                    EXPECT_FALSE(steps.join(" / ").contains("TEMP B-TREE"))
                        << config.objectName.toStdString() << " " << column.title.toStdString() << ": "
                        << steps.join(" / ").toStdString();
                }
            }
        }
    }
}

} // namespace

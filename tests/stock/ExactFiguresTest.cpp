// Sums of money and quantities are exact decimals wherever they show: the strips of the
// overview lists, from the totals their headers keep and from their lines, and the 合计
// row of their export; the totals of the purchase query window; the totals, rows and
// 合计 row of the statistics windows; the cells of the period reports and their export;
// the totals row of a printed document. The amounts are chosen so that adding them as binary
// fractions drifts (76 lines of 643295.15 add up to 48890431.3999999, many lines of 0.01
// to 499.99999999969), and a figure shows whole, never rounded to six digits or with an
// exponent, in a column wide enough for it.
#include "StockFixture.h"
#include "documents/DocumentPrinting.h"
#include "queries/QueryWindows.h"
#include "queries/TfrmYLB.h"
#include "reports/ReportExpression.h"
#include "stock/PeriodReportWindow.h"
#include "stock/StatisticsWindow.h"
#include "store/SqlStatement.h"
#include "ui/DataGrid.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// `times` equal lines, one after another.
struct Line {
    double count;
    double price;
    int times = 1;
};

// The lines of one price summed, as a statistics row valued at the lines' price shows them.
struct PriceSum {
    double price;
    const char *quantity;
    const char *amount;
};

struct FiguresCase {
    const char *name;
    QList<Line> lines;
    const char *quantity; // the exact sums as they show
    const char *amount;
    const char *printedAmount; // as a printed document shows the amount ("%2.2n")
    QList<PriceSum> byPrice;
};

// Few enough lines for every list to be exported and read back.
const FiguresCase kCases[] = {
    {"TenthAndFifth", {{1, 0.1}, {1, 0.2}}, "2", "0.3", "0.30", {{0.1, "1", "0.1"}, {0.2, "1", "0.2"}}},
    {"LoanSumInThreeLines", {{1, 16296810.46}, {1, 16296810.47, 2}}, "3", "48890431.4", "48,890,431.40",
     {{16296810.46, "1", "16296810.46"}, {16296810.47, "2", "32593620.94"}}},
    {"RequisitionSumOfBillions", {{1, 1035685848.41, 2}, {1, 1035685848.4}}, "3", "3107057545.22",
     "3,107,057,545.22", {{1035685848.4, "1", "1035685848.4"}, {1035685848.41, "2", "2071371696.82"}}},
    // Added as binary fractions these give the loan list's 48890431.3999999 and the
    // requisition list's 3107057545.22015.
    {"LoanSumDrifting", {{1, 643295.15, 76}}, "76", "48890431.4", "48,890,431.40",
     {{643295.15, "76", "48890431.4"}}},
    {"RequisitionSumDrifting", {{1, 1564480.13, 1986}, {1, 7.04}}, "1987", "3107057545.22", "3,107,057,545.22",
     {{7.04, "1", "7.04"}, {1564480.13, "1986", "3107057538.18"}}},
};

// Lines of a cent: quantities of 0.01 and amounts of 0.01.
const FiguresCase kManyCents[] = {
    {"ManyCents", {{0.01, 1, 50000}, {1, 0.01, 50000}}, "50500", "1000", "1,000.00",
     {{0.01, "50000", "500"}, {1, "500", "500"}}},
};

const QString kDate = QStringLiteral("2026-03-10");
const QString kNumber = QStringLiteral("000001");

// Writes `line.times` equal lines in one statement; `columns` are the line table's columns
// after theNum, AID, SID, theCount and the price, with `values` their values.
void insertLines(TestDatabase &db, const QString &table, const QString &priceColumn, const Line &line,
                 const QString &columns = {}, const QString &values = {})
{
    db.dm.myESQL(QStringLiteral("INSERT INTO %1 (theNum, AID, SID, theCount, %2, theDel%3) "
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "SELECT ?, 1, 1, CAST(? AS NUMERIC(19,4)), CAST(? AS NUMERIC(19,4)), 0%4 FROM n")
                     .arg(table, priceColumn, columns, values),
                 {line.times, kNumber, line.count, line.price});
}

// A purchase-in, a loan and a requisition of 一号库 dated kDate, each holding the case's
// lines (a loan and a requisition of 张三 of 行政部, nothing returned); the item's own
// price, at which requisitions and loans are valued in their statistics, is 1. The lines
// come before their headers, which then take their totals at once.
void saveDocuments(TestDatabase &db, const FiguresCase &figures)
{
    db.context.OrgName = QStringLiteral("测试单位");
    db.context.UserStorages = {QStringLiteral("一号库")};
    insertRow(db.dm, "UArticle", {{"ID", 1}, {"theNum", "0001"}, {"AType", "办公"}, {"AName", "铅笔"},
                                  {"AStandard", "HB"}, {"AUnit", "支"}, {"APrice", 1}, {"Remark", ""}});
    insertRow(db.dm, "UMerchant", {{"ID", 1}, {"MName", "供应商甲"}, {"thePY", "GYSJ"}});
    for (const Line &line : figures.lines) {
        insertLines(db, "UIn_CG_Bill", "APrice", line);
        insertLines(db, "UOut_JC_Bill", "thePrice", line, ", GHCount, theGH", ", 0, 30");
        insertLines(db, "UOut_LY_Bill", "thePrice", line, ", GHCount", ", 0");
    }
    insertRow(db.dm, "UIn_CG", {{"theNum", kNumber}, {"myDate", kDate}, {"SName", "一号库"}, {"SID", 1},
                                {"MID", 1}, {"theCGPro", "张三"}, {"theDel", 0}});
    const QVariantMap issue = {{"theNum", kNumber}, {"myDate", kDate}, {"SName", "一号库"}, {"DName", "行政部"},
                               {"theLYPro", "张三"}, {"theDel", 0}};
    QVariantMap loan = issue;
    loan.insert("thePZPro", "李四");
    insertRow(db.dm, "UOut_JC", loan);
    insertRow(db.dm, "UOut_LY", issue);
}

// The figure after "：" in a label's text.
QString figureOf(const QString &labelText)
{
    return labelText.section(QStringLiteral("："), 1);
}

QString labelText(const QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

// The figure of the strip's text that starts with `label`.
QString stripFigure(const OverviewList &list, const char *label)
{
    for (const QString &text : list.statusTexts()) {
        if (text.startsWith(QString::fromUtf8(label)))
            return figureOf(text);
    }
    return QStringLiteral("no ") + QString::fromUtf8(label);
}

void chooseDates(QWidget &window, const QDate &from, const QDate &to)
{
    window.findChild<QDateEdit *>("DateTimePicker1")->setDate(from);
    window.findChild<QDateEdit *>("DateTimePicker2")->setDate(to);
}

void chooseMarch(QWidget &window)
{
    chooseDates(window, QDate(2026, 3, 1), QDate(2026, 3, 31));
}

// The cell under `title` in `row`, as the grid shows it; the column must show it uncut.
QString shownFigure(const DataGrid &grid, int row, const QString &title)
{
    const int column = grid.rows()->column(title);
    const QAbstractItemView &view = grid; // where the width a cell needs is public
    EXPECT_GE(grid.columnWidth(column), view.sizeHintForColumn(column)) << title.toStdString();
    const QString shown = grid.rows()->index(row, column).data().toString();
    EXPECT_FALSE(shown.contains('e')) << shown.toStdString();
    return shown;
}

// The first row whose value under `title` `holds`, -1 without one.
int rowWhere(const DataGrid &grid, const QString &title, const std::function<bool(const QVariant &)> &holds)
{
    for (int row = 0; row < grid.rows()->rowCount(); ++row) {
        if (holds(grid.rows()->value(row, title)))
            return row;
    }
    return -1;
}

// The first and the last row of the exported sheet, with the header row's titles.
struct ExportedSheet {
    QVariantList header;
    QJsonArray firstRow;
    QJsonArray lastRow;

    double cell(const QJsonArray &row, const QString &title) const
    {
        return row[header.indexOf(title)].toDouble();
    }
};

// Reads the one workbook the export opened.
ExportedSheet exportedSheet(TestDatabase &db)
{
    EXPECT_EQ(db.dialogs.openedUrls.size(), 1) << db.dialogs.lastText().toStdString();
    if (db.dialogs.openedUrls.isEmpty())
        return {};
    const QJsonArray rows = readSheet(db.dialogs.openedUrls.takeFirst().toLocalFile())["rows"].toArray();
    return {rows[1].toArray().toVariantList(), rows[2].toArray(), rows.last().toArray()};
}

double numberOf(const char *text)
{
    return QString::fromUtf8(text).toDouble();
}

// Names the case in test names and messages.
void PrintTo(const FiguresCase &figures, std::ostream *out)
{
    *out << figures.name;
}

class ExactFigures : public ::testing::TestWithParam<FiguresCase> {
protected:
    void SetUp() override { saveDocuments(db, GetParam()); }

    TestDatabase db;
};

// The lists of the three kinds, with the labels of their sums in the strip and the
// titles of the exported columns.
struct ListedKind {
    const char *window;
    OverviewKind kind;
    const char *quantityLabel;
    const char *amountLabel;
    const char *quantityTitle;
    const char *outstandingLabel; // what is still out, where the list sums it
};

const ListedKind kLists[] = {
    {"TfrmYLB_CG", OverviewKind::Purchase, "采购数量：", "采购金额：", "数量", nullptr},
    {"TfrmYLB_JC", OverviewKind::Loan, "借用数量：", "金额：", "借用数量", "未还数量："},
    {"TfrmYLB_LY", OverviewKind::Requisition, "领用数量：", "金额：", "领用数量", "未还数量："},
};

// A search on the headers' columns sums the totals the headers keep; one on a column of
// the lines sums the lines themselves.
TEST_P(ExactFigures, OverviewStripsOfHeaderAndLineSearches)
{
    const std::function<void(OverviewList &)> searches[] = {
        [](OverviewList &) {},
        [](OverviewList &list) { list.setFilter(QStringLiteral("物品名称"), {true, QStringLiteral("铅笔")}); },
    };
    for (const ListedKind &listed : kLists) {
        for (const auto &condition : searches) {
            OverviewList list(db.services, listed.kind);
            condition(list);
            list.search();
            SCOPED_TRACE(std::string(listed.window) + (list.searchedConditions().onLines() ? " on lines" : ""));
            EXPECT_EQ(stripFigure(list, listed.quantityLabel), GetParam().quantity);
            EXPECT_EQ(stripFigure(list, listed.amountLabel), GetParam().amount);
            if (listed.outstandingLabel) {
                EXPECT_EQ(stripFigure(list, listed.outstandingLabel), GetParam().quantity);
            }
        }
    }
}

TEST_P(ExactFigures, QueryWindowTotals)
{
    TfrmIn_CG_Q query(db.services);
    chooseMarch(query);
    query.BitBtn1Click();
    EXPECT_EQ(labelText(query, "Label2"), QString("数量：") + GetParam().quantity);
    EXPECT_EQ(labelText(query, "Label3"), QString("金额：") + GetParam().amount);
}

// Purchases are valued at the lines' prices, a row per price; requisitions and loans at
// the item's price of 1, one row whose amount is its quantity.
TEST_P(ExactFigures, StatisticsTotalsRowsAndExportedTotalsRow)
{
    for (const char16_t *window : {u"TfrmTJ_CG", u"TfrmTJ_LY", u"TfrmTJ_JY"}) {
        StatisticsWindow statistics(db.services, statisticsKind(window));
        SCOPED_TRACE(statistics.kind().window.toStdString());
        statistics.run();
        const bool byPrice = statistics.kind().linePrice;
        const QList<PriceSum> rows = byPrice ? GetParam().byPrice
                                             : QList<PriceSum>{{1, GetParam().quantity, GetParam().quantity}};
        const char *amount = byPrice ? GetParam().amount : GetParam().quantity;
        EXPECT_EQ(labelText(statistics, "Label1"), QString("数量：") + GetParam().quantity);
        EXPECT_EQ(labelText(statistics, "Label2"), QString("金额：") + amount);

        const DataGrid &grid = *statistics.grid();
        ASSERT_EQ(grid.rows()->rowCount(), rows.size());
        for (const PriceSum &sum : rows) {
            const int row = rowWhere(grid, "单价", [&sum](const QVariant &price) { return price.toDouble() == sum.price; });
            ASSERT_GE(row, 0) << sum.price;
            EXPECT_EQ(shownFigure(grid, row, "数量"), sum.quantity);
            EXPECT_EQ(shownFigure(grid, row, "金额"), sum.amount);
        }

        statistics.exportSheet();
        const ExportedSheet sheet = exportedSheet(db);
        EXPECT_EQ(sheet.lastRow[0].toString(), "合计");
        EXPECT_EQ(sheet.cell(sheet.lastRow, "数量"), numberOf(GetParam().quantity));
        EXPECT_EQ(sheet.cell(sheet.lastRow, "金额"), numberOf(amount));
    }
}

// The report of each period shows the purchases, requisitions and loans of its row whole;
// the export of the daily report writes them as they show.
TEST_P(ExactFigures, PeriodReportCellsAndExport)
{
    struct Period {
        std::function<std::unique_ptr<PeriodReportWindow>(AppServices)> open;
        QDate from;
        QDate to;
        const char *periodTitle;
        const char *period;
    };
    const Period periods[] = {
        {[](AppServices services) { return std::make_unique<TfrmBB_D>(services); }, QDate(2026, 3, 1),
         QDate(2026, 3, 31), "操作日期", "2026-03-10"},
        {[](AppServices services) { return std::make_unique<TfrmBB_M>(services); }, QDate(2025, 4, 1),
         QDate(2026, 3, 31), "操作月份", "2026-03"},
        {[](AppServices services) { return std::make_unique<TfrmBB_Y>(services); }, QDate(2025, 1, 1),
         QDate(2026, 12, 31), "操作年份", "2026"},
    };
    const QStringList kinds = {"采购", "领用", "借用"};
    for (const Period &period : periods) {
        const std::unique_ptr<PeriodReportWindow> report = period.open(db.services);
        SCOPED_TRACE(report->windowTitle().toStdString());
        chooseDates(*report, period.from, period.to);
        report->run();
        const DataGrid &grid = *report->grid();
        const int row = rowWhere(grid, period.periodTitle,
                                 [&period](const QVariant &shown) { return shown.toString() == period.period; });
        ASSERT_GE(row, 0);
        for (const QString &kind : kinds) {
            EXPECT_EQ(shownFigure(grid, row, kind + "数量"), GetParam().quantity) << kind.toStdString();
            EXPECT_EQ(shownFigure(grid, row, kind + "金额"), GetParam().amount) << kind.toStdString();
        }
    }

    TfrmBB_D daily(db.services);
    chooseDates(daily, QDate(2026, 3, 10), QDate(2026, 3, 10));
    daily.run();
    daily.exportSheet();
    const ExportedSheet sheet = exportedSheet(db);
    for (const QString &kind : kinds) {
        EXPECT_EQ(sheet.cell(sheet.firstRow, kind + "数量"), numberOf(GetParam().quantity));
        EXPECT_EQ(sheet.cell(sheet.firstRow, kind + "金额"), numberOf(GetParam().amount));
    }
}

// The totals row of each printed document: its SUM boxes over the lines the document's
// statement reads.
TEST_P(ExactFigures, PrintedTotalsRow)
{
    for (const PrintedKind &kind : {purchaseInPrint(), loanPrint(), requisitionPrint()}) {
        SCOPED_TRACE(kind.kindKey.toStdString());
        QSqlQuery lines = db.dm.select(kind.lineStatement, {kNumber});
        ReportData data;
        data.sets.insert(kind.report.masterDataSet, DataSet::fromQuery(lines));
        QStringList totals;
        for (const TextBox &box : kind.report.footer.boxes) {
            if (box.text.contains(QStringLiteral("SUM("), Qt::CaseInsensitive))
                totals << expandText(box.text, box.format, {data, kind.report.masterDataSet});
        }
        EXPECT_EQ(totals, QStringList({GetParam().quantity, GetParam().printedAmount}));
    }
}

INSTANTIATE_TEST_SUITE_P(Sums, ExactFigures, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ManyLines, ExactFigures, ::testing::ValuesIn(kManyCents),
                         [](const auto &info) { return std::string(info.param.name); });

// The export reads every row back, so it runs on the cases of few lines.
class ExportedFigures : public ExactFigures {};

TEST_P(ExportedFigures, OverviewExportedTotalsRow)
{
    for (const ListedKind &listed : kLists) {
        SCOPED_TRACE(listed.window);
        OverviewList list(db.services, listed.kind);
        list.search();
        list.exportList();
        const ExportedSheet sheet = exportedSheet(db);
        ASSERT_EQ(sheet.lastRow[0].toString(), "合计");
        EXPECT_EQ(sheet.cell(sheet.lastRow, listed.quantityTitle), numberOf(GetParam().quantity));
        EXPECT_EQ(sheet.cell(sheet.lastRow, "金额"), numberOf(GetParam().amount));
    }
}

INSTANTIATE_TEST_SUITE_P(Sums, ExportedFigures, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Sums of money and quantities are exact decimals wherever they show: the strip of an
// overview list and the 合计 row of its export, the totals of a query window, the totals
// and rows of a statistics window and the cells of a period report. The amounts are
// chosen so that adding them as binary fractions drifts (many lines of 0.01 add up to
// 199.999999999963), and a figure shows whole, never rounded to six digits or with an
// exponent, in a column wide enough for it.
#include "StockFixture.h"
#include "queries/QueryWindows.h"
#include "queries/TfrmYLB.h"
#include "stock/PeriodReportWindow.h"
#include "stock/StatisticsWindow.h"
#include "store/Numbers.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"
#include "ui/DataGrid.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct Line {
    double count;
    double price;
};

struct FiguresCase {
    const char *name;
    QList<Line> lines;
    int repeats;          // how many times the lines are entered
    const char *quantity; // the exact sums as they show
    const char *amount;
};

const FiguresCase kCases[] = {
    {"TenthAndFifth", {{1, 0.1}, {1, 0.2}}, 1, "2", "0.3"},
    {"LoanSumInThreeLines", {{1, 16296810.46}, {1, 16296810.47}, {1, 16296810.47}}, 1, "3", "48890431.4"},
    {"RequisitionSumOfBillions", {{1, 1035685848.41}, {1, 1035685848.41}, {1, 1035685848.4}}, 1, "3", "3107057545.22"},
    {"ManyCents", {{0.01, 1}, {1, 0.01}}, 10000, "10100", "200"},
};

const QString kDate = QStringLiteral("2026-03-10");

// One purchase-in document in 一号库 dated kDate holding the case's lines, written in one
// transaction with one prepared statement.
void savePurchase(TestDatabase &db, const FiguresCase &figures)
{
    db.context.OrgName = QStringLiteral("测试单位");
    db.context.UserStorages = {QStringLiteral("一号库")};
    insertRow(db.dm, "UArticle", {{"ID", 1}, {"theNum", "0001"}, {"AType", "办公"}, {"AName", "铅笔"},
                                  {"AStandard", "HB"}, {"AUnit", "支"}, {"APrice", 1}, {"Remark", ""}});
    insertRow(db.dm, "UMerchant", {{"ID", 1}, {"MName", "供应商甲"}, {"thePY", "GYSJ"}});
    insertRow(db.dm, "UIn_CG", {{"theNum", "000001"}, {"myDate", kDate}, {"SName", "一号库"}, {"MID", 1},
                                {"theCGPro", "张三"}, {"theDel", 0}});
    Transaction transaction(db.dm.database());
    const QString statement = QStringLiteral("INSERT INTO UIn_CG_Bill (theNum, AID, SID, theCount, APrice, theDel) "
                                             "VALUES ('000001', 1, 1, ?, ?, 0)");
    QSqlQuery insert(db.dm.database());
    insert.prepare(statement);
    for (int repeat = 0; repeat < figures.repeats; ++repeat) {
        for (const Line &line : figures.lines)
            execPrepared(insert, statement, {line.count, line.price});
    }
    transaction.commit();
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

void chooseDates(QWidget &window)
{
    window.findChild<QDateEdit *>("DateTimePicker1")->setDate(QDate(2026, 3, 1));
    window.findChild<QDateEdit *>("DateTimePicker2")->setDate(QDate(2026, 3, 31));
}

// The cell under `title` in `row`, as the grid shows it; the column must show it uncut.
QString shownFigure(const DataGrid &grid, int row, const QString &title)
{
    const int column = grid.rows()->column(title);
    const QAbstractItemView &view = grid; // where the width a cell needs is public
    EXPECT_GE(grid.columnWidth(column), view.sizeHintForColumn(column)) << title.toStdString();
    return grid.rows()->index(row, column).data().toString();
}

// Names the case in test names and messages.
void PrintTo(const FiguresCase &figures, std::ostream *out)
{
    *out << figures.name;
}

class ExactFigures : public ::testing::TestWithParam<FiguresCase> {
protected:
    void SetUp() override { savePurchase(db, GetParam()); }

    TestDatabase db;
};

TEST_P(ExactFigures, OverviewStripAndExportedTotalsRow)
{
    TfrmYLB_CG list(db.services);
    list.search();
    const QStringList strip = list.statusTexts();
    EXPECT_EQ(figureOf(strip[1]), GetParam().quantity);
    EXPECT_EQ(figureOf(strip[2]), GetParam().amount);

    list.exportList();
    ASSERT_EQ(db.dialogs.openedUrls.size(), 1) << db.dialogs.lastText().toStdString();
    const QJsonArray rows = readSheet(db.dialogs.openedUrls.first().toLocalFile())["rows"].toArray();
    const QJsonArray header = rows[1].toArray();
    const QJsonArray totals = rows.last().toArray();
    ASSERT_EQ(totals[0].toString(), "合计");
    EXPECT_EQ(totals[header.toVariantList().indexOf("数量")].toDouble(), QString(GetParam().quantity).toDouble());
    EXPECT_EQ(totals[header.toVariantList().indexOf("金额")].toDouble(), QString(GetParam().amount).toDouble());
}

TEST_P(ExactFigures, QueryWindowTotals)
{
    TfrmIn_CG_Q query(db.services);
    chooseDates(query);
    query.BitBtn1Click();
    EXPECT_EQ(labelText(query, "Label2"), QString("数量：") + GetParam().quantity);
    EXPECT_EQ(labelText(query, "Label3"), QString("金额：") + GetParam().amount);
}

TEST_P(ExactFigures, StatisticsTotalsAndRow)
{
    TfrmTJ_CG statistics(db.services);
    statistics.run();
    EXPECT_EQ(labelText(statistics, "Label1"), QString("数量：") + GetParam().quantity);
    EXPECT_EQ(labelText(statistics, "Label2"), QString("金额：") + GetParam().amount);
    // One row per price; each shows its figures whole.
    const DataGrid &grid = *statistics.grid();
    QSet<double> prices;
    for (const Line &line : GetParam().lines)
        prices.insert(line.price);
    ASSERT_EQ(grid.rows()->rowCount(), prices.size());
    for (int row = 0; row < grid.rows()->rowCount(); ++row) {
        for (const char *title : {"数量", "金额"}) {
            const QString shown = shownFigure(grid, row, title);
            EXPECT_FALSE(shown.contains('e')) << shown.toStdString();
            EXPECT_EQ(shown, numberText(grid.rows()->value(row, title).toDouble()));
        }
    }
}

TEST_P(ExactFigures, DailyReportCells)
{
    TfrmBB_D daily(db.services);
    chooseDates(daily);
    daily.run();
    const DataGrid &grid = *daily.grid();
    int row = 0;
    while (row < grid.rows()->rowCount() && grid.rows()->value(row, "操作日期").toString() != kDate)
        ++row;
    ASSERT_LT(row, grid.rows()->rowCount());
    EXPECT_EQ(shownFigure(grid, row, "采购数量"), GetParam().quantity);
    EXPECT_EQ(shownFigure(grid, row, "采购金额"), GetParam().amount);
}

INSTANTIATE_TEST_SUITE_P(Sums, ExactFigures, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

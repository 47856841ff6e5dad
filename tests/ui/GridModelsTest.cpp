// The models behind the grids, and the line grid's recomputation of a line.
#include "store/AppContext.h"
#include "support/QtPrinters.h"
#include "ui/DataGrid.h"
#include "ui/LineGrid.h"
#include "ui/PickerDialog.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Nine titles but eleven columns: the tests below expect column 10 to keep a value and column 9 to
// refuse editing, neither of which has a title.
LineGridLayout layout()
{
    LineGridLayout l;
    l.titles = {"序号", "物品编码", "物品名称", "规格型号", "单位", "单价", "数量", "金额", "备注"};
    l.columnCount = 11;
    return l;
}

TEST(LineGridModel, NumbersItsLinesAndKeepsHiddenCells)
{
    // The model is built from the titles and the count 11 directly, not through the layout's
    // columnCount.
    LineGridModel lines(layout().titles, 11);
    // In Fatal mode the tester aborts the test on any breach of the item-model contract, including
    // during the setCell and clearLine changes below.
    QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(lines.rowCount(), 99);
    EXPECT_EQ(lines.cell(1, 0), "1");
    EXPECT_EQ(lines.cell(99, 0), "99");
    lines.setCell(5, 10, "hidden");
    lines.setCell(100, 1, "beyond the last line"); // ignored
    EXPECT_EQ(lines.cell(5, 10), "hidden");
    // Column 9 is read-only while column 1, the item code, can be typed into.
    EXPECT_FALSE(lines.flags(lines.index(0, 9)) & Qt::ItemIsEditable);
    EXPECT_TRUE(lines.flags(lines.index(0, 1)) & Qt::ItemIsEditable);
    // clearLine empties every cell of the line, the hidden column 10 included, but column 0 still
    // shows the line number.
    lines.clearLine(5);
    EXPECT_EQ(lines.cell(5, 10), "");
    EXPECT_EQ(lines.cell(5, 0), "5");
}

TEST(LineGrid, RecomputingALineFillsZerosTheAmountOrEmptiesIt)
{
    // Each case gives code, price and quantity, and expects code, price, quantity and amount after
    // recomputing. 2.5 × 4 gives "10"; empty price and quantity become "0" with amount "0"; 0.1 ×
    // 3 shows "0.3"; the non-number "1.2.3" stays as typed with amount "0"; with no code, all four
    // cells are emptied.
    const struct { const char *code, *price, *quantity; QStringList expected; } cases[] = {
        {"A1", "2.5", "4", {"A1", "2.5", "4", "10"}},
        {"A1", "", "", {"A1", "0", "0", "0"}},
        {"A1", "0.1", "3", {"A1", "0.1", "3", "0.3"}},
        {"A1", "1.2.3", "2", {"A1", "1.2.3", "2", "0"}},
        {"", "5", "5", {"", "", "", ""}},
    };
    // A fresh grid for each case, so nothing carries over from the previous case.
    for (const auto &c : cases) {
        LineGrid grid(layout());
        LineGridModel &lines = *grid.lines();
        lines.setCell(1, 1, c.code);
        lines.setCell(1, 5, c.price);
        lines.setCell(1, 6, c.quantity);
        lines.setCell(1, 9, "77");
        // Only this call turns the raw cells into the expected values; setCell alone does not
        // recompute.
        grid.recomputeLine(1);
        // Columns 1, 5, 6 and 7 are code, price, quantity and amount; the streamed inputs name the
        // failing case.
        EXPECT_EQ(QStringList({lines.cell(1, 1), lines.cell(1, 5), lines.cell(1, 6), lines.cell(1, 7)}), c.expected)
            << c.code << " " << c.price << " " << c.quantity;
    }
}

TEST(LineGrid, TheCursorNeverLeavesLine99)
{
    LineGrid grid(layout());
    grid.setCurrent(99, 5);
    grid.moveToNextLine();
    EXPECT_EQ(grid.currentLine(), 99);
    EXPECT_EQ(grid.currentColumn(), 1);
}

// A picker shows every column whole: no column narrower than its title or its longest
// text, none off the window's right edge.
TEST(PickerDialog, EveryColumnFitsItsTextAndTheWindow)
{
    // A named connection leaves the default connection alone; it is closed, released and removed
    // at the end, in that order, so no handle still refers to it when it is removed.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "picker");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    {
        QSqlQuery query(db);
        // One row with six columns; ID is the last one.
        query.exec("select '北京市海淀区文具批发有限公司' as 供应商名称, '订书机' as 物品名称, 2 as 借用数量, "
                   "1 as 已归还数, '物品仓库' as 仓库名称, 7 as ID");
        PickerDialog picker(QStringLiteral("归还物品 查找"));
        // ID is passed apart from the other columns; the five widths are for the five other
        // columns, and the checks below require each column to be at least as wide as its text and
        // header, whatever width was passed.
        picker.load(query, {QStringLiteral("ID")}, {100, 100, 40, 40, 40});
        // Widths and the viewport's size are only final once the dialog is shown.
        picker.show();
        const QTableView *grid = picker.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so it is
        // called through the base pointer.
        const QAbstractItemView *view = grid;
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE(column);
            EXPECT_GE(grid->columnWidth(column), view->sizeHintForColumn(column));
            EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column));
        }
        // The right edge of the last visible column must lie inside the viewport.
        EXPECT_LE(grid->columnViewportPosition(4) + grid->columnWidth(4), grid->viewport()->width());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("picker");
}

TEST(RowsModel, SortsLoadedRowsAndPassesTheModelTester)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    {
        QSqlQuery setup(db);
        setup.exec("create table t (code text, name text)");
        // The codes are text, so a plain text sort would give "10", "100", "9".
        setup.exec("insert into t values ('10', '乙'), ('9', '甲'), ('100', '丙')");
        QSqlQuery query(db);
        query.exec("select code as 编码, name as 名称 from t");
        DataGrid grid;
        // The tester is attached before load, so the reset that load causes is checked as well.
        QAbstractItemModelTester tester(grid.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid.load(query);
        // Columns are found by the query's aliases; 名称 is the second one.
        EXPECT_EQ(grid.rows()->column("名称"), 1);
        // Clicking the title of column 0 sorts by code, giving 9, 10, 100.
        grid.titleClick(0);
        EXPECT_EQ(grid.rows()->value(0, "编码").toString(), "9"); // numbers inside text sort as numbers
        EXPECT_EQ(grid.rows()->value(2, "编码").toString(), "100");
        // After the sort the last row is the one with code 100.
        grid.moveCursor(DataGrid::Move::Last);
        EXPECT_EQ(grid.currentValue("编码").toString(), "100");
        grid.rows()->removeRow(2);
        EXPECT_EQ(grid.rows()->rowCount(), 2);
    }
    {
        // Figures sort as numbers (decimals and signs included, empty cells first); names
        // in pinyin order.
        QSqlQuery setup(db);
        // The figures mix decimals, a negative number and a NULL.
        setup.exec("create table f (name text, figure real)");
        setup.exec("insert into f values ('乙', 1.5), ('甲', 1.25), ('丙', -2), ('丁', null), ('戊', 10)");
        QSqlQuery query(db);
        query.exec("select name as 名称, figure as 数量 from f");
        DataGrid grid;
        grid.load(query);
        // Collects one column as strings from top to bottom; the NULL figure reads as "".
        const auto column = [&](const QString &title) {
            QStringList values;
            for (int row = 0; row < grid.rows()->rowCount(); ++row)
                values << grid.rows()->value(row, title).toString();
            return values;
        };
        grid.rows()->sort(1, Qt::AscendingOrder);
        EXPECT_EQ(column("数量"), QStringList({"", "-2", "1.25", "1.5", "10"}));
        grid.rows()->sort(1, Qt::DescendingOrder);
        EXPECT_EQ(column("数量"), QStringList({"10", "1.5", "1.25", "-2", ""}));
        grid.rows()->sort(0, Qt::AscendingOrder);
        // By pinyin: bing, ding, jia, wu, yi.
        EXPECT_EQ(column("名称"), QStringList({"丙", "丁", "甲", "戊", "乙"}));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("rows");
}

TEST(RowsModel, AnEmptyNumberShowsEmpty)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "empty-number");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    {
        QSqlQuery query(db);
        query.exec("select 1.5 as 金额");
        RowsModel rows;
        rows.load(query);
        // What a server's driver gives for a NULL number: a double without a value.
        rows.setValue(0, "金额", QVariant(QMetaType::fromType<double>()));
        EXPECT_EQ(rows.index(0, 0).data().toString(), "");
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("empty-number");
}

} // namespace

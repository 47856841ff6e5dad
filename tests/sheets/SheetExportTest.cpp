// SheetExporter: list windows' rows written to .xlsx files in the titled, plain and
// sectioned layouts, read back cell by cell; the member table; the failures the user
// is told about.
#include "ExportedSheet.h"
#include "SheetTestSupport.h"
#include "sheets/SheetMembers.h"
#include "sheets/WorkbookReader.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The organisation name handed to the exporter. It prefixes the A1 title and, unless
// captionWithoutOrgName is set, the file name.
const QString kOrgName = "晴川朔禾信息科技有限公司";

// A grid model like a window's result: header titles and rows of display texts.
std::unique_ptr<QStandardItemModel> gridModel(const QStringList &titles,
                                               const QList<QStringList> &rows)
{
    // A row shorter than the titles gets empty texts through value().
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(titles.size()));
    model->setHorizontalHeaderLabels(titles);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < titles.size(); ++column)
            model->setItem(row, column, new QStandardItem(rows[row].value(column)));
    }
    return model;
}

QString letter(int column)
{
    // Only single letters: 0 gives A and 4 gives E.
    return QString(QChar('A' + column));
}

struct SheetExportFixture : ::testing::Test {
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    // Declared after folder and dialogs, since members are built in declaration order and the
    // exporter uses both. Writing into a subfolder lets the failure test block it with a file.
    SheetExporter exporter{dialogs, kOrgName, folder.filePath("Excel导出")};

    // The one file the export handed to the desktop.
    QString openedFile() const
    {
        // Empty unless exactly one URL was opened.
        return dialogs.openedUrls.size() == 1 ? dialogs.openedUrls.first().toLocalFile()
                                              : QString();
    }
};

// Every member of the table, exported from a grid whose columns are in reverse order
// and carry one column more: header, widths, text columns, landscape and footer.
class MemberExport : public SheetExportFixture, public ::testing::WithParamInterface<SheetMember> {};

TEST_P(MemberExport, WritesTitledSheetOfTheMember)
{
    const SheetMember &member = GetParam();
    // Prepending reverses the member's column order in the grid and leaves ID last as an extra
    // column, so the export must pick columns by header title. The header uses a column's field
    // when it has one. Text columns get "0012" and "2024-03-01", which must stay strings, while
    // the others get a name, then 25.5.
    QStringList titles = {"ID"};
    QStringList first = {"7"};
    QStringList second = {"8"};
    for (const SheetColumn &column : member.columns) {
        titles.prepend(column.field.isEmpty() ? column.title : column.field);
        first.prepend(column.text ? "0012" : "甲" + column.title);
        second.prepend(column.text ? "2024-03-01" : "25.5");
    }
    auto rows = gridModel(titles, {first, second});

    const QString path = exporter.exportList(member, *rows);
    // On failure the dialog's last text explains why.
    ASSERT_FALSE(path.isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(openedFile(), path);
    // The file name drops the blanks around the title ("物品流动报表 ").
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith((kOrgName + member.titleText).trimmed() + "_"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    const ExportedSheet sheet(path);
    ASSERT_TRUE(sheet.ok);
    const int columns = int(member.columns.size());
    // Column A holds the numbering, so with 4 member columns the sheet spans A to E and last is
    // "E".
    const QString last = letter(columns);
    EXPECT_EQ(sheet.text("A1"), kOrgName + member.titleText);
    EXPECT_EQ(sheet.merges, QStringList{"A1:" + last + "1"});
    EXPECT_EQ(sheet.text("A2"), "序号");
    EXPECT_EQ(sheet.landscape, member.landscape);
    EXPECT_EQ(sheet.pagesWide, 1) << "the title prints on one page";
    // One page wide and any number of pages tall.
    EXPECT_EQ(sheet.pagesTall, 0);
    EXPECT_EQ(sheet.footer, "&C朔禾物品管理软件 www.shuohe.example.com 共&N页，第&P页");
    // The stored width carries the spreadsheet's cell padding of 0.71 characters.
    EXPECT_NEAR(sheet.widths.value(1), 4.71, 0.01);
    // Member column 0 lands in B; widths are keyed from 1 with A as 1, so its width sits under key
    // 2.
    for (int column = 0; column < columns; ++column) {
        const SheetColumn &expected = member.columns[column];
        const QString at = letter(column + 1);
        SCOPED_TRACE(expected.title.toStdString());
        EXPECT_EQ(sheet.text(at + "2"), expected.title);
        // A width of 0 or less sets no width, so there is nothing to check.
        if (expected.width > 0) {
            EXPECT_NEAR(sheet.widths.value(column + 2), expected.width + 0.71, 0.01);
        }
        EXPECT_EQ(sheet.text(at + "3"), expected.text ? "0012" : "甲" + expected.title);
        EXPECT_EQ(sheet.text(at + "4"), expected.text ? "2024-03-01" : "25.5");
        // Row 4's "25.5" must be stored as a number in number columns, and "2024-03-01" as a
        // string in text columns.
        EXPECT_EQ(sheet.isText(at + "4"), expected.text) << "number cells stay numbers";
    }
    // Numbering starts at 1 in row 3 and is stored as a number, as the check on A4 below shows.
    EXPECT_EQ(sheet.row(3, 'A'), QStringList{"1"});
    EXPECT_FALSE(sheet.isText("A4"));
    // Lists with sums close with the 合计 row, empty here without a totals result.
    EXPECT_EQ(sheet.lastRow(), member.sums.isEmpty() ? 4 : 5);
    if (!member.sums.isEmpty()) {
        EXPECT_EQ(sheet.text("A5"), "合计");
    }
}

// The members of the titled layout; the plain layout has tests of its own.
QList<SheetMember> titledMembers()
{
    QList<SheetMember> titled;
    // Plain-layout members are left out because they have no title row or merges.
    for (const SheetMember &member : sheetMembers()) {
        if (member.layout == SheetLayout::Titled)
            titled << member;
    }
    return titled;
}

// Test names are the window names, so they must be unique and valid gtest names.
INSTANTIATE_TEST_SUITE_P(SheetExport, MemberExport, ::testing::ValuesIn(titledMembers()),
                         [](const auto &info) { return info.param.window.toStdString(); });

TEST(SheetExport, MemberTableIsConsistent)
{
    QStringList windows;
    for (const SheetMember &member : sheetMembers()) {
        SCOPED_TRACE(member.window.toStdString());
        // A repeated window would make lookup by window ambiguous.
        EXPECT_FALSE(windows.contains(member.window)) << "one row per window";
        windows << member.window;
        QStringList titles;
        for (const SheetColumn &column : member.columns)
            titles << column.title;
        for (const QString &sum : member.sums)
            EXPECT_TRUE(titles.contains(sum)) << "summed column " << sum.toStdString();
    }
    // Comparing addresses checks that the lookup returns the table's own second row, not a copy.
    EXPECT_EQ(&sheetMember(u"TfrmM_Q"), &sheetMembers()[1]);
    // An unknown window throws rather than returning an empty member.
    EXPECT_THROW(sheetMember(u"TfrmNoSuchWindow"), std::out_of_range);
}

// A statistics-like list with sums, one column filled from a field of another name.
const SheetMember kSummedMember{
    .window = "TestList",
    .layout = SheetLayout::Titled,
    .titleText = "报损物品一览表",
    .columns = {{"编号", 8, true}, {"出库名称", 8, false, "出库仓库"}, {"数量", 8},
                {"金额", 8}},
    .sums = {"数量", "金额"},
    .landscape = true,
};

// totalsRow is the data row count plus 3: two rows give 5, and no rows give 3.
struct TotalsCase {
    const char *name;
    QList<QStringList> rows;
    QList<QStringList> totals; // rows of the totals result
    int totalsRow;
    QStringList expectedTotals; // A to E of the totals row
};

class TotalsExport : public SheetExportFixture, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(TotalsExport, EndsWithTotalsRow)
{
    auto rows = gridModel({"编号", "出库仓库", "数量", "金额"}, GetParam().rows);
    // The totals grid is matched by title; its extra column has no place in the sheet.
    auto totals = gridModel({"数量", "金额", "其他"}, GetParam().totals);
    const QString path = exporter.exportList(kSummedMember, *rows, totals.get());
    const ExportedSheet sheet(path);
    ASSERT_TRUE(sheet.ok);
    const int row = GetParam().totalsRow;
    EXPECT_EQ(sheet.row(row, 'E'), GetParam().expectedTotals);
    // The 数量 sum in column D stays a number.
    EXPECT_FALSE(sheet.isText("D" + QString::number(row)));
    EXPECT_EQ(sheet.lastRow(), row);
    // Header titles come from the member: the grid's 出库仓库 field appears as 出库名称.
    EXPECT_EQ(sheet.row(2, 'E'), QStringList({"序号", "编号", "出库名称", "数量", "金额"}));
}

// In the first case the totals row fills D and E with 5 and 14.5. In the second, an empty totals
// result leaves row 3 with only 合计.
INSTANTIATE_TEST_SUITE_P(
    SheetExport, TotalsExport,
    ::testing::Values(
        TotalsCase{"rows_and_sums",
                   {{"0012", "物品仓库", "2", "10.5"}, {"0013", "二号库", "3", "4"}},
                   {{"5", "14.5", "x"}},
                   5,
                   {"合计", "", "", "5", "14.5"}},
        TotalsCase{"no_rows_no_sums", {}, {}, 3, {"合计", "", "", "", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SheetExportFixture, RowsFollowTheGridsSortOrder)
{
    auto source = gridModel({"编号", "出库仓库", "数量", "金额"},
                            {{"0001", "甲", "1", "1"}, {"0003", "丙", "3", "3"},
                             {"0002", "乙", "2", "2"}});
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(source.get());
    // The export must read through the proxy: descending by 编号 gives 0003, 0002, 0001 in rows 3 to
    // 5, while the numbering still counts 1 to 3.
    sorted.sort(0, Qt::DescendingOrder);
    const ExportedSheet sheet(exporter.exportList(kSummedMember, sorted));
    EXPECT_EQ(sheet.row(3, 'B'), QStringList({"1", "0003"}));
    EXPECT_EQ(sheet.row(4, 'B'), QStringList({"2", "0002"}));
    EXPECT_EQ(sheet.row(5, 'B'), QStringList({"3", "0001"}));
    // With no totals model the 合计 row still closes the list, here at row 6.
    EXPECT_EQ(sheet.text("A6"), "合计");
}

// Some windows name the spreadsheet after the title text alone; the title row keeps
// the organisation's name.
TEST_F(SheetExportFixture, CaptionWithoutOrgNameNamesTheFile)
{
    SheetMember member = kSummedMember;
    member.captionWithoutOrgName = true;
    auto rows = gridModel({"编号", "出库仓库", "数量", "金额"}, {});
    const QString path = exporter.exportList(member, *rows);
    // The file name starts with the title text alone, while A1 still carries the organisation
    // name.
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("报损物品一览表_"));
    EXPECT_EQ(ExportedSheet(path).text("A1"), kOrgName + "报损物品一览表");
}

// File names carry the time to the second; an export in the same second gets its own.
TEST_F(SheetExportFixture, RepeatedExportsKeepEveryFile)
{
    auto rows = gridModel({"编号", "出库仓库", "数量", "金额"}, {});
    const QString first = exporter.exportList(kSummedMember, *rows);
    const QString second = exporter.exportList(kSummedMember, *rows);
    // Two exports within one second must still get distinct paths, and both files remain.
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
}

// A query result is fetched in parts; the sheet holds all of it.
TEST_F(SheetExportFixture, ExportsEveryRowOfAQueryModel)
{
    {
        // A named connection, so it can be removed after the inner scope has destroyed the model
        // and this handle; Qt warns when a connection is removed while still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "sheet_export");
        database.setDatabaseName(":memory:");
        ASSERT_TRUE(database.open());
        QSqlQueryModel model;
        // Yields 600 rows with 编号 zero-padded to four digits and 金额 twice 数量.
        model.setQuery("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 600) SELECT printf('%04d', i) AS 编号, '库' AS 出库仓库, "
                       "i AS 数量, i * 2 AS 金额 FROM n",
                       database);
        // SQLite reports no query size, so the model holds only its first batch and the exporter
        // must fetch the rest.
        ASSERT_LT(model.rowCount(), 600) << "the model should fetch in parts";
        const ExportedSheet sheet(exporter.exportList(kSummedMember, model));
        // The 600th data row sits at row 602, below the title and header rows, with 金额 600 × 2 =
        // 1200.
        EXPECT_EQ(sheet.row(602, 'E'), QStringList({"600", "0600", "库", "600", "1200"}));
        EXPECT_EQ(sheet.text("A603"), "合计");
    }
    QSqlDatabase::removeDatabase("sheet_export");
}

// The plain layout, read back with the workbook reader: row 1 holds the titles.
TEST_F(SheetExportFixture, PlainLayoutReadsBackByTitles)
{
    // A numberWidth of 0 and column widths of 0 mean no widths are written, as checked below.
    const SheetMember plain{.window = "TestPlain",
                            .layout = SheetLayout::Plain,
                            .titleText = "物品信息",
                            .columns = {{"物品编码", 0, true}, {"物品名称"}, {"单价"}},
                            .numberWidth = 0};
    // The grid order differs from the member's. "00E5" would read as 0×10⁵ unless stored as text,
    // and the second 单价 is empty.
    auto rows = gridModel({"物品名称", "单价", "物品编码"},
                          {{"订书机", "12.5", "0001"}, {"螺丝(M6", "", "00E5"}});
    const QString path = exporter.exportList(plain, *rows);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("物品信息_"));

    const SheetReadResult read = readSheet1(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // Even the plain layout starts with a 序号 column.
    EXPECT_EQ(read.table.titles(), QStringList({"序号", "物品编码", "物品名称", "单价"}));
    ASSERT_EQ(read.table.rowCount(), 2);
    // Table row 1 is the second data row, numbered 2.
    EXPECT_EQ(read.table.value(1, "序号"), "2");
    EXPECT_EQ(read.table.value(1, "物品编码"), "00E5") << "not read as 0×10⁵";
    EXPECT_EQ(read.table.value(0, "单价"), "12.5");

    const ExportedSheet sheet(path);
    // The plain layout writes no title merge, widths, footer, landscape or fit-to-page settings.
    EXPECT_TRUE(sheet.merges.isEmpty());
    EXPECT_TRUE(sheet.widths.isEmpty());
    EXPECT_TRUE(sheet.footer.isEmpty());
    EXPECT_FALSE(sheet.landscape);
    EXPECT_EQ(sheet.pagesWide, 0);
}

// These fill B3 to G3 in the order of the row 2 titles.
MovementRecordItem movementItem()
{
    return {"订书机", "A4", "个", "12.5", "物品仓库", "30"};
}

TEST_F(SheetExportFixture, MovementRecordHasSixSectionsEvenWhenEmpty)
{
    auto purchases = gridModel({"采购日期", "供应商", "采购人", "数量", "单价", "金额", "备注"},
                               {{"2024-03-01", "文具店", "张三", "10", "12.5", "125", ""},
                                {"2024-02-01", "文具店", "李四", "20", "12", "240", ""}});
    auto loans = gridModel({"借用日期", "借用人", "批准人", "数量", "备注"},
                           {{"2024-03-05", "王五", "赵六", "1", ""}});
    // The six section grids come in a fixed order, and a null grid gives a section with no
    // movement rows.
    const QString path = exporter.exportMovementRecord(
        movementItem(), {purchases.get(), nullptr, loans.get(), nullptr, nullptr, nullptr});
    const ExportedSheet sheet(path);
    ASSERT_TRUE(sheet.ok);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(kOrgName + "物品流动记录表_"));
    EXPECT_EQ(sheet.text("A1"), kOrgName + "物品流动记录表");
    // Column A stays empty in both item rows.
    EXPECT_EQ(sheet.row(2, 'G'), QStringList({"", "物品名称", "规格", "单位", "单价", "所在仓库", "库存数量"}));
    EXPECT_EQ(sheet.row(3, 'G'), QStringList({"", "订书机", "A4", "个", "12.5", "物品仓库", "30"}));
    // The price 12.5 in E3 is stored as a number.
    EXPECT_FALSE(sheet.isText("E3"));

    // Each section: a blank merged row, a merged name row, a header row, the movements.
    const QList<QStringList> expected = {
        {}, {"采购记录"}, {"序号", "采购日期", "采购人", "数量", "单价", "金额", "供应商"},
        {"1", "2024-03-01", "张三", "10", "12.5", "125", "文具店"},
        {"2", "2024-02-01", "李四", "20", "12", "240", "文具店"},
        {}, {"领用记录"}, {"序号", "领用日期", "领用人", "数量"},
        {}, {"借出记录"}, {"序号", "借用日期", "借用人", "批准人", "数量"},
        {"1", "2024-03-05", "王五", "赵六", "1"},
        {}, {"归还记录"}, {"序号", "归还日期", "归还人", "数量"},
        {}, {"报损记录"}, {"序号", "报损日期", "批准人", "数量"},
        {}, {"报溢记录"}, {"序号", "报溢日期", "批准人", "数量"},
    };
    // The title merges A1:G1, and each blank row and section-name row is merged across A to G.
    QStringList expectedMerges = {"A1:G1"};
    for (int index = 0; index < expected.size(); ++index) {
        // Sections start at row 4, after the title, item header and item row.
        const int row = index + 4;
        QStringList wanted = expected[index];
        // Pads each row to seven texts, for A to G.
        while (wanted.size() < 7)
            wanted << "";
        EXPECT_EQ(sheet.row(row, 'G'), wanted) << "row " << row;
        // Entries with at most one text are the blank and name rows, the ones that are merged.
        if (expected[index].size() <= 1)
            expectedMerges << QString("A%1:G%1").arg(row);
    }
    // 21 expected rows from row 4 end at row 24.
    EXPECT_EQ(sheet.lastRow(), expected.size() + 3);
    EXPECT_EQ(sheet.merges, expectedMerges);
    // Row 7 is the first purchase: its date in B7 is text, and its count of 10 in D7 is a number.
    EXPECT_TRUE(sheet.isText("B7")) << "dates stay text";
    EXPECT_FALSE(sheet.isText("D7"));
    EXPECT_FALSE(sheet.landscape);
    EXPECT_TRUE(sheet.footer.isEmpty());
}

struct FailureCase {
    const char *name;
    bool folderIsAFile;
    QStringList gridTitles;
    QString message;
};

class ExportFailure : public SheetExportFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExportFailure, TellsTheUserAndWritesNothing)
{
    QString exportFolder = folder.filePath("Excel导出");
    // A file at the folder's path stops the folder from being made; the file remains after blocker
    // closes.
    if (GetParam().folderIsAFile) {
        QFile blocker(exportFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    auto rows = gridModel(GetParam().gridTitles, {{"0012", "库", "1", "2"}});
    // An empty path means the export failed. Exactly one error message follows, and nothing is
    // opened.
    EXPECT_TRUE(exporter.exportList(kSummedMember, *rows).isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.messages[0].text, GetParam().message);
    EXPECT_TRUE(dialogs.openedUrls.isEmpty());
    // In the blocked case the path is a file, so the listing is empty as well.
    EXPECT_TRUE(QDir(exportFolder).entryList(QDir::Files).isEmpty());
}

// In the second case the grid has 出库名称 instead of the field 出库仓库, so the message names the missing
// field.
INSTANTIATE_TEST_SUITE_P(
    SheetExport, ExportFailure,
    ::testing::Values(
        FailureCase{"folder_cannot_be_made", true, {"编号", "出库仓库", "数量", "金额"},
                    "无法创建Xls文件，请确认是否安装EXCEL"},
        FailureCase{"grid_lacks_a_column", false, {"编号", "出库名称", "数量", "金额"},
                    "导出失败：列表中没有“出库仓库”列。"}),
    [](const auto &info) { return std::string(info.param.name); });

// When nothing on the desktop opens the file, the user learns where it is.
TEST(SheetExport, SaysWhereTheFileIsWhenItCannotBeOpened)
{
    struct NoOpener : ScriptedDialogs {
        // When openUrl returns false, the exporter tells the user where the file is instead.
        bool openUrl(const QUrl &) override { return false; }
    } dialogs;
    QTemporaryDir folder;
    // Here the exporter writes straight into the temporary folder.
    SheetExporter exporter(dialogs, kOrgName, folder.path());
    auto rows = gridModel({"编号", "出库仓库", "数量", "金额"}, {});
    const QString path = exporter.exportList(kSummedMember, *rows);
    ASSERT_TRUE(QFileInfo::exists(path));
    // The path is shown with the platform's native separators.
    EXPECT_EQ(dialogs.lastText(), "文件已保存：" + QDir::toNativeSeparators(path));
}

} // namespace

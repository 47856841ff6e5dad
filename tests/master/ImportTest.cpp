// Imports of items, persons and suppliers from workbooks.
#include "master/ImportDialog.h"
#include "sheets/WorkbookReader.h"
#include "sheets/XlsxSheetWriter.h"
#include "store/PinyinCode.h"
#include "store/Transaction.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/LookupComboBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using Row = QStringList;

// These are the nine item titles in the order the tests write them. The import finds columns by
// title, as the sheet with other titles in another order shows below.
const Row kItemTitles = {"物品编码", "物品分类", "物品名称", "规格型号", "单位", "单价", "库存数量", "备注", "货位名称"};

// Writes Sheet1 of a new workbook: the titles, then the rows; numbers as numbers.
QString workbook(TestDatabase &db, const QString &name, const Row &titles, const QList<Row> &rows)
{
    // Row 0 holds the titles with the title flag set, and data row r goes to sheet row r+1. A
    // failed close fails the test but still returns the path.
    const QString path = db.folder.filePath(name);
    XlsxSheetWriter writer(path);
    for (int column = 0; column < titles.size(); ++column)
        writer.writeValue(0, column, titles[column], true, nullptr);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column)
            writer.writeValue(row + 1, column, rows[row][column], false, nullptr);
    }
    EXPECT_TRUE(writer.close());
    return path;
}

struct Import : ::testing::Test {
    TestDatabase db;

    // Opens `file` in the dialog and returns the preview's caption.
    static QString open(ImportDialog &dialog, TestDatabase &db, const QString &file)
    {
        // The file name is queued before the click, so the picker returns it at once. The caption
        // comes from the second group box, which holds the preview.
        db.dialogs.fileNames = {file};
        dialog.findChild<QPushButton *>(QStringLiteral("openButton"))->click();
        return dialog.findChildren<QGroupBox *>().at(1)->title();
    }
    static QPushButton *importButton(ImportDialog &dialog)
    {
        return dialog.findChild<QPushButton *>(QStringLiteral("importButton"));
    }
    QStringList column(const QString &statement)
    {
        // Collects the first column of every row, with each value passed through sqliteNumberText
        // before the comparison.
        QStringList values;
        QSqlQuery query = db.dm.select(statement);
        while (query.next())
            values << sqliteNumberText(query.value(0).toString());
        return values;
    }
};

TEST_F(Import, ItemsWithStockThenTheSameSheetAgainAddsOnlyStock)
{
    // The third row has no name and is skipped. The fifth row repeats code A001 and only adds
    // stock. So three items are added and counted.
    const QString file = workbook(db, "items.xlsx", kItemTitles, {
        {"A001", "文具", "螺丝(M6)", "M6", "个", "1.5", "10", "", "A区"},
        {"", "胶带", "O'Neil 胶带?", "", "卷", "", "", "进口", ""},
        {"", "", "", "", "", "3", "4", "没有名称", ""},
        {"", "文具", "铅笔", "HB", "支", "0.8", "20", "", "A区"},
        {"A001", "", "螺丝(M6) 第二行", "", "", "", "5", "", ""},
    });
    TfrmIn_A dialog(db.services);
    dialog.show();
    // The import button stays off until a workbook is opened.
    EXPECT_FALSE(importButton(dialog)->isEnabled());
    EXPECT_EQ(open(dialog, db, file), QStringLiteral("EXCEL数据  共有 5 条数据"));
    EXPECT_TRUE(importButton(dialog)->isEnabled());
    dialog.findChild<LookupComboBox *>(QStringLiteral("DBComStorage"))->setKeyValue(1);
    EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("saveStock"))->isChecked());
    saveScreenshot(dialog, QStringLiteral("frmIn_A"));
    importButton(dialog)->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("成功导入物品数据 3 条！"));
    // A successful import closes the dialog.
    EXPECT_FALSE(dialog.isVisible());

    // The second row had no code, price or stock, so it gets a generated code, price 0.0 and no
    // place.
    EXPECT_EQ(column("select theNum||'|'||AName||'|'||AType||'|'||APrice||'|'||PName||'|'||theDate from UArticle order by ID"),
              QStringList({"A001|螺丝(M6|文具|1.5|A区|2026-03-15", "2603150001|O'Neil 胶带|胶带|0.0||2026-03-15",
                           "2603150002|铅笔|文具|0.8|A区|2026-03-15"}));
    EXPECT_EQ(db.value("select thePY from UArticle where theNum='A001'").toString(), PinyinCode("螺丝(M6)"));
    // Each category and place is stored once, however many rows use it.
    EXPECT_EQ(column("select theName from UAType order by theName"), QStringList({"文具", "胶带"}));
    EXPECT_EQ(column("select PName from SPlace"), QStringList{"A区"});
    // A001 holds 10 + 5 = 15. The history gets one 物品导入 row for each sheet row that made or
    // matched an item, with KCCount as the running balance, so the fifth sheet row shows 5 in and
    // 15 after.
    EXPECT_EQ(column("select theNum||'='||WCount from UWare join UArticle on UArticle.ID=AID order by UWare.ID"),
              QStringList({"A001=15.0", "2603150001=0.0", "2603150002=20.0"}));
    EXPECT_EQ(column("select theType||'|'||theIn||'|'||KCCount from UWList order by ID"),
              QStringList({"物品导入|10.0|10.0", "物品导入|0.0|0.0", "物品导入|20.0|20.0", "物品导入|5.0|15.0"}));

    // The same items again (with their codes now): no new item, the stock once more.
    const QString again = workbook(db, "again.xlsx", kItemTitles, {
        {"A001", "文具", "螺丝(M6)", "M6", "个", "1.5", "10", "", "A区"},
        {"2603150002", "文具", "铅笔", "HB", "支", "0.8", "20", "", "A区"},
    });
    // Both rows match by code, so nothing is added. A001 goes to 15 + 10 = 25, the pencil to 20 +
    // 20 = 40, the tape stays 0, and two more history rows make 6.
    TfrmIn_A second(db.services);
    open(second, db, again);
    second.findChild<LookupComboBox *>(QStringLiteral("DBComStorage"))->setKeyValue(1);
    importButton(second)->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("成功导入物品数据 0 条！"));
    EXPECT_EQ(db.value("select count(*) from UArticle").toInt(), 3);
    EXPECT_EQ(column("select WCount from UWare order by ID"), QStringList({"25", "0", "40"}));
    EXPECT_EQ(db.value("select count(*) from UWList").toInt(), 6);
}

// The item titles and `rows` as the workbook reader gives them.
SheetTable itemSheet(const QList<Row> &rows)
{
    // Builds the table in memory, so importItems runs without a workbook file.
    SheetTable::Builder builder;
    for (int column = 0; column < kItemTitles.size(); ++column)
        builder.addCell(0, column, kItemTitles[column]);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column)
            builder.addCell(row + 1, column, rows[row][column]);
    }
    return builder.table();
}

// A row without a code is the item of the same name, standard and unit when there
// is one, whatever its category, price or remark: importing a sheet again adds stock,
// not items, and takes no new codes.
TEST_F(Import, RowsWithoutACodeFindTheirItemByNameStandardAndUnit)
{
    db.dm.myESQL("insert into UArticle(AName, AStandard, AUnit, APrice, theNum, theDate) values('胶带', '', '卷', 2, 'X1', '2026-01-02')");
    // Stock is saved into storage "1".
    const ItemImportOptions withStock{true, "1", kTestLoginDate};
    const QList<Row> first = {
        {"", "文具", "铅笔", "HB", "支", "0.8", "20", "", ""},
        {"", "文具", "铅笔", "2B", "支", "0.8", "5", "", ""},
        {"", "文具", "铅笔", "HB", "支", "0.9", "1", "同一张表里第二次", ""},
    };
    // Within this one sheet the third row matches the first HB pencil. That gives two items, with
    // the HB balance at 20 + 1 = 21.
    EXPECT_EQ(importItems(db.dm, itemSheet(first), withStock).added, 2);

    const QList<Row> again = {
        {"", "办公", "铅笔", "HB", "支", "1.2", "20", "涨价", ""},
        {"", "文具", "铅笔", "2B", "支", "0.8", "5", "", ""},
        {"", "", "胶带", "", "卷", "", "3", "", ""},
        {"", "文具", "铅笔", "HB", "盒", "9.6", "2", "", ""},
        {"", "文具", "铅笔)", "HB", "支", "0.8", "1", "名称去掉右括号后相同", ""},
    };
    // Only the HB pencil in 盒 is new. The row with another category and price finds the HB pencil
    // in 支 and leaves its price at 0.8, and the 铅笔) row matches it too, as its remark says, giving
    // 21 + 20 + 1 = 42. The 2B pencil reaches 5 + 5 = 10 and the existing tape 3.
    EXPECT_EQ(importItems(db.dm, itemSheet(again), withStock).added, 1);
    EXPECT_EQ(column("select theNum||'|'||AName||'|'||AStandard||'|'||AUnit||'|'||APrice from UArticle order by ID"),
              QStringList({"X1|胶带||卷|2.0", "2603150001|铅笔|HB|支|0.8", "2603150002|铅笔|2B|支|0.8",
                           "2603150003|铅笔|HB|盒|9.6"}));
    EXPECT_EQ(column("select theNum||'='||WCount from UWare join UArticle on UArticle.ID=AID order by UArticle.ID"),
              QStringList({"X1=3.0", "2603150001=42.0", "2603150002=10.0", "2603150003=2.0"}));
}

// The import books its stock as the saves do, the balances locked by storage and then
// item whatever the order of the sheet: while another desk holds the balance of the first
// item, the import waits for it before it takes any other, so no two desks ever wait for
// each other in a circle.
TEST_F(Import, StockIsLockedByStorageThenItemWhateverTheOrderOfTheSheet)
{
    if (!db.onServer())
        GTEST_SKIP() << "SQLite locks the whole file, not balance rows";
    db.dm.myESQL("insert into UArticle(AName, AStandard, AUnit, APrice, theNum, theDate) values "
                 "('螺丝', '', '个', 1, 'A001', '2026-01-02'), ('铅笔', '', '支', 1, 'A002', '2026-01-02')");
    const QString first = db.value("select ID from UArticle where theNum='A001'").toString();
    const QString second = db.value("select ID from UArticle where theNum='A002'").toString();
    // Both items get a balance row in storage 1 first, so the import updates existing rows.
    db.dm.SaveWare(first, "1", "1");
    db.dm.SaveWare(second, "1", "1");
    AppContext holderContext = db.context;
    TfrmDM holder(holderContext);
    holder.open(db.location());
    // The holder desk opens a transaction and locks the first item's balance in storage 1 until
    // the commit below.
    auto holding = std::make_unique<Transaction>(holder);
    holder.lockBalances({{"1", first}});

    // The import thread sends its server process ID through the promise, so the main thread can
    // find that process in pg_locks.
    std::promise<int> importingBackend;
    QString importFailure;
    std::thread importing([&] {
        AppContext context = db.context;
        TfrmDM desk(context);
        desk.open(db.location());
        QSqlQuery backend = desk.select("select pg_backend_pid()");
        backend.next();
        importingBackend.set_value(backend.value(0).toInt());
        // The sheet lists A002 first, the reverse of the order in which the balances must be
        // locked.
        const QList<Row> rows = {{"A002", "", "铅笔", "", "支", "1", "5", "", ""}, {"A001", "", "螺丝", "", "个", "1", "5", "", ""}};
        try {
            // A database error thrown in the thread is caught there and kept as text, so it
            // reaches the check after join.
            importFailure = importItems(desk, itemSheet(rows), {true, "1", kTestLoginDate}).error;
        } catch (const DatabaseError &error) {
            importFailure = error.text();
        }
    });
    const int backend = importingBackend.get_future().get();
    // Polls every 5 ms, at most 2000 times (about 10 s), until the import's process has a lock
    // request that is not granted, that is, until it waits.
    for (int wait = 0; wait < 2000 && holder.myRetCount("select pid from pg_locks where pid=? and not granted", {backend}) == 0;
         ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The import waits for the first item: the second item's balance is not locked yet.
    EXPECT_NO_THROW(db.dm.myRetCount("select ID from UWare where SID=1 and AID=? for update nowait", {second.toInt()}));
    // Committing frees the first balance. The import then finishes, and each balance ends at 1 + 5
    // = 6.
    holding->commit();
    importing.join();
    EXPECT_EQ(importFailure, QString());
    EXPECT_EQ(column("select theNum||'='||WCount from UWare join UArticle on UArticle.ID=AID order by UArticle.ID"),
              QStringList({"A001=6.0", "A002=6.0"}));
}

TEST_F(Import, GeneratedCodesSkipCodesAlreadyTakenAndCountTheDayOnce)
{
    // The first code the import would generate is already taken, so the three new items take the
    // three codes after it.
    db.dm.myESQL("insert into UArticle(AName, theNum, theDate) values('旧物品', '2603150001', '2026-01-02')");
    SheetTable::Builder builder;
    const Row titles = kItemTitles;
    for (int column = 0; column < titles.size(); ++column)
        builder.addCell(0, column, titles[column]);
    for (int row = 1; row <= 3; ++row)
        builder.addCell(row, 2, QStringLiteral("物品%1").arg(row));
    // No stock is saved: the options carry false and no storage.
    const ImportOutcome outcome = importItems(db.dm, builder.table(), {false, {}, kTestLoginDate});
    EXPECT_EQ(outcome.added, 3);
    EXPECT_EQ(column("select theNum from UArticle order by ID"),
              QStringList({"2603150001", "2603150002", "2603150003", "2603150004"}));
}

TEST_F(Import, LongValuesAreCutToTheirColumnsAndProgressReachesTheEnd)
{
    const QString longName = QString(55, QChar(u'长'));
    SheetTable::Builder builder;
    for (int column = 0; column < kItemTitles.size(); ++column)
        builder.addCell(0, column, kItemTitles[column]);
    // Each value is longer than its column: 19, 21, 55, 25, 11, 60 and 22 characters, cut to 16,
    // 20, 50, 20, 10, 50 and 20.
    const QStringList row = {"CODE-0123456789-XYZ", "分类名称分类名称分类名称分类名称分类名称多", longName, QString(25, 'S'),
                             "单位单位单位单位单位单", "1", "2", QString(60, 'R'), QString(22, 'P')};
    for (int column = 0; column < row.size(); ++column)
        builder.addCell(1, column, row[column]);
    builder.addCell(2, 0, "CODE-0123456789-other"); // the same code once cut to 16
    builder.addCell(2, 2, "另一个名称");
    builder.addCell(2, 6, "3");
    QList<std::pair<int, int>> reports;
    const ImportOutcome outcome = importItems(db.dm, builder.table(), {true, "1", kTestLoginDate},
                                              [&reports](int done, int total) { reports.append({done, total}); });
    // The second row's code matches the first once cut, so only one item is added, with stock 2 +
    // 3 = 5. The progress callback's last report is 2 of 2 rows.
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(reports.last(), std::make_pair(2, 2));
    EXPECT_EQ(column("select length(theNum)||'|'||length(AType)||'|'||length(AName)||'|'||length(AStandard)||'|'||"
                     "length(AUnit)||'|'||length(Remark)||'|'||length(PName) from UArticle"),
              QStringList{"16|20|50|20|10|50|20"});
    EXPECT_EQ(db.value("select WCount from UWare").toInt(), 5);
}

TEST_F(Import, ABadNumberInRow500WritesNothingAndNamesTheRow)
{
    QList<Row> rows;
    for (int row = 1; row <= 600; ++row)
        rows << Row{QStringLiteral("C%1").arg(row), "", QStringLiteral("物品%1").arg(row), "", "", "2", "1", "", ""};
    // Index 499 is the 500th data row, the number the message gives.
    rows[499][5] = "两元";
    const QString file = workbook(db, "bad.xlsx", kItemTitles, rows);
    TfrmIn_A dialog(db.services);
    dialog.show();
    open(dialog, db, file);
    dialog.findChild<LookupComboBox *>(QStringLiteral("DBComStorage"))->setKeyValue(1);
    importButton(dialog)->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("第 500 条数据的 单价 不是数字：两元，没有导入任何数据。"));
    // The dialog stays open and no item or history row exists, so the 499 good rows before it were
    // not kept either.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(db.value("select count(*) from UArticle").toInt(), 0);
    EXPECT_EQ(db.value("select count(*) from UWList").toInt(), 0);
}

TEST_F(Import, RefusesMissingTitlesAMissingStorageAndUnreadableWorkbooks)
{
    TfrmIn_A dialog(db.services);
    dialog.show();
    open(dialog, db, workbook(db, "titles.xlsx", {"物品编码", "物品名称", "规格型号", "单位", "库存数量", "备注", "物品分类"},
                              {{"A1", "笔", "", "", "1", "", ""}}));
    importButton(dialog)->click();
    // The sheet lacks 单价 and 货位名称, named in the order of the full title list.
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("EXCEL数据缺少列：单价、货位名称，没有导入任何数据。"));

    open(dialog, db, workbook(db, "items.xlsx", kItemTitles, {{"A1", "", "笔", "", "", "1", "1", "", ""}}));
    dialog.findChild<QCheckBox *>(QStringLiteral("saveStock"))->setChecked(true);
    // With saveStock on and no storage chosen, the import refuses before writing anything.
    importButton(dialog)->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("请选择 仓库名称！"));
    EXPECT_EQ(db.value("select count(*) from UArticle").toInt(), 0);

    const struct { const char *file; QString message; } unreadable[] = {
        {"not_a_workbook.xlsx", kWorkbookDamagedText},
        {"password.xlsx", kWorkbookPasswordText},
        {"password.xls", kWorkbookPasswordText},
        {"no_sheet1.xlsx", kWorkbookNoSheet1Text},
    };
    // Each unreadable file shows its own message and leaves the import button off.
    for (const auto &c : unreadable) {
        TfrmIn_P persons(db.services);
        open(persons, db, QStringLiteral(SHEET_FIXTURES_DIR "/") + QLatin1String(c.file));
        EXPECT_EQ(db.dialogs.lastText(), c.message) << c.file;
        EXPECT_FALSE(importButton(persons)->isEnabled());
    }
}

// The picker shows .xlsx workbooks first, the kind a user has nowadays, and still
// offers .xls.
TEST_F(Import, ThePickerShowsXlsxWorkbooksFirst)
{
    TfrmIn_G dialog(db.services);
    open(dialog, db, QString());
    ASSERT_EQ(db.dialogs.fileFilters.size(), 1);
    // The filters come as one string separated by ";;", with .xlsx before .xls.
    EXPECT_EQ(db.dialogs.fileFilters[0].split(";;"),
              (QStringList{QStringLiteral("Excel文件(*.xlsx)"), QStringLiteral("Excel文件(*.xls)")}));
}

TEST_F(Import, AnXlsWorkbookIsPreviewedAndItsMissingTitlesNamed)
{
    TfrmIn_P dialog(db.services);
    dialog.show();
    EXPECT_EQ(open(dialog, db, QStringLiteral(SHEET_FIXTURES_DIR "/persons.xls")), QStringLiteral("EXCEL数据  共有 3 条数据"));
    // The .xls workbook was read and previewed with its three rows, but the import names the five
    // titles it lacks and adds no person.
    importButton(dialog)->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("EXCEL数据缺少列：职务、联系方式、身份证号、住址、备注，没有导入任何数据。"));
    EXPECT_EQ(db.value("select count(*) from SPerson").toInt(), 0);
}

TEST_F(Import, PersonsSkipTakenStaffNumbersAndEmptyNamesAndCreateDepartments)
{
    db.dm.myESQL("insert into SPerson(PName, DName, theNum, thePY) values('老员工', '办公室', 'P01', '')");
    const QString file = workbook(db, "persons.xlsx", {"工号", "部门名称", "人员姓名", "职务", "联系方式", "身份证号", "住址", "备注"}, {
        {"P01", "办公室", "换了名字", "", "", "", "", ""},
        {"P02", "O'Brien 车间", "李四", "主任", "139", "110101199001011234", "北京", ""},
        {"P03", "", "王五", "", "", "", "", ""},
        {"P04", "办公室", "", "", "", "", "", ""},
        {"P02", "办公室", "赵六", "", "", "", "", ""},
    });
    TfrmIn_P dialog(db.services);
    dialog.show();
    EXPECT_EQ(open(dialog, db, file), QStringLiteral("EXCEL数据  共有 5 条数据"));
    saveScreenshot(dialog, QStringLiteral("frmIn_P"));
    importButton(dialog)->click();
    // Two rows are added. P01 is taken and the existing person keeps its name, P04 has no name,
    // and the second P02 is taken by the row just added from this sheet.
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("成功导入人员数据 2 条！"));
    EXPECT_EQ(column("select theNum||'|'||PName||'|'||DName||'|'||thePY from SPerson order by ID"),
              QStringList({"P01|老员工|办公室|", "P02|李四|O'Brien 车间|LS", "P03|王五||WW"}));
    // Departments are made only for added rows, so 办公室 is not created and the empty department of
    // P03 gives an empty row. The new department gets the pinyin code of its name.
    EXPECT_EQ(column("select DName||'|'||thePY from SDepartment order by ID"),
              QStringList({"O'Brien 车间|" + PinyinCode("O'Brien 车间"), "|"}));
}

TEST_F(Import, SuppliersSkipExistingAndEmptyNamesAndCountOnlyAddedRows)
{
    db.dm.myESQL("insert into UMerchant(MName, MPhone, MProson, thePY) values('北京文具', '', '', '')");
    const QString file = workbook(db, "suppliers.xlsx", {"商家名称", "电话号码", "联系人", "地址", "备注"}, {
        {"北京文具", "010", "", "", ""},
        {"O'Hara 商行", "021-555", "O'Hara", "上海", "进口"},
        {"", "020", "", "", ""},
        {"O'Hara 商行", "", "", "", ""},
    });
    TfrmIn_G dialog(db.services);
    dialog.show();
    open(dialog, db, file);
    saveScreenshot(dialog, QStringLiteral("frmIn_G"));
    importButton(dialog)->click();
    // Only the second row is added: the first name exists, the third is empty, and the fourth
    // repeats a name added from this sheet. The added row keeps its phone and contact and gets a
    // pinyin code.
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("成功导入供应商数据 1 条！"));
    EXPECT_EQ(column("select MName||'|'||MPhone||'|'||MProson||'|'||thePY from UMerchant order by ID"),
              QStringList({"北京文具|||", "O'Hara 商行|021-555|O'Hara|" + PinyinCode("O'Hara 商行")}));
}

} // namespace

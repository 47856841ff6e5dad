// The stock movement record (ledger of one item in one storage), the item movement
// record with its sectioned export, and the movement report dialog.
#include "OpenpyxlSheet.h"
#include "BalanceFixture.h"
#include "stock/StockQuery.h"
#include "stock/TfrmLDJL.h"
#include "stock/TfrmWList.h"
#include "stock/TfrmWQ_D.h"
#include "store/LedgerKinds.h"
#include "support/Screenshots.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

// Each row's value under `title` as text, top to bottom; an empty grid gives an empty list.
QStringList column(const DataGrid *grid, const QString &title)
{
    QStringList values;
    for (int row = 0; row < grid->rows()->rowCount(); ++row)
        values << grid->rows()->value(row, title).toString();
    return values;
}

// Base classes are built before the members, so the fixture's database exists when these
// initialisers add 甲库, 乙库 and the stapler priced 12.5; `item` gives it the type 办公用品, standard A4
// and unit 个 that the exported rows show.
struct MovementWindows : ::testing::Test, BalanceFixture {
    int first = storage("甲库");
    int second = storage("乙库");
    int stapler = item("0012", "订书机", 12.5);

    // The unit's name heads both exported titles checked below, 测试单位物品流动记录表 and 测试单位物品流动报表.
    MovementWindows() { db.context.OrgName = "测试单位"; }

    // A document header and one line; `extra` names more line columns and their values.
    void document(const QString &header, const QString &num, const QString &date, const QString &headerColumns,
                  const QVariantList &headerValues, const QString &lineColumns, const QVariantList &lineValues,
                  bool deleted = false)
    {
        const auto marks = [](qsizetype n) { return placeholders(n); };
        // With no header columns only theNum, myDate and theDel are written; otherwise one
        // placeholder per value in `headerValues` follows the fixed 0 for theDel.
        db.dm.myESQL(QStringLiteral("insert into %1 (theNum, myDate, theDel%2) values (?, ?, 0%3)")
                         .arg(header, headerColumns.isEmpty() ? "" : ", " + headerColumns,
                              headerValues.isEmpty() ? "" : ", " + marks(headerValues.size())),
                     QVariantList{num, date} + headerValues);
        // The line always names the stapler; `lineColumns` must not be empty, because a comma
        // always precedes it; a deleted line is stored with theDel 1.
        db.dm.myESQL(QStringLiteral("insert into %1_Bill (theNum, AID, theDel, %2) values (?, ?, ?, %3)")
                         .arg(header, lineColumns, marks(lineValues.size())),
                     QVariantList{num, stapler, deleted ? 1 : 0} + lineValues);
    }

    // The most recently opened workbook, or an empty path when nothing was opened.
    QString exportedFile() const
    {
        return db.dialogs.openedUrls.isEmpty() ? QString() : db.dialogs.openedUrls.last().toLocalFile();
    }
};

TEST_F(MovementWindows, LedgerListsOneItemInOneStorageAndExportsPlain)
{
    const QString aid = QString::number(stapler);
    const QString sid = QString::number(first);
    // 甲库 gets +5 then -2, giving a stock of 3; the +7 booked for 乙库 belongs to the other storage
    // and must not appear in this ledger.
    db.dm.SaveWare(aid, "5", sid);
    db.dm.mySaveUWList(LedgerKind::PurchaseIn, "0012", sid, aid, "5", "0");
    db.dm.SaveWare(aid, "-2", sid);
    db.dm.mySaveUWList(LedgerKind::StockCorrected, "", sid, aid, "0", "2");
    db.dm.SaveWare(aid, "7", QString::number(second));
    db.dm.mySaveUWList(LedgerKind::PurchaseIn, "0013", QString::number(second), aid, "7", "0");

    // The caption also becomes the start of the exported file's name, as the check further down
    // shows.
    TfrmWList window(db.services, "甲库 0012 订书机 库存流动记录", first, stapler);
    window.show();
    EXPECT_EQ(column(window.grid(), "操作事件"), QStringList({"采购入库", "库存调整"}));
    EXPECT_EQ(column(window.grid(), "库存数量"), QStringList({"5", "3"}));
    EXPECT_TRUE(window.grid()->isColumnHidden(window.grid()->rows()->column("ID")));
    EXPECT_TRUE(saveScreenshot(window, "stock_ledger"));

    window.findChild<QAction *>("EXCELE1")->trigger();
    const OpenpyxlSheet sheet(exportedFile());
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_TRUE(QFileInfo(exportedFile()).fileName().startsWith("甲库 0012 订书机 库存流动记录"));
    EXPECT_EQ(sheet.row(1), QStringList({"序号", "日期", "用户", "操作事件", "编号", "入库数量", "出库数量", "库存数量"}));
    EXPECT_EQ(sheet.row(2), QStringList({"1", kTestLoginDate, "系统管理员", "采购入库", "0012", "5", "0", "5"}));
    // `isText` counts from zero while `row` counts from one: [1][4] is row 2, column 5, the number
    // 0012.
    EXPECT_TRUE(sheet.isText[1][4]); // the number keeps its leading zeros
    EXPECT_EQ(sheet.row(3), QStringList({"2", kTestLoginDate, "系统管理员", "库存调整", "", "0", "2", "3"}));
    EXPECT_TRUE(sheet.merges.isEmpty());

    // Without the export right the ledger opens no workbook, unlike the movement record and the
    // report below, which export anyway.
    db.context.RightExport = "否";
    db.dialogs.openedUrls.clear();
    window.exportLedger();
    EXPECT_TRUE(db.dialogs.openedUrls.isEmpty());

    // A ledger row is never deleted: the balance must stay the last row's stock figure.
    db.dialogs.answers = {true};
    // The cursor is put on the last row, which is the one that holds the balance figure.
    window.grid()->moveCursor(DataGrid::Move::Last);
    window.findChild<QAction *>("D1")->trigger();
    EXPECT_EQ(db.dialogs.texts(), QStringList{kLedgerDeleteRefusal});
    // After a refresh the rows are unchanged, so the refusal did not delete anything.
    window.myRef();
    EXPECT_EQ(column(window.grid(), "库存数量"), QStringList({"5", "3"}));
}

TEST_F(MovementWindows, MovementRecordListsLiveLinesOfEveryStorageNewestFirst)
{
    const int stationer = db.dm.insertRow("insert into UMerchant (MName) values ('文具店')");
    const int paper = db.dm.insertRow("insert into UMerchant (MName) values ('纸业')");
    // Purchases 1 and 2 are live and fall in different storages; purchase 3's line is stored
    // deleted and must be left out of the list.
    document("UIn_CG", "1", "2025-03-01", "theCGPro, MID", {"张三", stationer}, "theCount, APrice, SID, Remark",
             {2, 3, first, "first"});
    document("UIn_CG", "2", "2025-03-05", "theCGPro, MID", {"李四", paper}, "theCount, APrice, SID, Remark",
             {4, 2.5, second, "second"});
    document("UIn_CG", "3", "2025-03-09", "theCGPro, MID", {"李四", paper}, "theCount, APrice, SID", {9, 1, first},
             true);
    db.dm.myESQL("delete from UMerchant where ID=?", {stationer}); // its purchases stay listed
    document("UOut_LY", "4", "2025-03-02", "theLYPro", {"王五"}, "theCount, SID", {1, first});
    document("UOut_JC", "5", "2025-03-03", "theLYPro, thePZPro", {"赵六", "钱七"}, "theCount, SID", {2, second});
    document("UIn_GH", "6", "2025-03-04", "theGHPro", {"赵六"}, "theCount, SID", {1, second});
    document("UOut_BS", "7", "2025-03-06", "thePZPro", {"钱七"}, "theCount, SID", {0.5, first});
    document("UIn_BY", "8", "2025-03-07", "thePZPro", {"钱七"}, "theCount, SID", {3, first});
    document("UOut_TH", "9", "2025-03-08", "theTHPro", {"张三"}, "theCount, SID", {1, first}); // not listed

    // The storage name and stock of 30 are passed in and shown as given; nothing here computes
    // them.
    TfrmLDJL window(db.services, stapler, "甲库", "30");
    window.show();
    EXPECT_EQ(window.field("物品编码"), "0012");
    EXPECT_EQ(window.field("单价"), "12.5");
    EXPECT_EQ(window.field("所在仓库"), "甲库");
    EXPECT_EQ(window.field("库存数量"), "30");
    // Newest first: 03-05 comes before 03-01, and both storages are listed.
    EXPECT_EQ(column(window.list(0), "采购日期"), QStringList({"2025-03-05", "2025-03-01"}));
    EXPECT_EQ(column(window.list(0), "供应商"), QStringList({"纸业", ""}));
    // 4 × 2.5 = 10 and 2 × 3 = 6.
    EXPECT_EQ(column(window.list(0), "金额"), QStringList({"10", "6"}));
    // Lists 1 to 5 are requisitions, loans, returns, damage (UOut_BS) and surplus (UIn_BY); the
    // UOut_TH return to the supplier has no list.
    EXPECT_EQ(column(window.list(1), "领用人"), QStringList{"王五"});
    EXPECT_EQ(column(window.list(2), "批准人"), QStringList{"钱七"});
    EXPECT_EQ(column(window.list(3), "归还人"), QStringList{"赵六"});
    EXPECT_EQ(column(window.list(4), "数量"), QStringList{"0.5"});
    EXPECT_EQ(column(window.list(5), "报溢日期"), QStringList{"2025-03-07"});
    EXPECT_TRUE(saveScreenshot(window, "movement_record"));

    db.context.RightExport = "否"; // the record exports without the right
    window.exportRecord();
    const OpenpyxlSheet sheet(exportedFile());
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.row(1), QStringList{"测试单位物品流动记录表"});
    EXPECT_EQ(sheet.row(3), QStringList({"", "订书机", "A4", "个", "12.5", "甲库", "30"}));
    EXPECT_EQ(sheet.row(5), QStringList{"采购记录"});
    EXPECT_EQ(sheet.row(7), QStringList({"1", "2025-03-05", "李四", "4", "2.5", "10", "纸业"}));
    // The row has six cells because the deleted supplier leaves the last one empty.
    EXPECT_EQ(sheet.row(8), QStringList({"2", "2025-03-01", "张三", "2", "3", "6"})); // supplier gone
    // [6][1] is row 7, column 2, the date 2025-03-05.
    EXPECT_TRUE(sheet.isText[6][1]); // dates stay text
    const QStringList sections = {"领用记录", "借出记录", "归还记录", "报损记录", "报溢记录"};
    // Each later section takes four rows: a blank row, its title, its header and its one line.
    // Example: 领用 takes rows 9–12 and 报溢 takes rows 25–28, so `row` ends at 29.
    int row = 9;
    for (const QString &section : sections) {
        EXPECT_TRUE(sheet.row(row).isEmpty()) << section.toStdString();
        EXPECT_EQ(sheet.row(row + 1), QStringList{section});
        EXPECT_EQ(sheet.row(row + 3).value(0), "1") << section.toStdString();
        row += 4;
    }
    EXPECT_EQ(sheet.row(row - 1), QStringList({"1", "2025-03-07", "钱七", "3"}));
    EXPECT_EQ(int(sheet.rows.size()), row - 1);
}

TEST_F(MovementWindows, ReportWritesTheStockRowsWithTheirQuantitiesInThePeriod)
{
    const int ink = item("0013", "墨水", 3);
    // Opening stocks are stapler 10 in 甲库 and 1 in 乙库, and ink 4 in 甲库; every document below moves
    // the stapler only.
    book(stapler, first, {"10"});
    book(stapler, second, {"1"});
    book(ink, first, {"4"});
    document("UOut_LY", "1", "2025-03-01", "", {}, "theCount, SID", {5, first});
    document("UIn_GH", "2", "2025-03-31", "", {}, "theCount, SID", {2, first});
    // This return is dated 04-01, outside the March period, so it must not count.
    document("UIn_GH", "3", "2025-04-01", "", {}, "theCount, SID", {100, first});
    // The request names no storage, and its 7 shows on both stapler rows.
    document("USQ", "4", "2025-03-10", "", {}, "theCount", {7});
    // The transfer goes from 甲库 (DBID) to 乙库 (RKID): 调出 3 on the 甲库 row and 调入 3 on the 乙库 row.
    document("UDB", "5", "2025-03-11", "", {}, "theCount, DBID, RKID", {3, first, second});

    // The code filter 001 matches both 0012 and 0013, which gives three stock rows.
    TfrmWQ_D dialog(db.services, search(ticked({{1, "001"}})));
    EXPECT_FALSE(dialog.dateBox()->isChecked());
    // The period is off by default and starts one month before today.
    EXPECT_EQ(dialog.fromDate()->date(), QDate::currentDate().addMonths(-1));
    dialog.dateBox()->setChecked(true);
    dialog.fromDate()->setDate(QDate(2025, 3, 1));
    dialog.toDate()->setDate(QDate(2025, 3, 31));
    db.context.RightExport = "否"; // the report exports without the right
    dialog.exportReport();
    // The progress bar ends full once every row is written.
    EXPECT_EQ(dialog.progress()->value(), dialog.progress()->maximum());

    const OpenpyxlSheet sheet(exportedFile());
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.row(1), QStringList{"测试单位物品流动报表 2025-03-01 2025-03-31"});
    EXPECT_EQ(sheet.row(2).mid(8), QStringList({"库存数量", "库存金额", "备注", "申请数量", "采购数量", "退货数量",
                                                "领用数量", "借用数量", "归还数量", "调出数量", "调入数量",
                                                "报损数量", "报溢数量"}));
    //                                      申请 采购 退货 领用 借用 归还 调出 调入 报损 报溢
    EXPECT_EQ(sheet.row(3), QStringList({"1", "甲库", "0012", "办公用品", "订书机", "A4", "个", "12.5", "10",
                                         "125", "", "7", "0", "0", "5", "0", "2", "3", "0", "0", "0"}));
    // Row 3, column 3 is the item code, kept as text.
    EXPECT_TRUE(sheet.isText[2][2]);
    EXPECT_EQ(sheet.row(4).mid(1, 2), QStringList({"乙库", "0012"}));
    EXPECT_EQ(sheet.row(4).mid(11), QStringList({"7", "0", "0", "0", "0", "0", "0", "3", "0", "0"}));
    EXPECT_EQ(sheet.row(5).mid(1, 2), QStringList({"甲库", "0013"}));
    // The sheet has five rows: the title, the header and the three stock rows.
    EXPECT_EQ(int(sheet.rows.size()), 5);
    EXPECT_TRUE(sheet.landscape);
    EXPECT_TRUE(saveScreenshot(dialog, "movement_report"));
}

} // namespace

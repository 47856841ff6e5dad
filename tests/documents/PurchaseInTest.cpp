// The purchase-in document: the window's lookups and keyboard flow, the checks of a
// save and what a save writes.
#include "documents/PurchaseIn.h"
#include "documents/TfrmA_In.h"
#include "documents/TfrmIN_CG.h"
#include "store/DatabaseError.h"
#include "store/TfrmDM.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/DataGrid.h"
#include "ui/LineGrid.h"
#include "ui/LookupComboBox.h"
#include "ui/PickerDialog.h"

#include <QApplication>
#include <QLabel>
#include <QSqlRecord>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

using namespace PurchaseIn;

// A catalogue of four items, a supplier and two persons.
struct PurchaseWindow : ::testing::Test {
    // Each test gets a new fixture object from gtest, so every test starts from this seeded
    // database and nothing carries over between tests.
    TestDatabase db;

    PurchaseWindow()
    {
        // The default storage key "1" is the key the storage box goes back to after each save, as
        // the consecutive-save test checks.
        db.context.DefaultStorage = "1";
        // thePY holds the letters the code column also matches on, so "dsj" finds only B001. A001
        // and A002 share the prefix "A00", which makes the picker test get exactly two matches.
        db.dm.myESQL("insert into UArticle (theNum, AName, AStandard, AUnit, APrice, thePY, Remark) values "
                     "('A001', 'A4纸', '80g', '包', 25, 'AZ', ''), ('A002', '签字笔', '0.5mm', '支', 2.5, 'QZB', '黑色'), "
                     "('B001', '订书机', '', '个', 30, 'DSJ', ''), ('B002', '订书钉', '', '盒', 3, 'DSD', '')");
        db.dm.myESQL("insert into UMerchant (MName, thePY) values ('北京文具', 'BJWJ')");
        // The person lookups match these thePY values, so "ls" and "zs" each find one person.
        db.dm.myESQL("insert into SPerson (theNum, DName, PName, thePY) values ('01', '行政部', '张三', 'ZS'), "
                     "('02', '行政部', '李四', 'LS')");
    }

    // The cell editor open in the grid; closed editors linger until deleted later.
    static QLineEdit *openEditor(LineGrid &grid)
    {
        // Returns nullptr when no editor is visible, which is how a refused keystroke shows up.
        for (QLineEdit *editor : grid.findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    // Types `text` into a cell of the grid as a user does, then presses Enter.
    static void typeAndEnter(LineGrid &grid, int line, int column, const QString &text)
    {
        // The cell is made current first so the keystroke lands on the intended cell.
        grid.setCurrent(line, column);
        if (!text.isEmpty()) {
            // The first character goes to the grid, which opens the editor. It goes through
            // toLatin1, so every text typed here starts with an ASCII character.
            QTest::keyClick(&grid, text.at(0).toLatin1());
            QLineEdit *editor = openEditor(grid);
            // A fatal assertion inside a helper returns only from this helper, so the calling test
            // carries on and fails on its own checks.
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, text.mid(1));
            // Enter closes the editor, so its release reaches the grid, as with real focus.
            QTest::keyPress(editor, Qt::Key_Return);
            QTest::keyRelease(&grid, Qt::Key_Return);
        } else {
            // Empty text presses Enter on the cell without opening an editor.
            QTest::keyClick(&grid, Qt::Key_Return);
        }
    }
    // Runs `answer` on the next modal dialog that opens.
    static void whenModalOpens(std::function<void(QWidget *)> answer)
    {
        // A zero timer fires once an event loop runs. While a dialog's exec loop is running,
        // activeModalWidget is that dialog. If no dialog opens, the timer fires later in another
        // loop and the answer gets nullptr.
        QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
    }
    // Reads the cells from Code through RequestLineId: the ten columns every expected line lists,
    // ending with the item ID and the request line ID.
    static QStringList line(LineGrid &grid, int line)
    {
        QStringList cells;
        for (int column = Code; column <= RequestLineId; ++column)
            cells << grid.lines()->cell(line, column);
        return cells;
    }
    QString itemId(const QString &code)
    {
        // Returns an empty string when no item has the code, which the rollback test relies on.
        return db.value("select ID from UArticle where theNum=?", {code}).toString();
    }
    // Joins each row's fields with '|' so a whole table compares as one string list. Values go
    // through toString, so numbers appear as "26.5" or "2".
    QStringList rows(const QString &statement)
    {
        QStringList result;
        QSqlQuery query = db.dm.select(statement);
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            result << fields.join('|');
        }
        return result;
    }
};

TEST_F(PurchaseWindow, OneMatchFillsTheLineAndMovesOn)
{
    TfrmIN_CG window(db.services);
    window.show();
    LineGrid &grid = *window.grid();
    // "dsj" matches one item, so the line is filled with quantity 1 and amount equal to the price,
    // and the cursor drops to the next line.
    typeAndEnter(grid, 1, Code, "dsj");
    EXPECT_EQ(line(grid, 1), QStringList({"B001", "订书机", "", "个", "30", "1", "30", "", itemId("B001"), ""}));
    EXPECT_EQ(grid.currentLine(), 2);
    EXPECT_EQ(grid.currentColumn(), int(Code));

    // Enter on the price moves to the quantity, on the quantity to the next line.
    typeAndEnter(grid, 1, Price, "28");
    EXPECT_EQ(grid.currentColumn(), int(Quantity));
    typeAndEnter(grid, 1, Quantity, "4");
    // The amount is recomputed from the typed price and quantity: 28 × 4 = 112.
    EXPECT_EQ(grid.lines()->cell(1, Amount), "112");
    EXPECT_EQ(grid.currentLine(), 2);
    EXPECT_EQ(grid.currentColumn(), int(Code));
}

TEST_F(PurchaseWindow, Screenshot)
{
    TfrmIN_CG window(db.services);
    window.show();
    window.findChild<QLineEdit *>("Edit1")->setText("北京文具");
    window.findChild<QLineEdit *>("Edit7")->setText("张三");
    typeAndEnter(*window.grid(), 1, Code, "A001");
    typeAndEnter(*window.grid(), 2, Code, "dsj");
    EXPECT_TRUE(saveScreenshot(window, "purchase_in"));
    // The answer is queued before typing, because the dialog blocks inside typeAndEnter.
    whenModalOpens([](QWidget *modal) {
        EXPECT_TRUE(saveScreenshot(*modal, "item_picker"));
        static_cast<QDialog *>(modal)->reject();
    });
    typeAndEnter(*window.grid(), 3, Code, "0");
    whenModalOpens([](QWidget *modal) {
        EXPECT_TRUE(saveScreenshot(*modal, "new_item"));
        static_cast<QDialog *>(modal)->reject();
    });
    // "ZZZ" matches no item, so the new-item dialog opens instead of the picker.
    typeAndEnter(*window.grid(), 4, Code, "ZZZ");
}

// Two desks on one database: a storage the other desk adds is offered by this desk's next
// purchase window, without a restart.
TEST_F(PurchaseWindow, AStorageAddedOnAnotherDeskIsOfferedByTheNextWindow)
{
    // A second data module with its own connection to the same database location stands in for the
    // other desk.
    TfrmDM otherDesk(db.context);
    otherDesk.open(db.location());
    otherDesk.myESQL(QStringLiteral("insert into SStorage (SName) values ('备品仓库')"));
    // The window is built after the insert, so its storage lookup reads the new row when it loads.
    TfrmIN_CG window(db.services);
    window.show();
    auto *storages = window.findChild<LookupComboBox *>("DBLookupComboBox1");
    // findText returns -1 when the text is absent, so any index of zero or more means the storage
    // is offered.
    EXPECT_GE(storages->findText(QStringLiteral("备品仓库")), 0);
}

TEST_F(PurchaseWindow, PriceAndQuantityTakeOnlyDigitsAndPoint)
{
    TfrmIN_CG window(db.services);
    window.show();
    LineGrid &grid = *window.grid();
    typeAndEnter(grid, 1, Code, "A001");
    grid.setCurrent(1, Quantity);
    // The quantity column filters keystrokes before any editor opens.
    QTest::keyClick(&grid, 'x');
    EXPECT_EQ(openEditor(grid), nullptr); // the letter did not even open the editor
    // accepts is the per-column filter: numeric columns take digits and the point, Amount takes
    // nothing because it is computed, and text columns take anything.
    EXPECT_FALSE(grid.accepts(Quantity, "a"));
    EXPECT_TRUE(grid.accepts(Price, "."));
    EXPECT_FALSE(grid.accepts(Amount, "5"));
    EXPECT_TRUE(grid.accepts(Name, "x"));
}

TEST_F(PurchaseWindow, SeveralMatchesOpenThePickerAndTheChoiceStaysOnTheLine)
{
    TfrmIN_CG window(db.services);
    window.show();
    LineGrid &grid = *window.grid();
    QString caption;
    int records = 0;
    // The answer records what the picker showed, makes the A002 row current, and presses Enter on
    // the grid to choose it.
    whenModalOpens([&](QWidget *modal) {
        auto *picker = qobject_cast<PickerDialog *>(modal);
        ASSERT_NE(picker, nullptr);
        caption = picker->windowTitle();
        records = picker->recordCount();
        DataGrid *rows = picker->grid();
        for (int row = 0; row < picker->recordCount(); ++row) {
            if (picker->value(row, "物品编码") == "A002")
                rows->setCurrentIndex(rows->rows()->index(row, 0));
        }
        QTest::keyClick(rows, Qt::Key_Return);
    });
    // "A00" matches A001 and A002, so the picker opens with two records instead of filling the
    // line.
    typeAndEnter(grid, 1, Code, "A00");
    EXPECT_EQ(caption, "物品 查找");
    EXPECT_EQ(records, 2);
    EXPECT_EQ(line(grid, 1), QStringList({"A002", "签字笔", "0.5mm", "支", "2.5", "1", "2.5", "黑色", itemId("A002"), ""}));
    // Enter in the code column with a code moves on to the price.
    EXPECT_EQ(grid.currentLine(), 1);
    EXPECT_EQ(grid.currentColumn(), int(Price));
}

TEST_F(PurchaseWindow, SelectAllFillsLinesDownToLine99AndSaysWhatDidNotFit)
{
    TfrmIN_CG window(db.services);
    window.show();
    LineGrid &grid = *window.grid();
    // A1Click takes every record the picker lists.
    whenModalOpens([](QWidget *modal) { qobject_cast<PickerDialog *>(modal)->A1Click(); });
    typeAndEnter(grid, 98, Code, "0"); // all four items match, in pinyin order of their names
    EXPECT_EQ(grid.lines()->cell(98, Code), "A001"); // A4纸
    EXPECT_EQ(grid.lines()->cell(99, Code), "B002"); // 订书钉 (dìng shū dīng) before 订书机 (… jī)
    // Four matches minus two placed lines leaves 2 in the message.
    EXPECT_EQ(db.dialogs.lastText(), "单据最多 99 行，有 2 条物品未能加入！");
    EXPECT_EQ(grid.currentLine(), 99);
}

TEST_F(PurchaseWindow, AnItemAlreadyOnTheDocumentGetsOneMore)
{
    TfrmIN_CG window(db.services);
    window.show();
    LineGrid &grid = *window.grid();
    typeAndEnter(grid, 1, Code, "A001");
    typeAndEnter(grid, 2, Code, "A001");
    EXPECT_EQ(grid.lines()->cell(1, Quantity), "2");
    EXPECT_EQ(grid.lines()->cell(1, Amount), "50");
    EXPECT_EQ(line(grid, 2), QStringList(10, QString()));
}

TEST_F(PurchaseWindow, AnUnknownCodeOpensTheNewItemDialog)
{
    TfrmIN_CG window(db.services);
    window.show();
    LineGrid &grid = *window.grid();
    QStringList messages;
    // The dialog opens with the typed code. The first save uses a taken code and must fail with
    // the duplicate message; the second save uses C900 and succeeds.
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmA_In *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "物品录入");
        EXPECT_EQ(dialog->edit("Edit1")->text(), "C900");
        dialog->edit("Edit1")->setText("A001"); // taken
        dialog->edit("Edit2")->setText("回形针");
        dialog->edit("Edit4")->setText("盒");
        dialog->edit("Edit5")->setText("4.5");
        dialog->BitBtn1Click();
        // Collected between the two clicks, so only the duplicate message is expected here.
        messages << db.dialogs.texts();
        dialog->edit("Edit1")->setText("C900");
        dialog->BitBtn1Click();
    });
    typeAndEnter(grid, 1, Code, "C900");
    EXPECT_EQ(messages, QStringList{"物品编码 添加重复！"});
    EXPECT_EQ(line(grid, 1), QStringList({"C900", "回形针", "", "盒", "4.5", "1", "4.5", "", itemId("C900"), ""}));
    // Besides the typed fields, the save derives HXZ from the name, writes 9, 99 and 否 into the
    // other columns, and stamps the login date.
    EXPECT_EQ(rows("select AName, thePY, YJMin, YJMax, theYJ, theDate from UArticle where theNum='C900'"),
              QStringList{"回形针|HXZ|9|99|否|" + kTestLoginDate});
    EXPECT_EQ(grid.currentLine(), 2);
}

TEST_F(PurchaseWindow, NewItemDialogChecksItsFieldsInOrder)
{
    TfrmA_In dialog(db.services, QString());
    EXPECT_EQ(dialog.edit("Edit1")->text(), "2603150001"); // proposed from the item count of the day
    dialog.edit("Edit1")->clear();
    // Each step clicks save, expects the message for the first field still empty, then fills that
    // field. This proves the order Edit1, Edit2, Edit4, Edit5, with Edit3 never required.
    const struct { const char *field, *value, *message; } steps[] = {
        {"Edit1", "X1", "物品编码 不能为空！"}, {"Edit2", "胶水", "物品名称 不能为空！"},
        {"Edit4", "瓶", "单位 不能为空！"},     {"Edit5", "6", "单价 不能为空！"},
    };
    for (const auto &step : steps) {
        dialog.BitBtn1Click();
        EXPECT_EQ(db.dialogs.lastText(), QString::fromUtf8(step.message));
        dialog.edit(step.field)->setText(QString::fromUtf8(step.value));
    }
    // With all four fields filled the save succeeds, and createdItem reports the code and the ID
    // the database gave the row.
    dialog.BitBtn1Click();
    EXPECT_EQ(dialog.createdItem().code, "X1");
    EXPECT_EQ(dialog.createdItem().id, itemId("X1"));
}

// Header fields of a document that passes every check.
Header goodHeader()
{
    Header h;
    h.supplierName = "北京文具";
    h.purchaser = "张三";
    h.handler = "李四";
    h.storageId = "1";
    h.storageName = "物品仓库";
    h.date = "2026-03-14";
    // The single quote must reach UIn_CG unchanged, as the save test reads it back.
    h.remark = "季度'补货";
    return h;
}

// Writes cells from the Code column rightwards. Columns past the given cells keep their values.
void setLine(LineGridModel &lines, int line, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        lines.setCell(line, Code + column, cells[column]);
}

TEST_F(PurchaseWindow, ChecksRunInOrderAndStopAtTheFirstFailure)
{
    // Most cases spoil two things at once, so the expected message shows which check comes first.
    const struct {
        std::function<void(Header &, LineGridModel &)> spoil;
        const char *message;
        Focus focus;
    } cases[] = {
        {[](Header &h, LineGridModel &) { h.supplierName.clear(); h.purchaser.clear(); },
         "商家名称 不能为空！请录入 商家名称！", Focus::SupplierName},
        {[](Header &h, LineGridModel &) { h.purchaser.clear(); h.handler.clear(); }, "采购人 不能为空！请选择 采购人！", Focus::Purchaser},
        {[](Header &h, LineGridModel &) { h.handler.clear(); h.storageId.clear(); }, "经办人 不能为空！请选择 经办人！", Focus::Handler},
        {[](Header &h, LineGridModel &) { h.storageId.clear(); }, "入库仓库 不能为空！请选择 入库仓库！", Focus::Storage},
        {[](Header &, LineGridModel &l) { l.clearLine(1); l.clearLine(2); }, "采购入库明细 不能为空！", Focus::Grid},
        {[](Header &, LineGridModel &l) { l.setCell(2, Quantity, "0"); l.setCell(1, Price, ""); },
         "B001 订书机 数量不能小于或等于0！", Focus::Grid},
        {[](Header &, LineGridModel &l) { l.setCell(2, Quantity, "两个"); }, "B001 订书机 数量不是有效的数字！", Focus::Grid},
        {[](Header &, LineGridModel &l) { l.setCell(2, Quantity, "0.00004"); }, "B001 订书机 数量不能小于或等于0！", Focus::Grid},
        // The new-item dialog was cancelled: a code alone names no item.
        {[](Header &, LineGridModel &l) { l.setCell(2, Name, ""); l.setCell(2, ItemId, ""); }, "B001 请按回车选择物品！", Focus::Grid},
        {[](Header &, LineGridModel &l) { l.setCell(2, Price, ""); }, "B001 单价 不能为空！", Focus::Grid},
        {[](Header &, LineGridModel &l) { l.setCell(1, Price, "1.2.3"); }, "A001 单价不是有效的数字！", Focus::Grid},
    };
    for (const auto &c : cases) {
        // Each case builds fresh lines and a fresh header, so one case's spoiling never leaks into
        // the next.
        LineGridModel lines(QStringList(9), kColumnCount);
        setLine(lines, 1, {"A001", "A4纸", "80g", "包", "25", "2", "50", "", itemId("A001")});
        setLine(lines, 2, {"B001", "订书机", "", "个", "30", "1", "30", "", itemId("B001")});
        Header header = goodHeader();
        c.spoil(header, lines);
        // check can fill header fields too; the save test reads supplierId back after it.
        const std::optional<CheckFailure> failure = check(db.services, header, lines);
        ASSERT_TRUE(failure.has_value()) << c.message;
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        EXPECT_EQ(failure->focus, c.focus) << c.message;
    }
    // No case wrote a document, so a failed check writes nothing.
    EXPECT_EQ(db.dm.myRetCount("select * from UIn_CG"), 0);
}

TEST_F(PurchaseWindow, ASaveWritesHeaderLinesStockLedgerPriceAndRequestCounter)
{
    // The request line starts with theCG 1, so the purchase adds to it.
    db.dm.myESQL("insert into USQ_Bill (theNum, AID, theCount, APrice, theCG, theLY, theJY, myID, theDel) "
                 "values ('2603100001', ?, 5, 20, 1, 0, 0, 1, 0)", {itemId("A001").toInt()});
    // Stock of 10 before the purchase, so the totals below include it.
    db.dm.SaveWare(itemId("A001"), "10", "1"); // already in stock
    LineGridModel lines(QStringList(9), kColumnCount);
    setLine(lines, 1, {"A001", "A4纸", "80g", "包", "26.5", "2.5", "", "急用", itemId("A001"),
                       db.value("select ID from USQ_Bill").toString()});
    setLine(lines, 3, {"N-1", "新墨盒", "HP 88", "个", "120", "2", "", "", "", ""});
    Header header = goodHeader();
    ASSERT_FALSE(check(db.services, header, lines).has_value());
    EXPECT_EQ(header.supplierId, "1"); // the existing supplier by exact name

    const QString number = save(db.services, header, lines);
    EXPECT_EQ(number, "2603150001");
    const QString newItem = itemId("N-1");
    // The save writes the created item's ID back into the grid line.
    EXPECT_EQ(lines.cell(3, ItemId), newItem);
    EXPECT_EQ(rows("select theNum, theUser, myDate, theCGPro, theBGPro, MID, SID, Remark, theDate, theDel, SName from UIn_CG"),
              QStringList{"2603150001|系统管理员|2026-03-14|张三|李四|1|1|季度'补货|2026-03-15|0|物品仓库"});
    EXPECT_EQ(rows("select theNum, AID, APrice, theCount, SID, Remark, myID, theDel from UIn_CG_Bill order by ID"),
              QStringList({"2603150001|" + itemId("A001") + "|26.5|2.5|1|急用|1|0",
                           "2603150001|" + newItem + "|120|2|1||2|0"}));
    EXPECT_EQ(rows("select AID, WCount from UWare order by AID"),
              QStringList({itemId("A001") + "|12.5", newItem + "|2"}));
    EXPECT_EQ(rows("select theType, theNum, SID, AID, theIn, theOut, KCCount from UWList order by ID"),
              QStringList({"采购入库|2603150001|1|" + itemId("A001") + "|2.5|0|12.5",
                           "采购入库|2603150001|1|" + newItem + "|2|0|2"}));
    // The purchase price becomes the item's catalogue price.
    EXPECT_EQ(db.value("select APrice from UArticle where theNum='A001'").toString(), "26.5");
    EXPECT_EQ(rows("select AName, AStandard, AUnit, APrice, thePY, theDate from UArticle where theNum='N-1'"),
              QStringList{"新墨盒|HP 88|个|120|XMH|" + kTestLoginDate});
    // The request counter grows by the purchased quantity: 1 + 2.5 = 3.5.
    EXPECT_EQ(db.value("select theCG from USQ_Bill").toString(), "3.5");
}

TEST_F(PurchaseWindow, AFailedWriteLeavesNothingBehind)
{
    LineGridModel lines(QStringList(9), kColumnCount);
    setLine(lines, 1, {"A001", "A4纸", "80g", "包", "25", "2", "", "", itemId("A001"), ""});
    setLine(lines, 2, {"N-2", "新品", "", "个", "5", "1", "", "", "", ""});
    Header header = goodHeader();
    ASSERT_FALSE(check(db.services, header, lines).has_value());
    // Dropping the ledger table lets the header and earlier writes succeed, then makes the save
    // fail partway through.
    db.runDdl("drop table UWList"); // the ledger row of the first line fails
    EXPECT_THROW(save(db.services, header, lines), DatabaseError);
    // Everything the save wrote before the failure was rolled back.
    for (const char *table : {"UIn_CG", "UIn_CG_Bill", "UWare"})
        EXPECT_EQ(db.dm.myRetCount(QString("select * from ") + table), 0) << table;
    EXPECT_EQ(itemId("N-2"), QString());
    EXPECT_EQ(lines.cell(2, ItemId), QString()); // no ID of a rolled-back item in the grid
    // The catalogue price stays at 25 because the price update was rolled back too.
    EXPECT_EQ(db.value("select APrice from UArticle where theNum='A001'").toString(), "25");
}

TEST_F(PurchaseWindow, TwoSavesInARowGiveConsecutiveNumbersAndAnEmptyGrid)
{
    TfrmIN_CG window(db.services);
    window.show();
    auto *supplier = window.findChild<QLineEdit *>("Edit1");
    for (int round = 0; round < 2; ++round) {
        // The first name is not in UMerchant, so that save adds the supplier as ID 2, quote
        // included. The second round uses the existing supplier 1.
        supplier->setText(round == 0 ? "上海'新纪元" : "北京文具");
        window.findChild<QLineEdit *>("Edit7")->setText("张三");
        window.findChild<QLineEdit *>("Edit8")->setText("李四");
        typeAndEnter(*window.grid(), 1, Code, "A001");
        window.findChild<QPushButton *>("BitBtn1")->click();
        EXPECT_EQ(db.dialogs.lastText(), "采购入库单 保存成功！");
        // After a save the grid and supplier name are cleared and the storage box goes back to the
        // default key.
        EXPECT_EQ(line(*window.grid(), 1), QStringList(10, QString()));
        EXPECT_EQ(supplier->text(), QString());
        EXPECT_EQ(window.findChild<LookupComboBox *>("DBLookupComboBox1")->keyValue().toString(), "1");
    }
    // One preview is counted per save.
    EXPECT_EQ(db.dialogs.previews, 2);
    EXPECT_EQ(rows("select theNum || '|' || MID from UIn_CG order by ID"),
              QStringList({"2603150001|2", "2603150002|1"}));
    EXPECT_EQ(rows("select MName || '|' || thePY from UMerchant where ID=2"), QStringList{"上海'新纪元|SHXJY"});
}

TEST_F(PurchaseWindow, AFailedCheckShowsItsMessageAndFocusesTheField)
{
    TfrmIN_CG window(db.services);
    window.show();
    window.findChild<QLineEdit *>("Edit1")->setText("北京文具");
    // Only the supplier is filled, so the purchaser is the first check that fails.
    window.findChild<QPushButton *>("BitBtn1")->click();
    EXPECT_EQ(db.dialogs.lastText(), "采购人 不能为空！请选择 采购人！");
    EXPECT_EQ(window.focusWidget(), window.findChild<QLineEdit *>("Edit7"));
    EXPECT_EQ(db.dm.myRetCount("select * from UIn_CG"), 0);
}

TEST_F(PurchaseWindow, PersonAndSupplierBoxesFillFromTheirPickers)
{
    TfrmIN_CG window(db.services);
    window.show();
    auto *purchaser = window.findChild<QLineEdit *>("Edit7");
    // "ls" is not a full name, so Enter opens the person picker.
    purchaser->setText("ls");
    whenModalOpens([](QWidget *modal) {
        auto *picker = qobject_cast<PickerDialog *>(modal);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), "查找 人员");
        // myLoad takes the picker's current record into the box.
        picker->myLoad();
    });
    QTest::keyClick(purchaser, Qt::Key_Return);
    EXPECT_EQ(purchaser->text(), "李四");

    auto *supplier = window.findChild<QLineEdit *>("Edit1");
    supplier->setText("bj");
    whenModalOpens([](QWidget *modal) { qobject_cast<PickerDialog *>(modal)->myLoad(); });
    QTest::keyClick(supplier, Qt::Key_Return);
    EXPECT_EQ(supplier->text(), "北京文具");
    // The hidden label keeps the chosen supplier's ID next to the name.
    EXPECT_EQ(window.findChild<QLabel *>("LabJSSID")->text(), "1");
    supplier->clear(); // an emptied name forgets the supplier
    EXPECT_EQ(window.findChild<QLabel *>("LabJSSID")->text(), QString());
}

// Enter on a person box that holds the person just chosen moves on; a changed name is
// looked up again.
TEST_F(PurchaseWindow, EnterAfterAChoiceMovesOnInsteadOfReopeningThePicker)
{
    TfrmIN_CG window(db.services);
    window.show();
    // The window is made active so that focusWidget reports where focus moves.
    QApplication::setActiveWindow(&window);
    auto *purchaser = window.findChild<QLineEdit *>("Edit7");
    purchaser->setText("ls");
    int pickers = 0;
    whenModalOpens([&pickers](QWidget *modal) {
        ++pickers;
        qobject_cast<PickerDialog *>(modal)->myLoad();
    });
    QTest::keyClick(purchaser, Qt::Key_Return);
    ASSERT_EQ(purchaser->text(), "李四");
    purchaser->setFocus();
    whenModalOpens([&pickers](QWidget *modal) {
        // A nullptr means no picker opened and the timer fired anyway.
        if (modal) { // a picker opened again: count it and close it
            ++pickers;
            modal->close();
        }
    });
    QTest::keyClick(purchaser, Qt::Key_Return);
    // With no dialog loop running, this runs the pending timer before the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(pickers, 1);
    EXPECT_NE(window.focusWidget(), purchaser);

    // A changed name is looked up again, so a second picker opens.
    purchaser->setText("zs");
    whenModalOpens([&pickers](QWidget *modal) {
        ++pickers;
        qobject_cast<PickerDialog *>(modal)->myLoad();
    });
    QTest::keyClick(purchaser, Qt::Key_Return);
    EXPECT_EQ(pickers, 2);
    EXPECT_EQ(purchaser->text(), "张三");
}

TEST_F(PurchaseWindow, OpenedFromARequestTakesItsPeopleAndLinesOver)
{
    db.dm.myESQL("insert into USQ (theNum, theSQPro, theBGPro, Remark, theDel) values ('2603100001', '王五', '赵六', '开学', 0)");
    // The second request line is marked deleted (theDel 1) and must not be taken over.
    db.dm.myESQL("insert into USQ_Bill (theNum, AID, theCount, APrice, Remark, myID, theDel) values "
                 "('2603100001', ?, 3, 2.5, '蓝', 1, 0), ('2603100001', ?, 9, 1, '', 2, 1)",
                 {itemId("A002").toInt(), itemId("A001").toInt()});
    // The window is built from the request number, with no show, and fills its fields in the
    // constructor.
    TfrmIN_CG window(db.services, "2603100001");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit7")->text(), "王五");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit8")->text(), "赵六");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit6")->text(), "开学");
    // The amount is computed from the request: 3 × 2.5 = 7.5. The last cell holds the first
    // request line's ID.
    EXPECT_EQ(line(*window.grid(), 1), QStringList({"A002", "签字笔", "0.5mm", "支", "2.5", "3", "7.5", "蓝",
                                                   itemId("A002"), db.value("select min(ID) from USQ_Bill").toString()}));
    EXPECT_EQ(window.grid()->lines()->cell(2, Code), QString()); // the deleted request line stays out
}

TEST_F(PurchaseWindow, ImportFillsLinesByTitleAndStopsAtLine99)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("lines.xlsx");
    lxw_workbook *book = workbook_new(file.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    // Titles are in a different order from the grid columns, so import must match columns by
    // title, not by position.
    const char *titles[] = {"数量", "物品编码", "物品名称", "单价", "备注", "规格型号", "单位", "金额"};
    for (int column = 0; column < 8; ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column), titles[column], nullptr);
    // 105 data rows; the quantity column holds the row number.
    for (int row = 1; row <= 105; ++row) {
        worksheet_write_number(sheet, lxw_row_t(row), 0, row, nullptr);
        worksheet_write_string(sheet, lxw_row_t(row), 1, QString("X%1").arg(row).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, lxw_row_t(row), 2, "导入品", nullptr);
        worksheet_write_number(sheet, lxw_row_t(row), 3, 1.5, nullptr);
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    TfrmIN_CG window(db.services);
    db.dialogs.fileNames = {file};
    window.importLines();
    // Only the sheet's values are taken over. Import looks up no item, so name-derived cells and
    // the ID stay empty.
    EXPECT_EQ(line(*window.grid(), 1), QStringList({"X1", "导入品", "", "", "1.5", "1", "", "", "", ""}));
    EXPECT_EQ(window.grid()->lines()->cell(99, Code), "X99");
    // 105 rows minus the 99 that fit gives 6.
    EXPECT_EQ(db.dialogs.lastText(), "单据最多 99 行，Excel 中有 6 行物品未能导入！");

    db.dialogs.fileNames = {folder.filePath("missing.xlsx")};
    window.importLines();
    EXPECT_EQ(window.grid()->lines()->cell(1, Code), "X1"); // an unreadable file changes nothing
}

} // namespace

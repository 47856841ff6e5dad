// The transfer and surplus windows: their lookups in the stock of a storage, the lines
// a storage change empties, and a save from the window.
#include "DocumentTestData.h"
#include "documents/TfrmDB_In.h"
#include "documents/TfrmIn_BY.h"
#include "support/Screenshots.h"
#include "ui/LineGrid.h"
#include "ui/LookupComboBox.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace DocumentLines;

// Fixture for the windows that look items up in a storage's stock; a default handler is set so
// that the handler check never stops a save.
struct StockWindows : DocumentTestData, ::testing::Test {
    StockWindows() { db.context.DefaultHandler = "李四"; }

    static LookupComboBox *list(QWidget &window, const char *name) { return window.findChild<LookupComboBox *>(name); }
    // Chooses a storage as the user does.
    static void choose(QWidget &window, const char *name, const QString &storageId)
    {
        LookupComboBox *storages = list(window, name);
        storages->setKeyValue(storageId);
        // The key value is set in code, so the test emits activated itself; that runs the window's
        // reaction to a user's choice, such as emptying the lines.
        Q_EMIT storages->activated(storages->currentIndex());
    }
    // Puts the text in the line's code cell, with that cell current, and presses Return, which
    // starts the window's lookup.
    static void lookUp(DocumentWindow &window, int line, const QString &text)
    {
        window.grid()->setCurrent(line, Code);
        window.lines().setCell(line, Code, text);
        QTest::keyClick(window.grid(), Qt::Key_Return);
    }
    static void save(QWidget &window) { window.findChild<QPushButton *>("BitBtn1")->click(); }
};

TEST_F(StockWindows, TransferLooksUpOnlyBetweenTwoDifferentStoragesAndMovesTheStock)
{
    db.dm.SaveWare(itemId("A001"), "5", "1");
    TfrmDB_In window(db.services);
    window.show();
    // With no source chosen, the lookup is refused with the first check's message.
    lookUp(window, 1, "A001");
    EXPECT_EQ(db.dialogs.lastText(), "调拨仓库 不能为空！请选择 调拨仓库！");
    choose(window, "DBLookupComboBox1", "1");
    lookUp(window, 1, "A001");
    EXPECT_EQ(db.dialogs.lastText(), "入库仓库 不能为空！请选择 入库仓库！");
    // A missing destination sends focus to its list.
    EXPECT_EQ(window.focusWidget(), list(window, "DBLookupComboBox2"));
    choose(window, "DBLookupComboBox2", "1");
    lookUp(window, 1, "A001");
    EXPECT_EQ(db.dialogs.lastText(), "调拨仓库 不能和 入库仓库 相同！");
    // A refused lookup fills in no item.
    EXPECT_EQ(window.lines().cell(1, ItemId), QString());

    choose(window, "DBLookupComboBox2", "2");
    lookUp(window, 1, "A001");
    EXPECT_EQ(window.lines().cell(1, ItemId), itemId("A001"));
    // The stock column shows the source's balance: 5 in storage 1.
    EXPECT_EQ(window.lines().cell(1, Transfer::Stock), "5");
    choose(window, "DBLookupComboBox2", "3"); // another destination keeps the lines
    EXPECT_EQ(window.lines().cell(1, ItemId), itemId("A001"));
    window.lines().setCell(1, Quantity, "3");
    EXPECT_TRUE(saveScreenshot(window, "transfer"));

    save(window);
    EXPECT_EQ(db.dialogs.lastText(), "物品调拨单 保存成功！");
    EXPECT_EQ(db.dialogs.previews, 1);
    // 5 − 3 = 2 stays in storage 1, and 3 arrive in storage 3, the last destination chosen.
    EXPECT_EQ(rows("select SID, WCount from UWare order by SID"), QStringList({"1|2", "3|3"}));
    EXPECT_EQ(rows("select theType from UWList order by ID"), QStringList({"调拨出库", "调拨入库"}));
    // 工具仓库 is storage 3's name.
    EXPECT_EQ(rows("select DBName, RKName, theBGPro from UDB"), QStringList{"物品仓库|工具仓库|李四"});
    // Both storages are chosen again for the next transfer.
    EXPECT_FALSE(list(window, "DBLookupComboBox1")->keyValue().isValid());
    EXPECT_FALSE(list(window, "DBLookupComboBox2")->keyValue().isValid());
    EXPECT_EQ(window.focusWidget(), list(window, "DBLookupComboBox1"));
    // The lines are emptied as well.
    EXPECT_EQ(window.lines().cell(1, ItemId), QString());
}

// A user kept to one storage can never save a transfer: the window says so as it opens,
// naming the storage; with two storages it says nothing.
TEST_F(StockWindows, TransferTellsAUserWithFewerThanTwoStoragesAsItOpens)
{
    // The user's list holds only one storage.
    db.context.UserStorages = {QStringLiteral("物品仓库")};
    {
        // The window lives in its own block, so it is gone before the second window opens.
        TfrmDB_In window(db.services);
        window.show();
        EXPECT_EQ(db.dialogs.lastText(),
                  "调拨需要两个您有权使用的仓库，您现在只能使用：物品仓库。请先在“仓库设置”中建立仓库，或请管理员为您增加仓库权限。");
        EXPECT_TRUE(saveScreenshot(window, "transfer-one-storage"));
    }
    // Clearing the recorded messages lets the check below see only what the second window says.
    db.dialogs.messages.clear();
    db.context.UserStorages = {QStringLiteral("物品仓库"), QStringLiteral("工具仓库")};
    TfrmDB_In window(db.services);
    window.show();
    EXPECT_TRUE(db.dialogs.messages.isEmpty());
}

TEST_F(StockWindows, TransferLinesCarryNoPriceWithZeroPriceOnAndAnotherSourceEmptiesThem)
{
    // With ZeroPriceDB on, a looked-up line gets price 0 and amount 0 instead of the catalogue
    // price.
    db.context.ZeroPriceDB = true;
    db.dm.SaveWare(itemId("A001"), "5", "1");
    TfrmDB_In window(db.services);
    window.show();
    choose(window, "DBLookupComboBox1", "1");
    choose(window, "DBLookupComboBox2", "2");
    lookUp(window, 1, "A001");
    ASSERT_EQ(window.lines().cell(1, ItemId), itemId("A001"));
    EXPECT_EQ(window.lines().cell(1, Price), "0");
    EXPECT_EQ(window.lines().cell(1, Amount), "0");
    // Changing the source empties the lines, unlike a change of destination.
    choose(window, "DBLookupComboBox1", "3");
    EXPECT_EQ(window.lines().cell(1, ItemId), QString());
}

// Storage 1 comes from DefaultStorage; a lookup finds an item with a stock row there even at count
// 0.
TEST_F(StockWindows, SurplusFindsAnItemAtZeroButNotOneNeverStockedThere)
{
    db.context.DefaultStorage = "1";
    db.context.DefaultApprover = "张三";
    db.dm.SaveWare(itemId("A001"), "0", "1");  // counted out to nothing
    db.dm.SaveWare(itemId("B001"), "4", "2");  // kept in another storage only
    TfrmIn_BY window(db.services);
    window.show();
    // B001 is stocked only in storage 2, so it is refused in storage 1.
    lookUp(window, 1, "B001");
    EXPECT_EQ(db.dialogs.lastText(), "物品不存在或已选择！请重新录入！");
    EXPECT_EQ(window.lines().cell(1, ItemId), QString());
    lookUp(window, 1, "A001");
    EXPECT_EQ(window.lines().cell(1, ItemId), itemId("A001"));
    EXPECT_EQ(window.lines().cell(1, SurplusIn::Stock), "0");
    window.lines().setCell(1, Quantity, "2");
    EXPECT_TRUE(saveScreenshot(window, "surplus"));

    save(window);
    EXPECT_EQ(db.dialogs.lastText(), "报溢单 保存成功！");
    // 0 + 2 = 2 in storage 1, which matches the ledger's KCCount.
    EXPECT_EQ(db.dm.myRetKCCount("1", itemId("A001")), "2");
    EXPECT_EQ(rows("select theType, theIn, KCCount from UWList"), QStringList{"报溢入库|2|2"});
    // After the save, focus goes to the approver box, which is refilled with the default approver.
    EXPECT_EQ(window.focusWidget(), window.field("Edit2"));
    EXPECT_EQ(window.text("Edit2"), "张三");
}

TEST_F(StockWindows, AnotherSurplusStorageEmptiesTheLines)
{
    db.context.DefaultStorage = "1";
    db.dm.SaveWare(itemId("A001"), "1", "1");
    TfrmIn_BY window(db.services);
    window.show();
    lookUp(window, 1, "A001");
    ASSERT_EQ(window.lines().cell(1, ItemId), itemId("A001"));
    // Choosing another storage empties the lines.
    choose(window, "DBLookupComboBox1", "2");
    EXPECT_EQ(window.lines().cell(1, ItemId), QString());
}

} // namespace

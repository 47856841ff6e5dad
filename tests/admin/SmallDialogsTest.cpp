// Data clearing, the background picture and the About box.
#include "admin/DataClearing.h"
#include "admin/TfrmAbout.h"
#include "admin/TfrmBImage.h"
#include "admin/TfrmClean.h"
#include "store/DatabaseError.h"
#include "store/Schema.h"
#include "store/Transaction.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One row in every table, so that a clearing shows which tables it emptied.
void fillEveryTable(TestDatabase &db)
{
    // Every table must accept a row made wholly of default values; all inserts commit together.
    Transaction transaction(db.dm.database());
    for (const TableDef &table : databaseTables())
        db.dm.myESQL(QStringLiteral("insert into %1 default values").arg(QLatin1String(table.name)));
    transaction.commit();
}

// Names of the tables with no rows, in the order databaseTables lists them.
QStringList emptyTables(TestDatabase &db)
{
    QStringList empty;
    for (const TableDef &table : databaseTables()) {
        const QString name = QLatin1String(table.name);
        if (db.value(QStringLiteral("select count(*) from ") + name).toInt() == 0)
            empty << name;
    }
    return empty;
}

TEST(DataClearing, EachGroupEmptiesExactlyItsTablesAndTheProgramEnds)
{
    // Each group gets a fresh database filled anew, so a group's result is not affected by the
    // groups before it.
    for (const ClearingGroup &group : clearingGroups()) {
        SCOPED_TRACE(group.name.toStdString());
        TestDatabase db;
        fillEveryTable(db);
        TfrmClean dialog(db.services);
        dialog.groupBox(group.name)->setChecked(true);
        // The one answer confirms the clearing prompt.
        db.dialogs.answers = {true};
        dialog.findChild<QPushButton *>(QStringLiteral("clearButton"))->click();
        // Both lists are sorted, so only the set of emptied tables matters, not their order.
        QStringList expected = group.tables;
        expected.sort();
        QStringList emptied = emptyTables(db);
        emptied.sort();
        EXPECT_EQ(emptied, expected);
        EXPECT_EQ(db.dialogs.texts(), QStringList({"您正在清空 全部 " + group.name + " 数据，请谨慎操作！",
                                                   "确认要清空吗？该清空将不可恢复！", "数据清空成功，请重新打开软件！"}));
        // The second message is the confirmation: captioned 清空, with No as its default button.
        EXPECT_EQ(db.dialogs.messages[1].caption, QStringLiteral("清空"));
        EXPECT_TRUE(db.dialogs.messages[1].defaultNo);
        EXPECT_EQ(db.dialogs.quitRequests, 1);
    }
}

TEST(DataClearing, WalksTheTickedGroupsInItsOrderAndNoKeepsAGroup)
{
    TestDatabase db;
    fillEveryTable(db);
    TfrmClean dialog(db.services);
    dialog.show();
    // Groups are ticked in the order 人员, 采购单, 库存, but the answers follow the dialog's own order.
    for (const char *name : {"人员", "采购单", "库存"})
        dialog.groupBox(QString::fromUtf8(name))->setChecked(true);
    saveScreenshot(dialog, QStringLiteral("frmClean"));
    // 采购单 and 人员 are confirmed and 库存 is declined, so the stock tables keep their rows.
    db.dialogs.answers = {true, false, true}; // 采购单, 库存, 人员
    dialog.clear();
    const QStringList texts = db.dialogs.texts();
    EXPECT_EQ(texts.filter("您正在清空"), QStringList({"您正在清空 全部 采购单 数据，请谨慎操作！",
                                                  "您正在清空 全部 库存 数据，请谨慎操作！",
                                                  "您正在清空 全部 人员 数据，请谨慎操作！"}));
    // The list follows databaseTables order and holds only the tables of the two confirmed groups.
    EXPECT_EQ(emptyTables(db), QStringList({"SDepartment", "SPerson", "UIn_CG", "UIn_CG_Bill"}));
    EXPECT_EQ(db.dialogs.quitRequests, 1);
}

TEST(DataClearing, NothingTickedOnlyReportsAndEnds)
{
    TestDatabase db;
    TfrmClean dialog(db.services);
    dialog.clear();
    // With no group ticked there is no warning or confirmation, only the success text, and the
    // program is still asked to quit.
    EXPECT_EQ(db.dialogs.texts(), QStringList{"数据清空成功，请重新打开软件！"});
    EXPECT_EQ(db.dialogs.quitRequests, 1);
}

TEST(DataClearing, AFailureInAGroupKeepsItsHeadersAndLinesTogether)
{
    TestDatabase db;
    fillEveryTable(db);
    // Deleting any UIn_CG_Bill row now fails as a server error would.
    db.refuseWrites(QStringLiteral("UIn_CG_Bill"), QStringLiteral("DELETE"));
    const ClearingGroup &purchases = clearingGroups()[1];
    ASSERT_EQ(purchases.name, QStringLiteral("采购单"));
    // clearGroup throws, and the header table keeps its row too: the group's deletes succeed or
    // fail together.
    EXPECT_THROW(clearGroup(db.dm, purchases), DatabaseError);
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from UIn_CG")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from UIn_CG_Bill")).toInt(), 1);
}

struct Background : ::testing::Test {
    TestDatabase db;
    TfrmBImage dialog{db.services};
    // The background file inside the data folder that the dialog writes and removes.
    QString target = db.context.DataDir + QStringLiteral("bj.jpg");

    // The dialog is shown, so the isVisible checks tell whether it closed.
    Background() { dialog.show(); }
    void click(const char *name) { dialog.findChild<QPushButton *>(QLatin1String(name))->click(); }
    QString picture(const QString &name, const QColor &colour)
    {
        // A 40×30 image of one colour saved as JPG in the test folder; the returned path feeds the
        // file-chooser answers.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = db.folder.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
};

TEST_F(Background, SavesAPictureAsBjJpgAndClearsIt)
{
    saveScreenshot(dialog, QStringLiteral("frmBImage"));
    // Saving with an empty path shows no message and leaves the dialog open.
    click("saveButton"); // empty field: nothing happens
    EXPECT_TRUE(db.dialogs.messages.isEmpty());
    EXPECT_TRUE(dialog.isVisible());

    // The chosen name holds an apostrophe, a space and Chinese text, and the file-open answer
    // supplies it.
    db.dialogs.fileNames = {picture(QStringLiteral("O'Neil 背景.jpg"), Qt::red)};
    click("openButton");
    click("saveButton");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("背景图保存成功！请退出软件后重新登录！"));
    EXPECT_EQ(QImage(target).size(), QSize(40, 30));
    EXPECT_FALSE(dialog.isVisible());

    dialog.show();
    // Answering No to the clearing prompt keeps the file; the prompt defaults to No. Answering Yes
    // removes it.
    db.dialogs.answers = {false};
    click("clearButton");
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(db.dialogs.messages.last().defaultNo);
    EXPECT_EQ(db.dialogs.messages.last().text, QStringLiteral("确认要清除背景图吗？该清除将不可恢复！"));
    db.dialogs.answers = {true};
    click("clearButton");
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("背景图清除成功！请退出软件后重新登录！"));
}

TEST_F(Background, RefusesAFileThatIsNotAPictureAndKeepsTheOldOne)
{
    // A blue picture is already in place as the background before the bad file is tried.
    const QString old = picture(QStringLiteral("old.jpg"), Qt::blue);
    QFile::copy(old, target);
    // Text data under a .jpg name, so the check must rest on the content and not on the extension.
    const QString text = db.folder.filePath(QStringLiteral("notes.jpg"));
    QFile file(text);
    file.open(QIODevice::WriteOnly);
    file.write("not a picture");
    file.close();
    dialog.pathEdit()->setText(text);
    click("saveButton");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("所选文件不是图片，请重新选择！"));
    EXPECT_TRUE(dialog.isVisible());
    // JPG is lossy, so only a strong blue channel is checked, not the exact colour.
    EXPECT_EQ(QImage(target).pixelColor(5, 5).blue() > 200, true);

    // A copy that cannot be written is reported, not announced as saved.
    QString failure;
    // The target folder does not exist, so the copy fails and reports its message through
    // `failure`.
    EXPECT_FALSE(copyBackground(old, db.folder.filePath(QStringLiteral("missing/bj.jpg")), failure));
    EXPECT_EQ(failure, QStringLiteral("背景图保存失败！"));
    // No *.tmp file, hidden or not, is left behind in the data folder.
    EXPECT_EQ(QDir(db.context.DataDir).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST(About, ShowsVersionAndEditionAndOpensTheHomePageThroughTheSeam)
{
    TestDatabase db;
    db.context.AppVersion = QStringLiteral("5.9.0.6");
    db.context.Edition = QStringLiteral("单机版");
    TfrmAbout about(db.services);
    about.show();
    // The label joins version and edition with one space.
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("versionLabel"))->text(), QStringLiteral("5.9.0.6 单机版"));
    auto *link = about.findChild<QLabel *>(QStringLiteral("homePageLink"));
    // Activating the link goes through the dialogs seam, which records the URL instead of opening
    // it.
    Q_EMIT link->linkActivated(kMakerHomePage);
    EXPECT_EQ(db.dialogs.openedUrls, QList<QUrl>{QUrl(kMakerHomePage)});
    saveScreenshot(about, QStringLiteral("frmAbout"));
}

} // namespace

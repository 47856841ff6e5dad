// "数据迁移": the open database goes to the other edition from the program, and the
// window shows what both sides hold.
#include "admin/MoveDatabaseDialog.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MoveDatabaseDialog, MovesTheOpenDatabaseToTheOtherEditionAndShowsBothSides)
{
    TestDatabase db;
    db.dm.myESQL(QStringLiteral("insert into UArticle (theNum, AName) values ('A001', 'A4纸')"));
    db.dm.SaveWare(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("1"));
    MoveDatabaseDialog dialog(db.services);
    dialog.show();
    // The dialog's start button is found by its object name.
    auto *start = dialog.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    start->click();
    // With no target filled in, the refusal names the kind of target the other edition needs.
    EXPECT_EQ(db.dialogs.lastText(), db.onServer() ? QStringLiteral("请选择新的数据文件！")
                                                   : QStringLiteral("请填写服务器上的空数据库！"));
    if (!db.onServer() && !qEnvironmentVariableIsSet("ARTICLE_TEST_DATABASE"))
        GTEST_SKIP() << "a move onto a server needs the test server";

    QTemporaryDir folder;
    QString serverName;
    // From a server the target is a new SQLite file, and from SQLite it is a new, empty server
    // database.
    const QString target = db.onServer() ? folder.filePath(QStringLiteral("moved.edb")) : newServerDatabase(&serverName);
    dialog.targetEdit()->setText(target);
    start->click();
    EXPECT_EQ(db.dialogs.lastText(),
              QStringLiteral("数据迁移完成，两边的行数和数值之和一致。所有用户的密码均为 470953，请各自登录后修改。"));
    const QString figures = dialog.figures()->toPlainText();
    // The figures list each table with both sides' row counts and sums; UWare must be listed with
    // no mismatch.
    EXPECT_TRUE(figures.contains(QStringLiteral("UWare"))) << figures.toStdString();
    EXPECT_FALSE(figures.contains(QStringLiteral("不一致"))) << figures.toStdString();
    saveScreenshot(dialog, db.onServer() ? "move-to-file" : "move-to-server");

    start->click(); // the target holds the data now: refused
    EXPECT_NE(db.dialogs.lastText(), QStringLiteral("数据迁移完成，两边的行数和数值之和一致。所有用户的密码均为 470953，请各自登录后修改。"));
    // Only a server database created for the move is dropped.
    if (!serverName.isEmpty())
        dropServerDatabase(serverName);
}

} // namespace

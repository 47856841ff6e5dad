// "数据库连接": the choice between the file and the server, read from and written back to
// the setting, tried by "测试连接".
#include "app/ConnectionDialog.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

template <typename T>
T *child(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

TEST(ConnectionDialog, ShowsTheServerSettingInFieldsAndWritesThemBack)
{
    ScriptedDialogs dialogs;
    QList<DatabaseLocation> tried;
    ConnectionDialog dialog(DatabaseLocation::fromSetting("postgresql://kc:secret@db.example.com:6543/库存?sslmode=require"),
                            QStringLiteral("无法连接数据库服务器：kc@db.example.com:6543/库存\n服务器没有响应（地址或端口不对，或服务器没有运行）。"),
                            dialogs, [&tried](const DatabaseLocation &location) {
                                tried << location;
                                return tried.size() == 1 ? QStringLiteral("服务器没有响应。") : QString();
                            });
    EXPECT_TRUE(child<QRadioButton>(dialog, "serverChoice")->isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "hostEdit")->text(), "db.example.com");
    EXPECT_EQ(child<QSpinBox>(dialog, "portEdit")->value(), 6543);
    EXPECT_EQ(child<QLineEdit>(dialog, "databaseEdit")->text(), "库存");
    EXPECT_EQ(child<QLineEdit>(dialog, "userEdit")->text(), "kc");
    EXPECT_EQ(child<QLineEdit>(dialog, "optionsEdit")->text(), "sslmode=require"); // the password is not shown
    saveScreenshot(dialog, "ConnectionDialog");

    child<QLineEdit>(dialog, "hostEdit")->setText("10.0.0.7");
    const DatabaseLocation chosen = dialog.location();
    EXPECT_TRUE(chosen.isServer());
    EXPECT_EQ(chosen.shownName(), "kc@10.0.0.7:6543/库存");
    EXPECT_TRUE(chosen.target.contains("sslmode=require"));

    child<QPushButton>(dialog, "testButton")->click();
    EXPECT_EQ(dialogs.lastText(), "服务器没有响应。");
    child<QPushButton>(dialog, "testButton")->click();
    EXPECT_EQ(dialogs.lastText(), "连接成功！");
    ASSERT_EQ(tried.size(), 2);
    EXPECT_EQ(tried[1].target, chosen.target);
}

TEST(ConnectionDialog, TheFileChoiceNeedsAFileAndTheServerChoiceAnAddress)
{
    ScriptedDialogs dialogs;
    ConnectionDialog dialog(DatabaseLocation::sqliteFile(QString()), QString(), dialogs,
                            [](const DatabaseLocation &) { return QString(); });
    EXPECT_TRUE(child<QRadioButton>(dialog, "fileChoice")->isChecked());
    child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialogs.lastText(), "请选择数据文件！");
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    child<QRadioButton>(dialog, "serverChoice")->setChecked(true);
    child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialogs.lastText(), "请输入服务器地址！");

    child<QRadioButton>(dialog, "fileChoice")->setChecked(true);
    dialogs.fileNames = {"/srv/data/db.edb"};
    child<QPushButton>(dialog, "chooseFile")->click();
    child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.location().target, "/srv/data/db.edb");
    EXPECT_FALSE(dialog.location().isServer());
}

} // namespace

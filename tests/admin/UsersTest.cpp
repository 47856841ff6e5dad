// Users, their menu rights, storages and passwords.
#include "admin/TfrmChangePass.h"
#include "admin/TfrmLW.h"
#include "admin/TfrmLevel.h"
#include "admin/TfrmUser.h"
#include "admin/UserRights.h"
#include "app/LoginService.h"
#include "app/TfrmMain.h"
#include "store/DatabaseError.h"
#include "store/Passwords.h"
#include "store/ServerLogins.h"
#include "support/ModalDialogs.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Whether `password` is the user's password: the stored hash matches it in a file; on a
// server the user's own login accepts it.
bool isPasswordOf(TestDatabase &db, const QString &userName, const QString &password)
{
    // In a file the stored value must look like a hash and match. On a server, a separate TfrmDM
    // with its own context signs in as the user's role with the password.
    if (!db.onServer()) {
        const QString stored = db.value(QStringLiteral("select UPass from SUser where UName=?"), {userName}).toString();
        return isPasswordHash(stored) && passwordMatches(stored, password);
    }
    AppContext context;
    TfrmDM client(context);
    client.open(db.location());
    return client.signIn(userRoleName(client.database(), userName), password);
}

struct Users : ::testing::Test {
    TestDatabase db;
    TfrmUser window{db.services};

    // Shown so that the buttons and fields act as they would for a user.
    Users() { window.show(); }

    void type(const QString &column, const QString &text)
    {
        // The field for the column is taken to be a QLineEdit.
        static_cast<QLineEdit *>(window.field(column))->setText(text);
    }
    void click(const char *name) { window.findChild<QPushButton *>(QLatin1String(name))->click(); }
    // Selects each row whose 用户名 matches, so the last match stays current; with no match the
    // selection is left as it was.
    void choose(const QString &userName)
    {
        RowsModel *rows = window.grid()->rows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->value(row, QStringLiteral("用户名")).toString() == userName)
                window.grid()->setCurrentIndex(rows->index(row, 0));
        }
    }
    // Adds through the window's buttons, so the window's own checks and messages apply; the remark
    // defaults to empty.
    void addUser(const QString &name, const QString &remark = {})
    {
        click("ButNew");
        type(QStringLiteral("UName"), name);
        type(QStringLiteral("Remark"), remark);
        click("ButSave");
    }
    int userId(const QString &name)
    {
        return db.value(QStringLiteral("select ID from SUser where UName=?"), {name}).toInt();
    }
    // The first column of every row, in order.
    QStringList column(const QString &statement)
    {
        QStringList values;
        QSqlQuery query = db.dm.select(statement);
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
    // The user's row, with "470953" when that is the user's password.
    QString row(const QString &name)
    {
        // The prefix is either the default password or a marker, then the three rights flags,
        // pinyin and remark, for example "470953|否否否|ZS|仓管".
        const QString password = isPasswordOf(db, name, TfrmUser::defaultPassword())
            ? TfrmUser::defaultPassword() : QStringLiteral("not the default password");
        return password + db.value(QStringLiteral("select '|'||theM||theD||theE||'|'||thePY||'|'||Remark from SUser "
                                                  "where UName=?"), {name}).toString();
    }
};

TEST_F(Users, ANewUserGetsTheDefaultPasswordAndNoRights)
{
    addUser(QStringLiteral("张三"), QStringLiteral("仓管"));
    EXPECT_EQ(row(QStringLiteral("张三")), QStringLiteral("470953|否否否|ZS|仓管"));
    // Two rows: the administrator and the new user.
    EXPECT_EQ(window.grid()->rows()->rowCount(), 2);

    // The first login sees only the menus without rights (退出 and Help) and every storage.
    AppContext context;
    const LoginResult login = logIn(db.dm, context, QStringLiteral("张三"), QStringLiteral("470953"), QDate(2026, 3, 15));
    EXPECT_EQ(login.outcome, LoginOutcome::LoggedIn);
    EXPECT_TRUE(login.grantedCodes.isEmpty());
    // An empty storage list at login, as the header comment of the test says, means every storage.
    EXPECT_TRUE(context.UserStorages.isEmpty());
    EXPECT_EQ(context.RightModify, QStringLiteral("否"));
    TfrmMain main(db.services);
    main.applyMenuRights(login.grantedCodes);
    // Top menus 1 to 4 are hidden; menu 0 keeps only its two login items; menu 5 stays visible.
    for (int digit = 1; digit <= 4; ++digit)
        EXPECT_FALSE(main.topMenu(digit)->menuAction()->isVisible()) << digit;
    QStringList fileItems;
    for (QAction *item : main.topMenu(0)->actions()) {
        if (item->isVisible())
            fileItems << item->text();
    }
    EXPECT_EQ(fileItems, QStringList({"重新登录 &L", "退出 &X"}));
    EXPECT_TRUE(main.topMenu(5)->menuAction()->isVisible());
}

TEST_F(Users, NamesMustBeGivenAndUniqueOnAddAndOnRename)
{
    // An empty name is refused with a message; ButCan leaves the edit before the next try.
    addUser(QString());
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("用户名 不能为空！请重新录入！"));
    click("ButCan");
    addUser(QStringLiteral("张三"));
    addUser(QStringLiteral("张三"));
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("用户名 添加重复！"));
    click("ButCan");
    // Only the administrator and one 张三 exist after the duplicate is refused.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from SUser")).toInt(), 2);

    choose(QStringLiteral("张三"));
    click("ButMed");
    // Renaming onto an existing name gets the same duplicate message as adding one.
    type(QStringLiteral("UName"), QStringLiteral("系统管理员"));
    click("ButSaveEdit");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("用户名 添加重复！"));
    click("ButCan");
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from SUser where UName='系统管理员'")).toInt(), 1);
}

TEST_F(Users, ModifyingAUserResetsThePassword)
{
    addUser(QStringLiteral("张三"));
    // A non-default password is set first, so the check after the edit shows a reset.
    storePassword(db.dm, userId(QStringLiteral("张三")), QStringLiteral("secret"));
    ASSERT_FALSE(isPasswordOf(db, QStringLiteral("张三"), TfrmUser::defaultPassword()));
    choose(QStringLiteral("张三"));
    click("ButMed");
    type(QStringLiteral("Remark"), QStringLiteral("只改备注"));
    click("ButSaveEdit");
    // Changing only the remark still brings back the default password.
    EXPECT_EQ(row(QStringLiteral("张三")), QStringLiteral("470953|否否否|ZS|只改备注"));
}

TEST_F(Users, TheLastUserAndTheLoggedInUserCannotBeDeleted)
{
    // With the administrator as the only user, the delete is refused before any confirmation.
    choose(QStringLiteral("系统管理员"));
    click("ButDel");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("用户只有一个了，不能删除！"));

    addUser(QStringLiteral("张三"));
    // With two users, the logged-in administrator is still refused.
    choose(QStringLiteral("系统管理员"));
    click("ButDel");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("当前登录的用户不能删除！"));
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from SUser")).toInt(), 2);

    choose(QStringLiteral("张三"));
    // Another user is deleted once the confirmation is answered yes.
    db.dialogs.answers = {true};
    click("ButDel");
    EXPECT_EQ(column(QStringLiteral("select UName from SUser")), QStringList{"系统管理员"});
}

TEST_F(Users, RightsAndStoragesAreReadBackAtTheNextLogin)
{
    // A storage whose name holds an apostrophe; it sorts before 物品仓库 in pinyin order.
    db.dm.myESQL(QStringLiteral("insert into SStorage(SName, Remark, thePY) values(?, '', '')"), {QStringLiteral("O'Neil 仓")});
    addUser(QStringLiteral("张三"));
    const int id = userId(QStringLiteral("张三"));
    {
        TfrmLevel rights(db.services, id, QStringLiteral("张三"));
        EXPECT_EQ(rights.windowTitle(), QStringLiteral("张三 的操作权限"));
        auto *list = rights.findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
        // The rights list has 76 items; item 2 is a separator entry, code 002 with "-" as its
        // text.
        ASSERT_EQ(list->count(), 76);
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("002&-"));
        for (int row = 0; row < list->count(); ++row) {
            // The first three characters of an item's text are its menu code.
            const QString code = list->item(row)->text().left(3);
            if (code == QStringLiteral("102") || code == QStringLiteral("200"))
                list->item(row)->setCheckState(Qt::Checked);
        }
        rights.findChild<QCheckBox *>(QStringLiteral("rightModify"))->setChecked(true);
        rights.findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("张三 的操作权限 保存成功！重新登录软件后生效。"));
    }
    {
        TfrmLW storages(db.services, id, QStringLiteral("张三"));
        auto *list = storages.findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
        // Two storages: the one added here and 物品仓库.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("O'Neil 仓")); // pinyin order: Latin first
        list->item(0)->setCheckState(Qt::Checked);
        storages.findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("张三 的仓库权限 保存成功！重新登录软件后生效。"));
    }
    AppContext context;
    const LoginResult login = logIn(db.dm, context, QStringLiteral("张三"), QStringLiteral("470953"), QDate(2026, 3, 15));
    // The saved codes, the modify flag and the storage come back at the next login; the delete
    // flag stays 否.
    EXPECT_EQ(login.grantedCodes, QStringList({"102", "200"}));
    EXPECT_EQ(context.RightModify, QStringLiteral("是"));
    EXPECT_EQ(context.RightDelete, QStringLiteral("否"));
    EXPECT_EQ(context.UserStorages, QStringList{"O'Neil 仓"});

    // Opening the dialogs again shows what was saved.
    std::vector<CheckItem> items = menuRightItems(db.dm, id);
    QStringList ticked;
    for (const CheckItem &item : items) {
        if (item.ticked)
            ticked << item.text;
    }
    EXPECT_EQ(ticked, QStringList({"102&采购入库单 ", "200&库存物品一览表 "}));
    // The storages by name in pinyin order: the Latin name before the Chinese one.
    const std::vector<CheckItem> storages = storageAccessItems(db.dm, id);
    ASSERT_EQ(storages.size(), 2u);
    EXPECT_EQ(storages[0].text, QStringLiteral("O'Neil 仓"));
    EXPECT_TRUE(storages[0].ticked);
    EXPECT_FALSE(storages[1].ticked);
}

TEST_F(Users, SelectAllTicksEveryItemSeparatorsAndRightsAndUntickingClearsThem)
{
    addUser(QStringLiteral("张三"));
    TfrmLevel rights(db.services, userId(QStringLiteral("张三")), QStringLiteral("张三"));
    auto *list = rights.findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
    auto *all = rights.findChild<QCheckBox *>(QStringLiteral("selectAll"));
    // Select all also ticks separators and the three right checkboxes; unticking clears the list
    // and the checkbox.
    all->setChecked(true);
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->checkState(), Qt::Checked) << row;
    for (const char *name : {"rightModify", "rightDelete", "rightExport"})
        EXPECT_TRUE(rights.findChild<QCheckBox *>(QLatin1String(name))->isChecked());
    all->setChecked(false);
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->checkState(), Qt::Unchecked) << row;
    EXPECT_FALSE(rights.findChild<QCheckBox *>(QStringLiteral("rightExport"))->isChecked());
}

TEST_F(Users, AFailureInTheMiddleOfASaveKeepsTheOldRights)
{
    // Inserting right 200 and storage 坏仓 fails, so each save breaks part way through.
    db.refuseWrites(QStringLiteral("SLevel"), QStringLiteral("INSERT"), QStringLiteral("NEW.MNum = '200'"));
    db.refuseWrites(QStringLiteral("SLW"), QStringLiteral("INSERT"), QStringLiteral("NEW.SName = '坏仓'"));
    db.dm.myESQL(QStringLiteral("insert into SStorage (SName) values ('坏仓')"));
    const auto rights = [this] {
        // The rights under test: user 1's menu codes in order, followed by its theM flag.
        return column(QStringLiteral("select MNum from SLevel where UID=1 order by MNum"))
               << db.value(QStringLiteral("select theM from SUser where ID=1")).toString();
    };
    const QStringList before = rights();
    // Right 100 would be written before 200 fails; the unchanged snapshot shows that nothing of
    // the save remains.
    EXPECT_THROW(saveMenuRights(db.dm, 1, {QStringLiteral("100"), QStringLiteral("200")}, {}), DatabaseError);
    EXPECT_EQ(rights(), before);
    EXPECT_THROW(saveStorageAccess(db.dm, 1, {QStringLiteral("物品仓库"), QStringLiteral("坏仓")}), DatabaseError);
    // The storage save fails on 坏仓, and user 1 keeps exactly its old storage.
    EXPECT_EQ(column(QStringLiteral("select SName from SLW where UID=1")), QStringList{"物品仓库"});
}

TEST_F(Users, TheRightClickItemsOpenTheRightsDialogsOfTheCurrentUser)
{
    addUser(QStringLiteral("张三"));
    choose(QStringLiteral("张三"));
    QStringList titles;
    for (const char *name : {"L1", "W1"}) {
        // A handler is registered before each trigger, so it records the title of the modal dialog
        // that action opens.
        whenModalShown([&titles](QWidget &dialog) {
            titles << dialog.windowTitle();
            saveScreenshot(dialog, dialog.objectName());
        });
        window.findChild<QAction *>(QLatin1String(name))->trigger();
    }
    EXPECT_EQ(titles, QStringList({"张三 的操作权限", "张三 的仓库权限"}));
    saveScreenshot(window, QStringLiteral("frmUser"));
}

TEST(ChangePassword, ChecksInOrderThenStoresTheNewPasswordOfTheLoggedInUser)
{
    TestDatabase db;
    const QString current = db.adminPassword();
    // Held as a QByteArray so that the constData pointers in the cases stay valid through the
    // loop.
    const QByteArray now = current.toUtf8();
    db.context.CurUserPass = current;
    TfrmChangePass dialog(db.services);
    dialog.show();
    auto edit = [&dialog](const char *name) { return dialog.findChild<QLineEdit *>(QLatin1String(name)); };
    // Checks run in order: wrong old password, new equal to old, confirmation differing. Each case
    // names the field that must get focus.
    const struct { const char *old, *fresh, *confirmation, *message, *focus; } cases[] = {
        {"wrong", "new", "new", "原密码 错误，请重新录入！", "Edit1"},
        {now.constData(), now.constData(), now.constData(), "新密码 与 原密码 一样，请重新录入！", "Edit2"},
        {now.constData(), "new", "neu", "新密码 与 确认密码 不一致，请重新录入！", "Edit3"},
    };
    for (const auto &c : cases) {
        edit("Edit1")->setText(QString::fromUtf8(c.old));
        edit("Edit2")->setText(QString::fromUtf8(c.fresh));
        edit("Edit3")->setText(QString::fromUtf8(c.confirmation));
        dialog.confirm();
        EXPECT_EQ(db.dialogs.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(dialog.focusWidget(), edit(c.focus)) << c.message;
        // After each refusal the dialog stays open and nothing is stored, as the check after the
        // loop confirms.
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_FALSE(isPasswordOf(db, QStringLiteral("系统管理员"), QStringLiteral("new")));
    saveScreenshot(dialog, QStringLiteral("frmChangePass"));

    // The correct old password and a matching new one holding an apostrophe are saved; the
    // context's password follows and the dialog closes.
    edit("Edit1")->setText(current);
    edit("Edit2")->setText(QStringLiteral("O'k-12"));
    edit("Edit3")->setText(QStringLiteral("O'k-12"));
    dialog.confirm();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("密码修改 保存成功！请重新登录软件！"));
    EXPECT_TRUE(isPasswordOf(db, QStringLiteral("系统管理员"), QStringLiteral("O'k-12")));
    EXPECT_EQ(db.context.CurUserPass, QStringLiteral("O'k-12"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ChangePassword, AnEmptyNewPasswordIsAcceptedInAFileAndAVanishedUserIsReported)
{
    TestDatabase db;
    // The check itself accepts an empty new password when the confirmation matches.
    EXPECT_EQ(checkPasswordChange("old", "old", "", ""), PasswordCheck::Accepted);
    if (db.onServer()) {
        // A server keeps no empty password: the user could not log in again.
        EXPECT_THROW(storePassword(db.dm, 1, QString()), DatabaseError);
    } else {
        EXPECT_TRUE(storePassword(db.dm, 1, QString()));
        EXPECT_TRUE(isPasswordOf(db, QStringLiteral("系统管理员"), QString()));
    }
    // A user ID with no row gives false rather than an exception.
    EXPECT_FALSE(storePassword(db.dm, 99, QStringLiteral("x")));
}

TEST(ChangePassword, TheServerRefusesAnEmptyNewPasswordWithAMessage)
{
    TestDatabase db;
    // A file database takes an empty password, so this test runs on a server only.
    if (!db.onServer())
        GTEST_SKIP() << "a file takes an empty password";
    db.context.CurUserPass = db.adminPassword();
    TfrmChangePass dialog(db.services);
    for (const char *name : {"Edit1", "Edit2", "Edit3"})
        dialog.findChild<QLineEdit *>(QLatin1String(name))->setText(QLatin1String(name) == QLatin1String("Edit1") ? db.adminPassword() : QString());
    dialog.confirm();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("网络版的 新密码 不能为空，请重新录入！"));
    // After the refusal the old password still opens.
    EXPECT_TRUE(isPasswordOf(db, QStringLiteral("系统管理员"), db.adminPassword()));
}

} // namespace

// Logging in: the checks, what the context gets, the remembered user, the window.
#include "app/LoginService.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "store/ServerLogins.h"
#include "store/TfrmDM.h"
#include "store/Passwords.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/LookupComboBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 3, 15);

void addUser(TestDatabase &db, const QString &name, const QString &password, const QString &rights)
{
    db.dm.myESQL(QStringLiteral("insert into SUser (UName, UPass, theM, theD, theE) values (?, ?, ?, ?, ?)"),
                 {name, db.onServer() ? QString() : password, rights, rights, rights});
    if (db.onServer())
        createUserLogin(db.dm.database(), name, password);
}

TEST(Login, RefusesAnEmptyNameAndAWrongPasswordWithoutChangingTheContext)
{
    TestDatabase db;
    const AppContext before = db.context;
    const QString admin = QStringLiteral("系统管理员");
    EXPECT_EQ(logIn(db.dm, db.context, QString(), QString(), kToday).outcome, LoginOutcome::EmptyName);
    EXPECT_EQ(logIn(db.dm, db.context, admin, QStringLiteral("x"), kToday).outcome, LoginOutcome::WrongPassword);
    EXPECT_EQ(logIn(db.dm, db.context, QStringLiteral("nobody"), QString(), kToday).outcome,
              LoginOutcome::WrongPassword);
    EXPECT_EQ(db.context.CurUserName, before.CurUserName);
    EXPECT_EQ(db.context.RightModify, QString());
}

TEST(Login, FillsTheUserPartOfTheContext)
{
    TestDatabase db;
    addUser(db, QStringLiteral("O'Neil"), QStringLiteral("pa'ss"), QStringLiteral("否"));
    db.dm.myESQL(QStringLiteral("insert into SLevel (UID, MNum) values (2, '212'), (2, '102')"));
    const LoginResult result = logIn(db.dm, db.context, QStringLiteral("O'Neil"), QStringLiteral("pa'ss"), kToday);
    ASSERT_EQ(result.outcome, LoginOutcome::LoggedIn);
    EXPECT_EQ(result.grantedCodes, QStringList({"102", "212"}));
    EXPECT_EQ(db.context.CurUserName, QStringLiteral("O'Neil"));
    EXPECT_EQ(db.context.CurUserPass, QStringLiteral("pa'ss"));
    EXPECT_EQ(db.context.CurUserID, QStringLiteral("2"));
    EXPECT_EQ(db.context.LoginDate, QStringLiteral("2026-03-15"));
    EXPECT_EQ(db.context.RightModify, QStringLiteral("否"));
    EXPECT_EQ(db.context.RightDelete, QStringLiteral("否"));
    EXPECT_EQ(db.context.RightExport, QStringLiteral("否"));
}

TEST(Login, APlainPasswordIsReplacedByItsHashAtTheFirstSuccessfulLogin)
{
    TestDatabase db;
    if (db.onServer())
        GTEST_SKIP() << "a server keeps no passwords";
    addUser(db, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("是"));
    const auto stored = [&db] {
        return db.value(QStringLiteral("select UPass from SUser where UName='张三'")).toString();
    };
    EXPECT_EQ(logIn(db.dm, db.context, QStringLiteral("张三"), QStringLiteral("Secret"), kToday).outcome,
              LoginOutcome::WrongPassword);
    EXPECT_EQ(stored(), QStringLiteral("secret")); // a wrong try changes nothing

    ASSERT_EQ(logIn(db.dm, db.context, QStringLiteral("张三"), QStringLiteral("secret"), kToday).outcome,
              LoginOutcome::LoggedIn);
    const QString hash = stored();
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("secret")));

    // The hash is what is checked from now on, and it is kept as it is.
    EXPECT_EQ(logIn(db.dm, db.context, QStringLiteral("张三"), QStringLiteral("secret"), kToday).outcome,
              LoginOutcome::LoggedIn);
    EXPECT_EQ(logIn(db.dm, db.context, QStringLiteral("张三"), QStringLiteral("secre"), kToday).outcome,
              LoginOutcome::WrongPassword);
    EXPECT_EQ(stored(), hash);
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from SUser where UPass not like '$argon2id$%'")).toInt(), 1)
        << "only the administrator, who has not logged in, still has a plain value";
}

TEST(Login, StorageListJoinsTheUsersStorages)
{
    const struct { QStringList rows; QString list; } cases[] = {
        {{}, ""},
        {{"物品仓库"}, "物品仓库"},
        {{"物品仓库", "二号库"}, "物品仓库','二号库"},
    };
    for (const auto &c : cases) {
        TestDatabase db;
        db.dm.myESQL(QStringLiteral("delete from SLW"));
        for (const QString &name : c.rows)
            db.dm.myESQL(QStringLiteral("insert into SLW (UID, SName) values (1, ?)"), {name});
        logIn(db.dm, db.context, QStringLiteral("系统管理员"), db.adminPassword(), kToday);
        EXPECT_EQ(db.context.UserStorages, c.rows);
        EXPECT_EQ(db.context.UserStorageList(), c.list);
    }
}

TEST(Login, OnlyTheExactTextNoRefusesARight)
{
    const struct { const char *value; bool allowed; } cases[] = {
        {"是", true}, {"", true}, {"否 ", true}, {"no", true}, {"否", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rightAllows(QString::fromUtf8(c.value)), c.allowed) << c.value;
}

TEST(Login, LastUserRoundTripsThroughTheIniFile)
{
    QTemporaryDir folder;
    const QString appDir = folder.path() + QLatin1Char('/');
    EXPECT_EQ(myLoadIni(appDir), QString()); // no file yet: nothing remembered
    mySaveIni(appDir, QStringLiteral("王 小'明"));
    EXPECT_EQ(myLoadIni(appDir), QStringLiteral("王 小'明"));
    EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("myDefault.ini")));
}

struct LoginWindow : ::testing::Test {
    TestDatabase db;
    void click(TfrmLogin &window)
    {
        window.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    }
};

TEST_F(LoginWindow, ShowsTheMessagesAndKeepsTheFocusOnTheField)
{
    TfrmLogin window(db.services);
    window.show();
    QSignalSpy loggedIn(&window, &TfrmLogin::loggedIn);
    EXPECT_EQ(window.userList()->currentIndex(), -1); // no ini file: nobody chosen

    click(window);
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("用户名 不能为空！请选择 用户名！"));
    EXPECT_EQ(window.focusWidget(), window.userList());

    window.userList()->setKeyValue(QStringLiteral("系统管理员"));
    window.passwordEdit()->setText(QStringLiteral("wrong"));
    click(window);
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("密码错误，请重新录入密码！"));
    EXPECT_EQ(window.focusWidget(), window.passwordEdit());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(loggedIn.count(), 0);
}

TEST_F(LoginWindow, SuccessHidesTheWindowAndRemembersTheUser)
{
    {
        TfrmLogin window(db.services);
        window.show();
        QSignalSpy loggedIn(&window, &TfrmLogin::loggedIn);
        window.userList()->setKeyValue(QStringLiteral("系统管理员"));
        window.passwordEdit()->setText(db.adminPassword());
        click(window);
        ASSERT_EQ(loggedIn.count(), 1);
        EXPECT_EQ(loggedIn.at(0).at(0).toStringList().size(), 76);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(db.dialogs.messages.isEmpty());
    }
    TfrmLogin next(db.services);
    next.show();
    EXPECT_EQ(next.userList()->currentText(), QStringLiteral("系统管理员"));
    EXPECT_EQ(next.focusWidget(), next.passwordEdit());
}

// "重新登录" as another user: every child window closes, the login window comes back, and
// the menus, the tool bar, the status bar and the storages then follow the new login.
TEST_F(LoginWindow, LoggingInAgainAsAnotherUserFollowsTheirRightsAndStorages)
{
    addUser(db, QStringLiteral("李四"), QStringLiteral("li-4"), QStringLiteral("是"));
    const QString liId = db.value(QStringLiteral("select ID from SUser where UName='李四'")).toString();
    db.dm.myESQL(QStringLiteral("insert into SLevel (UID, MNum) values (?, '102')"), {liId.toInt()});
    db.dm.myESQL(QStringLiteral("insert into SLW (UID, SName, SID) values (?, '物品仓库', 1)"), {liId.toInt()});
    TfrmMain mainWindow(db.services);
    TfrmLogin login(db.services);
    QObject::connect(&login, &TfrmLogin::loggedIn, &mainWindow, [&mainWindow](const QStringList &codes) {
        mainWindow.applyMenuRights(codes);
        mainWindow.followLogin();
        mainWindow.show();
    });
    QObject::connect(&mainWindow, &TfrmMain::reloginRequested, &login, &TfrmLogin::showAgain);
    const auto logInAs = [&](const QString &name, const QString &password) {
        login.userList()->setKeyValue(name);
        login.passwordEdit()->setText(password);
        click(login);
    };
    login.show();
    logInAs(QStringLiteral("系统管理员"), db.adminPassword());
    ASSERT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(mainWindow.menuItem(QStringLiteral("U1"))->isVisible());
    auto *child = new QWidget;
    mainWindow.openChild(ChildKind::Storages, child);

    QAction *relogin = mainWindow.findChild<QAction *>(QStringLiteral("ReLogin"));
    ASSERT_NE(relogin, nullptr);
    db.dialogs.answers = {false};
    relogin->trigger(); // not confirmed: nothing happens
    EXPECT_TRUE(mainWindow.isVisible());
    db.dialogs.answers = {true};
    relogin->trigger();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("确认要重新登录吗？"));
    EXPECT_FALSE(mainWindow.childWindows().isOpen(ChildKind::Storages));
    EXPECT_FALSE(mainWindow.isVisible());
    ASSERT_TRUE(login.isVisible());
    EXPECT_TRUE(login.passwordEdit()->text().isEmpty());

    logInAs(QStringLiteral("李四"), QStringLiteral("li-4"));
    ASSERT_TRUE(mainWindow.isVisible());
    EXPECT_EQ(db.context.CurUserName, QStringLiteral("李四"));
    EXPECT_EQ(db.context.UserStorages, QStringList{QStringLiteral("物品仓库")});
    EXPECT_EQ(mainWindow.findChild<QLabel *>(QStringLiteral("StatusUser"))->text(), QStringLiteral("李四"));
    EXPECT_FALSE(mainWindow.menuItem(QStringLiteral("U1"))->isVisible());
    EXPECT_TRUE(mainWindow.menuItem(QStringLiteral("N11"))->isVisible());
    EXPECT_FALSE(mainWindow.findChild<QAction *>(QStringLiteral("ToolButton_N14"))->isVisible());
    EXPECT_TRUE(mainWindow.findChild<QAction *>(QStringLiteral("ToolButton_N11"))->isVisible());
    mainWindow.resize(1024, 600);
    saveScreenshot(mainWindow, "relogin-restricted-user");

    // Another desk renames the storage: the names follow when a window opens.
    TfrmDM otherDesk(db.context);
    otherDesk.open(db.location());
    otherDesk.myESQL(QStringLiteral("update SStorage set SName = '一号库' where ID = 1"));
    followStorageNames(db.dm, db.context);
    EXPECT_EQ(db.context.UserStorages, QStringList{QStringLiteral("一号库")});
}

TEST(LoginThrottle, WrongPasswordsInARowWaitLongerFromTheFourthTry)
{
    qint64 now = 100000;
    LoginThrottle throttle([&now] { return now; });
    // After each wrong try (and the time that passes before the next): the wait left.
    const struct { qint64 passes; qint64 wait; } steps[] = {
        {0, 0}, {0, 0}, {0, 1000},        // three wrong tries cost nothing, the fourth waits 1 s
        {1000, 2000}, {2000, 4000},       // then 2 s, then 4 s
        {4000, 4000}, {10000, 4000},      // and never more than 4 s, however long one waits
    };
    for (const auto &step : steps) {
        throttle.recordWrongPassword();
        EXPECT_EQ(throttle.waitMilliseconds(), step.wait);
        now += 400;
        EXPECT_EQ(throttle.waitMilliseconds(), std::max<qint64>(0, step.wait - 400));
        now += step.passes - 400;
    }
    throttle.recordSuccess();
    EXPECT_EQ(throttle.waitMilliseconds(), 0);
    throttle.recordWrongPassword();
    EXPECT_EQ(throttle.waitMilliseconds(), 0) << "a success starts the count again";
}

TEST_F(LoginWindow, AfterThreeWrongPasswordsTheNextTryMustWait)
{
    qint64 now = 0;
    TfrmLogin window(db.services, nullptr, [&now] { return now; });
    window.show();
    auto *login = window.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    window.userList()->setKeyValue(QStringLiteral("系统管理员"));
    window.passwordEdit()->setText(QStringLiteral("wrong"));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_TRUE(login->isEnabled()) << attempt;
        window.BitBtn1Click();
        EXPECT_EQ(db.dialogs.messages.size(), attempt);
        EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("密码错误，请重新录入密码！"));
    }
    EXPECT_FALSE(login->isEnabled());
    window.passwordEdit()->setText(db.adminPassword()); // even the right one waits
    window.BitBtn1Click();
    EXPECT_EQ(db.dialogs.messages.size(), 3);
    EXPECT_TRUE(window.isVisible());

    now += 1000;
    QSignalSpy loggedIn(&window, &TfrmLogin::loggedIn);
    window.BitBtn1Click();
    EXPECT_EQ(loggedIn.count(), 1);
}

TEST_F(LoginWindow, PasswordTakesAtMostTwelveCharactersShownMasked)
{
    TfrmLogin window(db.services);
    QLineEdit *password = window.passwordEdit();
    password->setText(QStringLiteral("1234567890abcdef"));
    EXPECT_EQ(password->text(), QStringLiteral("1234567890ab"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(LoginWindow, ARememberedUserWhoNoLongerExistsPreselectsNobody)
{
    mySaveIni(db.context.ConfigDir, QStringLiteral("已删除的用户"));
    TfrmLogin window(db.services);
    EXPECT_EQ(window.userList()->currentIndex(), -1);
}

} // namespace

// The network edition's users as server logins: what a user's own role may read and
// write when connected with any PostgreSQL client, and the program's login through it.
#include "admin/TfrmUser.h"
#include "admin/UserRights.h"
#include "app/LoginService.h"
#include "documents/LineCorrections.h"
#include "queries/DocumentDeletes.h"
#include "store/DatabaseLocation.h"
#include "store/LedgerKinds.h"
#include "store/MenuTable.h"
#include "store/ServerLogins.h"
#include "store/Transaction.h"
#include "support/TestDatabase.h"
#include "ui/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The date handed to every logIn call, fixed so that the outcome does not depend on the day the
// tests run.
const QDate kToday(2026, 3, 15);

// Two storages with a requisition, a balance and a ledger row each, a transfer between
// them, and the user 张三 whose rights and storages each test sets.
struct ServerLogins : ::testing::Test {
    TestDatabase db;
    // Connection names registered by clientOf; TearDown removes each one so the next test starts
    // without them.
    QStringList clients;

    // Storage 1 (物品仓库) is expected to exist already, since the SLW insert for 张三 looks its ID up
    // by name; only 二号库 is added here as storage 2.
    void SetUp() override
    {
        if (!db.onServer())
            GTEST_SKIP() << "server logins exist on a server only";
        db.dm.myESQL("insert into SStorage (SName, thePY) values ('二号库', 'EHK')");
        db.dm.myESQL("insert into UArticle (theNum, AName, APrice) values ('001', '中性笔', 2)");
        // For storage 1 and 2 in turn: requisition LY001 or LY002 with a line of 3 items at price
        // 2, a balance of 7 and a ledger row that issues 3 and leaves 7.
        for (int storage : {1, 2}) {
            const QString name = storage == 1 ? QStringLiteral("物品仓库") : QStringLiteral("二号库");
            const QString number = QStringLiteral("LY00%1").arg(storage);
            db.dm.myESQL("insert into UOut_LY (theNum, myDate, theLYPro, SName, theDel) values (?, '2026-03-01', '李四', ?, 0)",
                         {number, name});
            db.dm.myESQL("insert into UOut_LY_Bill (theNum, AID, theCount, thePrice, SID, GHCount, theDel, Remark) "
                         "values (?, 1, 3, 2, ?, 0, 0, '')", {number, storage});
            db.dm.myESQL("insert into UWare (AID, SID, WCount) values (1, ?, 7)", {storage});
            db.dm.myESQL("insert into UWList (theType, theNum, SID, AID, theIn, theOut, KCCount) "
                         "values (?, ?, ?, 1, 0, 3, 7)", {LedgerKind::Requisition, number, storage});
        }
        // A transfer out of storage 1 (DBID 1) into storage 2 (RKID 2), so it touches both
        // storages.
        db.dm.myESQL("insert into UDB (theNum, myDate, DBName, RKName, theDel) values ('DB001', '2026-03-01', '物品仓库', '二号库', 0)");
        db.dm.myESQL("insert into UDB_Bill (theNum, AID, theCount, thePrice, DBID, RKID, theDel) values ('DB001', 1, 1, 2, 1, 2, 0)");
        // 张三 gets '否' for all three rights flags and storage 1 only; tests raise the flags or
        // grant windows themselves.
        addUser(QStringLiteral("张三"), QStringLiteral("否"), QStringList{"物品仓库"});
    }

    // Each client's QSqlDatabase copy has gone out of scope by now, so only the registered names
    // remain to be removed.
    void TearDown() override
    {
        for (const QString &name : clients)
            QSqlDatabase::removeDatabase(name);
    }

    // One transaction holds the user row, its storage rows and the server login; commit comes
    // last, after the login exists. The same rights text goes into theM, theD and theE. A storage
    // name missing from SStorage inserts no SLW row, because the insert selects from SStorage by
    // name.
    void addUser(const QString &name, const QString &rights, const QStringList &storages)
    {
        Transaction transaction(db.dm);
        const int id = db.dm.insertRow("insert into SUser (UName, UPass, theM, theD, theE) values (?, '', ?, ?, ?)",
                                       {name, rights, rights, rights});
        for (const QString &storage : storages)
            db.dm.myESQL("insert into SLW (UID, SName, SID) select ?, SName, ID from SStorage where SName = ?", {id, storage});
        createUserLogin(db.dm.database(), name, TfrmUser::defaultPassword());
        transaction.commit();
    }

    // A plain client connected as the user's own login.
    QSqlDatabase clientOf(const QString &userName, const QString &password = TfrmUser::defaultPassword())
    {
        // The name comes from the count of earlier clients (client-0, client-1, ...), so every
        // call registers a distinct connection.
        const QString name = QStringLiteral("client-%1").arg(clients.size());
        clients << name;
        QSqlDatabase client = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        configureServerConnection(client, db.location().target);
        // The login is the role that userRoleName maps the user to, not the user name itself.
        client.setUserName(userRoleName(db.dm.database(), userName));
        client.setPassword(password);
        // EXPECT rather than ASSERT: a refused open is recorded as a failure and the closed
        // connection is still returned.
        EXPECT_TRUE(client.open()) << client.lastError().text().toStdString();
        return client;
    }

    // Collects the first column of every row as text. A statement that fails records a test
    // failure and yields an empty list.
    static QStringList column(const QSqlDatabase &client, const QString &statement)
    {
        QSqlQuery query(client);
        EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    // Only reports whether the statement ran, recording no failure, so it serves for statements
    // that are expected to be refused.
    static bool runs(const QSqlDatabase &client, const QString &statement)
    {
        QSqlQuery query(client);
        return query.exec(statement);
    }

    // Grants 张三 the menu right of the window with this caption.
    void grantWindow(const char *caption)
    {
        // Matching is by prefix of the right's name, so one caption may insert several SLevel
        // rows, or none if nothing matches.
        for (const MenuRight &right : menuRights()) {
            if (right.name.startsWith(QString::fromUtf8(caption)))
                db.dm.myESQL("insert into SLevel (UID, MNum) select ID, ? from SUser where UName='张三'", {right.code});
        }
    }
};

TEST_F(ServerLogins, AUserReadsOnlyTheRowsOfTheirStorages)
{
    // 张三 holds storage 1 only, so every table should show just the rows of storage 1.
    const QSqlDatabase client = clientOf(QStringLiteral("张三"));
    const struct { const char *statement; QStringList rows; } cases[] = {
        {"select theNum from UOut_LY order by theNum", {"LY001"}},
        {"select theNum from UOut_LY_Bill order by theNum", {"LY001"}},
        {"select SID from UWare order by SID", {"1"}},
        {"select SID from UWList order by SID", {"1"}},
        // A transfer is seen by the users of either of its storages.
        {"select theNum from UDB", {"DB001"}},
        {"select theNum from UDB_Bill", {"DB001"}},
    };
    // The statement is streamed with a failure so that it shows which case went wrong.
    for (const auto &c : cases)
        EXPECT_EQ(column(client, QString::fromUtf8(c.statement)), c.rows) << c.statement;

    // A user without storages sees every storage.
    addUser(QStringLiteral("王五"), QStringLiteral("是"), {});
    // 王五 has no SLW rows at all, and so reads the requisition lines of both storage 1 and storage
    // 2.
    EXPECT_EQ(column(clientOf(QStringLiteral("王五")), "select theNum from UOut_LY_Bill order by theNum"),
              QStringList({"LY001", "LY002"}));
}

TEST_F(ServerLogins, AUserWritesOnlyIntoTheirStorages)
{
    // The modify and delete flags are raised first, so refusals below come from the storage rules
    // and not from missing rights.
    db.dm.myESQL("update SUser set theM='是', theD='是' where UName='张三'");
    const QSqlDatabase client = clientOf(QStringLiteral("张三"));
    // Each case pairs a statement with whether 张三's role may run it: writes into storage 2, moving
    // a balance into storage 2, or a transfer touching storage 2 are refused.
    const struct { const char *statement; bool allowed; } cases[] = {
        {"insert into UOut_LY (theNum, SName, theDel) values ('LY101', '物品仓库', 0)", true},
        {"insert into UOut_LY (theNum, SName, theDel) values ('LY102', '二号库', 0)", false},
        {"insert into UOut_LY_Bill (theNum, AID, theCount, SID, theDel) values ('LY102', 1, 1, 2, 0)", false},
        {"update UWare set WCount = 0 where SID = 2", true}, // runs, but finds no row it may see
        {"update UWare set SID = 2 where SID = 1", false},
        // A transfer is written only by a user of both storages.
        {"insert into UDB (theNum, DBName, RKName, theDel) values ('DB101', '物品仓库', '二号库', 0)", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(runs(client, QString::fromUtf8(c.statement)), c.allowed) << c.statement;
    // db.value runs on the test database's own connection, which sees every row, so this proves
    // the update on storage 2 changed nothing.
    EXPECT_EQ(db.value("select WCount from UWare where SID = 2").toDouble(), 7.0);
}

TEST_F(ServerLogins, OnlyAdministratorsWriteTheSystemTablesAndNobodyElseReadsPasswords)
{
    const QSqlDatabase client = clientOf(QStringLiteral("张三"));
    // Each of these writes to the user, rights, storage-access and menu tables is refused, and so
    // is any read of the password column, including select *.
    for (const char *statement : {"update SUser set theD='是' where UName='张三'",
                                  "insert into SLW (UID, SName) values (2, '二号库')",
                                  "delete from SLW", "insert into SLevel (UID, MNum) values (2, '000')",
                                  "update SMRX set theGH = 1", "update SMRX set theQR = 1, theURL = 'http://elsewhere/'",
                                  "delete from SMenu",
                                  "select UPass from SUser", "select * from SUser"})
        EXPECT_FALSE(runs(client, QString::fromUtf8(statement))) << statement;
    // Reading other columns of SUser stays allowed: 张三 sees both user names, the administrator
    // first by ID.
    EXPECT_EQ(column(client, "select UName from SUser order by ID"), QStringList({"系统管理员", "张三"}));

    // The administrator created by the new database may, and reads the (empty) column.
    const QSqlDatabase admin = clientOf(QStringLiteral("系统管理员"), firstAdministratorPassword(SqlEngine::PostgreSQL));
    EXPECT_TRUE(runs(admin, "insert into SLW (UID, SName) values (2, '二号库')"));
    // Both rows hold an empty string: addUser stores '' and the administrator row holds no value
    // there either.
    EXPECT_EQ(column(admin, "select UPass from SUser"), QStringList({"", ""}));
}

TEST_F(ServerLogins, DeletingAndCorrectingNeedTheRights)
{
    const QSqlDatabase client = clientOf(QStringLiteral("张三"));
    const char *markDocumentDeleted = "update UOut_LY set theDel=1 where theNum='LY001'";
    const char *correctLine = "update UOut_LY_Bill set theCount=2 where theNum='LY001'";
    const char *recordReturn = "update UOut_LY_Bill set GHCount=1 where theNum='LY001'";
    // Without the delete and modify flags, marking the document deleted and changing a count are
    // refused, while recording a return is not.
    EXPECT_FALSE(runs(client, markDocumentDeleted));
    EXPECT_FALSE(runs(client, correctLine));
    EXPECT_TRUE(runs(client, recordReturn)) << "a save that records a return needs no right";

    // With both flags raised, the same direct updates are still refused, as each message explains.
    db.dm.myESQL("update SUser set theM='是', theD='是' where UName='张三'");
    EXPECT_FALSE(runs(client, markDocumentDeleted)) << "a document whose line is live";
    EXPECT_FALSE(runs(client, correctLine)) << "a count change without its ledger rows";
    EXPECT_FALSE(runs(client, "update UOut_LY_Bill set theDel=1 where theNum='LY001'")) << "a delete without its ledger rows";

    // The program's correction and deletes book what they change and are accepted (the
    // returned count recorded above would keep the line from being deleted).
    db.dm.myESQL("update UOut_LY_Bill set GHCount = 0 where theNum='LY001'");
    // A successful logIn switches db.dm's connection to 张三's role, so the program's calls below
    // run under the same rules as the client.
    ASSERT_EQ(logIn(db.dm, db.context, QStringLiteral("张三"), TfrmUser::defaultPassword(), kToday).outcome,
              LoginOutcome::LoggedIn);
    const int line = db.value("select ID from UOut_LY_Bill where theNum='LY001'").toInt();
    // Lowering the count from 3 to 2 puts one unit back: the balance goes from 7 to 8, and the
    // ledger gains rows booked under 张三's role.
    EXPECT_EQ(LineCorrections::changeCount(db.services, QStringLiteral("UOut_LY_Bill"), line, QStringLiteral("2")),
              std::nullopt);
    EXPECT_EQ(db.value("select theCount from UOut_LY_Bill where theNum='LY001'").toDouble(), 2.0);
    EXPECT_EQ(db.value("select WCount from UWare where SID = 1").toDouble(), 8.0);
    // theLogin = current_user counts only the rows written through 张三's role, which leaves out the
    // row that SetUp inserted.
    EXPECT_EQ(db.value("select count(*) from UWList where theNum='LY001' and theLogin = current_user").toInt(), 2);
    const QueryKind &requisitions = queryKind(QStringLiteral("TfrmOut_LY_Q"));
    // The line is deleted first, then its document; the remaining 2 units return, so the balance
    // goes from 8 to 10.
    EXPECT_EQ(deleteLine(db.services, requisitions, line), std::nullopt);
    EXPECT_EQ(deleteDocument(db.services, requisitions, QStringLiteral("LY001")), std::nullopt);
    EXPECT_EQ(db.value("select WCount from UWare where SID = 1").toDouble(), 10.0);
    // Through the client, clearing theDel again is refused, so a deleted document stays deleted.
    EXPECT_FALSE(runs(client, "update UOut_LY set theDel=0 where theNum='LY001'")) << "a delete is not taken back";
}

TEST_F(ServerLogins, AStorageIsMadeWithItsWindowsRightAndGrantedToItsMaker)
{
    const QSqlDatabase client = clientOf(QStringLiteral("张三"));
    // 张三's user ID, used below to address his SLW rows.
    const int own = db.value("select ID from SUser where UName='张三'").toInt();
    EXPECT_FALSE(runs(client, "insert into SStorage (SName, thePY) values ('三号库', 'SHK')")) << "no 仓库设置 right";
    grantWindow("仓库设置");
    // With the 仓库设置 right granted, a duplicate name is still refused, and so is a rename onto an
    // existing name.
    EXPECT_FALSE(runs(client, "insert into SStorage (SName, thePY) values ('二号库', 'EHK')")) << "a name is unique";
    EXPECT_FALSE(runs(client, "update SStorage set SName = '物品仓库' where SName = '二号库'"));
    EXPECT_TRUE(runs(client, "insert into SStorage (SName, thePY) values ('三号库', 'SHK')"));
    // The right to make storages does not let 张三 grant himself an existing storage.
    EXPECT_FALSE(runs(client, QStringLiteral("insert into SLW (UID, SName, SID) select %1, SName, ID from SStorage "
                                             "where SName = '二号库'").arg(own)));
    // 三号库 was granted to its maker without an explicit SLW insert; rows come out in SID order, 1
    // then 3.
    EXPECT_EQ(column(client, QStringLiteral("select SName from SLW where UID = %1 order by SID").arg(own)),
              QStringList({"物品仓库", "三号库"}));

    // Access follows the storage, not its name: renamed, 物品仓库 keeps its rows for 张三.
    EXPECT_TRUE(runs(client, "update SStorage set SName = '一号库' where SName = '物品仓库'"));
    // After the rename, SID 1 still shows its balance and requisition line to 张三.
    EXPECT_EQ(column(client, "select SID from UWare order by SID"), QStringList{"1"});
    EXPECT_EQ(column(client, "select theNum from UOut_LY_Bill"), QStringList{"LY001"});
}

TEST_F(ServerLogins, WhatOtherStoragesStillUseCannotBeDeleted)
{
    // Delete flag and the storage and item windows are granted, so refusals below come from the
    // data still in use.
    db.dm.myESQL("update SUser set theD='是' where UName='张三'");
    grantWindow("仓库设置");
    grantWindow("物品管理");
    db.dm.myESQL("insert into UArticle (theNum, AName) values ('002', '订书机'), ('003', '未用过')");
    // A line of item 002 in storage 2, which 张三 cannot see.
    db.dm.myESQL("insert into UOut_LY_Bill (theNum, AID, theCount, thePrice, SID, GHCount, theDel) values ('LY002', 2, 1, 1, 2, 0, 0)");
    const QSqlDatabase client = clientOf(QStringLiteral("张三"));
    // 张三 sees neither the line of item 002 nor the balances of 二号库.
    EXPECT_EQ(column(client, "select count(*) from UOut_LY_Bill where AID = 2"), QStringList{"0"});
    // Item 002 is used in storage 2 and 二号库 holds rows, so both deletes are refused even though 张三
    // sees neither.
    EXPECT_FALSE(runs(client, "delete from UArticle where theNum = '002'"));
    EXPECT_FALSE(runs(client, "delete from SStorage where SName = '二号库'"));
    EXPECT_TRUE(runs(client, "delete from UArticle where theNum = '003'"));
    // Only the unused item 003 went: 001 and 002 remain, which makes two.
    EXPECT_EQ(db.value("select count(*) from UArticle").toInt(), 2);
}

TEST_F(ServerLogins, TheProgramsLoginIsTheServersCheck)
{
    AppContext context;
    // A wrong password and an empty one both come back as WrongPassword.
    EXPECT_EQ(logIn(db.dm, context, QStringLiteral("张三"), QStringLiteral("wrong"), kToday).outcome,
              LoginOutcome::WrongPassword);
    EXPECT_EQ(logIn(db.dm, context, QStringLiteral("张三"), QString(), kToday).outcome, LoginOutcome::WrongPassword);
    // "article" is the test database's own role; a failed logIn leaves the connection as it was.
    EXPECT_EQ(db.value("select current_user").toString(), QStringLiteral("article")) << "a refused login keeps the connection";

    ASSERT_EQ(logIn(db.dm, context, QStringLiteral("张三"), TfrmUser::defaultPassword(), kToday).outcome,
              LoginOutcome::LoggedIn);
    EXPECT_EQ(db.value("select current_user").toString(), userRoleName(db.dm.database(), QStringLiteral("张三")));
    EXPECT_EQ(context.UserStorages, QStringList{"物品仓库"});
    // After login the connection runs as 张三's role, so only the storage-1 requisition is counted.
    EXPECT_EQ(db.value("select count(*) from UOut_LY").toInt(), 1);

    // The password dialog sets the login's own password; an empty one is refused.
    EXPECT_THROW(storePassword(db.dm, context.CurUserID.toInt(), QString()), DatabaseError);
    EXPECT_TRUE(storePassword(db.dm, context.CurUserID.toInt(), QStringLiteral("新密码1")));
    EXPECT_TRUE(clientOf(QStringLiteral("张三"), QStringLiteral("新密码1")).isOpen());
}

TEST_F(ServerLogins, ANameTooLongForTheServerIsRefusedNotCut)
{
    // createUserLogin is run inside a transaction, as addUser does; this one is never committed.
    Transaction transaction(db.dm);
    // A 60-character name must make createUserLogin throw DatabaseError; a shortened role name
    // would not count as success.
    EXPECT_THROW(createUserLogin(db.dm.database(), QString(60, QLatin1Char('x')), QStringLiteral("470953")),
                 DatabaseError);
}

TEST_F(ServerLogins, TheUserWindowKeepsTheLoginsInStep)
{
    AppContext context;
    // The window acts through db.context, so the administrator's logged-in context is copied there
    // before the window is built.
    ASSERT_EQ(logIn(db.dm, context, QStringLiteral("系统管理员"), firstAdministratorPassword(SqlEngine::PostgreSQL), kToday)
                  .outcome, LoginOutcome::LoggedIn);
    db.context = context;
    TfrmUser window(db.services);
    const auto click = [&window](const char *name) { window.findChild<QPushButton *>(QLatin1String(name))->click(); };
    // Lists which of 赵六 and 赵七 currently have a server role, checked through pg_roles by the
    // mapped role name.
    const auto roles = [this] {
        QStringList names;
        for (const QString &user : {QStringLiteral("赵六"), QStringLiteral("赵七")}) {
            if (db.value("select count(*) from pg_roles where rolname = ?", {userRoleName(db.dm.database(), user)}).toInt())
                names << user;
        }
        return names;
    };

    // Saving a new user in the window creates its login, and that login opens with the default
    // password.
    click("ButNew");
    window.findChild<QLineEdit *>(QStringLiteral("UName"))->setText(QStringLiteral("赵六"));
    click("ButSave");
    EXPECT_EQ(roles(), QStringList{"赵六"});
    EXPECT_TRUE(clientOf(QStringLiteral("赵六")).isOpen());

    // The new user is taken to be the last grid row; the ASSERT stops the test if it is not.
    const int row = window.grid()->rows()->rowCount() - 1;
    window.grid()->setCurrentIndex(window.grid()->rows()->index(row, 0));
    ASSERT_EQ(window.grid()->currentValue(QStringLiteral("用户名")).toString(), QStringLiteral("赵六"));
    // Renaming through the window moves the login: only 赵七 has a role afterwards.
    click("ButMed");
    window.findChild<QLineEdit *>(QStringLiteral("UName"))->setText(QStringLiteral("赵七"));
    click("ButSaveEdit");
    EXPECT_EQ(roles(), QStringList{"赵七"});

    // Granting user management makes an administrator of the server too, and back.
    const int id = db.value("select ID from SUser where UName='赵七'").toInt();
    // The administration right makes the role a member of "<database>_admins"; saving no rights
    // removes that membership again.
    saveMenuRights(db.dm, id, {kAdministrationRight}, {});
    const QString admins = db.value("select current_database()").toString() + QStringLiteral("_admins");
    const QString memberOf = "select count(*) from pg_auth_members m join pg_roles r on r.oid = m.member "
                             "join pg_roles g on g.oid = m.roleid where r.rolname = ? and g.rolname = ?";
    EXPECT_EQ(db.value(memberOf, {userRoleName(db.dm.database(), QStringLiteral("赵七")), admins}).toInt(), 1);
    // It holds no power over roles: logins are managed through the owner's functions.
    const QString grantsOthers = "select count(*) from pg_auth_members m join pg_roles r on r.oid = m.member "
                                 "where r.rolname = ? and (m.admin_option or r.rolcreaterole)";
    // Counts memberships held with admin option and the role's create-role flag; it must stay 0
    // both with and without the administration right.
    EXPECT_EQ(db.value(grantsOthers, {userRoleName(db.dm.database(), QStringLiteral("赵七"))}).toInt(), 0);
    saveMenuRights(db.dm, id, {}, {});
    EXPECT_EQ(db.value(memberOf, {userRoleName(db.dm.database(), QStringLiteral("赵七")), admins}).toInt(), 0);
    EXPECT_EQ(db.value(grantsOthers, {userRoleName(db.dm.database(), QStringLiteral("赵七"))}).toInt(), 0)
        << "nor may they let others in";

    db.dialogs.answers << true; // "确认要删除吗？"
    // The delete confirmation is answered yes, and deleting the user drops both roles' traces.
    click("ButDel");
    EXPECT_TRUE(roles().isEmpty());
}

} // namespace

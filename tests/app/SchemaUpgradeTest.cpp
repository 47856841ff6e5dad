// A database of an older schema is upgraded when it is opened, after a copy of it has been
// kept; one of a newer schema is refused and left as it is.
#include "MenuWalk.h"
#include "app/DatabaseStartup.h"
#include "store/DatabaseError.h"
#include "store/DefaultSettings.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"
#include "store/ServerLogins.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// The number of rows of every table a database of version 1 has.
QMap<QString, int> rowsPerTable(TfrmDM &dm)
{
    // Only tables with sinceVersion 1 are counted, so this map can be compared between a version-1
    // file and its upgraded form even though the upgrade adds tables. The count is the result of
    // myRetCount on "select * from" each table.
    QMap<QString, int> rows;
    for (const TableDef &table : databaseTables()) {
        if (table.sinceVersion == 1)
            rows[QLatin1String(table.name)] = dm.myRetCount(QStringLiteral("select * from ") + QLatin1String(table.name));
    }
    return rows;
}

TEST(SchemaUpgrade, ADatabaseWrittenBeforeVersionsKeepsEveryRowAndEveryWindowWorks)
{
    TestDatabase db;
    if (db.onServer())
        GTEST_SKIP() << "the kept database is a file";
    // The connection is closed first so that its file can be removed and replaced by the version-1
    // fixture.
    db.dm.close();
    ASSERT_TRUE(QFile::remove(db.databasePath()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ARTICLE_FIXTURES_DIR "/version1.edb"), db.databasePath()));
    // The copy is made owner-readable and owner-writable so the upgrade can write it, whatever
    // permissions the fixture file had.
    QFile::setPermissions(db.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    db.dm.open(db.location());
    // A plain dm.open reads the file without upgrading it, as the version-1 check shows, so
    // `before` holds the counts as they were in version 1.
    ASSERT_EQ(storedSchemaVersion(db.dm.database()), 1);
    const QMap<QString, int> before = rowsPerTable(db.dm);
    // A non-empty UWList makes the later count comparisons meaningful, not just a comparison of
    // empty tables.
    EXPECT_EQ(before.value("UWList"), 10); // documents of all nine kinds
    db.dm.close();

    // An empty QString means the open succeeded; here that open also performs the upgrade, leaving
    // db.dm open on the upgraded database.
    EXPECT_EQ(openProgramDatabase(db.dm, db.dialogs, db.location()), QString());
    EXPECT_EQ(storedSchemaVersion(db.dm.database()), kSchemaVersion);
    EXPECT_EQ(rowsPerTable(db.dm), before);
    // The notice names the old and new versions at its start and ends with the backup's file name
    // (checked below), so the user is told where the old database is.
    EXPECT_TRUE(db.dialogs.lastText().startsWith(QStringLiteral("数据库已从版本 1 升级到版本 %1。").arg(kSchemaVersion)))
        << db.dialogs.lastText().toStdString();

    // The copy kept before the upgrade is the old database, beside the live one.
    const QStringList copies = QDir(db.folder.filePath("Data")).entryList({"db.edb.version1-*.bak"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(db.dialogs.lastText().endsWith(copies.first()));
    {
        // The backup is opened through its own AppContext and TfrmDM, so db.dm stays on the live
        // database; the block ends their lifetime before the menu walk.
        AppContext context;
        TfrmDM copy(context);
        copy.open(db.folder.filePath("Data/" + copies.first()));
        EXPECT_EQ(storedSchemaVersion(copy.database()), 1);
        EXPECT_EQ(rowsPerTable(copy), before);
    }

    // Opening it again changes nothing more.
    db.dialogs.clear();
    // After clear(), an empty message list shows that a second open of an up-to-date database
    // raises no upgrade notice.
    EXPECT_EQ(openProgramDatabase(db.dm, db.dialogs, db.location()), QString());
    EXPECT_TRUE(db.dialogs.messages.isEmpty());

    // Every menu window is opened against the upgraded schema, so each window's queries must still
    // work after the upgrade.
    openEveryMenuWindow(db);
}

TEST(SchemaUpgrade, AServerDatabaseOfAnOlderVersionIsDumpedAndUpgraded)
{
    TestDatabase db;
    if (!db.onServer())
        GTEST_SKIP() << "needs the test server";
    // The server database is set back to version 2. In the SQL below, the doubled quote in
    // 'sec''ret' stores the password sec'ret in SUser.
    db.makeSchemaVersion(2);
    db.dm.myESQL("insert into UAType (theName) values ('纸品')");
    // Before logins, passwords were kept in SUser.
    db.dm.myESQL("insert into SUser (UName, UPass, theM, theD, theE) values ('张三', 'sec''ret', '否', '否', '否')");
    db.dm.close();

    EXPECT_EQ(openProgramDatabase(db.dm, db.dialogs, db.location()), QString());
    EXPECT_EQ(storedSchemaVersion(db.dm.database()), kSchemaVersion);
    EXPECT_EQ(db.dm.myRetCount("select * from UAPicture"), 0);
    EXPECT_EQ(db.dm.myRetCount("select * from UAType"), 1);
    const QString message = db.dialogs.lastText();
    // The dump's path is everything after the last full-width colon of the message. It must end in
    // .dump, exist, and sit in the Data folder under DataDir.
    const QString copy = message.mid(message.lastIndexOf(QStringLiteral("：")) + 1);
    EXPECT_TRUE(copy.endsWith(".dump")) << message.toStdString();
    EXPECT_TRUE(QFile::exists(copy)) << copy.toStdString();
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir(db.context.DataDir + "Data").absolutePath());

    // Every user became a login with the password they had (the default for none), and
    // the database keeps no password.
    EXPECT_EQ(db.dm.myRetCount("select * from SUser where UPass <> ''"), 0);
    // Each user signs in on a separate connection with a fresh AppContext. userRoleName maps the
    // program's user name to its server login.
    const struct { const char *user, *password; } logins[] = {{"张三", "sec'ret"}, {"系统管理员", "470953"}};
    for (const auto &login : logins) {
        AppContext context;
        TfrmDM client(context);
        client.open(db.location());
        EXPECT_TRUE(client.signIn(userRoleName(client.database(), QString::fromUtf8(login.user)),
                                  QString::fromUtf8(login.password))) << login.user;
    }
}

TEST(SchemaUpgrade, AServerDatabaseOfVersion7GetsTheServersRulesAndItsAdministratorsLoseTheirPowers)
{
    TestDatabase db;
    if (!db.onServer())
        GTEST_SKIP() << "needs the test server";
    // As version 7 left a database: administrators could create roles and let others into
    // the groups, and every login could connect.
    const QString database = db.value("select current_database()").toString();
    const QString admin = userRoleName(db.dm.database(), QStringLiteral("系统管理员"));
    // These grants and the PUBLIC privileges reproduce what version 7 left, so the checks below
    // can show the upgrade removes them.
    db.runDdl(QStringLiteral("ALTER ROLE \"%1\" CREATEROLE").arg(admin));
    db.runDdl(QStringLiteral("GRANT \"%1_users\", \"%1_admins\" TO \"%2\" WITH ADMIN OPTION").arg(database, admin));
    db.runDdl(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE \"%1\" TO PUBLIC").arg(database));
    db.makeSchemaVersion(7);
    // The stock row and the UWList row exist before the upgrade. They let the test check that rows
    // are kept by key, that an old row's theLogin is null, and that the administrator cannot
    // change them afterwards.
    db.dm.myESQL("insert into UWare (AID, SID, WCount) values (1, 1, 5)");
    db.dm.myESQL("insert into UWList (theType, theNum, SID, AID, theIn, theOut, KCCount) values ('物品导入', '', 1, 1, 5, 0, 5)");
    db.dm.close();

    EXPECT_EQ(openProgramDatabase(db.dm, db.dialogs, db.location()), QString());
    EXPECT_EQ(storedSchemaVersion(db.dm.database()), kSchemaVersion);
    // After the upgrade, CREATEROLE and every membership with admin_option are gone, but
    // membership of the _admins group remains. PUBLIC loses both CONNECT and TEMPORARY.
    EXPECT_EQ(db.value("select count(*) from pg_roles where rolname = ? and rolcreaterole", {admin}).toInt(), 0);
    EXPECT_EQ(db.value("select count(*) from pg_auth_members m join pg_roles r on r.oid = m.member "
                       "where r.rolname = ? and m.admin_option", {admin}).toInt(), 0);
    EXPECT_EQ(db.value("select count(*) from pg_auth_members m join pg_roles r on r.oid = m.member "
                       "join pg_roles g on g.oid = m.roleid where r.rolname = ? and g.rolname = ?",
                       {admin, database + QStringLiteral("_admins")}).toInt(), 1) << "still an administrator";
    EXPECT_FALSE(db.value("select has_database_privilege('public', current_database(), 'CONNECT')").toBool());
    EXPECT_FALSE(db.value("select has_database_privilege('public', current_database(), 'TEMPORARY')").toBool());
    EXPECT_EQ(db.value("select SID from SLW where UID = 1").toInt(), 1) << "storages kept by key";
    EXPECT_TRUE(db.value("select theLogin from UWList").isNull()) << "an old row names no login";

    // The rules hold for the administrator's own login now.
    AppContext context;
    TfrmDM client(context);
    client.open(db.location());
    // Both statements must throw DatabaseError on the administrator's own login. Reading WCount
    // through db's connection shows the value is still 5.
    ASSERT_TRUE(client.signIn(admin, QStringLiteral("470953")));
    EXPECT_THROW(client.myESQL("update UWare set WCount = 50"), DatabaseError);
    EXPECT_THROW(client.myESQL("delete from UWList"), DatabaseError);
    EXPECT_EQ(db.value("select WCount from UWare").toDouble(), 5.0);
}

TEST(SchemaUpgrade, TheLabelsOfADatabaseOfVersion8KeepHoldingTheItemsData)
{
    TestDatabase db;
    db.makeSchemaVersion(8);
    db.dm.close();

    EXPECT_EQ(openProgramDatabase(db.dm, db.dialogs, db.location()), QString());
    EXPECT_EQ(storedSchemaVersion(db.dm.database()), kSchemaVersion);
    // Concatenating with NULL yields NULL in both SQLite and PostgreSQL, so the result "0|" proves
    // theQR is 0 and theURL is a non-null empty string.
    EXPECT_EQ(db.value("select theQR||'|'||theURL from SMRX").toString(), QStringLiteral("0|"));
    AppContext context;
    loadDefaultSettings(db.dm, context);
    EXPECT_EQ(context.LabelLinkAddress, QString());
}

TEST(SchemaUpgrade, ANewerDatabaseIsRefusedAndLeftAsItIs)
{
    TestDatabase db;
    // The stored version is made one newer than this program knows.
    db.dm.myESQL("UPDATE SVersion SET theVersion = ?", {kSchemaVersion + 1});
    if (!db.onServer())
        db.runDdl("PRAGMA journal_mode=DELETE"); // as a newer program might leave it
    db.dm.close();
    // fileHash returns the file's SHA-256, or an empty array if the file cannot be opened.
    // Requiring a non-empty `before` keeps an unreadable file from passing the comparison.
    const auto fileHash = [&] {
        QFile file(db.location().target);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    };
    const QByteArray before = db.onServer() ? QByteArray() : fileHash();
    // The refusal message is returned in place of an empty string, and the connection is left
    // closed.
    EXPECT_EQ(openProgramDatabase(db.dm, db.dialogs, db.location()), newerSchemaMessage(kSchemaVersion + 1));
    EXPECT_TRUE(newerSchemaMessage(kSchemaVersion + 1).contains(QString::number(kSchemaVersion + 1)));
    EXPECT_FALSE(db.dm.database().isOpen());
    if (!db.onServer()) {
        EXPECT_FALSE(before.isEmpty());
        EXPECT_EQ(fileHash(), before) << "a refused file is not written at all";
    }
    // Reopening directly shows the stored version was not lowered.
    db.dm.open(db.location());
    EXPECT_EQ(storedSchemaVersion(db.dm.database()), kSchemaVersion + 1);
}

TEST(SchemaUpgrade, ADatabaseOfAnotherProgramIsRefusedWithItsReason)
{
    TestDatabase db;
    // Without RUser the file is not recognised as this program's database, and the refusal names
    // that reason.
    db.runDdl("DROP TABLE RUser");
    db.dm.close();
    EXPECT_EQ(openProgramDatabase(db.dm, db.dialogs, db.location()),
              QStringLiteral("所选数据库不是本程序的数据库（其中没有本程序的数据表）。"));
}

} // namespace

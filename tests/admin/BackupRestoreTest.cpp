// Backup of the open database and restore of a checked backup: SQLite files, and
// pg_dump files of a server database.
#include "admin/DatabaseFiles.h"
#include "admin/TfrmBackup.h"
#include "admin/TfrmRecover.h"
#include "store/DatabaseError.h"
#include "store/PinyinCollation.h"
#include "store/SchemaUpgrade.h"
#include "store/ServerLogins.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Hashes the whole file with SHA-256, or returns an empty array if it cannot be opened. Comparing
// two hashes shows whether the live database's bytes changed across refused restores.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Returns the DName of every SDepartment row in ID order. Comparing two lists therefore checks
// both which rows exist and the order they were inserted in.
QStringList departments(QSqlDatabase database)
{
    QStringList names;
    QSqlQuery query(QStringLiteral("select DName from SDepartment order by ID"), database);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Inserts straight through the test database's connection, with blank thePY and Remark and no
// Transaction, unlike saveDepartment below.
void addDepartment(TestDatabase &db, const QString &name)
{
    db.dm.myESQL(QStringLiteral("insert into SDepartment(DName, thePY, Remark) values(?, '', '')"), {name});
}

// The rows of SDepartment a server dump holds, as pg_restore writes them out.
QString departmentsInDump(const QString &dump)
{
    // pg_restore with --file=- writes the SQL for the table's data to standard output, so no
    // database is needed to read a dump. If pg_restore cannot run, the text is empty.
    QProcess restore;
    restore.start(QStringLiteral("pg_restore"), {QStringLiteral("--data-only"), QStringLiteral("--table=sdepartment"),
                                                 QStringLiteral("--file=-"), dump});
    restore.waitForFinished();
    return QString::fromUtf8(restore.readAllStandardOutput());
}

// Runs `use` on a connection of its own to the SQLite file `path`.
void withConnection(const QString &path, const std::function<void(QSqlDatabase)> &use)
{
    {
        // The connection name is fixed, so calls cannot nest. The inner block destroys this handle
        // before removeDatabase, because Qt expects no QSqlDatabase copy of a connection to be
        // alive when it is removed.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        ASSERT_TRUE(registerPinyinCollation(database));
        use(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

// The files in the test's Data folder, without the WAL and shared memory that SQLite
// keeps beside an open database.
QStringList dataFiles(const TestDatabase &db)
{
    // QDir::Hidden also lists dot files, so a hidden temporary file left beside the live database
    // makes the comparison fail.
    QStringList names = QDir(db.folder.filePath(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([](const QString &name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
    return names;
}

QString screenshotName(const TestDatabase &db, const char *name)
{
    // The suffix keeps the SQLite and server runs from writing screenshots under the same name.
    return QLatin1String(name) + (db.onServer() ? QStringLiteral("-server") : QString());
}

// The fields are initialised in declaration order: target needs folder, and backupFile needs
// target and db. Reordering them would build paths from members that are not constructed yet. The
// target folder's name holds an apostrophe, a space and non-ASCII characters.
struct Backup : ::testing::Test {
    TestDatabase db;
    QTemporaryDir folder;
    QDir target{folder.filePath(QStringLiteral("O'Neil 备份"))};
    QString backupFile = target.filePath(db.onServer() ? QStringLiteral("2026-03-15.dump") : QStringLiteral("2026-03-15.edb"));

    // QDir does not create its folder, so the constructor makes it before any backup is written
    // there.
    Backup() { QDir().mkpath(target.path()); }

    // Chooses `folder` in the dialog, presses "备份" and returns the message.
    QString backUpInto(const QString &folder)
    {
        // The scripted dialogs answer the folder picker with `folder`, the choose button puts the
        // resulting path in the dialog, and the action button runs the backup. The dialog is
        // expected to close whether the backup succeeds or fails.
        TfrmBackup dialog(db.services);
        dialog.show();
        db.dialogs.fileNames = {folder};
        dialog.chooseButton()->click();
        dialog.actionButton()->click();
        EXPECT_FALSE(dialog.isVisible());
        return db.dialogs.lastText();
    }
};

TEST(BackupPath, IsTheLoginDateInTheChosenFolder)
{
    // backupPath joins the folder and the day with exactly one slash, whether or not the folder
    // already ends in one. The third argument picks the .dump extension instead of .edb.
    EXPECT_EQ(backupPath("/media/usb", "2026-03-15"), "/media/usb/2026-03-15.edb");
    EXPECT_EQ(backupPath("/media/usb/", "2026-03-15"), "/media/usb/2026-03-15.edb");
    EXPECT_EQ(backupPath("/", "2026-03-15"), "/2026-03-15.edb");
    EXPECT_EQ(backupPath("/media/usb/", "2026-03-15", true), "/media/usb/2026-03-15.dump");
}

TEST_F(Backup, AnEmptyPathIsRefusedAndACancelledPickerEmptiesThePath)
{
    TfrmBackup dialog(db.services);
    dialog.show();
    dialog.pathEdit()->setText(QStringLiteral("/old/choice.edb"));
    dialog.chooseButton()->click(); // no folder chosen
    // A cancelled picker clears the earlier text rather than keeping it.
    EXPECT_TRUE(dialog.pathEdit()->text().isEmpty());
    dialog.actionButton()->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("路径不能为空！"));
    // After the refusal the dialog stays open, so another folder can be chosen.
    EXPECT_TRUE(dialog.isVisible());
    saveScreenshot(dialog, screenshotName(db, "frmBackup"));
}

TEST_F(Backup, TakenDuringAnotherConnectionsWriteItHoldsTheLastCommit)
{
    // BEGIN IMMEDIATE takes SQLite's write lock on a second connection and leaves an insert
    // uncommitted while the backup runs. The backup must still succeed and must hold only
    // committed rows.
    if (db.onServer())
        GTEST_SKIP() << "a file of SQLite; see TheServerDumpHoldsTheLastCommit";
    addDepartment(db, QStringLiteral("已提交"));
    QString message;
    withConnection(db.databasePath(), [&](QSqlDatabase other) {
        QSqlQuery write(other);
        ASSERT_TRUE(write.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(write.exec(QStringLiteral("insert into SDepartment(DName, thePY, Remark) values('未提交', '', '')")));
        message = backUpInto(target.path());
        write.exec(QStringLiteral("ROLLBACK"));
    });
    EXPECT_EQ(message, QStringLiteral("数据备份成功！"));
    EXPECT_EQ(databaseFileProblem(backupFile), QString());
    // The test's own connection cannot see the uncommitted row, so equal lists show the backup
    // left it out.
    withConnection(backupFile, [&](QSqlDatabase backup) { EXPECT_EQ(departments(backup), departments(db.dm.database())); });
    // Exactly one file is in the folder: the backup leaves no journal or temporary file behind.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"2026-03-15.edb"});

    // A second backup of the same day replaces the first without asking.
    addDepartment(db, QStringLiteral("第二次"));
    EXPECT_EQ(backUpInto(target.path()), QStringLiteral("数据备份成功！"));
    withConnection(backupFile, [&](QSqlDatabase backup) { EXPECT_TRUE(departments(backup).contains("第二次")); });
}

TEST_F(Backup, TheServerDumpHoldsTheLastCommit)
{
    if (!db.onServer())
        GTEST_SKIP() << "a server database";
    addDepartment(db, QStringLiteral("已提交"));
    // A second TfrmDM with a context of its own opens the same server database and keeps an
    // uncommitted insert open while pg_dump runs. The dump must hold the committed row and not
    // that one.
    AppContext otherContext;
    TfrmDM otherDesk(otherContext);
    otherDesk.open(db.location());
    ASSERT_TRUE(otherDesk.database().transaction());
    otherDesk.myESQL(QStringLiteral("insert into SDepartment(DName, thePY, Remark) values('未提交', '', '')"));
    const QString message = backUpInto(target.path());
    otherDesk.database().rollback();
    EXPECT_EQ(message, QStringLiteral("数据备份成功！"));
    EXPECT_EQ(dumpFileProblem(backupFile), QString());
    EXPECT_TRUE(departmentsInDump(backupFile).contains(QStringLiteral("已提交")));
    EXPECT_FALSE(departmentsInDump(backupFile).contains(QStringLiteral("未提交")));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"2026-03-15.dump"});

    // The second backup of the day writes to the same .dump name and must replace the first.
    addDepartment(db, QStringLiteral("第二次"));
    EXPECT_EQ(backUpInto(target.path()), QStringLiteral("数据备份成功！"));
    EXPECT_TRUE(departmentsInDump(backupFile).contains(QStringLiteral("第二次")));
}

TEST_F(Backup, AFolderThatCannotBeWrittenGivesTheFailureAndLeavesNothing)
{
    const QString failure = QStringLiteral("数据备份失败！\n无法在所选位置写入备份文件。");
    const QString readOnly = target.filePath(QStringLiteral("read-only"));
    QDir().mkpath(readOnly);
    // The folder is made read and execute only, so it can be listed but not written.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // The superuser ignores permissions: make the folder immutable instead.
    const bool immutable = QFileInfo(readOnly).isWritable()
        && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), readOnly}) == 0;
    if (QFileInfo(readOnly).isWritable() && !immutable)
        GTEST_SKIP() << "no way to make a readOnly read-only here";
    const QString message = backUpInto(readOnly);
    const QStringList left = QDir(readOnly).entryList(QDir::Files | QDir::Hidden);
    // The immutable flag is cleared as soon as the listing is taken, so the temporary folder can
    // be deleted afterwards.
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), readOnly});
    EXPECT_EQ(message, failure);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();

    // A folder that does not exist gives the same failure text; the backup does not create it.
    EXPECT_EQ(backUpInto(target.filePath(QStringLiteral("missing/folder"))), failure);
}

// The constructor takes a good backup of the fresh test database, which every restore test uses.
// backup depends on files and db, so the field order matters.
struct Restore : ::testing::Test {
    TestDatabase db;
    QTemporaryDir files;
    QString backup = files.filePath(db.onServer() ? QStringLiteral("good.dump") : QStringLiteral("good.edb"));

    Restore() { EXPECT_TRUE(backupDatabase(db.dm, backup)); }

    // Chooses `file`, presses "恢复" and answers the question with `yes`.
    QString restoreFrom(const QString &file, bool yes = true)
    {
        TfrmRecover dialog(db.services);
        dialog.show();
        db.dialogs.fileNames = {file};
        dialog.chooseButton()->click();
        db.dialogs.answers = {yes};
        dialog.actionButton()->click();
        return db.dialogs.lastText();
    }
    // Copies the good backup and runs one SQL statement on the copy through an SQLite connection.
    // The result is a real SQLite database that differs from a backup in that one respect.
    QString copyOfBackup(const QString &name, const char *change)
    {
        const QString path = files.filePath(name);
        QFile::copy(backup, path);
        withConnection(path, [change](QSqlDatabase database) {
            EXPECT_TRUE(QSqlQuery(database).exec(QLatin1String(change)));
        });
        return path;
    }
    // Writes `content` as raw bytes. Empty content gives a zero-byte file.
    QString fileWith(const QString &name, const QByteArray &content)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    QByteArray backupBytes()
    {
        QFile whole(backup);
        whole.open(QIODevice::ReadOnly);
        return whole.readAll();
    }
    // A backup of the test database taken while `change` is in effect.
    QString backupWhile(const QString &name, const QString &change, const QString &undo)
    {
        const QString path = files.filePath(name);
        db.dm.myESQL(change);
        EXPECT_TRUE(backupDatabase(db.dm, path));
        db.dm.myESQL(undo);
        return path;
    }
};

const QString kNotABackup = QStringLiteral("数据恢复失败！\n所选文件不是本程序的数据备份。");
// The 99 matches the version the "newer" cases write into SVersion, and %1 is the version this
// program knows.
const QString kNewer = QStringLiteral("数据恢复失败！\n数据库的版本（99）比本程序能识别的版本（%1）新，请使用新版本的程序打开它。").arg(kSchemaVersion);

TEST_F(Restore, RefusesEveryFileThatIsNotADatabaseOfThisProgram)
{
    if (db.onServer())
        GTEST_SKIP() << "files of SQLite; see RefusesEveryFileThatIsNotADumpOfThisProgram";
    const QByteArray bytes = backupBytes();
    const QString otherProgram = files.filePath(QStringLiteral("other.edb"));
    // A valid SQLite file whose only table belongs to no schema of this program.
    withConnection(otherProgram, [](QSqlDatabase database) {
        QSqlQuery(database).exec(QStringLiteral("create table notes(ID integer primary key, body text)"));
    });
    // A truncated backup is the only file here that gets the "damaged" text; every other foreign
    // or altered file gets kNotABackup. Choosing the live file itself has its own refusal.
    const struct { const char *what; QString file; QString message; } cases[] = {
        {"a renamed text file", fileWith(QStringLiteral("text.edb"), "这不是数据库\n"), kNotABackup},
        {"an empty file", fileWith(QStringLiteral("empty.edb"), {}), kNotABackup},
        {"a truncated backup", fileWith(QStringLiteral("cut.edb"), bytes.left(bytes.size() / 2)),
         QStringLiteral("数据恢复失败！\n备份文件已损坏。")},
        {"another program's database", otherProgram, kNotABackup},
        {"a missing column", copyOfBackup(QStringLiteral("column.edb"), "alter table UArticle drop column Remark"), kNotABackup},
        {"no settings row", copyOfBackup(QStringLiteral("settings.edb"), "delete from SMRX"), kNotABackup},
        {"no user", copyOfBackup(QStringLiteral("users.edb"), "delete from SUser"), kNotABackup},
        {"a newer version", copyOfBackup(QStringLiteral("newer.edb"), "update SVersion set theVersion = 99"), kNewer},
        {"the live file itself", db.databasePath(), QStringLiteral("数据恢复失败！\n所选文件就是正在使用的数据库。")},
    };
    // Hashed once before the loop, so every refused restore is compared with the same untouched
    // bytes.
    const QByteArray before = fileHash(db.databasePath());
    for (const auto &c : cases) {
        EXPECT_EQ(restoreFrom(c.file), c.message) << c.what;
        EXPECT_EQ(db.dialogs.messages.last().kind, ScriptedDialogs::Kind::Warning) << c.what;
        EXPECT_EQ(fileHash(db.databasePath()), before) << c.what;
        // Reading the administrator row after each refusal also shows the test's connection still
        // works.
        EXPECT_EQ(db.value(QStringLiteral("select UName from SUser where ID=1")).toString(), QStringLiteral("系统管理员"))
            << c.what;
    }
    // Only the live file remains. A refused restore leaves no saved copy of the old data and no
    // temporary file.
    EXPECT_EQ(dataFiles(db), QStringList{"db.edb"});
}

TEST_F(Restore, RefusesEveryFileThatIsNotADumpOfThisProgram)
{
    if (!db.onServer())
        GTEST_SKIP() << "pg_dump files of a server database";
    const QByteArray bytes = backupBytes();
    QString otherName;
    // A fresh server database gets an unrelated table. The block closes that connection before the
    // database is dumped and then dropped; the dump file stays.
    const QString otherDatabase = newServerDatabase(&otherName);
    {
        AppContext otherContext;
        TfrmDM other(otherContext);
        other.open(DatabaseLocation::fromSetting(otherDatabase));
        runUnprepared(other.database(), QStringLiteral("create table notes(ID integer primary key, body text)"));
    }
    EXPECT_EQ(QProcess::execute(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"),
                                                            QStringLiteral("--file=") + files.filePath(QStringLiteral("other.dump")),
                                                            QStringLiteral("--dbname=") + otherDatabase}),
              0);
    dropServerDatabase(otherName);
    const struct { const char *what; QString file; QString message; } cases[] = {
        {"a renamed text file", fileWith(QStringLiteral("text.dump"), "这不是备份\n"), kNotABackup},
        {"an empty file", fileWith(QStringLiteral("empty.dump"), {}), kNotABackup},
        {"a truncated dump", fileWith(QStringLiteral("cut.dump"), bytes.left(bytes.size() / 2)), kNotABackup},
        {"a database file of SQLite", fileWith(QStringLiteral("file.dump"), QByteArray("SQLite format 3\0", 16)), kNotABackup},
        {"another program's database", files.filePath(QStringLiteral("other.dump")), kNotABackup},
        {"a newer version", backupWhile(QStringLiteral("newer.dump"), QStringLiteral("UPDATE SVersion SET theVersion = 99"),
                                        QStringLiteral("UPDATE SVersion SET theVersion = 3")), kNewer},
    };
    // Added after every case file exists, so the row survives only if each refused restore left
    // the data alone.
    addDepartment(db, QStringLiteral("恢复前"));
    for (const auto &c : cases) {
        EXPECT_EQ(restoreFrom(c.file), c.message) << c.what;
        EXPECT_TRUE(departments(db.dm.database()).contains(QStringLiteral("恢复前"))) << c.what;
    }
}

TEST_F(Restore, AGoodBackupReplacesTheDataAndLaterWritesSurviveARestart)
{
    // This row is written after the fixture's backup, so a restore must remove it.
    addDepartment(db, QStringLiteral("备份之后"));
    const QString message = restoreFrom(backup);
    // The last message is the result, so the one before it is the confirmation question.
    EXPECT_EQ(db.dialogs.messages.at(db.dialogs.messages.size() - 2).caption, QStringLiteral("恢复数据"));
    EXPECT_FALSE(departments(db.dm.database()).contains("备份之后"));
    addDepartment(db, QStringLiteral("恢复之后"));

    // A second TfrmDM on the same context reopens the database, as a restart would. It shows the
    // write made after the restore went into the database that is now live.
    TfrmDM restarted(db.context);
    restarted.open(db.location());
    EXPECT_TRUE(departments(restarted.database()).contains("恢复之后"));
    restarted.close();
    // The data before the restore was kept: restoring that brings it back.
    const QString prefix = QStringLiteral("数据恢复成功！\n恢复前的数据已保存为：");
    ASSERT_TRUE(message.startsWith(prefix)) << message.toStdString();
    // The success message ends with the path of the copy made of the data before the restore.
    const QString kept = message.mid(prefix.size());
    // Beside the database file, or a server's dump in Data/ of the program's data folder.
    const QString keptFolder = db.onServer() ? QDir(db.context.DataDir + QStringLiteral("Data")).absolutePath()
                                             : QFileInfo(db.dm.database().databaseName()).absolutePath();
    EXPECT_EQ(QFileInfo(kept).absolutePath(), keptFolder);
    EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    // Restoring that copy brings back the row written before the first restore and drops the one
    // written after it.
    EXPECT_TRUE(restoreFrom(kept).startsWith(QStringLiteral("数据恢复成功！")));
    EXPECT_TRUE(departments(db.dm.database()).contains("备份之后"));
    EXPECT_FALSE(departments(db.dm.database()).contains("恢复之后"));
}

TEST_F(Restore, ABackupOfAnOlderVersionIsUpgradedAndTablesItLacksStartEmpty)
{
    // The database is turned into schema version 2 before the backup, so the backup is older than
    // the program.
    db.makeSchemaVersion(2);
    const QString old = files.filePath(db.onServer() ? QStringLiteral("old.dump") : QStringLiteral("old.edb"));
    ASSERT_TRUE(backupDatabase(db.dm, old));
    // The live database is upgraded, and a row is put into UAPicture, a table the old backup
    // lacks.
    upgradeSchema(db.dm.database());
    db.dm.myESQL(QStringLiteral("insert into UAPicture (AID, thePicture, theThumb) values (7, ?, ?)"),
                 {QByteArray("jpeg"), QByteArray("thumb")});

    EXPECT_TRUE(restoreFrom(old).startsWith(QStringLiteral("数据恢复成功！"))) << db.dialogs.lastText().toStdString();
    EXPECT_EQ(storedSchemaVersion(db.dm.database()), kSchemaVersion);
    // A count of 0 shows the restore left UAPicture empty and did not keep the row from before the
    // restore.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from UAPicture")).toInt(), 0);
    // Shows the upgraded database accepts a write to UAFileData.
    db.dm.myESQL(QStringLiteral("insert into UAFileData (AID, theData) values (7, ?)"), {QByteArray("file")});
}

TEST_F(Restore, NoOrEnterChangesNothingAndAnEmptyPathIsRefused)
{
    addDepartment(db, QStringLiteral("保留"));
    const QStringList changed = departments(db.dm.database());
    restoreFrom(backup, false);
    // After a No no further message appears, so the question is still the last message.
    const ScriptedDialogs::Message question = db.dialogs.messages.last();
    EXPECT_EQ(question.text, QStringLiteral("确认要恢复数据吗?"));
    EXPECT_TRUE(question.defaultNo); // Enter answers No
    EXPECT_EQ(departments(db.dm.database()), changed);

    // A fresh dialog with no file chosen tests the empty-path refusal.
    TfrmRecover dialog(db.services);
    dialog.show();
    dialog.actionButton()->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("请选择备份文件"));
    EXPECT_TRUE(dialog.isVisible());
    saveScreenshot(dialog, screenshotName(db, "frmRecover"));
}

TEST_F(Restore, OnAServerTheRestoredUsersWithoutALoginGetOne)
{
    if (!db.onServer())
        GTEST_SKIP() << "logins exist on a server only";
    // A backup from a server where 孙八 had a login: here there is none.
    const QString other = backupWhile(QStringLiteral("other.dump"),
                                      QStringLiteral("insert into SUser (UName, UPass, theM, theD, theE) values ('孙八', '', '否', '否', '否')"),
                                      QStringLiteral("delete from SUser where UName = '孙八'"));
    EXPECT_TRUE(restoreFrom(other).startsWith(QStringLiteral("数据恢复成功！")));
    // Each user signs in from a new client using the administrator's password, so the login made
    // for the restored user has that password too.
    for (const QString &user : {QStringLiteral("孙八"), QStringLiteral("系统管理员")}) {
        AppContext context;
        TfrmDM client(context);
        client.open(db.location());
        EXPECT_TRUE(client.signIn(userRoleName(client.database(), user), db.adminPassword())) << user.toStdString();
    }
}

TEST_F(Restore, OnAServerOnlyTheAdministratorMayBackUpOrRestore)
{
    // Acts as user 2 rather than the administrator.
    db.context.CurUserID = QStringLiteral("2");
    db.context.CurUserName = QStringLiteral("张三");
    addDepartment(db, QStringLiteral("恢复前"));
    const QString restored = restoreFrom(backup);
    // Setting the path directly skips the picker. On a server, the refusal must leave the data in
    // place and create no file.
    TfrmBackup dialog(db.services);
    dialog.pathEdit()->setText(files.filePath(QStringLiteral("copy")));
    dialog.actionButton()->click();
    const QString backedUp = db.dialogs.lastText();
    if (!db.onServer()) {
        EXPECT_TRUE(restored.startsWith(QStringLiteral("数据恢复成功！")));
        EXPECT_EQ(backedUp, QStringLiteral("数据备份成功！"));
        return;
    }
    EXPECT_EQ(restored, QStringLiteral("数据库在服务器上，只有系统管理员可以进行数据恢复。"));
    EXPECT_EQ(backedUp, QStringLiteral("数据库在服务器上，只有系统管理员可以进行数据备份。"));
    EXPECT_TRUE(departments(db.dm.database()).contains(QStringLiteral("恢复前")));
    EXPECT_FALSE(QFile::exists(files.filePath(QStringLiteral("copy"))));
}

// Restores of an SQLite file with other programs on it, and restores cut short.

const QString kRestart = QStringLiteral("数据库已被恢复为备份数据，请重新启动程序！");

// killed is true when the child ended in a crash rather than a normal exit; output is its trimmed
// standard output.
struct ChildRun {
    bool killed;
    QString output;
};

// Runs the second program (child/RestoreChild.cpp) with `arguments` to its end.
ChildRun runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QStringLiteral(RESTORE_CHILD), arguments);
    // Waits up to 60 seconds for the child to end.
    EXPECT_TRUE(child.waitForFinished(60000));
    return {child.exitStatus() == QProcess::CrashExit, QString::fromUtf8(child.readAllStandardOutput()).trimmed()};
}

// Saves a department through `dm` as every window saves: in a Transaction. Returns the
// refusal, or empty text when it was saved.
QString saveDepartment(TfrmDM &dm, const QString &name)
{
    // Any DatabaseError from the insert or the commit is caught, and its text is returned as the
    // refusal.
    try {
        Transaction transaction(dm);
        dm.myESQL(QStringLiteral("insert into SDepartment(DName, thePY, Remark) values(?, '', '')"), {name});
        transaction.commit();
        return {};
    } catch (const DatabaseError &error) {
        return error.text();
    }
}

TEST_F(Restore, KilledAtAnyMomentItLeavesTheOldOrTheRestoredData)
{
    if (db.onServer())
        GTEST_SKIP() << "a file of SQLite";
    addDepartment(db, QStringLiteral("恢复前"));
    const QString old = files.filePath(QStringLiteral("old.edb"));
    ASSERT_TRUE(backupDatabase(db.dm, old));
    const QStringList oldData = departments(db.dm.database());
    QStringList restoredData;
    withConnection(backup, [&](QSqlDatabase database) { restoredData = departments(database); });
    // The old data and the backup must differ, or the check after each kill could not tell which
    // one survived.
    ASSERT_NE(oldData, restoredData);

    // The restore runs in a second program that dies before its first, second, ... write
    // or sync of the live database's files, until it runs to its end.
    int oldSeen = 0;
    int restoredSeen = 0;
    bool finished = false;
    // Each run starts from a fresh copy of the old data in its own folder, and the child dies
    // before operation number `operation`. Example: with operation 1 it dies before its first
    // write, so the old data must remain. The first run the child finishes ends the loop; 5000
    // caps the search.
    for (int operation = 1; !finished && operation < 5000; ++operation) {
        QTemporaryDir program;
        const QString live = program.filePath(QStringLiteral("Data/db.edb"));
        QDir().mkpath(program.filePath(QStringLiteral("Data")));
        ASSERT_TRUE(QFile::copy(old, live));
        const ChildRun run = runChild({QStringLiteral("restore"), live, backup, QString::number(operation)});
        finished = !run.killed;
        if (finished) {
            EXPECT_EQ(run.output, QStringLiteral("restored"));
        }

        AppContext context;
        TfrmDM restarted(context);
        // Opening must not throw, and the file must pass myCheckData and every backup check,
        // whatever moment the child died at.
        ASSERT_NO_THROW(restarted.open(live)) << "killed before operation " << operation;
        ASSERT_TRUE(restarted.myCheckData()) << operation;
        // Passes PRAGMA integrity_check and every check of a backup.
        ASSERT_EQ(databaseFileProblem(live), QString()) << operation;
        const QStringList found = departments(restarted.database());
        ASSERT_TRUE(found == oldData || found == restoredData) << "a mix after a kill before operation " << operation;
        // Counts which of the two states each run left.
        ++(found == oldData ? oldSeen : restoredSeen);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(restoredSeen, 1); // the last run, and at least one that was killed
}

TEST_F(Restore, AnotherRunningProgramIsToldToRestartAndWritesNothing)
{
    if (db.onServer())
        GTEST_SKIP() << "a file of SQLite";
    AppContext otherContext;
    TfrmDM otherDesk(otherContext);
    // Two other writers are on the file: a TfrmDM in this process, and a child program that prints
    // "open" and then waits for a newline before it writes.
    otherDesk.open(db.location());
    QProcess otherProgram;
    otherProgram.start(QStringLiteral(RESTORE_CHILD), {QStringLiteral("write"), db.databasePath()});
    ASSERT_TRUE(otherProgram.waitForReadyRead(10000));
    EXPECT_EQ(otherProgram.readLine().trimmed(), "open");
    addDepartment(db, QStringLiteral("恢复前"));

    EXPECT_TRUE(restoreFrom(backup).startsWith(QStringLiteral("数据恢复成功！")));

    // Both writers opened the database before the restore, and both must be told to restart rather
    // than write.
    EXPECT_EQ(saveDepartment(otherDesk, QStringLiteral("另一个窗口")), kRestart);
    otherProgram.write("\n");
    ASSERT_TRUE(otherProgram.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(otherProgram.readAllStandardOutput()).trimmed(), kRestart);
    // The program that restored goes on working with the restored data.
    EXPECT_EQ(saveDepartment(db.dm, QStringLiteral("恢复之后")), QString());
    const QStringList stored = departments(db.dm.database());
    EXPECT_TRUE(stored.contains(QStringLiteral("恢复之后")));
    // The row written before the restore and the refused writes must all be absent.
    for (const char *absent : {"恢复前", "另一个窗口", "另一个程序"})
        EXPECT_FALSE(stored.contains(QString::fromUtf8(absent))) << absent;
    EXPECT_EQ(databaseFileProblem(db.databasePath()), QString());
}

TEST_F(Restore, TheLiveFileKeepsItsPermissions)
{
    if (db.onServer())
        GTEST_SKIP() << "a file of SQLite";
    // rw-rw-r--: the restore must keep this mode on the live file and not give it the backup's
    // mode or a default one.
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                    | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(db.databasePath(), shared));
    const QFile::Permissions before = QFile::permissions(db.databasePath());
    EXPECT_TRUE(restoreFrom(backup).startsWith(QStringLiteral("数据恢复成功！")));
    EXPECT_EQ(QFile::permissions(db.databasePath()), before);
}

TEST_F(Restore, BackupsOfAnotherPageSizeOrJournalModeAreRestored)
{
    if (db.onServer())
        GTEST_SKIP() << "files of SQLite";
    // One case rebuilds the backup copy with 1024-byte pages by running VACUUM after the page_size
    // change; the other switches the copy to WAL.
    const struct { const char *what; QStringList statements; } cases[] = {
        {"pages of 1024 bytes", {QStringLiteral("PRAGMA page_size=1024"), QStringLiteral("VACUUM")}},
        {"a file in WAL mode", {QStringLiteral("PRAGMA journal_mode=WAL")}},
    };
    // Taken before any department is added, so it equals the backup's contents.
    const QStringList backedUp = departments(db.dm.database());
    for (const auto &c : cases) {
        const QString path = files.filePath(QString::fromUtf8(c.what) + QStringLiteral(".edb"));
        ASSERT_TRUE(QFile::copy(backup, path));
        withConnection(path, [&](QSqlDatabase database) {
            for (const QString &statement : c.statements)
                EXPECT_TRUE(QSqlQuery(database).exec(statement)) << c.what;
        });
        // Added before each restore, so an equal list afterwards shows the restore replaced it.
        addDepartment(db, QStringLiteral("恢复前"));
        EXPECT_TRUE(restoreFrom(path).startsWith(QStringLiteral("数据恢复成功！"))) << c.what;
        EXPECT_EQ(departments(db.dm.database()), backedUp) << c.what;
        // The live database ends in WAL mode whatever mode the backup file used.
        EXPECT_EQ(db.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal")) << c.what;
    }
}

TEST_F(Restore, WhileAnotherProgramWritesItFailsSaysWhyAndKeepsTheData)
{
    if (db.onServer())
        GTEST_SKIP() << "a file of SQLite";
    addDepartment(db, QStringLiteral("恢复前"));
    QString message;
    withConnection(db.databasePath(), [&](QSqlDatabase other) {
        QSqlQuery write(other);
        // A second connection holds the write lock for the whole restore. The restore must refuse
        // with the busy text and keep the data.
        ASSERT_TRUE(write.exec(QStringLiteral("BEGIN IMMEDIATE")));
        message = restoreFrom(backup);
        write.exec(QStringLiteral("ROLLBACK"));
    });
    EXPECT_EQ(message, QStringLiteral("数据恢复失败！\n数据库正被其他用户写入，请稍后再试。"));
    EXPECT_TRUE(departments(db.dm.database()).contains(QStringLiteral("恢复前")));
    // After the refusal, this program can still save.
    EXPECT_EQ(saveDepartment(db.dm, QStringLiteral("失败之后")), QString());
    EXPECT_EQ(dataFiles(db), QStringList{"db.edb"});
}

} // namespace

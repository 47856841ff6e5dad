#include "admin/DatabaseFiles.h"

#include "admin/ServerDump.h"
#include "store/AppContext.h"
#include "store/DatabaseCopy.h"
#include "store/DatabaseError.h"
#include "store/PinyinCollation.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"
#include "store/ServerLogins.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);

const QString kDamaged = QStringLiteral("备份文件已损坏。");
const QString kDiskFull = QStringLiteral("数据文件夹所在的磁盘空间不足。");

bool hasSqliteHeader(const QString &file)
{
    QFile data(file);
    return data.open(QIODevice::ReadOnly) && data.read(16) == kSqliteHeader;
}

QString checkTables(QSqlQuery &query, int version)
{
    for (const TableDef &table : databaseTables()) {
        if (table.sinceVersion > version)
            continue;
        const QString name = QLatin1String(table.name);
        QSet<QString> columns;
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(name)))
            return kDamaged;
        while (query.next())
            columns.insert(query.value(1).toString().toLower());
        if (!columns.contains(QStringLiteral("id")))
            return kNotABackup;
        for (const ColumnDef &column : table.columns) {
            if (column.sinceVersion <= version && !columns.contains(QString::fromLatin1(column.name).toLower()))
                return kNotABackup;
        }
    }
    return {};
}

// The checks of a database file on a read-only connection of its own. The tables a
// file of an older version lacks are added when it is restored.
QString checkOpenDatabase(QSqlDatabase database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next()
        || query.value(0).toString() != QStringLiteral("ok"))
        return kDamaged;
    int version = 1;
    try {
        version = storedSchemaVersion(database);
    } catch (const DatabaseError &) {
        return kDamaged;
    }
    if (const QString newer = newerSchemaMessage(version); !newer.isEmpty())
        return newer;
    if (const QString problem = checkTables(query, version); !problem.isEmpty())
        return problem;
    const auto count = [&query](const char *statement) {
        return query.exec(QLatin1String(statement)) && query.next() ? query.value(0).toInt() : 0;
    };
    if (count("select count(*) from SMRX where ID=1") != 1 || count("select count(*) from SUser") < 1)
        return kNotABackup;
    return {};
}

// Runs `use` on a connection of its own to the SQLite file `file`.
template <typename Use>
auto withFileConnection(const QString &file, bool readOnly, Use use)
{
    static int number = 0;
    const QString connection = QStringLiteral("article-file-%1").arg(++number);
    std::optional<decltype(use(QSqlDatabase()))> result;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(file);
        if (readOnly)
            database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The indexes in pinyin order are read and checked with the program's collation.
        if (database.open() && registerPinyinCollation(database))
            result = use(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    return std::filesystem::equivalent(a.toStdString(), b.toStdString(), error);
}

bool renameOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    return !error;
}

// An empty temporary file in `folder`, removed when it goes out of scope unless kept.
std::unique_ptr<QTemporaryFile> temporaryBeside(const QString &folder)
{
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.article-XXXXXX.tmp"));
    if (!file->open())
        return nullptr;
    file->close();
    return file;
}

// Opens the restored server database and brings an older schema version up to date.
bool openRestored(TfrmDM &dm, const DatabaseLocation &location)
{
    try {
        dm.open(location);
        if (!dm.myCheckData())
            return false;
        if (storedSchemaVersion(dm.database()) < kSchemaVersion)
            upgradeSchema(dm.database());
        // Users of the restored data who have no server login yet get one.
        if (location.isServer()) {
            Transaction transaction(dm);
            giveUsersServerLogins(dm.database());
            transaction.commit();
        }
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

// A new file for the safety dump before a restore: never one that exists already,
// which may be the very dump being restored.
QString safetyCopyPath(TfrmDM &dm)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = upgradeCopyPath(dm, QStringLiteral("before-restore-") + stamp);
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = upgradeCopyPath(dm, QStringLiteral("before-restore-%1-%2").arg(stamp).arg(number));
    return path;
}

RestoreResult restoreServerDatabase(TfrmDM &dm, const QString &chosen)
{
    if (const QString problem = dumpFileProblem(chosen); !problem.isEmpty())
        return {problem, {}};
    const QString kept = safetyCopyPath(dm);
    if (!backupDatabase(dm, kept))
        return {QStringLiteral("无法保存当前数据的安全备份，没有恢复。"), {}};
    const DatabaseLocation location = dm.location();
    dm.close();
    QString failure = replaceServerData(location, chosen);
    if (failure.isEmpty() && !openRestored(dm, location)) {
        dm.close();
        failure = replaceServerData(location, kept).isEmpty()
                      ? QStringLiteral("恢复的数据无法使用，已还原为恢复前的数据。")
                      : QStringLiteral("恢复的数据无法使用。恢复前的数据保存在：%1").arg(kept);
    }
    if (!failure.isEmpty()) {
        try {
            dm.open(location);
        } catch (const DatabaseError &) {
            failure += QStringLiteral("\n无法重新连接数据库服务器，请重新打开软件。");
        }
        return {failure, {}};
    }
    return {{}, kept};
}

// The value of PRAGMA `name` of an SQLite database.
int pragmaValue(const QSqlDatabase &database, const char *name)
{
    QSqlQuery query(database);
    return query.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) && query.next() ? query.value(0).toInt() : 0;
}

// A user_version other than `current` and 0 (which every new database has).
int newFileVersion(int current)
{
    int version = current;
    while (version == current)
        version = int(QRandomGenerator::global()->bounded(1, std::numeric_limits<int>::max()));
    return version;
}

// Whether the folder of `live` has room for a copy of `chosen`, the kept copy of the
// live data and the live database's journal of the restored pages.
bool roomForRestore(const QString &live, const QString &chosen)
{
    const qint64 needed = 2 * QFileInfo(chosen).size() + QFileInfo(live).size();
    const qint64 available = QStorageInfo(QFileInfo(live).absolutePath()).bytesAvailable();
    return available < 0 || available >= needed; // unknown: let the writes tell
}

// Makes the copy of a backup ready to go into the live database: brought up to this
// program's schema version, given the live file's page size (which SQLite cannot change
// in a file in WAL mode) and the user_version `version`, by which running programs
// notice that their database was replaced.
bool prepareIncoming(const QString &incoming, int pageSize, int version)
{
    const auto prepared = withFileConnection(incoming, false, [&](QSqlDatabase database) {
        try {
            upgradeSchema(database);
        } catch (const DatabaseError &) {
            return false;
        }
        QSqlQuery query(database);
        const auto run = [&query](const QString &statement) { return query.exec(statement); };
        if (!run(QStringLiteral("PRAGMA journal_mode=DELETE")))
            return false;
        if (pragmaValue(database, "page_size") != pageSize
            && !(run(QStringLiteral("PRAGMA page_size=%1").arg(pageSize)) && run(QStringLiteral("VACUUM"))))
            return false;
        return run(QStringLiteral("PRAGMA user_version=%1").arg(version));
    });
    return prepared.value_or(false);
}

QString copyFailure(CopyIntoResult result)
{
    switch (result) {
    case CopyIntoResult::Busy:
        return QStringLiteral("数据库正被其他用户写入，请稍后再试。");
    case CopyIntoResult::DiskFull:
        return kDiskFull;
    default:
        return QStringLiteral("无法写入数据库文件。");
    }
}

// Keeps a copy of the live data beside the live file, copies the checked `incoming`
// into the live database in one transaction and opens it again. The live file is never
// renamed or replaced: other programs that have it open, and its WAL, stay paired with
// it, and a crash at any moment leaves the old data or the restored data in it. The
// kept copy stays, so a restore of the wrong backup can be undone; a failed copy
// removes it again.
RestoreResult copyIntoLive(TfrmDM &dm, const QString &incoming)
{
    const QString live = dm.database().databaseName();
    const QString kept = safetyCopyPath(dm);
    if (!backupDatabase(dm, kept))
        return {QStringLiteral("无法保存当前数据的副本，没有恢复。"), {}};
    const CopyIntoResult copied = copyDatabaseInto(live, incoming);
    if (copied != CopyIntoResult::Done) {
        QFile::remove(kept);
        return {copyFailure(copied), {}};
    }
    try {
        dm.open(dm.location()); // fresh statements, and the new user_version as its own
    } catch (const DatabaseError &) {
        return {QStringLiteral("备份数据已恢复，但无法重新打开数据库，请重新启动程序。"), {}};
    }
    return {{}, kept};
}

RestoreResult restoreDatabaseFile(TfrmDM &dm, const QString &chosen)
{
    const QString live = dm.database().databaseName();
    if (sameFile(chosen, live))
        return {QStringLiteral("所选文件就是正在使用的数据库。"), {}};
    if (const QString problem = databaseFileProblem(chosen); !problem.isEmpty())
        return {problem, {}};
    if (!roomForRestore(live, chosen))
        return {kDiskFull, {}};
    // Copy first, beside the live file, and check the copy: the chosen file may change
    // or be cut short while it is read.
    const std::unique_ptr<QTemporaryFile> incoming = temporaryBeside(QFileInfo(live).absolutePath());
    if (!incoming || !QFile::remove(incoming->fileName()) || !QFile::copy(chosen, incoming->fileName()))
        return {QStringLiteral("无法把备份文件复制到数据文件夹。"), {}};
    if (!prepareIncoming(incoming->fileName(), pragmaValue(dm.database(), "page_size"),
                         newFileVersion(pragmaValue(dm.database(), "user_version"))))
        return {QStringLiteral("备份文件无法升级到本程序的版本。"), {}};
    if (const QString problem = databaseFileProblem(incoming->fileName()); !problem.isEmpty())
        return {problem, {}};
    return copyIntoLive(dm, incoming->fileName());
}

} // namespace

QString backupPath(const QString &folder, const QString &loginDate, bool server)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + loginDate
                           + (server ? QStringLiteral(".dump") : QStringLiteral(".edb")));
}

QString upgradeCopyPath(TfrmDM &dm, const QString &tag)
{
    if (!dm.location().isServer())
        return dm.database().databaseName() + QLatin1Char('.') + tag + QStringLiteral(".bak");
    // Data/ in the program's data folder, where the file edition keeps its database too.
    const QString folder = dm.context().DataDir + QStringLiteral("Data");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + dm.database().databaseName() + QLatin1Char('-') + tag + QStringLiteral(".dump");
}

QString serverFilesRefusal(const AppContext &context, const TfrmDM &dm, const QString &action)
{
    if (!dm.location().isServer() || context.CurUserID == QLatin1String("1"))
        return {};
    return QStringLiteral("数据库在服务器上，只有系统管理员可以进行数据%1。").arg(action);
}

bool backupDatabase(TfrmDM &dm, const QString &target, QString *failure)
{
    QString reason;
    const std::unique_ptr<QTemporaryFile> copy = temporaryBeside(QFileInfo(target).absolutePath());
    if (!copy) {
        reason = kCannotWriteBackup;
    } else if (dm.location().isServer()) {
        reason = dumpServerDatabase(dm.location(), copy->fileName());
    } else {
        try {
            dm.myESQL(QStringLiteral("VACUUM INTO ?"), {copy->fileName()});
            if (!databaseFileProblem(copy->fileName()).isEmpty())
                reason = kCannotWriteBackup;
        } catch (const DatabaseError &) {
            reason = kCannotWriteBackup;
        }
    }
    if (reason.isEmpty() && !renameOver(copy->fileName(), target))
        reason = kCannotWriteBackup;
    if (failure)
        *failure = reason;
    if (!reason.isEmpty())
        return false;
    copy->setAutoRemove(false); // it has become the backup
    return true;
}

QString databaseFileProblem(const QString &file)
{
    if (!QFileInfo(file).isFile() || !hasSqliteHeader(file))
        return kNotABackup;
    return withFileConnection(file, true, checkOpenDatabase).value_or(kDamaged);
}

RestoreResult restoreDatabase(TfrmDM &dm, const QString &chosen)
{
    return dm.location().isServer() ? restoreServerDatabase(dm, chosen) : restoreDatabaseFile(dm, chosen);
}

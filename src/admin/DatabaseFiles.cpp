#include "admin/DatabaseFiles.h"

#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"
#include "store/TfrmDM.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>

namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);

const QString kNotABackup = QStringLiteral("所选文件不是本程序的数据备份。");
const QString kDamaged = QStringLiteral("备份文件已损坏。");
const QString kCannotWrite = QStringLiteral("无法在所选位置写入备份文件。");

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
            if (!columns.contains(QString::fromLatin1(column.name).toLower()))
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
        if (database.open())
            result = use(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

// Brings a restored copy of an older schema version up to this program's.
bool upgradeFile(const QString &file)
{
    const auto upgraded = withFileConnection(file, false, [](QSqlDatabase database) {
        try {
            upgradeSchema(database);
            return true;
        } catch (const DatabaseError &) {
            return false;
        }
    });
    return upgraded.value_or(false);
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

// A value in libpq's key=value text: quoted, with quote and backslash escaped.
QString quotedValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// How PostgreSQL's client tools reach the server of `location`: its connection text for
// --dbname, and their environment. A password moves from the text into PGPASSWORD, so
// that it never shows in the list of processes.
struct ServerTools {
    QString connection;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    explicit ServerTools(const DatabaseLocation &location) : connection(location.target)
    {
        // The tools' messages are read below: keep them untranslated.
        environment.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        // A restore waits at most this long for another desk's transaction to end.
        environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=30000"));
        QString failure;
        const QList<ConnectionOption> options = parseConnectionText(location.target, &failure);
        if (!failure.isEmpty())
            return;
        QStringList kept;
        for (const ConnectionOption &option : options) {
            if (option.key == QLatin1String("password"))
                environment.insert(QStringLiteral("PGPASSWORD"), option.value);
            else
                kept << option.key + QLatin1Char('=') + quotedValue(option.value);
        }
        connection = kept.join(QLatin1Char(' '));
    }
};

// Runs one of PostgreSQL's client tools and waits for it. Empty text when it ended
// well, otherwise the reason for the user, read from what the tool wrote.
QString runServerTool(const QString &tool, const QStringList &arguments,
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                      QString *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    if (!process.waitForStarted())
        return QStringLiteral("本机没有安装 PostgreSQL 的客户端工具（%1），请安装 postgresql-client。").arg(tool);
    process.waitForFinished(-1);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (errors.contains(QLatin1String("version mismatch")) || errors.contains(QLatin1String("unsupported version")))
        return QStringLiteral("本机的 PostgreSQL 客户端工具（%1）比数据库服务器或备份文件旧，请安装新版本的 postgresql-client。").arg(tool);
    if (errors.contains(QLatin1String("lock timeout")))
        return QStringLiteral("其他用户正在使用数据库，请让他们退出本软件后再试。");
    if (errors.contains(QLatin1String("could not connect")) || errors.contains(QLatin1String("connection to server")))
        return QStringLiteral("无法连接数据库服务器。");
    if (errors.contains(QLatin1String("permission denied")) || errors.contains(QLatin1String("must be owner")))
        return QStringLiteral("当前的数据库登录没有足够的权限。");
    if (errors.contains(QLatin1String("could not open output file")) || errors.contains(QLatin1String("could not write")))
        return kCannotWrite;
    return QStringLiteral("%1 运行出错。").arg(tool);
}

// The table of contents of a dump file into `listing`; the reason when it has none.
QString readDumpListing(const QString &file, QString *listing)
{
    return runServerTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file},
                         QProcessEnvironment::systemEnvironment(), listing);
}

// The schema version recorded in a dump whose table of contents is `listing`.
int dumpSchemaVersion(const QString &file, const QString &listing)
{
    if (!listing.contains(QLatin1String(" TABLE DATA public sversion "), Qt::CaseInsensitive))
        return 1;
    QString data;
    if (!runServerTool(QStringLiteral("pg_restore"),
                       {QStringLiteral("--data-only"), QStringLiteral("--table=sversion"), QStringLiteral("--file=-"), file},
                       QProcessEnvironment::systemEnvironment(), &data)
             .isEmpty())
        return 1;
    // COPY public.sversion (id, theversion) FROM stdin; then one line "ID<tab>version".
    int version = 1;
    bool inRows = false;
    for (const QString &line : data.split(QLatin1Char('\n'))) {
        if (inRows && line != QLatin1String("\\."))
            version = std::max(version, line.section(QLatin1Char('\t'), -1).toInt());
        inRows = (inRows || line.startsWith(QLatin1String("COPY "))) && line != QLatin1String("\\.");
    }
    return version;
}

QString backupServerDatabase(TfrmDM &dm, const QString &copy)
{
    const ServerTools tools(dm.location());
    const QString failure = runServerTool(QStringLiteral("pg_dump"),
                                          {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                           QStringLiteral("--file=") + copy, QStringLiteral("--dbname=") + tools.connection},
                                          tools.environment);
    if (!failure.isEmpty())
        return failure;
    QString listing;
    return readDumpListing(copy, &listing).isEmpty() ? QString() : kCannotWrite;
}

// Drops every table of the server database, so that what the dump does not hold (the
// tables of a newer schema version) goes too.
const QString kDropEveryTable = QStringLiteral(
    "DO $$DECLARE t record; BEGIN "
    "FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'public' LOOP "
    "EXECUTE format('DROP TABLE public.%I CASCADE', t.tablename); END LOOP; END$$;");

// Replaces every table of the server database by those of `dump`, in one transaction:
// all of it or nothing.
QString replaceServerData(const DatabaseLocation &location, const QString &dump)
{
    QTemporaryDir work;
    const QString script = work.filePath(QStringLiteral("restore.sql"));
    QString failure = runServerTool(QStringLiteral("pg_restore"),
                                    {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                                     QStringLiteral("--file=") + script, dump});
    if (!failure.isEmpty())
        return failure;
    const ServerTools tools(location);
    return runServerTool(QStringLiteral("psql"),
                         {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--single-transaction"),
                          QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--command=") + kDropEveryTable,
                          QStringLiteral("--file=") + script, QStringLiteral("--dbname=") + tools.connection},
                         tools.environment);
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

RestoreResult restoreDatabaseFile(TfrmDM &dm, const QString &chosen)
{
    const QString live = dm.database().databaseName();
    if (sameFile(chosen, live))
        return {QStringLiteral("所选文件就是正在使用的数据库。"), {}};
    if (const QString problem = databaseFileProblem(chosen); !problem.isEmpty())
        return {problem, {}};
    // Copy first, beside the live file, and check the copy: the chosen file may change
    // or be cut short while it is read.
    const std::unique_ptr<QTemporaryFile> incoming = temporaryBeside(QFileInfo(live).absolutePath());
    if (!incoming || !QFile::remove(incoming->fileName()) || !QFile::copy(chosen, incoming->fileName()))
        return {QStringLiteral("无法把备份文件复制到数据文件夹。"), {}};
    if (!upgradeFile(incoming->fileName()))
        return {QStringLiteral("备份文件无法升级到本程序的版本。"), {}};
    if (const QString problem = databaseFileProblem(incoming->fileName()); !problem.isEmpty())
        return {problem, {}};

    const QString kept = live + QStringLiteral(".before-restore");
    QFile::remove(kept);
    dm.close();
    bool restored = renameOver(live, kept) && renameOver(incoming->fileName(), live);
    if (restored) {
        incoming->setAutoRemove(false);
        try {
            dm.open(live);
            restored = dm.myCheckData() && databaseFileProblem(live).isEmpty();
        } catch (const DatabaseError &) {
            restored = false;
        }
    }
    if (restored) {
        QFile::remove(kept);
        return {};
    }
    // Put the kept database back.
    dm.close();
    if (QFileInfo::exists(kept)) {
        QFile::remove(live);
        renameOver(kept, live);
    }
    dm.open(live);
    return {QStringLiteral("恢复的数据库无法打开，已还原为恢复前的数据。"), {}};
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
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + dm.database().databaseName() + QLatin1Char('-') + tag + QStringLiteral(".dump");
}

QString serverFilesRefusal(const AppContext &context, const TfrmDM &dm, const QString &action)
{
    if (!dm.location().isServer() || context.CurUserID == QLatin1String("1"))
        return {};
    return QStringLiteral("数据库在服务器上，只有系统管理员可以进行数据%1。").arg(action);
}

QString dumpFileProblem(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("所选文件不存在。");
    QString listing;
    // A pg_restore that is missing or too old for the file is worth saying; any other
    // failure to read the file means it is no backup.
    if (const QString failure = readDumpListing(file, &listing); !failure.isEmpty())
        return failure.contains(QLatin1String("postgresql-client")) ? failure : kNotABackup;
    // A dump of this program's database holds its tables.
    if (!listing.contains(QStringLiteral(" TABLE public ruser "), Qt::CaseInsensitive)
        || !listing.contains(QStringLiteral(" TABLE public sunit "), Qt::CaseInsensitive))
        return kNotABackup;
    return newerSchemaMessage(dumpSchemaVersion(file, listing));
}

bool backupDatabase(TfrmDM &dm, const QString &target, QString *failure)
{
    QString reason;
    const std::unique_ptr<QTemporaryFile> copy = temporaryBeside(QFileInfo(target).absolutePath());
    if (!copy) {
        reason = kCannotWrite;
    } else if (dm.location().isServer()) {
        reason = backupServerDatabase(dm, copy->fileName());
    } else {
        try {
            dm.myESQL(QStringLiteral("VACUUM INTO ?"), {copy->fileName()});
            if (!databaseFileProblem(copy->fileName()).isEmpty())
                reason = kCannotWrite;
        } catch (const DatabaseError &) {
            reason = kCannotWrite;
        }
    }
    if (reason.isEmpty() && !renameOver(copy->fileName(), target))
        reason = kCannotWrite;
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

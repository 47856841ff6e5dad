#include "admin/DatabaseFiles.h"

#include "store/DatabaseError.h"
#include "store/Schema.h"
#include "store/TfrmDM.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>

namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);

bool hasSqliteHeader(const QString &file)
{
    QFile data(file);
    return data.open(QIODevice::ReadOnly) && data.read(16) == kSqliteHeader;
}

// The checks of a database file on a read-only connection of its own.
QString checkOpenDatabase(QSqlDatabase database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next()
        || query.value(0).toString() != QStringLiteral("ok"))
        return QStringLiteral("damaged");
    for (const TableDef &table : databaseTables()) {
        const QString name = QLatin1String(table.name);
        QSet<QString> columns;
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(name)))
            return QStringLiteral("unreadable table ") + name;
        while (query.next())
            columns.insert(query.value(1).toString().toLower());
        if (!columns.contains(QStringLiteral("id")))
            return QStringLiteral("missing table ") + name;
        for (const ColumnDef &column : table.columns) {
            if (!columns.contains(QString::fromLatin1(column.name).toLower()))
                return QStringLiteral("missing column %1.%2").arg(name, QLatin1String(column.name));
        }
    }
    const auto count = [&query](const char *statement) {
        return query.exec(QLatin1String(statement)) && query.next() ? query.value(0).toInt() : 0;
    };
    if (count("select count(*) from SMRX where ID=1") != 1)
        return QStringLiteral("no settings row");
    if (count("select count(*) from SUser") < 1)
        return QStringLiteral("no user");
    return {};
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

// Runs one of PostgreSQL's client tools and waits for it; true when it ended well.
// Its output (standard output and errors) goes to `output`.
bool runServerTool(const QString &tool, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    if (!process.waitForStarted()) {
        *output = tool + QStringLiteral(": not installed (package postgresql-client)");
        return false;
    }
    process.waitForFinished(-1);
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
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

QString dumpFileProblem(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("not a file");
    QString output;
    if (!runServerTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, &output))
        return QStringLiteral("not a dump: ") + output;
    // A dump of this program's database holds its tables.
    if (!output.contains(QStringLiteral(" TABLE public ruser "), Qt::CaseInsensitive)
        || !output.contains(QStringLiteral(" TABLE public sunit "), Qt::CaseInsensitive))
        return QStringLiteral("not a dump of this program's database");
    return {};
}

bool backupDatabase(TfrmDM &dm, const QString &target)
{
    const std::unique_ptr<QTemporaryFile> copy = temporaryBeside(QFileInfo(target).absolutePath());
    if (!copy)
        return false;
    if (dm.location().isServer()) {
        QString output;
        if (!runServerTool(QStringLiteral("pg_dump"),
                           {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                            QStringLiteral("--file=") + copy->fileName(), QStringLiteral("--dbname=") + dm.location().target},
                           &output)
            || !dumpFileProblem(copy->fileName()).isEmpty() || !renameOver(copy->fileName(), target))
            return false;
        copy->setAutoRemove(false);
        return true;
    }
    try {
        dm.myESQL(QStringLiteral("VACUUM INTO ?"), {copy->fileName()});
    } catch (const DatabaseError &) {
        return false;
    }
    if (!databaseFileProblem(copy->fileName()).isEmpty() || !renameOver(copy->fileName(), target))
        return false;
    copy->setAutoRemove(false); // it has become the backup
    return true;
}

QString databaseFileProblem(const QString &file)
{
    if (!QFileInfo(file).isFile() || !hasSqliteHeader(file))
        return QStringLiteral("not an SQLite database");
    static int number = 0;
    const QString connection = QStringLiteral("article-check-%1").arg(++number);
    QString problem;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(file);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        problem = database.open() ? checkOpenDatabase(database) : database.lastError().text();
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return problem;
}

bool restoreServerDatabase(TfrmDM &dm, const QString &chosen)
{
    if (!dumpFileProblem(chosen).isEmpty())
        return false;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!backupDatabase(dm, upgradeCopyPath(dm, QStringLiteral("before-restore-") + stamp)))
        return false;
    const DatabaseLocation location = dm.location();
    dm.close();
    QString output;
    const bool restored = runServerTool(QStringLiteral("pg_restore"),
        {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
         QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
         QStringLiteral("--dbname=") + location.target, chosen},
        &output);
    dm.open(location);
    return restored && dm.myCheckData();
}

bool restoreDatabase(TfrmDM &dm, const QString &chosen)
{
    if (dm.location().isServer())
        return restoreServerDatabase(dm, chosen);
    const QString live = dm.database().databaseName();
    if (sameFile(chosen, live) || !databaseFileProblem(chosen).isEmpty())
        return false;
    // Copy first, beside the live file, and check the copy: the chosen file may change
    // or be cut short while it is read.
    const std::unique_ptr<QTemporaryFile> incoming = temporaryBeside(QFileInfo(live).absolutePath());
    if (!incoming || !QFile::remove(incoming->fileName()) || !QFile::copy(chosen, incoming->fileName())
        || !databaseFileProblem(incoming->fileName()).isEmpty())
        return false;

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
        return true;
    }
    // Put the kept database back.
    dm.close();
    if (QFileInfo::exists(kept)) {
        QFile::remove(live);
        renameOver(kept, live);
    }
    dm.open(live);
    return false;
}

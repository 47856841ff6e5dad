#include "admin/ServerDump.h"

#include "store/SchemaUpgrade.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A value in libpq's key=value text: quoted, with quote and backslash escaped.
QString quotedValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// The environment of every run of the tools.
QProcessEnvironment toolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tools' messages are read below: keep them untranslated.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // A restore waits at most this long for another desk's transaction to end.
    environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=30000"));
    return environment;
}

// How PostgreSQL's client tools reach the server of `location`: its connection text for
// --dbname, and their environment. A password moves from the text into PGPASSWORD, so
// that it never shows in the list of processes.
struct ServerTools {
    QString connection;
    QProcessEnvironment environment = toolEnvironment();

    explicit ServerTools(const DatabaseLocation &location) : connection(location.target)
    {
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
                      const QProcessEnvironment &environment = toolEnvironment(),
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
        return kCannotWriteBackup;
    return QStringLiteral("%1 运行出错。").arg(tool);
}

// The table of contents of a dump file into `listing`; the reason when it has none.
QString readDumpListing(const QString &file, QString *listing)
{
    return runServerTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file},
                         toolEnvironment(), listing);
}

// The schema version recorded in a dump whose table of contents is `listing`.
int dumpSchemaVersion(const QString &file, const QString &listing)
{
    if (!listing.contains(QLatin1String(" TABLE DATA public sversion "), Qt::CaseInsensitive))
        return 1;
    QString data;
    if (!runServerTool(QStringLiteral("pg_restore"),
                       {QStringLiteral("--data-only"), QStringLiteral("--table=sversion"), QStringLiteral("--file=-"), file},
                       toolEnvironment(), &data)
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

// Drops every table of the server database, so that what the dump does not hold (the
// tables of a newer schema version) goes too.
const QString kDropEveryTable = QStringLiteral(
    "DO $$DECLARE t record; BEGIN "
    "FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'public' LOOP "
    "EXECUTE format('DROP TABLE public.%I CASCADE', t.tablename); END LOOP; END$$;");

} // namespace

QString dumpServerDatabase(const DatabaseLocation &location, const QString &file)
{
    const ServerTools tools(location);
    const QString failure = runServerTool(QStringLiteral("pg_dump"),
                                          {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                           QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + tools.connection},
                                          tools.environment);
    if (!failure.isEmpty())
        return failure;
    QString listing;
    return readDumpListing(file, &listing).isEmpty() ? QString() : kCannotWriteBackup;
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

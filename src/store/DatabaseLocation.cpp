/*
 * Decides which database the program opens and turns a PostgreSQL connection text into the
 * settings of a QPSQL connection. A location comes from the command line, the environment, the
 * settings file or a default file, in that order. Any text that looks like a libpq URI or
 * key=value text counts as a server, and anything else as an SQLite file path. Server texts are
 * parsed by libpq itself. The main fields go through QSqlDatabase's setters, and the remaining
 * options become QPSQL connect options.
 */
#include "store/DatabaseLocation.h"

#include "store/DatabaseError.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace {

const QString kSettingKey = QStringLiteral("Database/Location");

bool namesServer(const QString &setting)
{
    const QString text = setting.trimmed();
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://")))
        return true;
    static const QRegularExpression keyValue(QStringLiteral("^[A-Za-z_]+\\s*="));
    return keyValue.match(text).hasMatch();
}

// A value inside libpq's key=value text: quoted, with quote and backslash escaped.
QString quoted(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// Returns the first value for `key`, or an empty string when the key is absent.
QString optionValue(const QList<ConnectionOption> &options, const QString &key)
{
    for (const ConnectionOption &option : options)
        if (option.key == key)
            return option.value;
    return {};
}

} // namespace

DatabaseLocation DatabaseLocation::fromSetting(const QString &setting)
{
    if (namesServer(setting))
        return {SqlEngine::PostgreSQL, setting.trimmed()};
    return sqliteFile(setting);
}

DatabaseLocation DatabaseLocation::sqliteFile(const QString &fileName)
{
    return {SqlEngine::SQLite, fileName};
}

// Builds the name from user, host, port and dbname only, so a password in the text never appears.
// For example, "user=u host=h port=5433 dbname=d" shows as "u@h:5433/d", and a service adds a
// "service=s " prefix. A text libpq cannot read is shown unchanged.
QString DatabaseLocation::shownName() const
{
    if (!isServer())
        return target;
    QString failure;
    const QList<ConnectionOption> options = parseConnectionText(target, &failure);
    if (!failure.isEmpty())
        return target;
    const QString service = optionValue(options, QStringLiteral("service"));
    QString shown;
    const QString user = optionValue(options, QStringLiteral("user"));
    if (!user.isEmpty())
        shown += user + QLatin1Char('@');
    shown += optionValue(options, QStringLiteral("host"));
    const QString port = optionValue(options, QStringLiteral("port"));
    if (!port.isEmpty())
        shown += QLatin1Char(':') + port;
    shown += QLatin1Char('/') + optionValue(options, QStringLiteral("dbname"));
    if (!service.isEmpty())
        shown = QStringLiteral("service=") + service + QLatin1Char(' ') + shown;
    return shown;
}

DatabaseLocation chooseDatabase(const QStringList &arguments, const QString &settingsFile,
                                const QString &defaultFile)
{
    // Starts at 1 to skip the program's own name. A "--database" given last, with no value after
    // it, is ignored and the search goes on.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--database") && i + 1 < arguments.size())
            return DatabaseLocation::fromSetting(arguments.at(i + 1));
        // Takes the text after the 11 characters of "--database=".
        if (argument.startsWith(QLatin1String("--database=")))
            return DatabaseLocation::fromSetting(argument.mid(int(sizeof("--database=") - 1)));
    }
    const QString fromEnvironment = qEnvironmentVariable("ARTICLE_DATABASE");
    // A value made only of spaces counts as not set, for the environment and for the settings
    // alike.
    if (!fromEnvironment.trimmed().isEmpty())
        return DatabaseLocation::fromSetting(fromEnvironment);
    const QString remembered = QSettings(settingsFile, QSettings::IniFormat).value(kSettingKey).toString();
    if (!remembered.trimmed().isEmpty())
        return DatabaseLocation::fromSetting(remembered);
    return DatabaseLocation::sqliteFile(defaultFile);
}

void rememberDatabase(const QString &settingsFile, const DatabaseLocation &location)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(kSettingKey, location.target);
    // Writes to disk at once rather than when the QSettings object is destroyed.
    settings.sync();
}

// `failure` must not be null. libpq returns an entry for every option it knows, and only those
// with a non-empty value are kept.
QList<ConnectionOption> parseConnectionText(const QString &text, QString *failure)
{
    char *error = nullptr;
    PQconninfoOption *parsed = PQconninfoParse(text.trimmed().toUtf8().constData(), &error);
    if (!parsed) {
        *failure = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        return {};
    }
    QList<ConnectionOption> options;
    for (const PQconninfoOption *option = parsed; option->keyword; ++option) {
        if (option->val && *option->val)
            options.append({QString::fromUtf8(option->keyword), QString::fromUtf8(option->val)});
    }
    PQconninfoFree(parsed);
    return options;
}

// Returns nullptr when there is no driver or when the handle is not a libpq connection, such as
// one from the SQLite driver.
pg_conn *libpqConnection(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // Qt names the type by libpq's struct: "pg_conn*".
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    // The QVariant holds the pointer itself, so its data is read as a pointer to a pg_conn
    // pointer.
    return *static_cast<pg_conn *const *>(handle.constData());
}

void configureServerConnection(QSqlDatabase &database, const QString &connectionText)
{
    QString failure;
    const QList<ConnectionOption> options = parseConnectionText(connectionText, &failure);
    if (!failure.isEmpty())
        throw DatabaseError(QStringLiteral("数据库服务器的连接设置无法识别：%1\n%2").arg(connectionText, failure));

    // Host, database, user, password and port go through Qt's own fields, which quote
    // them; every other libpq option (sslmode, service, sslrootcert, ...) is passed on.
    QStringList passedOn;
    // Remembers whether the user's text set its own connect_timeout, so the default below does not
    // override it.
    bool timeoutGiven = false;
    for (const ConnectionOption &option : options) {
        if (option.key == QLatin1String("host"))
            database.setHostName(option.value);
        else if (option.key == QLatin1String("dbname"))
            database.setDatabaseName(option.value);
        else if (option.key == QLatin1String("user"))
            database.setUserName(option.value);
        else if (option.key == QLatin1String("password"))
            database.setPassword(option.value);
        else if (option.key == QLatin1String("port"))
            database.setPort(option.value.toInt());
        else
            passedOn << option.key + QLatin1Char('=') + quoted(option.value);
        timeoutGiven = timeoutGiven || option.key == QLatin1String("connect_timeout");
    }
    // An unreachable server answers within seconds, not after the system's TCP timeout.
    if (!timeoutGiven)
        passedOn << QStringLiteral("connect_timeout=5");
    passedOn << QStringLiteral("application_name='article'");
    // QPSQL expects its connect options separated by semicolons.
    database.setConnectOptions(passedOn.join(QLatin1Char(';')));
}

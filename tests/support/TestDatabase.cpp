/*
 * Builds a database per test, either an SQLite file in the fixture's temporary folder or a new
 * PostgreSQL database made through one shared admin connection. It then opens the database with
 * the data module and drops a server database in the destructor. The helpers run DDL on the data
 * module's connection to turn the schema back to an older version or to make chosen writes fail.
 */
#include "support/TestDatabase.h"

#include "store/DatabaseError.h"
#include "store/DocumentTotals.h"
#include "store/NewDatabase.h"
#include "store/SqlStatement.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

// Name under which the admin connection is registered, so every server database in the process
// reuses it.
const QString kServerAdmin = QStringLiteral("article-test-server");

// Returns the registered connection when there is one. Otherwise it opens one from
// ARTICLE_TEST_DATABASE, throwing when the server cannot be reached.
QSqlDatabase serverAdmin()
{
    if (QSqlDatabase::contains(kServerAdmin))
        return QSqlDatabase::database(kServerAdmin);
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kServerAdmin);
    configureServerConnection(admin, qEnvironmentVariable("ARTICLE_TEST_DATABASE"));
    if (!admin.open())
        throw std::runtime_error("cannot reach the test server: " + admin.lastError().text().toStdString());
    return admin;
}

void runOnServer(const QString &statement)
{
    QSqlQuery query(serverAdmin());
    if (!query.exec(statement))
        throw std::runtime_error(query.lastError().text().toStdString());
}

} // namespace

// Trailing zeros after the first decimal digit are removed. For example, "5.0000" gives "5.0" and
// "12.3400" gives "12.34" (group 1 is "12.3", group 2 is "4"), while "10.0" has no zero past the
// first decimal and stays.
QString sqliteNumberText(QString text)
{
    static const QRegularExpression decimals(QStringLiteral("(\\d+\\.\\d)(\\d*?)0+(?!\\d)"));
    return text.replace(decimals, QStringLiteral("\\1\\2"));
}

bool onTestServer()
{
    return qEnvironmentVariable("ARTICLE_TEST_ENGINE") == QLatin1String("postgresql");
}

QString newServerDatabase(QString *name)
{
    static int number = 0;
    *name = QStringLiteral("article_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++number);
    runOnServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(*name));
    return qEnvironmentVariable("ARTICLE_TEST_DATABASE") + QStringLiteral(" dbname=") + *name;
}

void dropServerDatabase(const QString &name)
{
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    // Then the logins of its users and its groups, which live on the server, not in it.
    QSqlQuery roles(serverAdmin());
    // Matches roles whose names end in '@' plus the database name: right() takes name length + 1
    // characters. If this query fails, only the two group roles below are dropped.
    roles.prepare(QStringLiteral("SELECT rolname FROM pg_roles WHERE right(rolname, ?) = ?"));
    roles.addBindValue(name.size() + 1);
    roles.addBindValue(QLatin1Char('@') + name);
    QStringList names;
    if (roles.exec()) {
        while (roles.next())
            names << roles.value(0).toString();
    }
    names << name + QStringLiteral("_admins") << name + QStringLiteral("_users");
    for (const QString &role : names)
        runOnServer(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
}

TestDatabase::TestDatabase() : TestDatabase(onTestServer() ? TestEngine::Server : TestEngine::SQLite)
{
}

TestDatabase::TestDatabase(TestEngine engine)
{
    // Data, settings and cache in folders of their own, so that a file kept in the wrong
    // one is noticed.
    context.DataDir = folder.path() + QLatin1Char('/');
    context.ConfigDir = folder.path() + QStringLiteral("/config/");
    context.CacheDir = folder.path() + QStringLiteral("/cache/");
    context.LoginDate = kTestLoginDate;
    context.CurUserName = QStringLiteral("系统管理员");
    context.CurUserID = QStringLiteral("1");
    // m_serverDatabase is set only on this path, which is how the destructor knows there is a
    // server database to drop.
    if (engine == TestEngine::Server) {
        m_location = DatabaseLocation::fromSetting(newServerDatabase(&m_serverDatabase));
    } else {
        m_location = DatabaseLocation::sqliteFile(databasePath());
    }
    createDatabase(m_location, {kTestOrganisation, QString()});
    dm.open(m_location);
}

TestDatabase::~TestDatabase()
{
    // A file database goes with the temporary folder. A server database is dropped only after the
    // data module has closed its connection.
    if (m_serverDatabase.isEmpty())
        return;
    dm.close();
    dropServerDatabase(m_serverDatabase);
}

QString TestDatabase::databasePath() const
{
    return folder.path() + QStringLiteral("/Data/db.edb");
}

void TestDatabase::runDdl(const QString &statement)
{
    dm.reconnectIfLost();
    runUnprepared(dm.database(), statement);
}

// Tables newer than `version` are dropped whole, and newer columns are dropped from the tables
// that remain. Indexes are then put back step by step, and SVersion is set last. For example,
// version 6 also loses the document totals triggers and the list order indexes, and regains
// IX_UWList_AID_SID, but keeps the pinyin indexes.
void TestDatabase::makeSchemaVersion(int version)
{
    if (version < 7) {
        for (const QString &statement : dropDocumentTotalsTriggerStatements(dm.engine()))
            runDdl(statement);
    }
    for (const TableDef &table : databaseTables()) {
        if (table.sinceVersion > version) {
            runDdl(QStringLiteral("DROP TABLE ") + QLatin1String(table.name));
            continue;
        }
        for (const ColumnDef &column : table.columns) {
            if (column.sinceVersion > version)
                runDdl(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QLatin1String(table.name), QLatin1String(column.name)));
        }
    }
    if (version < 9) {
        for (const QString &index : listOrderIndexStatements(dm.engine())) {
            if (index.startsWith(QStringLiteral("CREATE INDEX ")))
                runDdl(QStringLiteral("DROP INDEX ") + index.section(QLatin1Char(' '), 2, 2));
        }
    }
    if (version < 8) {
        runDdl(QStringLiteral("DROP INDEX IX_UWList_AID_SID_ID"));
        runDdl(QStringLiteral("CREATE INDEX IX_UWList_AID_SID ON UWList (AID,SID)"));
        runDdl(QStringLiteral("DROP INDEX IX_SStorage_SName"));
    }
    if (version < 5) {
        for (const QString &index : pinyinIndexStatements(dm.engine()))
            runDdl(QStringLiteral("DROP INDEX ") + index.section(QLatin1Char(' '), 2, 2));
    }
    dm.myESQL(QStringLiteral("UPDATE SVersion SET theVersion = ?"), {version});
}

void TestDatabase::refuseWrites(const QString &table, const QString &event, const QString &condition)
{
    // The counter gives every trigger, and on a server every function, a distinct name within the
    // process.
    static int number = 0;
    const QString name = QStringLiteral("refuse_%1").arg(++number);
    if (!onServer()) {
        runDdl(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(name, event, table, condition));
        return;
    }
    // Rows where the condition fails pass unchanged. COALESCE(NEW, OLD) returns NEW for inserts
    // and updates and OLD for deletes, where NEW is null.
    runDdl(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                          "IF %2 THEN RAISE EXCEPTION 'refused'; END IF; RETURN COALESCE(NEW, OLD); END $$")
               .arg(name, condition));
    runDdl(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
               .arg(name, event, table));
}

QVariant TestDatabase::value(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = dm.select(statement, values);
    return query.next() ? query.value(0) : QVariant();
}

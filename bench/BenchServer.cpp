/*
 * Prepares the databases the benchmarks run on. A short-lived administrator connection, named by
 * ARTICLE_BENCH_DATABASE, creates and drops throwaway PostgreSQL databases. A ServerDatabase
 * creates its database when constructed and drops it when destroyed. BenchDatabase uses the Engine
 * to pick a new SQLite file, a new server database, a copy of the large file, or a template copy
 * of the large server database, then opens it through the data module. Before the large server
 * database can be copied, its name is read and that connection closed, because the copy refuses a
 * database that still has connections.
 */
#include "BenchServer.h"
#include "largedb/LargeDatabase.h"

#include "store/NewDatabase.h"
#include "store/ServerLogins.h"
#include "store/SqlStatement.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtGlobal>
#include <stdexcept>

namespace {

// Runs `statement` over a connection of its own to the server's administrator database.
void runOnServerAdmin(const QString &statement)
{
    // Each helper adds its own named connection and removes it after one use, so it never collides
    // with the data module's default connection.
    const QString name = QStringLiteral("article-bench-admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        configureServerConnection(admin, benchServerAdmin());
        if (!admin.open())
            throw std::runtime_error("cannot reach the benchmark server: " + admin.lastError().text().toStdString());
        runUnprepared(admin, statement);
        admin.close();
    }
    // The connection is removed only after the inner scope ends, because by then no QSqlDatabase
    // handle to it remains.
    QSqlDatabase::removeDatabase(name);
}

// The name of the large server database, asked of the server; the connection is closed
// again so that the database can be copied.
QString largeServerDatabaseName()
{
    const QString connection = QStringLiteral("article-bench-large-name");
    QString name;
    {
        QSqlDatabase large = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        configureServerConnection(large, benchmarkLocation().target);
        if (!large.open())
            throw std::runtime_error("cannot reach the large database: " + large.lastError().text().toStdString());
        QSqlQuery current = runStatement(large, QStringLiteral("select current_database()"), {});
        // The name stays empty if the query returns no row.
        name = current.next() ? current.value(0).toString() : QString();
        current.finish();
        large.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return name;
}

} // namespace

QString benchServerAdmin()
{
    return qEnvironmentVariable("ARTICLE_BENCH_DATABASE");
}

bool largeServerDatabaseGiven()
{
    return !benchServerAdmin().isEmpty() && benchmarkLocation().isServer();
}

ServerDatabase::ServerDatabase(const QString &templateName)
{
    // The process id plus this counter keeps names distinct; for example, the third database of
    // process 4242 is article_bench_4242_3.
    static int number = 0;
    name = QStringLiteral("article_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++number);
    runOnServerAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'").arg(name, templateName));
}

ServerDatabase::~ServerDatabase()
{
    // A destructor must not throw, so a failed drop only prints a warning; FORCE ends any sessions
    // still connected so they cannot block the drop.
    try {
        runOnServerAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    } catch (const std::exception &error) {
        qWarning("cannot drop the benchmark database %s: %s", qPrintable(name), error.what());
    }
}

DatabaseLocation ServerDatabase::location() const
{
    // The new database is reached on the same server, with the same credentials, as the
    // administrator connection.
    return DatabaseLocation::fromSetting(benchServerAdmin() + QStringLiteral(" dbname=") + name);
}

BenchDatabase::BenchDatabase(Engine engine)
{
    context.LoginDate = QStringLiteral("2026-03-15");
    context.CurUserName = QStringLiteral("系统管理员");
    // The File and LargeFile cases use this file path; the server cases replace it.
    location = DatabaseLocation::sqliteFile(folder.filePath(QStringLiteral("db.edb")));
    switch (engine) {
    case Engine::File:
        createDatabase(location);
        break;
    case Engine::Server:
        // The default template gives an empty database, and createDatabase then builds the schema
        // in it.
        location = server.emplace().location();
        createDatabase(location);
        break;
    case Engine::LargeFile:
        QFile::copy(benchmarkDatabase(), location.target);
        break;
    case Engine::LargeServer:
        // The name is read and its connection closed before the copy starts.
        location = server.emplace(largeServerDatabaseName()).location();
        break;
    case Engine::ServerUser:
        location = server.emplace().location();
        createDatabase(location);
        break;
    }
    dm.open(location);
    // Only ServerUser signs in, using the administrator's role and first password, so it runs
    // under a program user's rules.
    if (engine == Engine::ServerUser
        && !dm.signIn(userRoleName(dm.database(), context.CurUserName), firstAdministratorPassword(SqlEngine::PostgreSQL)))
        throw std::runtime_error("the administrator's login was refused");
}

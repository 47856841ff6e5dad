#include "BenchServer.h"
#include "largedb/LargeDatabase.h"

#include "store/NewDatabase.h"
#include "store/SqlStatement.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtGlobal>
#include <stdexcept>

namespace {

// Runs `statement` over a connection of its own to the server's administrator database.
void runOnServerAdmin(const QString &statement)
{
    const QString name = QStringLiteral("article-bench-admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        configureServerConnection(admin, benchServerAdmin());
        if (!admin.open())
            throw std::runtime_error("cannot reach the benchmark server: " + admin.lastError().text().toStdString());
        runUnprepared(admin, statement);
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QString benchServerAdmin()
{
    return qEnvironmentVariable("ARTICLE_BENCH_DATABASE");
}

ServerDatabase::ServerDatabase()
{
    static int number = 0;
    name = QStringLiteral("article_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++number);
    runOnServerAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
}

ServerDatabase::~ServerDatabase()
{
    try {
        runOnServerAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    } catch (const std::exception &error) {
        qWarning("cannot drop the benchmark database %s: %s", qPrintable(name), error.what());
    }
}

DatabaseLocation ServerDatabase::location() const
{
    return DatabaseLocation::fromSetting(benchServerAdmin() + QStringLiteral(" dbname=") + name);
}

BenchDatabase::BenchDatabase(Engine engine)
{
    context.LoginDate = QStringLiteral("2026-03-15");
    context.CurUserName = QStringLiteral("系统管理员");
    location = DatabaseLocation::sqliteFile(folder.filePath(QStringLiteral("db.edb")));
    if (engine == Engine::Server)
        location = server.emplace().location();
    if (engine == Engine::LargeFile)
        QFile::copy(benchmarkDatabase(), location.target);
    else
        createDatabase(location);
    dm.open(location);
}

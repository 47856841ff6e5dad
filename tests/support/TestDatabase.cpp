#include "support/TestDatabase.h"

#include "store/DatabaseError.h"
#include "store/NewDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

const QString kServerAdmin = QStringLiteral("article-test-server");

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

bool onTestServer()
{
    return qEnvironmentVariable("ARTICLE_TEST_ENGINE") == QLatin1String("postgresql");
}

QString newServerDatabase(QString *name)
{
    static int number = 0;
    *name = QStringLiteral("article_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++number);
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(*name));
    runOnServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(*name));
    return qEnvironmentVariable("ARTICLE_TEST_DATABASE") + QStringLiteral(" dbname=") + *name;
}

void dropServerDatabase(const QString &name)
{
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

TestDatabase::TestDatabase()
{
    context.AppDir = folder.path() + QLatin1Char('/');
    context.LoginDate = kTestLoginDate;
    context.CurUserName = QStringLiteral("系统管理员");
    context.CurUserID = QStringLiteral("1");
    if (onTestServer()) {
        m_location = DatabaseLocation::fromSetting(newServerDatabase(&m_serverDatabase));
    } else {
        m_location = DatabaseLocation::sqliteFile(databasePath());
    }
    createDatabase(m_location);
    dm.open(m_location);
}

TestDatabase::~TestDatabase()
{
    if (m_serverDatabase.isEmpty())
        return;
    dm.close();
    dropServerDatabase(m_serverDatabase);
}

QString TestDatabase::databasePath() const
{
    return folder.path() + QStringLiteral("/Data/db.edb");
}

QVariant TestDatabase::value(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = dm.select(statement, values);
    return query.next() ? query.value(0) : QVariant();
}

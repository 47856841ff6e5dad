/*
 * Opens a PostgreSQL connection for each web session under a name of its own in Qt's connection
 * registry, and removes it when the object is destroyed. open has three outcomes: it returns a
 * connection whose transactions are read only, returns nullptr for a refused password, or throws.
 */
#include "web/ReadOnlyConnection.h"

#include "store/DatabaseError.h"
#include "store/DatabaseLocation.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"

#include <QSqlError>

namespace {

QString nextConnectionName()
{
    // Each connection needs a distinct name in Qt's registry; the counter gives web-session-1,
    // web-session-2 and so on.
    static int made = 0;
    return QStringLiteral("web-session-%1").arg(++made);
}

} // namespace

std::unique_ptr<ReadOnlyConnection> ReadOnlyConnection::open(const QString &connectionText, const QString &role,
                                                             const QString &password)
{
    // The object exists before the registration, so a nullptr return or a throw lets its
    // destructor remove the half-made connection.
    std::unique_ptr<ReadOnlyConnection> connection(new ReadOnlyConnection(nextConnectionName()));
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection->m_name);
    configureServerConnection(database, connectionText);
    database.setUserName(role);
    database.setPassword(password);
    if (!database.open()) {
        const QString failure = database.lastError().text();
        if (passwordRefused(failure))
            return nullptr;
        throw DatabaseError(QStringLiteral("无法连接数据库服务器：%1")
                                .arg(serverFailureReason(failure)));
    }
    runUnprepared(database, QStringLiteral("SET client_encoding TO 'UTF8'"));
    // Every transaction of this connection, the implicit one of each statement too.
    runUnprepared(database, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    return connection;
}

ReadOnlyConnection::~ReadOnlyConnection()
{
    // false: look the connection up without opening it; it is closed before its name is released.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ReadOnlyConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

/*
 * Wraps one libpq connection for the tests. Opening it merges a base connection text from the
 * environment with an optional database and login. run executes one statement with its values
 * bound as parameters and keeps the rows, error text and SQLSTATE until the next call. value
 * builds on run for single-value queries and records a test failure when the statement is refused.
 * quotedIdentifier is a separate helper that doubles embedded quotes.
 */
#include "ServerSession.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <vector>

namespace {

// Notices ("identifier will be truncated") are no part of what the tests look at.
void ignoreNotice(void *, const char *)
{
}

} // namespace

ServerSession::ServerSession(const QString &database, const QString &role, const QString &password)
{
    // The first "dbname" is the test server's connection text, which libpq expands;
    // what follows it overrides the database, the login and the password.
    const QByteArray server = qgetenv("ARTICLE_TEST_DATABASE");
    // These byte arrays must outlive PQconnectdbParams, because the vectors below hold only
    // pointers into them.
    const QByteArray databaseName = database.toUtf8();
    const QByteArray roleName = role.toUtf8();
    const QByteArray secret = password.toUtf8();
    // The final argument 1 to PQconnectdbParams lets the first dbname be expanded as a full
    // connection text. connect_timeout caps the wait at ten seconds.
    std::vector<const char *> keys = {"dbname", "client_encoding", "connect_timeout"};
    std::vector<const char *> values = {server.constData(), "UTF8", "10"};
    // An empty database adds no override, so the database named in the connection text is used.
    if (!database.isEmpty()) {
        keys.push_back("dbname");
        values.push_back(databaseName.constData());
    }
    // User and password are added together, and only when a role is given.
    if (!role.isEmpty()) {
        keys.insert(keys.end(), {"user", "password"});
        values.insert(values.end(), {roleName.constData(), secret.constData()});
    }
    // PQconnectdbParams reads both arrays up to a null terminator.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_connection = PQconnectdbParams(keys.data(), values.data(), 1);
    // On failure the connection object is kept, so isOpen reports false and the destructor still
    // frees it.
    if (PQstatus(m_connection) != CONNECTION_OK) {
        m_error = QString::fromUtf8(PQerrorMessage(m_connection)).trimmed();
        return;
    }
    PQsetNoticeProcessor(m_connection, ignoreNotice, nullptr);
}

ServerSession::~ServerSession()
{
    PQfinish(m_connection);
}

bool ServerSession::isOpen() const
{
    return PQstatus(m_connection) == CONNECTION_OK;
}

bool ServerSession::run(const QString &statement, const QStringList &values)
{
    // Clearing first makes rows, error and state describe only this call, even when it returns
    // early.
    m_rows.clear();
    m_error.clear();
    m_state.clear();
    if (!isOpen()) {
        m_error = QStringLiteral("not connected");
        return false;
    }
    // The UTF-8 copies are gathered in texts, and the pointer list is built only after texts is
    // complete. This keeps every pointer valid through PQexecParams.
    std::vector<QByteArray> texts;
    for (const QString &value : values)
        texts.push_back(value.toUtf8());
    std::vector<const char *> parameters;
    for (const QByteArray &text : texts)
        parameters.push_back(text.constData());
    // The null types let the server infer each parameter's type. The last argument 0 asks for text
    // results, which is what fromUtf8 reads below.
    PGresult *result = PQexecParams(m_connection, statement.toUtf8().constData(), int(parameters.size()), nullptr,
                                    parameters.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // Statements that return no rows count as success, as well as queries.
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (ok) {
        for (int row = 0; row < PQntuples(result); ++row) {
            QStringList fields;
            for (int column = 0; column < PQnfields(result); ++column)
                fields << QString::fromUtf8(PQgetvalue(result, row, column));
            m_rows << fields;
        }
    } else {
        m_error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        m_state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    }
    PQclear(result);
    return ok;
}

QString ServerSession::value(const QString &statement, const QStringList &values)
{
    if (!run(statement, values)) {
        ADD_FAILURE() << statement.toStdString() << ": " << m_error.toStdString();
        return QString();
    }
    // A statement that succeeds with no rows also yields empty text, but records no failure.
    return m_rows.isEmpty() ? QString() : m_rows.first().value(0);
}

QString quotedIdentifier(const QString &name)
{
    QString inner = name;
    // Embedded quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

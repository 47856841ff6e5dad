#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct pg_conn;

// One plain libpq connection to a database of the test server, as any client makes one
// (psql, a script): no part of the program between the statements and the server.
// Closed when it goes out of scope.
class ServerSession {
public:
    // Connects to `database` as `role` with `password`; without a role, as the test
    // server's own login (a superuser), and without a database to the one that login
    // names. Host and port come from ARTICLE_TEST_DATABASE.
    explicit ServerSession(const QString &database = QString(), const QString &role = QString(),
                           const QString &password = QString());
    ~ServerSession();
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    bool isOpen() const;
    // Why the connection or the last statement failed.
    QString error() const { return m_error; }
    // The SQLSTATE of the last failed statement ("42501"), empty after a success.
    QString errorState() const { return m_state; }

    // Runs one statement, its values bound as $1, $2, …; false when the server refuses
    // it. The rows it returned, as text (NULL as empty text), are in rows().
    bool run(const QString &statement, const QStringList &values = {});
    const QList<QStringList> &rows() const { return m_rows; }
    // The first value of the first row of a statement that must succeed; empty when it
    // fails or returns no row (a test failure is recorded then).
    QString value(const QString &statement, const QStringList &values = {});

    pg_conn *connection() const { return m_connection; }

private:
    pg_conn *m_connection = nullptr;
    QString m_error;
    QString m_state;
    QList<QStringList> m_rows;
};

// `name` quoted as an SQL identifier ("库管甲@db" with its quotes).
QString quotedIdentifier(const QString &name);

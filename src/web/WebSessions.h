#pragma once

#include "web/ReadOnlyConnection.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>

// A logged-in visitor: the program user and their own read-only server connection.
struct WebSession {
    QString userName;
    std::unique_ptr<ReadOnlyConnection> connection;
    qint64 lastUse = 0; // milliseconds of the sessions' clock
};

// The sessions of the logged-in visitors, by the random token their cookie carries. A
// session ends at logout or after 30 minutes without a request; its connection is
// closed then. The clock is handed in, so that a test can move time on without waiting.
class WebSessions {
public:
    using Clock = std::function<qint64()>; // milliseconds of a monotonic clock
    static constexpr qint64 kIdleLimit = 30 * 60 * 1000;
    static constexpr int kMostPerUser = 5;

    explicit WebSessions(Clock now);

    // Starts a session and returns its token (64 hexadecimal digits); the user's least
    // recently used session ends when they already hold kMostPerUser.
    QByteArray open(const QString &userName, std::unique_ptr<ReadOnlyConnection> connection);
    // The session of `token`, its idle time started again; nullptr when there is none or
    // it has been idle too long (it is ended then).
    WebSession *find(const QByteArray &token);
    void close(const QByteArray &token);
    qsizetype count() const { return qsizetype(m_sessions.size()); }

private:
    // Ends every session idle for longer than the limit.
    void endIdle();
    // Ends the least recently used session of `userName` while they hold too many.
    void endOldestBeyondLimit(const QString &userName);

    Clock m_now;
    std::map<QByteArray, WebSession> m_sessions;
};

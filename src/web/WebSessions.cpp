/*
 * Keeps the logged-in sessions in a map by token, each owning its connection, so erasing an entry
 * closes its connection. Expiry is lazy: open and find first end every session idle past
 * kIdleLimit, and open also trims the user's sessions before adding the new one.
 */
#include "web/WebSessions.h"

#include <QRandomGenerator>

namespace {

constexpr int kTokenBytes = 32;

QByteArray newToken()
{
    QByteArray bytes(kTokenBytes, Qt::Uninitialized);
    // 32 random bytes from the system generator, filled as 8 32-bit words and returned as 64
    // hexadecimal digits.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), kTokenBytes / 4);
    return bytes.toHex();
}

} // namespace

WebSessions::WebSessions(Clock now) : m_now(std::move(now))
{
}

QByteArray WebSessions::open(const QString &userName, std::unique_ptr<ReadOnlyConnection> connection)
{
    endIdle();
    // Trimming runs before the new session exists, so a user holding 5 drops to 4 and the new one
    // brings them back to 5.
    endOldestBeyondLimit(userName);
    QByteArray token = newToken();
    m_sessions[token] = WebSession{userName, std::move(connection), m_now()};
    return token;
}

WebSession *WebSessions::find(const QByteArray &token)
{
    endIdle();
    const auto found = m_sessions.find(token);
    if (found == m_sessions.end())
        return nullptr;
    // Each successful lookup restarts the idle time.
    found->second.lastUse = m_now();
    return &found->second;
}

void WebSessions::close(const QByteArray &token)
{
    m_sessions.erase(token);
}

void WebSessions::endIdle()
{
    const qint64 now = m_now();
    // Only idle time strictly over the limit ends a session: one last used at 0 still lives at
    // 1,800,000 ms and ends at 1,800,001.
    std::erase_if(m_sessions, [now](const auto &entry) { return now - entry.second.lastUse > kIdleLimit; });
}

void WebSessions::endOldestBeyondLimit(const QString &userName)
{
    for (;;) {
        auto oldest = m_sessions.end();
        int held = 0;
        for (auto session = m_sessions.begin(); session != m_sessions.end(); ++session) {
            if (session->second.userName != userName)
                continue;
            ++held;
            if (oldest == m_sessions.end() || session->second.lastUse < oldest->second.lastUse)
                oldest = session;
        }
        // When held reaches the limit, oldest has been set, so the erase always has an entry; ties
        // keep the first in token order.
        if (held < kMostPerUser)
            return;
        m_sessions.erase(oldest);
    }
}

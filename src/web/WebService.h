#pragma once

#include "store/LoginThrottle.h"
#include "web/WebSessions.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <map>

// A request as the service reads it; the parts still percent-encoded as they came.
struct WebRequest {
    QByteArray method; // "GET", "POST", ...
    QByteArray path;   // "/i/A%20001"
    QByteArray query;  // "q=%E7%AC%94", without the "?"
    QByteArray cookie; // the Cookie header
    QByteArray body;   // a form's fields
    QString peer;      // the visitor's address
};

struct WebReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray &name) const;
};

// What article-web answers, apart from the sockets: the login, the sessions and the
// pages. It only reads: each session's connection is its user's own server login, read
// only, so the server's storage rules decide what the pages show.
class WebService {
public:
    struct Settings {
        QString connectionText; // the server, in libpq's terms, as --database gives it
        QString databaseName;   // the server database's own name: a user's login is "<user>@<it>"
        bool secure = false;    // served over HTTPS: the cookie is marked Secure
    };
    using Clock = WebSessions::Clock;

    WebService(Settings settings, Clock now);

    WebReply respond(const WebRequest &request);
    qsizetype sessionCount() const { return m_sessions.count(); }

    static inline const QByteArray kCookieName = QByteArrayLiteral("article_session");
    // A form body longer than this is refused.
    static constexpr qsizetype kLongestBody = 4096;

private:
    WebReply loginForm(const WebRequest &request);
    WebReply logIn(const WebRequest &request);
    WebReply logOut(const WebRequest &request);
    // The pages behind the login, for the visitor's session.
    WebReply page(const WebRequest &request, WebSession &session);
    WebReply itemPage(const QByteArray &encodedCode, WebSession &session);
    WebReply picture(const QByteArray &encodedCode, WebSession &session);
    WebReply searchPage(const WebRequest &request, WebSession &session);
    // The server login of a program user; empty when the name cannot be one.
    QString serverLogin(const QString &userName) const;
    // Whether the logged-in role is a user of the program: exactly one SUser row of `name`.
    static bool isProgramUser(const ReadOnlyConnection &connection, const QString &name);
    QString cookie(const QByteArray &token) const;

    Settings m_settings;
    Clock m_now;
    WebSessions m_sessions;
    std::map<QString, LoginThrottle> m_throttles; // by user name and visitor address
};

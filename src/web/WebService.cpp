/*
 * Answers each request without touching sockets: respond picks a route by method and path, the
 * login routes open or close sessions, and every other page needs a session found by the cookie. A
 * login opens the user's own read-only server connection and keeps it in WebSessions; each page
 * reads through that connection with the WebReads functions and renders with WebPages. Failed
 * logins are throttled per user name and visitor address in m_throttles. Every reply, whatever its
 * route, gets the same common headers last.
 */
#include "web/WebService.h"

#include "store/DatabaseError.h"
#include "store/ServerLogins.h"
#include "store/SqlStatement.h"
#include "web/WebInput.h"
#include "web/WebPages.h"
#include "web/WebReads.h"

#include <QDebug>
#include <QSqlQuery>
#include <QUrl>

namespace {

constexpr int kOk = 200;
constexpr int kSeeOther = 303;
constexpr int kBadRequest = 400;
constexpr int kUnauthorized = 401;
constexpr int kNotFound = 404;
constexpr int kMethodNotAllowed = 405;
constexpr int kPayloadTooLarge = 413;
constexpr int kTooManyRequests = 429;
constexpr int kServiceUnavailable = 503;

// Pages go out as UTF-8 with status 200 unless a status is given.
WebReply htmlReply(const QString &page, int status = kOk)
{
    return {status, QByteArrayLiteral("text/html; charset=utf-8"), page.toUtf8(), {}};
}

WebReply messageReply(int status, const QString &title, const QString &text, const QString &userName)
{
    return htmlReply(WebPages::message(title, text, userName), status);
}

// A 303 makes the browser fetch the location with GET, so a login or logout POST is not sent again
// on reload.
WebReply redirect(const QByteArray &location)
{
    return {kSeeOther, {}, {}, {{QByteArrayLiteral("Location"), location}}};
}

WebReply badInput(const QString &userName)
{
    return messageReply(kBadRequest, QStringLiteral("无效的输入"),
                        QStringLiteral("输入的内容不是有效的文字，请重新输入。"), userName);
}

WebReply tooLong(const QString &userName)
{
    return messageReply(kBadRequest, QStringLiteral("输入太长"),
                        QStringLiteral("输入的内容太长，最多 %1 个字。").arg(kLongestInput), userName);
}

WebReply notFound(const QString &userName)
{
    return messageReply(kNotFound, QStringLiteral("找不到页面"), QStringLiteral("没有这个页面。"), userName);
}

// Where a login may lead: a path of this service, never another site ("//host", "/\host").
QString safeNext(const QString &next)
{
    // For example, /i/A1 passes, while an empty value, i/A1, //host or /a\b all become /.
    const bool local = next.startsWith(QLatin1Char('/')) && !next.startsWith(QStringLiteral("//"))
                       && !next.contains(QLatin1Char('\\'));
    return local ? next : QStringLiteral("/");
}

QByteArray locationOf(const QString &path)
{
    // Characters in the kept set stay as they are, so an already encoded path such as /i/A%20001
    // passes unchanged, while a space or a non-ASCII character is encoded: /i/A 1 becomes
    // /i/A%201.
    return QUrl::toPercentEncoding(path, QByteArrayLiteral("/?=&%:;@+,-._~"));
}

// The part of a page path after "/<prefix>/": one segment, still encoded; nullopt when
// the path is not of that shape.
std::optional<QByteArray> segmentAfter(const QByteArray &path, const QByteArray &prefix)
{
    // For prefix i, /i/A%20001 gives A%20001, while /i/, /i and /i/A/B give nullopt.
    const QByteArray start = '/' + prefix + '/';
    if (!path.startsWith(start))
        return std::nullopt;
    const QByteArray segment = path.mid(start.size());
    if (segment.isEmpty() || segment.contains('/'))
        return std::nullopt;
    return segment;
}

// What every reply carries: no script, no framing, no other site's content, nothing kept
// in caches (the pages show stock that changes, and only to the logged-in user).
void addCommonHeaders(WebReply &reply)
{
    reply.headers.append({QByteArrayLiteral("Content-Security-Policy"),
                          QByteArrayLiteral("default-src 'none'; style-src 'self'; img-src 'self'; "
                                            "form-action 'self'; frame-ancestors 'none'")});
    reply.headers.append({QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")});
    reply.headers.append({QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer")});
    reply.headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")});
}

} // namespace

// The first header whose name matches case-insensitively, or an empty array.
QByteArray WebReply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Members are initialised in declaration order, so m_now copies the clock before it is moved into
// m_sessions; declaring m_sessions first would leave m_now with a moved-from function.
WebService::WebService(Settings settings, Clock now)
    : m_settings(std::move(settings)), m_now(now), m_sessions(std::move(now))
{
}

WebReply WebService::respond(const WebRequest &request)
{
    WebReply reply;
    // Any method other than GET and POST gets 405 before the path is looked at. The style sheet
    // and login need no session, and only a POST ends one; a GET to /logout falls through to the
    // session pages, where it is not found.
    const bool post = request.method == "POST";
    if (request.method != "GET" && !post) {
        reply = messageReply(kMethodNotAllowed, QStringLiteral("不支持的请求"), QStringLiteral("不支持这种请求。"), {});
    } else if (request.path == "/style.css") {
        reply = {kOk, QByteArrayLiteral("text/css; charset=utf-8"), WebPages::styleSheet(), {}};
    } else if (request.path == "/login") {
        reply = post ? logIn(request) : loginForm(request);
    } else if (request.path == "/logout" && post) {
        reply = logOut(request);
    } else if (WebSession *session = m_sessions.find(cookieValue(request.cookie, kCookieName))) {
        reply = post ? notFound(session->userName) : page(request, *session);
    } else {
        // Without a session the visitor goes to the login with the asked path and query encoded
        // once more as next, so /s?q=x becomes /login?next=%2Fs%3Fq%3Dx.
        const QByteArray asked = request.path + (request.query.isEmpty() ? QByteArray() : '?' + request.query);
        reply = redirect(QByteArrayLiteral("/login?next=") + QUrl::toPercentEncoding(QString::fromLatin1(asked)));
    }
    addCommonHeaders(reply);
    return reply;
}

WebReply WebService::loginForm(const WebRequest &request)
{
    // The form's fields come from the query, and next passes through safeNext before it reaches
    // the form.
    const std::optional<QHash<QString, QString>> fields = decodeFields(request.query);
    if (!fields)
        return badInput({});
    return htmlReply(WebPages::login({}, {}, safeNext(fields->value(QStringLiteral("next")))));
}

WebReply WebService::logIn(const WebRequest &request)
{
    // The size is checked before decoding, so a body over kLongestBody bytes is refused with 413
    // unparsed.
    if (request.body.size() > kLongestBody)
        return messageReply(kPayloadTooLarge, QStringLiteral("输入太长"), QStringLiteral("输入的内容太长。"), {});
    const std::optional<QHash<QString, QString>> fields = decodeFields(request.body);
    if (!fields)
        return badInput({});
    const QString name = fields->value(QStringLiteral("name"));
    const QString password = fields->value(QStringLiteral("password"));
    const QString next = safeNext(fields->value(QStringLiteral("next")));
    // Every refusal shows the login form again with the typed name and the checked next, never the
    // password.
    const auto again = [&](int status, const QString &message) {
        return htmlReply(WebPages::login(message, name, next), status);
    };
    if (name.isEmpty())
        return again(kBadRequest, QStringLiteral("用户名 不能为空！请输入 用户名！"));
    if (name.size() > kLongestInput)
        return again(kBadRequest, QStringLiteral("用户名 太长！"));

    // The newline joins name and address into one key, so each name from each address has its own
    // throttle.
    const QString throttleKey = name + QLatin1Char('\n') + request.peer;
    // try_emplace builds a throttle on the service's clock only when the key is new; an existing
    // one keeps its count.
    LoginThrottle &throttle = m_throttles.try_emplace(throttleKey, m_now).first->second;
    if (const qint64 wait = throttle.waitMilliseconds(); wait > 0)
        return again(kTooManyRequests, QStringLiteral("密码错误次数过多，请 %1 秒后再试。").arg((wait + 999) / 1000));

    std::unique_ptr<ReadOnlyConnection> connection;
    // A name that cannot be a server login skips the connection attempt but still counts as a
    // wrong password below, so it is throttled like any other.
    if (const QString role = serverLogin(name); !role.isEmpty()) {
        try {
            connection = ReadOnlyConnection::open(m_settings.connectionText, role, password);
            // A role whose password works but has no single SUser row of this name is also treated
            // as a wrong password.
            if (connection && !isProgramUser(*connection, name))
                connection.reset();
        } catch (const DatabaseError &error) {
            // A server error answers 503 with its text and records no wrong password.
            return again(kServiceUnavailable, error.text());
        }
    }
    if (!connection) {
        throttle.recordWrongPassword();
        return again(kUnauthorized, QStringLiteral("密码错误，请重新录入密码！"));
    }
    // A successful login clears the throttle for this name and address.
    m_throttles.erase(throttleKey);
    // The connection moves into the session, which owns it from here on.
    const QByteArray token = m_sessions.open(name, std::move(connection));
    WebReply reply = redirect(locationOf(next));
    reply.headers.append({QByteArrayLiteral("Set-Cookie"), cookie(token).toLatin1()});
    return reply;
}

WebReply WebService::logOut(const WebRequest &request)
{
    m_sessions.close(cookieValue(request.cookie, kCookieName));
    WebReply reply = redirect(QByteArrayLiteral("/login"));
    // The cookie is set empty with Max-Age=0 so the browser drops it; an unknown or missing token
    // closes nothing.
    reply.headers.append({QByteArrayLiteral("Set-Cookie"), (cookie({}) + QStringLiteral("; Max-Age=0")).toLatin1()});
    return reply;
}

QString WebService::cookie(const QByteArray &token) const
{
    // Gives article_session=<token>; Path=/; HttpOnly; SameSite=Strict, with ; Secure added when
    // the service runs over HTTPS.
    return QString::fromLatin1(kCookieName + '=' + token) + QStringLiteral("; Path=/; HttpOnly; SameSite=Strict")
           + (m_settings.secure ? QStringLiteral("; Secure") : QString());
}

QString WebService::serverLogin(const QString &userName) const
{
    try {
        return userRoleName(userName, m_settings.databaseName);
    } catch (const DatabaseError &) {
        return {}; // too long for a server login: no user has it
    }
}

bool WebService::isProgramUser(const ReadOnlyConnection &connection, const QString &name)
{
    QSqlQuery users = runStatement(connection.database(), QStringLiteral("SELECT count(*) FROM SUser WHERE UName = ?"),
                                   {name}, ResultRows::ForwardOnly);
    // No row, no match or two or more matching rows all give false.
    return users.next() && users.value(0).toInt() == 1;
}

WebReply WebService::page(const WebRequest &request, WebSession &session)
{
    try {
        // Paths are matched exactly; /i/<code> and /p/<code> take one still-encoded segment.
        if (request.path == "/")
            return htmlReply(WebPages::home(session.userName));
        if (request.path == "/s")
            return searchPage(request, session);
        if (request.path == "/overdue")
            return htmlReply(WebPages::overdue(overdueLoans(session.connection->database()), session.userName));
        if (const std::optional<QByteArray> code = segmentAfter(request.path, "i"))
            return itemPage(*code, session);
        if (const std::optional<QByteArray> code = segmentAfter(request.path, "p"))
            return picture(*code, session);
        return notFound(session.userName);
    } catch (const DatabaseError &error) {
        // The connection may be gone: the visitor logs in again, and the server's words
        // go to the service's log, not onto the page.
        qWarning().noquote() << "article-web:" << error.text();
        // Closing the session sends the next request to the login, and the message is built
        // without a user name for the same reason.
        m_sessions.close(cookieValue(request.cookie, kCookieName));
        return messageReply(kServiceUnavailable, QStringLiteral("无法读取数据"),
                            QStringLiteral("读取数据失败，请重新登录后再试。"), {});
    }
}

WebReply WebService::itemPage(const QByteArray &encodedCode, WebSession &session)
{
    // Text that does not decode is 400, text over kLongestInput characters is 400 too, and an
    // unknown code is 404 naming the code.
    const std::optional<QString> code = decodeText(encodedCode);
    if (!code)
        return badInput(session.userName);
    if (code->size() > kLongestInput)
        return tooLong(session.userName);
    const std::optional<ItemFacts> item = readItem(session.connection->database(), *code);
    if (!item) {
        return messageReply(kNotFound, QStringLiteral("找不到物品"),
                            QStringLiteral("没有编码为“%1”的物品。").arg(*code), session.userName);
    }
    return htmlReply(WebPages::item(*item, session.userName));
}

WebReply WebService::picture(const QByteArray &encodedCode, WebSession &session)
{
    const std::optional<QString> code = decodeText(encodedCode);
    // Every failure here, bad code or no picture alike, answers 404.
    if (!code || code->size() > kLongestInput)
        return notFound(session.userName);
    const QByteArray jpeg = itemPicture(session.connection->database(), *code);
    if (jpeg.isEmpty())
        return notFound(session.userName);
    return {kOk, QByteArrayLiteral("image/jpeg"), jpeg, {}};
}

WebReply WebService::searchPage(const WebRequest &request, WebSession &session)
{
    const std::optional<QHash<QString, QString>> fields = decodeFields(request.query);
    if (!fields)
        return badInput(session.userName);
    // Spaces are trimmed before the checks, so a query of only spaces shows the start page instead
    // of searching.
    const QString text = fields->value(QStringLiteral("q")).trimmed();
    if (text.size() > kLongestInput)
        return tooLong(session.userName);
    if (text.isEmpty())
        return htmlReply(WebPages::home(session.userName));
    return htmlReply(WebPages::search(text, searchItems(session.connection->database(), text), session.userName));
}

// Logging in as a program user's own server login, the session cookie and its end, the
// back-off after wrong passwords, and the read-only connection.
#include "WebFixture.h"

#include "store/DatabaseError.h"
#include "store/ServerLogins.h"
#include "store/SqlStatement.h"
#include "web/ReadOnlyConnection.h"

using WebSessionTest = WebFixture;

TEST_F(WebSessionTest, PagesNeedALoginAndLeadBackToTheAskedPage)
{
    // get splits the path at '?' into path and query before calling respond, the same way a
    // browser request arrives.
    const WebReply asked = get("/i/BJ-001?x=1", {});
    EXPECT_EQ(asked.status, 303);
    // Each '/', '?' and '=' of the asked page is percent-encoded, so "/i/BJ-001?x=1" becomes
    // "%2Fi%2FBJ-001%3Fx%3D1" and survives inside one query parameter.
    EXPECT_EQ(asked.header("Location"), "/login?next=%2Fi%2FBJ-001%3Fx%3D1");
    const WebReply form = get(asked.header("Location"), {});
    EXPECT_EQ(form.status, 200);
    // The login form carries the decoded target in its next field, so the asked page, query
    // included, is posted back with the password.
    EXPECT_TRUE(text(form).contains(QStringLiteral("value=\"/i/BJ-001?x=1\"")));

    // Name and password are percent-encoded because kPassword contains a quote and a percent sign
    // that would otherwise break the form body.
    const WebReply login = service->respond({"POST", "/login", {}, {},
                                             "name=" + QUrl::toPercentEncoding(kKeeper) + "&password="
                                                 + QUrl::toPercentEncoding(kPassword) + "&next=%2Fi%2FBJ-001",
                                             QStringLiteral("192.0.2.7")});
    EXPECT_EQ(login.status, 303);
    EXPECT_EQ(login.header("Location"), "/i/BJ-001");
    // Another site is never where a login leads.
    for (const QByteArray next : {"https%3A%2F%2Fevil.example%2F", "%2F%2Fevil.example", "%2F%5Cevil.example"}) {
        const WebReply elsewhere = service->respond({"POST", "/login", {}, {},
                                                     "name=" + QUrl::toPercentEncoding(kKeeper) + "&password="
                                                         + QUrl::toPercentEncoding(kPassword) + "&next=" + next,
                                                     QStringLiteral("192.0.2.7")});
        // The streamed value names the failing case in the test output.
        EXPECT_EQ(elsewhere.header("Location"), "/") << next.toStdString();
    }
}

TEST_F(WebSessionTest, CookieIsHttpOnlyStrictAndSecureOnlyUnderHttps)
{
    const QByteArray body = "name=" + QUrl::toPercentEncoding(kKeeper) + "&password=" + QUrl::toPercentEncoding(kPassword);
    const WebRequest login{"POST", "/login", {}, {}, body, QStringLiteral("192.0.2.7")};
    const QByteArray plain = service->respond(login).header("Set-Cookie");
    // The streamed header shows the whole cookie line when the name check fails.
    EXPECT_TRUE(plain.startsWith("article_session=")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("; HttpOnly"));
    EXPECT_TRUE(plain.contains("; SameSite=Strict"));
    EXPECT_TRUE(plain.contains("; Path=/"));
    // settings() defaults to secure = false, so the plain service must leave Secure out entirely.
    EXPECT_FALSE(plain.contains("Secure"));
    EXPECT_FALSE(plain.contains("Max-Age")) << "a session cookie, gone with the browser";

    // A second service on the same database and clock, built with settings(true), answers the same
    // login request; its cookie must end with "; Secure".
    WebService https(settings(true), [this] { return now; });
    EXPECT_TRUE(https.respond(login).header("Set-Cookie").endsWith("; Secure"));
}

TEST_F(WebSessionTest, SessionEndsAfterThirtyIdleMinutesAndAtLogout)
{
    const QByteArray cookie = logIn(kKeeper, kPassword);
    // logIn returns an empty cookie when the login is refused, and every check below depends on a
    // live session.
    ASSERT_FALSE(cookie.isEmpty());
    now += WebSessions::kIdleLimit; // exactly 30 minutes idle: still on
    // A request at exactly kIdleLimit still succeeds, so a session ends only when the idle time is
    // longer than the limit.
    EXPECT_EQ(get("/", cookie).status, 200);
    now += WebSessions::kIdleLimit - 1; // each request starts the idle time again
    EXPECT_EQ(get("/i/BJ-001", cookie).status, 200);
    // Idle time is counted from the previous request, not from the login, so only this step, one
    // millisecond past the limit, ends the session.
    now += WebSessions::kIdleLimit + 1;
    EXPECT_EQ(get("/i/BJ-001", cookie).status, 303);
    EXPECT_EQ(service->sessionCount(), 0) << "its connection is closed";

    const QByteArray again = logIn(kKeeper, kPassword);
    // The logout request carries the cookie in the fourth field and has no body.
    const WebReply logout = service->respond({"POST", "/logout", {}, again, {}, QStringLiteral("192.0.2.7")});
    EXPECT_EQ(logout.status, 303);
    // Max-Age=0 makes the browser drop the cookie at once, and the session count falls to zero on
    // the server as well.
    EXPECT_TRUE(logout.header("Set-Cookie").contains("Max-Age=0"));
    EXPECT_EQ(service->sessionCount(), 0);
    EXPECT_EQ(get("/", again).status, 303);
    // A guessed or altered cookie is no session.
    EXPECT_EQ(get("/", "article_session=" + QByteArray(64, '0')).status, 303);
}

TEST_F(WebSessionTest, LoggingInAgainAndAgainKeepsAFewSessionsPerUser)
{
    QList<QByteArray> cookies;
    // Logins are made kMostPerUser + 2 times, each 1000 ms after the previous one, so their
    // last-use times are strictly ordered and cookies[0] and cookies[1] are the oldest.
    for (int login = 0; login < WebSessions::kMostPerUser + 2; ++login) {
        cookies << logIn(kKeeper, kPassword);
        now += 1000;
    }
    const QByteArray other = logIn(kAdmin, db->adminPassword());
    // The keeper is held to kMostPerUser sessions and the administrator adds one more; the extra
    // logins evicted older sessions rather than being refused.
    EXPECT_EQ(service->sessionCount(), WebSessions::kMostPerUser + 1);
    // The two least recently used ended; the other user keeps theirs.
    EXPECT_EQ(get("/", cookies[0]).status, 303);
    EXPECT_EQ(get("/", cookies[1]).status, 303);
    // The streamed index shows which kept cookie failed.
    for (qsizetype kept = 2; kept < cookies.size(); ++kept)
        EXPECT_EQ(get("/", cookies[kept]).status, 200) << kept;
    EXPECT_EQ(get("/", other).status, 200);
}

TEST_F(WebSessionTest, WrongPasswordsWaitLikeTheDesktopLogin)
{
    // tryPassword posts without a next field and from a peer address the caller chooses, so the
    // test can vary the address independently of the name.
    const auto tryPassword = [this](const QString &name, const QString &password, const QString &peer) {
        const QByteArray body = "name=" + QUrl::toPercentEncoding(name) + "&password=" + QUrl::toPercentEncoding(password);
        return service->respond({"POST", "/login", {}, {}, body, peer});
    };
    const QString phone = QStringLiteral("192.0.2.7");
    for (int attempt = 0; attempt < 3; ++attempt) {
        const WebReply wrong = tryPassword(kKeeper, QStringLiteral("wrong"), phone);
        // Each of the first three wrong tries is refused with 401, shows the desktop's
        // wrong-password message and sets no cookie.
        EXPECT_EQ(wrong.status, 401);
        EXPECT_TRUE(text(wrong).contains(QStringLiteral("密码错误，请重新录入密码！")));
        EXPECT_TRUE(wrong.header("Set-Cookie").isEmpty());
    }
    // The fourth wrong try in a row must wait a second: even the right password then.
    const WebReply waiting = tryPassword(kKeeper, kPassword, phone);
    // After three wrong tries the fourth is refused with 429 before the password is judged.
    EXPECT_EQ(waiting.status, 429);
    EXPECT_TRUE(text(waiting).contains(QStringLiteral("请 1 秒后再试")));
    // Another phone, or another name, is not held up.
    EXPECT_EQ(tryPassword(kKeeper, kPassword, QStringLiteral("192.0.2.8")).status, 303);
    // Advancing the clock by 1000 ms, the one second the page asked for, lets the right password
    // through from the held-up address.
    now += 1000;
    EXPECT_EQ(tryPassword(kKeeper, kPassword, phone).status, 303);
    // Two sessions now exist: one from the other address and one after the wait.
    EXPECT_EQ(service->sessionCount(), 2);

    // A name that is no user, and a server login that is no user of this database.
    EXPECT_EQ(tryPassword(QStringLiteral("nobody"), kPassword, phone).status, 401);
    // An empty name is rejected as a bad request (400), while an unknown or an 80-character name
    // gets the same 401 as a wrong password.
    EXPECT_EQ(tryPassword(QString(), kPassword, phone).status, 400);
    EXPECT_EQ(tryPassword(QString(80, QLatin1Char('x')), kPassword, phone).status, 401);
}

TEST_F(WebSessionTest, SessionConnectionOnlyReads)
{
    // userRoleName gives the server role of the administrator, the role a web session connects
    // with.
    const QString role = userRoleName(db->dm.database(), kAdmin);
    // A wrong password makes open return nullptr instead of a connection.
    EXPECT_EQ(ReadOnlyConnection::open(db->location().target, role, QStringLiteral("wrong")), nullptr);
    const std::unique_ptr<ReadOnlyConnection> connection =
        ReadOnlyConnection::open(db->location().target, role, db->adminPassword());
    ASSERT_NE(connection, nullptr);
    // Both an update and an insert through the session connection must throw DatabaseError.
    EXPECT_THROW(runStatement(connection->database(), QStringLiteral("update UArticle set AName = 'x'")),
                 DatabaseError);
    EXPECT_THROW(runStatement(connection->database(), QStringLiteral("insert into SUnit (UName) values ('x')")),
                 DatabaseError);
    // The count is read through the fixture's own connection, confirming the refused update
    // changed no row.
    EXPECT_EQ(db->value(QStringLiteral("select count(*) from UArticle where AName = 'x'")).toInt(), 0);
}

// article-web over real sockets: the replies as a browser gets them, and the program's
// refusal of a database file.
#include "WebFixture.h"

#include "web/WebServer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Status, body and Set-Cookie header of one reply, read before the reply is deleted.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray cookie;
};

Answer waitFor(QNetworkReply *reply)
{
    // A reply that has already finished will not emit finished again, so isFinished is checked
    // first; otherwise the wait lasts at most 10 seconds.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    EXPECT_TRUE(reply->isFinished() || finished.wait(10000));
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                  reply->rawHeader("Set-Cookie")};
    // The caller owns the reply; deleteLater frees it once control is back in the event loop.
    reply->deleteLater();
    return answer;
}

} // namespace

using WebServerTest = WebFixture;

TEST_F(WebServerTest, BrowserLogsInAndReadsAnItemPage)
{
    WebServer server(*service);
    // Port 0 lets the system pick a free port; a returned 0 means listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    QNetworkAccessManager browser;
    const auto request = [&](const QString &path) {
        QNetworkRequest asked(QUrl(base + path));
        // Redirects are not followed, so the 303 after login is seen as it is.
        asked.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        return asked;
    };

    const Answer form = waitFor(browser.get(request(QStringLiteral("/login"))));
    EXPECT_EQ(form.status, 200);
    EXPECT_TRUE(QString::fromUtf8(form.body).contains(QStringLiteral("<button type=\"submit\">登录</button>")));

    QNetworkRequest login = request(QStringLiteral("/login"));
    login.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The form body is percent-encoded like a browser's form post.
    const Answer loggedIn = waitFor(browser.post(
        login, "name=" + QUrl::toPercentEncoding(kKeeper) + "&password=" + QUrl::toPercentEncoding(kPassword)));
    EXPECT_EQ(loggedIn.status, 303);
    // The cookie jar of the access manager keeps the session cookie, so the requests below are
    // made as the logged-in user.
    EXPECT_TRUE(loggedIn.cookie.contains("HttpOnly")) << loggedIn.cookie.toStdString();

    const Answer item = waitFor(browser.get(request(QStringLiteral("/i/BJ-001"))));
    EXPECT_EQ(item.status, 200);
    EXPECT_TRUE(QString::fromUtf8(item.body).contains(QStringLiteral("中性笔")));
    // The stylesheet is served too, with a body that holds CSS rules.
    const Answer style = waitFor(browser.get(request(QStringLiteral("/style.css"))));
    EXPECT_EQ(style.status, 200);
    EXPECT_TRUE(style.body.contains("body{"));
}

TEST(WebProgram, RefusesADatabaseFileAndAnUnreachableServer)
{
    QTemporaryDir folder;
    // The article-web program is looked for in the test executable's own folder.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/article-web");
    struct Case {
        QStringList arguments;
        int status;
        const char *says;
    };
    // A database file is refused with exit code 2; a server that does not answer gives exit code 1
    // after the two-second connect timeout; an invalid --listen value gives 2 with a message
    // naming the option.
    const QList<Case> cases = {
        {{QStringLiteral("--database"), folder.filePath(QStringLiteral("db.edb"))}, 2, "只用于网络版"},
        {{QStringLiteral("--database"), QStringLiteral("host=127.0.0.1 port=1 dbname=x connect_timeout=2")}, 1,
         "无法连接数据库服务器"},
        {{QStringLiteral("--database"), QStringLiteral("host=127.0.0.1 dbname=x"), QStringLiteral("--listen"),
          QStringLiteral("nowhere")},
         2, "--listen"},
    };
    for (const Case &start : cases) {
        QProcess web;
        web.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        web.start(program, start.arguments);
        // Twenty seconds leaves room beyond the connect timeout of the second case.
        ASSERT_TRUE(web.waitForFinished(20000)) << start.arguments.join(' ').toStdString();
        EXPECT_EQ(web.exitCode(), start.status) << start.arguments.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(web.readAllStandardError()).contains(QString::fromUtf8(start.says)))
            << start.arguments.join(' ').toStdString();
    }
}

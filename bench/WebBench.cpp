// article-web on a server: an item page, and 50 requests at once over sockets. On the
// ten-year database when ARTICLE_BENCH_LARGE_DATABASE names a server database (its
// "系统管理员" keeps the default password), else on a small new database on the
// ARTICLE_BENCH_DATABASE server; skipped without a server.
#include "BenchServer.h"
#include "largedb/LargeDatabase.h"
#include "store/ServerLogins.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"
#include "web/WebServer.h"
#include "web/WebService.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kAdministrator = QStringLiteral("系统管理员");

// The item with the most ledger rows: the longest page to read.
QString busiestItem(const QSqlDatabase &database)
{
    // Ranks items by their count of UWList rows and takes the first, so ties go to whichever the
    // server returns first; an empty ledger yields no row and an empty code, which the setup later
    // reports as a failure.
    QSqlQuery item = runStatement(database,
        QStringLiteral("SELECT theNum FROM UArticle WHERE ID = (SELECT AID FROM UWList GROUP BY AID "
                       "ORDER BY count(*) DESC LIMIT 1)"));
    return item.next() ? item.value(0).toString() : QString();
}

// A small stock for runs without the large database: one item with 300 purchases in each
// of two storages, the ledger's running balances as a save writes them.
void fillSmallStock(TfrmDM &dm)
{
    // All inserts are committed together at the end, so the ledger rows and the stock counts go in
    // as one save.
    Transaction transaction(dm);
    dm.myESQL(QStringLiteral("insert into UArticle (theNum, AName, AStandard, AUnit, APrice, thePY, Remark) "
                             "values ('WEB-001', '中性笔', '0.5mm', '支', 2, 'ZXB', '')"));
    dm.myESQL(QStringLiteral("insert into SStorage (SName, Remark, thePY) values ('二号库', '', 'EHK')"));
    // One stock row of 300 for each storage whose ID is 1 or 2, matching the 300 purchases each
    // storage gets below.
    dm.myESQL(QStringLiteral("insert into UWare (AID, SID, WCount) select a.ID, s.ID, 300 from UArticle a, "
                             "SStorage s where a.theNum = 'WEB-001' and s.ID in (1, 2)"));
    // Odd n go to storage 2 and even n to storage 1, and (n + 1) / 2 is that storage's running
    // balance. For example, n = 5 gives storage 2 with balance 3 and n = 6 gives storage 1 with
    // balance 3, so both end at 300. Document numbers pad n to four digits, so n = 7 gives
    // 2603150007.
    dm.myESQL(QStringLiteral("insert into UWList (theType, theNum, SID, AID, theIn, theOut, theDate, UName, KCCount) "
                             "select '采购入库', '260315' || lpad(n::text, 4, '0'), 1 + n % 2, a.ID, 1, 0, "
                             "'2026-03-15', '系统管理员', (n + 1) / 2 from generate_series(1, 600) n, UArticle a "
                             "where a.theNum = 'WEB-001' order by n"));
    transaction.commit();
}

// The service over the database of the run, with 系统管理员 logged in.
struct WebBenchSetup {
    std::unique_ptr<QCoreApplication> app;
    // Set only when no large server database is named.
    std::optional<BenchDatabase> small;
    std::unique_ptr<WebService> service;
    QElapsedTimer clock;
    // Only the name=value part of the login's Set-Cookie, sent back with every request.
    QByteArray cookie;
    QString code;
    // Non-empty means each benchmark skips with this text.
    QString failure;

    WebBenchSetup()
    {
        DatabaseLocation location;
        QString databaseName;
        if (largeServerDatabaseGiven()) {
            static int argc = 0;
            app = std::make_unique<QCoreApplication>(argc, nullptr);
            location = benchmarkLocation();
            const QString probe = QStringLiteral("article-bench-web");
            {
                // A separate connection just for reading the busiest item and the database name.
                // If it does not open, the code stays empty and the setup fails after login.
                QSqlDatabase large = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), probe);
                configureServerConnection(large, location.target);
                if (large.open()) {
                    code = busiestItem(large);
                    QSqlQuery name = runStatement(large, QStringLiteral("SELECT current_database()"));
                    databaseName = name.next() ? name.value(0).toString() : QString();
                }
            }
            // The inner scope has already destroyed the QSqlDatabase and QSqlQuery objects, as Qt
            // expects before it removes a connection.
            QSqlDatabase::removeDatabase(probe);
        } else if (!benchServerAdmin().isEmpty()) {
            small.emplace(Engine::Server);
            fillSmallStock(small->dm);
            location = small->location;
            code = QStringLiteral("WEB-001");
            QSqlQuery name = small->dm.select(QStringLiteral("SELECT current_database()"));
            databaseName = name.next() ? name.value(0).toString() : QString();
        } else {
            failure = QStringLiteral("needs a server: ARTICLE_BENCH_DATABASE or ARTICLE_BENCH_LARGE_DATABASE");
            return;
        }
        // The service reads its time from this clock through a lambda capturing this, so the setup
        // must stay in place and outlive the service, which it owns.
        clock.start();
        service = std::make_unique<WebService>(WebService::Settings{location.target, databaseName, false},
                                               [this] { return clock.elapsed(); });
        const QByteArray body = "name=" + QUrl::toPercentEncoding(kAdministrator) + "&password="
                                + QUrl::toPercentEncoding(firstAdministratorPassword(SqlEngine::PostgreSQL));
        const WebReply login = service->respond({"POST", "/login", {}, {}, body, QStringLiteral("127.0.0.1")});
        cookie = login.header("Set-Cookie");
        // Cutting at the first ';' drops attributes such as Path. With no ';', indexOf gives -1
        // and left keeps the whole header.
        cookie = cookie.left(cookie.indexOf(';'));
        // 303 is the redirect a successful login answers with.
        if (login.status != 303 || code.isEmpty())
            failure = QStringLiteral("the login or the item was not found");
    }

    // Unreserved characters pass unchanged, so WEB-001 gives /i/WEB-001.
    QByteArray itemPath() const { return QByteArrayLiteral("/i/") + QUrl::toPercentEncoding(code); }
};

void BM_WebItemPage(benchmark::State &state)
{
    // Each benchmark builds its own setup and login outside the timed loop.
    WebBenchSetup setup;
    if (!setup.failure.isEmpty()) {
        state.SkipWithError(qPrintable(setup.failure));
        return;
    }
    for (auto _ : state) {
        const WebReply page = setup.service->respond({"GET", setup.itemPath(), {}, setup.cookie, {}, {}});
        if (page.status != 200)
            state.SkipWithError("the item page failed");
        benchmark::DoNotOptimize(page.body.size());
    }
}
BENCHMARK(BM_WebItemPage)->Unit(benchmark::kMillisecond);

// `clients` sockets open at once, each asking for the item page; the number of 200 replies.
int serveAtOnce(quint16 port, const QByteArray &request, int clients)
{
    // answered counts sockets finished by a full reply or an error, ok only the 200 replies; the
    // loop ends when answered reaches clients.
    int answered = 0;
    int ok = 0;
    QEventLoop loop;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int client = 0; client < clients; ++client) {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *raw = socket.get();
        // Each socket's buffer is shared with its lambda so it lives as long as the connection.
        auto received = std::make_shared<QByteArray>();
        QObject::connect(raw, &QTcpSocket::connected, raw, [raw, request] { raw->write(request); });
        // The reference captures are valid because the loop runs before this function returns.
        QObject::connect(raw, &QTcpSocket::readyRead, raw, [&, raw, received] {
            *received += raw->readAll();
            const qsizetype headerEnd = received->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QByteArray header = received->left(headerEnd).toLower();
            const qsizetype lengthAt = header.indexOf("content-length:");
            // 15 is the length of "content-length:". The reply is complete once the bytes after
            // the blank line reach that length. With headerEnd 100 and length 2000, it waits until
            // 2104 bytes are in. A reply without Content-Length is never taken as complete here.
            const qsizetype length = header.mid(lengthAt + 15, header.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
            if (lengthAt < 0 || received->size() - headerEnd - 4 < length)
                return;
            ok += received->startsWith("HTTP/1.1 200") ? 1 : 0;
            raw->disconnectFromHost();
            if (++answered == clients)
                loop.quit();
        });
        QObject::connect(raw, &QTcpSocket::errorOccurred, raw, [&] {
            if (++answered == clients)
                loop.quit();
        });
        raw->connectToHost(QHostAddress::LocalHost, port);
        sockets.push_back(std::move(socket));
    }
    // After 60 seconds the loop quits anyway, and unfinished sockets count as not served.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return ok;
}

void BM_Web50RequestsAtOnce(benchmark::State &state)
{
    WebBenchSetup setup;
    if (!setup.failure.isEmpty()) {
        state.SkipWithError(qPrintable(setup.failure));
        return;
    }
    WebServer server(*setup.service);
    // Port 0 lets the system choose a free port, which listen returns.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    const QByteArray request = "GET " + setup.itemPath() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + setup.cookie
                               + "\r\n\r\n";
    constexpr int kClients = 50;
    int failed = 0;
    for (auto _ : state)
        failed += kClients - serveAtOnce(port, request, kClients);
    state.counters["failed"] = failed;
    if (failed > 0)
        state.SkipWithError("some requests were not served");
}
BENCHMARK(BM_Web50RequestsAtOnce)->Unit(benchmark::kMillisecond);

} // namespace

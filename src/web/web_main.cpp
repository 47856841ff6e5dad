// article-web: the pages of the network edition for phones. Started with the server
// connection of the desktop program (--database or ARTICLE_DATABASE) and the address to
// listen on (--listen, 127.0.0.1:8080 unless given); with --certificate and --key it
// serves HTTPS.
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/DatabaseLocation.h"
#include "store/TfrmDM.h"
#include "web/WebServer.h"
#include "web/WebService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslKey>
#include <QTextStream>

namespace {

// Exit code for bad command-line input; failures reaching the server or listening exit with 1.
constexpr int kUsageStatus = 2;
const QString kDefaultListen = QStringLiteral("127.0.0.1:8080");

struct Options {
    QString database, listen, certificate, key;
};

Options readOptions(QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "网络版的手机网页：扫描物品标签上的二维码，查看物品的库存、出入库记录和借用。\n"
        "用户以本程序的用户名和密码登录，只能查看，不能修改。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("database"),
                      QStringLiteral("数据库服务器的连接（postgresql://主机:端口/数据库，或 host=… dbname=… 形式）；"
                                     "不给出时读取环境变量 ARTICLE_DATABASE。"),
                      QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("listen"),
                      QStringLiteral("监听的地址和端口，默认 %1；对局域网开放用 0.0.0.0:8080。").arg(kDefaultListen),
                      QStringLiteral("ADDRESS:PORT"), kDefaultListen});
    parser.addOption({QStringLiteral("certificate"), QStringLiteral("HTTPS 的证书文件（PEM），与 --key 一起使用。"),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("key"), QStringLiteral("HTTPS 证书的私钥文件（PEM）。"), QStringLiteral("FILE")});
    parser.process(app);
    // --database wins whenever it is given, even empty; only otherwise is ARTICLE_DATABASE read.
    const QString database = parser.isSet(QStringLiteral("database"))
                                 ? parser.value(QStringLiteral("database"))
                                 : qEnvironmentVariable("ARTICLE_DATABASE");
    return Options{database, parser.value(QStringLiteral("listen")), parser.value(QStringLiteral("certificate")),
                   parser.value(QStringLiteral("key"))};
}

// The server database's own name, read through the connection setting's login; throws
// DatabaseError when it cannot be reached or holds no database of this program.
QString serverDatabaseName(const DatabaseLocation &location)
{
    // Opens the program's data module on the setting's own login, checks the data, then asks the
    // server for its database name; no row gives an empty name.
    const AppContext context;
    TfrmDM dm(context);
    dm.open(location);
    if (!dm.myCheckData())
        throw DatabaseError(QStringLiteral("%1 不是本程序的数据库。").arg(location.shownName()));
    QSqlQuery name = dm.select(QStringLiteral("SELECT current_database()"));
    return name.next() ? name.value(0).toString() : QString();
}

bool setUpTls(WebServer &server, const Options &options, QTextStream &err)
{
    QFile certificateFile(options.certificate);
    QFile keyFile(options.key);
    // Either file failing to open stops the start, which also covers giving only one of
    // --certificate and --key, since the other name is empty.
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        err << QStringLiteral("无法读取证书或私钥文件：%1，%2").arg(options.certificate, options.key) << '\n';
        return false;
    }
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    // The key is read as RSA first; if that fails, the file is rewound and read again as an EC
    // key, since the first read moved past its start.
    QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
    if (key.isNull()) {
        keyFile.seek(0);
        key = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
    }
    if (certificate.isNull() || key.isNull()) {
        err << QStringLiteral("证书或私钥文件无法识别（需要 PEM 格式）。") << '\n';
        return false;
    }
    server.sslSetup(certificate, key);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("article-web"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ARTICLE_VERSION));
    QTextStream err(stderr);
    const Options options = readOptions(app);

    // Only a server setting is accepted; an empty one or a local data file exits with the usage
    // code.
    const DatabaseLocation location = DatabaseLocation::fromSetting(options.database);
    if (options.database.isEmpty() || !location.isServer()) {
        err << QStringLiteral("article-web 只用于网络版：请用 --database 或 ARTICLE_DATABASE 给出数据库服务器的连接"
                              "（postgresql://主机:端口/数据库），单机版的数据文件不能使用。")
            << '\n';
        return kUsageStatus;
    }
    // The last colon splits address and port, so an IPv6 address keeps its own colons: ::1:8080
    // gives ::1 and 8080. A missing colon, an unreadable address, or a port that is 0, not a
    // number or above 65535 is refused.
    const qsizetype colon = options.listen.lastIndexOf(QLatin1Char(':'));
    const QHostAddress address(options.listen.left(colon));
    const uint port = options.listen.mid(colon + 1).toUInt();
    if (colon < 0 || address.isNull() || port == 0 || port > 65535) {
        err << QStringLiteral("--listen 应为 地址:端口，例如 %1。").arg(kDefaultListen) << '\n';
        return kUsageStatus;
    }
    // Giving either file turns on HTTPS, and setUpTls then needs both.
    const bool secure = !options.certificate.isEmpty() || !options.key.isEmpty();

    WebService::Settings settings{options.database, {}, secure};
    try {
        // The name is read once at start and used to form each user's server login.
        settings.databaseName = serverDatabaseName(location);
    } catch (const DatabaseError &error) {
        err << error.text() << '\n';
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    // The clock is milliseconds since start from a monotonic timer, captured by reference; it
    // lives until main returns, as long as the service and server.
    WebService service(settings, [&clock] { return clock.elapsed(); });
    WebServer server(service);
    if (secure && !setUpTls(server, options, err))
        return kUsageStatus;
    // listen returns the bound port, and 0 means it failed.
    if (server.listen(address, quint16(port)) == 0) {
        err << QStringLiteral("无法监听 %1。").arg(options.listen) << '\n';
        return 1;
    }
    QTextStream(stdout) << QStringLiteral("article-web 在 %1://%2 提供服务。")
                               .arg(secure ? QStringLiteral("https") : QStringLiteral("http"), options.listen)
                        << Qt::endl;
    // From here requests are answered one by one on the event loop.
    return app.exec();
}

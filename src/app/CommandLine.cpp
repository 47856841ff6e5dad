/*
 * Parses the command line with a temporary QCoreApplication, before the GUI application exists,
 * and turns it into start options or an exit status. Help, version and parse errors print their
 * text and return a status at once. Otherwise the start flags and the organisation name are
 * returned for the caller to go on with.
 */
#include "app/CommandLine.h"

#include "store/AppContext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

CommandLine readCommandLine(int &argc, char **argv)
{
    QCoreApplication app(argc, argv); // no window system: gone before the program's own
    QCoreApplication::setApplicationName(kProgramTitle);
    QCoreApplication::setApplicationVersion(QStringLiteral(ARTICLE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("物品的入库、出库、库存、查询、统计与标签。"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // --database is registered only so that the parser accepts it and lists it in the help; its
    // value is not read here but later from the raw arguments by chooseDatabase.
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("使用这个数据库：SQLite 数据文件的路径，或 PostgreSQL 服务器的连接"
                       "（postgresql://用户@主机:端口/数据库，或 host=… dbname=… 形式）。"),
        QStringLiteral("TEXT"));
    const QCommandLineOption choose(QStringLiteral("choose-database"),
                                    QStringLiteral("启动时先打开“数据库连接”窗口，选择数据库。"));
    const QCommandLineOption create(QStringLiteral("new-database"),
                                    QStringLiteral("还没有数据库时，不必询问，直接新建本机数据库。"));
    const QCommandLineOption organisation(QStringLiteral("organisation"),
                                          QStringLiteral("与 --new-database 一起：新数据库的单位名称。"),
                                          QStringLiteral("NAME"));
    parser.addOptions({database, choose, create, organisation});
    // An unknown option or a missing option value ends with status 2, with the error and the full
    // usage text on stderr.
    if (!parser.parse(app.arguments())) {
        QTextStream(stderr) << parser.errorText() << "\n\n" << parser.helpText();
        return {{}, 2};
    }
    // addHelpOption also registers --help-all, which isSet(help) does not report, so that option
    // is asked for by its name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        QTextStream(stdout) << parser.helpText();
        return {{}, 0};
    }
    if (parser.isSet(version)) {
        QTextStream(stdout) << kProgramTitle << ' ' << QCoreApplication::applicationVersion() << '\n';
        return {{}, 0};
    }
    // The organisation name is trimmed, and an absent option gives empty text.
    return {{parser.isSet(choose), parser.isSet(create), parser.value(organisation).trimmed()}, std::nullopt};
}

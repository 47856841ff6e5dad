#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

StartOptions readCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("物品的入库、出库、库存、查询、统计与标签。"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("使用这个数据库：SQLite 数据文件的路径，或 PostgreSQL 服务器的连接"
                       "（postgresql://用户@主机:端口/数据库，或 host=… dbname=… 形式）。"),
        QStringLiteral("TEXT"));
    const QCommandLineOption choose(QStringLiteral("choose-database"),
                                    QStringLiteral("启动时先打开“数据库连接”窗口，选择数据库。"));
    const QCommandLineOption create(QStringLiteral("new-database"),
                                    QStringLiteral("还没有数据库时，不必询问，直接新建本机数据库。"));
    parser.addOptions({database, choose, create});
    parser.process(app);
    return {parser.isSet(choose), parser.isSet(create)};
}

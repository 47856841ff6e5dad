// article-newdb --organisation NAME TARGET: writes a new database for the organisation NAME
// into a new SQLite file, or into an empty PostgreSQL database named in libpq's terms (a
// postgresql:// URI or key=value text).
// article-newdb --from SOURCE TARGET: moves the database SOURCE (a file, or a server
// database) into TARGET (an empty server database, or a new file), see DatabaseMove.h.
#include "store/DatabaseError.h"
#include "store/DatabaseMove.h"
#include "store/NewDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// The exit status for command-line misuse, kept apart from 1, which move and create return when
// the work itself fails, and from 0 for success.
constexpr int kUsageStatus = 2;
// The minimum gap, in milliseconds, between two progress lines while a table is still being
// copied.
constexpr qint64 kProgressEveryMs = 1000;

// Only TARGET is positional. Whether --from is set picks the move over the create, and
// --organisation and --admin-password matter only for the create.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "新建本程序的数据库，或在文件与服务器之间移动数据库。\n\n"
        "  article-newdb --organisation 单位名称 PATH\n"
        "  article-newdb --organisation 单位名称 [--admin-password 密码] postgresql://USER@HOST:PORT/DBNAME\n"
        "  article-newdb --organisation 单位名称 [--admin-password 密码] 'host=HOST port=PORT user=USER dbname=DBNAME'\n"
        "  article-newdb --from FILE.edb SERVER   文件中的数据库移到服务器上的空数据库\n"
        "  article-newdb --from SERVER FILE.edb   服务器上的数据库移到新文件"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("from"), QStringLiteral("要移动的数据库：文件，或服务器的连接设置。"),
                      QStringLiteral("SOURCE")});
    parser.addOption({QStringLiteral("organisation"),
                      QStringLiteral("新数据库的单位名称（必填），印在每张单据和导出的表格上。"), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("admin-password"),
                      QStringLiteral("服务器上的新数据库：系统管理员的密码。不给出时为 470953，第一次登录时要求修改。"),
                      QStringLiteral("PASSWORD")});
    parser.addPositionalArgument(QStringLiteral("TARGET"), QStringLiteral("新数据库：文件，或服务器上空数据库的连接设置。"));
}

// Prints one line per table at most once a second, and when a table is done.
class ProgressLines {
public:
    // The clock starts at construction, so the first line for an unfinished table appears only
    // after a second has passed.
    explicit ProgressLines(QTextStream &out) : m_out(out) { m_clock.start(); }
    void operator()(const QString &table, qint64 done, qint64 total)
    {
        // For example, 500 of 2000 rows at 400 ms is skipped, whereas done == total is always
        // printed; one clock serves every table, measuring from the last printed line.
        if (done < total && m_clock.elapsed() < kProgressEveryMs)
            return;
        m_out << QStringLiteral("复制 %1 %2/%3").arg(table).arg(done).arg(total) << Qt::endl;
        m_clock.restart();
    }

private:
    QTextStream &m_out;
    QElapsedTimer m_clock;
};

int move(const QString &source, const QString &target)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const DatabaseLocation from = DatabaseLocation::fromSetting(source);
    const DatabaseLocation to = DatabaseLocation::fromSetting(target);
    ProgressLines progress(out);
    // std::ref hands moveDatabase the same ProgressLines object, so its clock keeps running across
    // calls instead of being copied.
    const MoveReport report = moveDatabase(from, to, std::ref(progress));
    // The figures and any missing attachment files are written before success is tested, so they
    // appear even when the move fails; missing files alone do not fail it.
    out << moveFiguresText(report);
    for (const QString &missing : report.missingFiles)
        err << QStringLiteral("缺少附件文件：%1").arg(missing) << '\n';
    if (!report.success) {
        err << report.failure << '\n';
        if (!report.technical.isEmpty())
            err << report.technical << '\n';
        return 1;
    }
    out << QStringLiteral("已把 %1 移到 %2（图片 %3，附件 %4）。所有用户的密码均为 470953，请各自登录后修改。")
               .arg(from.shownName(), to.shownName(), report.folders.pictures, report.folders.files)
        << '\n';
    return 0;
}

// Only DatabaseError is turned into a message and status 1; any other exception from
// createDatabase propagates out of main.
int create(const QString &target, const NewDatabaseSettings &settings)
{
    const DatabaseLocation location = DatabaseLocation::fromSetting(target);
    try {
        createDatabase(location, settings);
    } catch (const DatabaseError &error) {
        QTextStream(stderr) << error.text() << '\n';
        return 1;
    }
    QTextStream(stdout) << "created " << location.shownName() << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("article-newdb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ARTICLE_VERSION));
    QCommandLineParser parser;
    describe(parser);
    QTextStream err(stderr);
    // An unknown option or a missing option value prints the parser's error and the help, then
    // returns the usage status.
    if (!parser.parse(app.arguments())) {
        err << parser.errorText() << "\n\n" << parser.helpText();
        return kUsageStatus;
    }
    // showHelp and showVersion end the process themselves, so neither check falls through.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList targets = parser.positionalArguments();
    const QString source = parser.value(QStringLiteral("from"));
    // Both modes need exactly one positional argument; none or several print the help.
    if (targets.size() != 1) {
        err << parser.helpText();
        return kUsageStatus;
    }
    // A name that starts with "-" is a mistyped option far more often than a file.
    if (targets.first().startsWith(QLatin1Char('-')) || source.startsWith(QLatin1Char('-'))) {
        err << QStringLiteral("数据库的名称不能以“-”开头。") << "\n\n" << parser.helpText();
        return kUsageStatus;
    }
    // In move mode the organisation and password options are ignored.
    if (parser.isSet(QStringLiteral("from")))
        return move(source, targets.first());
    // The organisation is trimmed so that a name of blanks alone is refused below; the password is
    // passed as typed, even when empty.
    const NewDatabaseSettings settings{parser.value(QStringLiteral("organisation")).trimmed(),
                                       parser.value(QStringLiteral("admin-password"))};
    if (settings.organisation.isEmpty()) {
        err << QStringLiteral("请用 --organisation 给出新数据库的单位名称。") << "\n\n" << parser.helpText();
        return kUsageStatus;
    }
    return create(targets.first(), settings);
}

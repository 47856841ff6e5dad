// The programs' command lines, run as a user runs them in a terminal without a display:
// the version from the build, the options in the help, an unknown option refused with the
// usage text and status 2 before any window system is touched.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode;
    QString output; // standard output
    QString errors; // standard error
};

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(display));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLine, VersionHelpAndUnknownOptionsWorkWithoutADisplay)
{
    const struct {
        const char *program;
        const char *version;
        QStringList options;
    } programs[] = {
        {"article", "朔禾物品管理软件 " ARTICLE_VERSION, {"--database <TEXT>", "--choose-database", "--new-database"}},
        {"article-newdb", "article-newdb " ARTICLE_VERSION, {"--from"}},
    };
    for (const auto &p : programs) {
        SCOPED_TRACE(p.program);
        const ProgramRun version = runProgram(QLatin1String(p.program), {"--version"});
        EXPECT_EQ(version.exitCode, 0) << version.errors.toStdString();
        EXPECT_EQ(version.output.trimmed(), QString::fromUtf8(p.version));

        for (const char *asked : {"--help", "--help-all"}) {
            const ProgramRun help = runProgram(QLatin1String(p.program), {QLatin1String(asked)});
            EXPECT_EQ(help.exitCode, 0) << asked << help.errors.toStdString();
            for (const QString &option : p.options + QStringList{"--version", "--help"})
                EXPECT_TRUE(help.output.contains(option)) << option.toStdString() << "\n" << help.output.toStdString();
        }

        const ProgramRun unknown = runProgram(QLatin1String(p.program), {"--no-such-option"});
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_TRUE(unknown.errors.contains("no-such-option")) << unknown.errors.toStdString();
        EXPECT_TRUE(unknown.errors.contains("--help")) << "the usage text follows";
    }
}

TEST(CommandLine, NewDatabaseNeedsTheOrganisationAndATargetThatIsNoOption)
{
    QTemporaryDir folder;
    const struct {
        QStringList arguments;
        const char *file;
        int exitCode;
    } cases[] = {
        {{"--organisation", "青禾文具", "--", "-x.edb"}, "-x.edb", 2},
        {{"new.edb"}, "new.edb", 2},
        {{"--organisation", "青禾文具", "new.edb"}, "new.edb", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = runProgram(QStringLiteral("article-newdb"), c.arguments, folder.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        EXPECT_EQ(QFile::exists(folder.filePath(QLatin1String(c.file))), c.exitCode == 0);
    }
}

} // namespace

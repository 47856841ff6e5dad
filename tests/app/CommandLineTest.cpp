// The program's command line, run as the user runs it: the version from the build, the
// options in the help, an unknown option refused before any window opens.
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode;
    QString output; // standard output
    QString errors; // standard error
};

ProgramRun runProgram(const QStringList &arguments)
{
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + "/article", arguments);
    EXPECT_TRUE(program.waitForFinished(30000));
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

TEST(CommandLine, VersionHelpAndUnknownOptions)
{
    const ProgramRun version = runProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.trimmed(), QStringLiteral("朔禾物品管理软件 " ARTICLE_VERSION));

    const ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *option : {"--database <TEXT>", "--choose-database", "--new-database", "--version", "--help"})
        EXPECT_TRUE(help.output.contains(option)) << option << "\n" << help.output.toStdString();

    const ProgramRun unknown = runProgram({"--no-such-option"});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.errors.contains("no-such-option")) << unknown.errors.toStdString();
}

} // namespace

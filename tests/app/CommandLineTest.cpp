// The program's command line, run as the user runs it: the version from the build, the
// options in the help, an unknown option refused before any window opens.
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Run {
    int exitCode;
    QString output;
};

Run runProgram(const QStringList &arguments)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationDirPath() + "/article", arguments);
    EXPECT_TRUE(program.waitForFinished(30000));
    return {program.exitCode(), QString::fromUtf8(program.readAll())};
}

TEST(CommandLine, VersionHelpAndUnknownOptions)
{
    const Run version = runProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.trimmed(), QStringLiteral("朔禾物品管理软件 " ARTICLE_VERSION));

    const Run help = runProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *option : {"--database <TEXT>", "--choose-database", "--new-database", "--version", "--help"})
        EXPECT_TRUE(help.output.contains(option)) << option << "\n" << help.output.toStdString();

    const Run unknown = runProgram({"--no-such-option"});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.output.contains("no-such-option")) << unknown.output.toStdString();
}

} // namespace

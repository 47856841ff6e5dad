// Where the program keeps its files: beside itself when Data/ is there, else in the
// user's XDG folders with the manual from the installed share folder.
#include "store/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The user's XDG folders point into a folder of the test's own while it runs.
struct UserFolders : ::testing::Test {
    QTemporaryDir user;
    QString data = user.filePath("data"), config = user.filePath("config"), cache = user.filePath("cache");

    UserFolders()
    {
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
    }
    ~UserFolders() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CACHE_HOME");
    }
};

TEST_F(UserFolders, BesideTheProgramWhenDataIsThereElseTheUsersFolders)
{
    enum class Beside { Nothing, DataFolder, DataFile, OtherFolder };
    const struct {
        Beside beside;
        bool portable;
    } cases[] = {
        {Beside::DataFolder, true},
        {Beside::Nothing, false},
        {Beside::DataFile, false},   // a file named Data is no data folder
        {Beside::OtherFolder, false}, // Image/ alone does not make the folder the program's
    };
    for (const auto &c : cases) {
        QTemporaryDir program;
        if (c.beside == Beside::DataFolder)
            QDir(program.path()).mkdir("Data");
        if (c.beside == Beside::OtherFolder)
            QDir(program.path()).mkdir("Image");
        if (c.beside == Beside::DataFile) {
            QFile file(program.filePath("Data"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const AppFolders folders = appFolders(program.path());
        const QString here = program.path() + '/';
        SCOPED_TRACE(static_cast<int>(c.beside));
        if (c.portable) {
            EXPECT_EQ(folders.data, here);
            EXPECT_EQ(folders.config, here);
            EXPECT_EQ(folders.cache, here);
            EXPECT_EQ(folders.manual, here + "manual/");
        } else {
            EXPECT_EQ(folders.data, data + "/article/");
            EXPECT_EQ(folders.config, config + "/article/");
            EXPECT_EQ(folders.cache, cache + "/article/");
            EXPECT_EQ(folders.manual, QDir::cleanPath(program.path() + "/../share/article/manual") + '/');
        }
    }
}

TEST_F(UserFolders, InstalledUnderUsrTheManualIsInShareAndTheDataInTheHomeFolder)
{
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CACHE_HOME");
    const AppFolders folders = appFolders("/usr/bin");
    EXPECT_EQ(folders.manual, "/usr/share/article/manual/");
    EXPECT_EQ(folders.data, QDir::homePath() + "/.local/share/article/");
    EXPECT_EQ(folders.config, QDir::homePath() + "/.config/article/");
    EXPECT_EQ(folders.cache, QDir::homePath() + "/.cache/article/");
}

} // namespace

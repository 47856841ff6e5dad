// Where the data is: reading the setting, the order in which the places are asked, and
// the connection texts handed to the server's driver.
#include "store/DatabaseError.h"
#include "store/DatabaseLocation.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DatabaseLocation, ASettingNamesAServerOrAFile)
{
    const struct {
        const char *setting;
        bool server;
        const char *shown;
    } cases[] = {
        {"postgresql://kc@db.example.com:5433/article", true, "kc@db.example.com:5433/article"},
        {"  postgres://db.example.com/article ", true, "db.example.com/article"},
        {"host=10.0.0.5 dbname=article user=kc password=secret", true, "kc@10.0.0.5/article"},
        {"postgresql://kc:secret@db/article?sslmode=require", true, "kc@db/article"},
        {"/home/kc/Data/db.edb", false, "/home/kc/Data/db.edb"},
        {"Data/db.edb", false, "Data/db.edb"},
        {"D:\\库存\\db.edb", false, "D:\\库存\\db.edb"},
    };
    for (const auto &c : cases) {
        const DatabaseLocation location = DatabaseLocation::fromSetting(QString::fromUtf8(c.setting));
        EXPECT_EQ(location.isServer(), c.server) << c.setting;
        EXPECT_EQ(location.shownName(), QString::fromUtf8(c.shown)) << c.setting;
        EXPECT_FALSE(location.shownName().contains("secret")) << c.setting;
    }
}

TEST(DatabaseLocation, CommandLineThenEnvironmentThenSettingsThenTheFileBesideTheProgram)
{
    QTemporaryDir folder;
    const QString settings = folder.filePath("article.ini");
    const QString beside = folder.filePath("Data/db.edb");
    const QStringList noArguments{"article"};
    qunsetenv("ARTICLE_DATABASE");

    EXPECT_EQ(chooseDatabase(noArguments, settings, beside).target, beside);

    rememberDatabase(settings, DatabaseLocation::fromSetting("host=remembered dbname=a"));
    EXPECT_EQ(chooseDatabase(noArguments, settings, beside).target, "host=remembered dbname=a");

    qputenv("ARTICLE_DATABASE", "/srv/shared/db.edb");
    EXPECT_EQ(chooseDatabase(noArguments, settings, beside).target, "/srv/shared/db.edb");

    EXPECT_EQ(chooseDatabase({"article", "--database", "postgresql://h/a"}, settings, beside).target,
              "postgresql://h/a");
    const DatabaseLocation joined = chooseDatabase({"article", "--database=host=h dbname=a"}, settings, beside);
    EXPECT_TRUE(joined.isServer());
    EXPECT_EQ(joined.target, "host=h dbname=a");
    qunsetenv("ARTICLE_DATABASE");
}

TEST(DatabaseLocation, ServerConnectionTextsReachTheDriverWhole)
{
    QSqlDatabase database = QSqlDatabase::addDatabase("QPSQL", "location-test");
    configureServerConnection(database, "postgresql://kc:it's@db.example.com:6543/库存?sslmode=require&application_name=x");
    EXPECT_EQ(database.hostName(), "db.example.com");
    EXPECT_EQ(database.port(), 6543);
    EXPECT_EQ(database.databaseName(), "库存");
    EXPECT_EQ(database.userName(), "kc");
    EXPECT_EQ(database.password(), "it's");
    EXPECT_TRUE(database.connectOptions().contains("sslmode='require'"));
    EXPECT_TRUE(database.connectOptions().contains("connect_timeout=5"));

    try {
        configureServerConnection(database, "host=db dbname");
        ADD_FAILURE() << "a text libpq cannot read is refused";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.text().startsWith("数据库服务器的连接设置无法识别")) << error.text().toStdString();
    }
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase("location-test");
}

} // namespace

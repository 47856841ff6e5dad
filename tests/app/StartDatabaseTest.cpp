// The database of a start: one that cannot be used opens the connection dialog with the
// reason; the choice made there is remembered and opens at the next start; cancelling
// ends the start with nothing open.
#include "app/DatabaseStartup.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A start of the program with no command-line options, its settings file and its own
// database file (not there) in a folder of their own.
struct Start {
    QTemporaryDir folder;
    QString settingsFile = folder.filePath("article.ini");
    QString defaultFile = folder.filePath("Data/db.edb");
    AppContext context;
    TfrmDM dm{context};
    ScriptedDialogs dialogs;

    std::optional<DatabaseLocation> open()
    {
        return openStartDatabase(dm, dialogs, StartOptions{}, {QStringLiteral("article")}, settingsFile, defaultFile);
    }
    // What the settings file names for the next start.
    QString remembered() const { return chooseDatabase({QStringLiteral("article")}, settingsFile, defaultFile).target; }
};

template <typename T>
T *child(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

TEST(StartDatabase, ADatabaseThatCannotBeUsedOpensTheDialogWithTheReasonAndCancelOpensNothing)
{
    Start start;
    QFile foreign(start.folder.filePath("foreign.edb"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    const struct {
        const char *name;
        QString setting;
        const char *reason;
    } cases[] = {
        {"a missing file", start.folder.filePath("missing.edb"), "找不到数据库文件"},
        {"a file of no tables of the program", foreign.fileName(), "不是本程序的数据库"},
        {"a server that does not answer", "host=127.0.0.1 port=1 dbname=article user=article", "无法连接数据库服务器"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rememberDatabase(start.settingsFile, DatabaseLocation::fromSetting(c.setting));
        QString shownReason;
        QPointer<QTimer> waiting = whenModalShown([&shownReason](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "数据库连接");
            shownReason = child<QLabel>(dialog, "reasonLabel")->text();
        }); // then cancelled
        EXPECT_FALSE(start.open().has_value());
        delete waiting.data();
        EXPECT_TRUE(shownReason.contains(QString::fromUtf8(c.reason))) << shownReason.toStdString();
        EXPECT_FALSE(start.dm.database().isOpen());
        EXPECT_EQ(start.remembered(), c.setting);
    }
}

// The user corrects the name of the server database, or chooses the file that moved.
TEST(StartDatabase, TheChoiceMadeInTheDialogIsRememberedAndOpensAtTheNextStart)
{
    TestDatabase db;
    const DatabaseLocation good = db.location();
    QString goodDatabaseName;
    QString failure;
    for (const ConnectionOption &option : parseConnectionText(good.target, &failure)) {
        if (option.key == QLatin1String("dbname"))
            goodDatabaseName = option.value;
    }
    Start start;
    const QString wrong = good.isServer() ? good.target + " dbname=no_such_database" : start.folder.filePath("moved.edb");
    rememberDatabase(start.settingsFile, DatabaseLocation::fromSetting(wrong));

    QPointer<QTimer> waiting = whenModalShown([&](QWidget &dialog) {
        child<QLineEdit>(dialog, good.isServer() ? "databaseEdit" : "fileEdit")
            ->setText(good.isServer() ? goodDatabaseName : good.target);
        child<QPushButton>(dialog, "okButton")->click();
    });
    const std::optional<DatabaseLocation> chosen = start.open();
    delete waiting.data();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->engine, good.engine);
    EXPECT_TRUE(start.dm.database().isOpen());
    EXPECT_EQ(start.remembered(), chosen->target);

    start.dm.close(); // the program ends; the next start reads the same settings file
    bool asked = false;
    waiting = whenModalShown([&asked](QWidget &) { asked = true; });
    const std::optional<DatabaseLocation> opened = start.open();
    delete waiting.data();
    EXPECT_FALSE(asked);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->target, chosen->target);
    EXPECT_TRUE(start.dm.database().isOpen());
}

} // namespace

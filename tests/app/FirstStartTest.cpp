// The first start: with no database yet the program offers to create one or to connect
// to a server, instead of refusing to start; any other missing or foreign database is
// still refused.
#include "app/DatabaseStartup.h"
#include "app/FirstStartDialog.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "support/Screenshots.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FirstStart, OnlyTheProgramsOwnFileMissingIsAFirstStart)
{
    QTemporaryDir folder;
    const QString defaultFile = folder.filePath("Data/db.edb");
    const QString otherFile = folder.filePath("other.edb");
    enum class Present { None, Ours, Foreign };
    const struct {
        const char *name;
        QString setting;
        Present present;
        bool firstStart;
    } cases[] = {
        {"the default file missing", defaultFile, Present::None, true},
        {"the default file there", defaultFile, Present::Ours, false},
        {"a foreign file at the default place", defaultFile, Present::Foreign, false},
        {"another file named but missing", otherFile, Present::None, false},
        {"a server", "host=db.example.com dbname=article", Present::None, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(defaultFile);
        if (c.present == Present::Ours) {
            ASSERT_EQ(createProgramDatabase(DatabaseLocation::sqliteFile(defaultFile), {"测试单位", ""}), QString());
        }
        if (c.present == Present::Foreign) {
            QFile foreign(defaultFile);
            ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(isFirstStart(DatabaseLocation::fromSetting(c.setting), defaultFile), c.firstStart);
    }
}

// The new database lands in a folder that does not exist yet (the user's data folder on
// a first start), opens as the program's own, and is never written over.
TEST(FirstStart, TheNewDatabaseIsCreatedWithItsFolderAndOpensAsTheProgramsOwn)
{
    QTemporaryDir home;
    const DatabaseLocation location = DatabaseLocation::sqliteFile(home.filePath(".local/share/article/Data/db.edb"));
    ASSERT_EQ(createProgramDatabase(location, {"青禾文具", ""}), QString());

    AppContext context;
    TfrmDM dm(context);
    ScriptedDialogs dialogs;
    EXPECT_EQ(openProgramDatabase(dm, dialogs, location), QString());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    QSqlQuery organisation = dm.select("select UName from SUnit");
    ASSERT_TRUE(organisation.next());
    EXPECT_EQ(organisation.value(0).toString(), "青禾文具");
    organisation.finish();
    dm.close();

    EXPECT_FALSE(createProgramDatabase(location, {"另一个单位", ""}).isEmpty());
    EXPECT_EQ(openProgramDatabase(dm, dialogs, location), QString());
}

TEST(FirstStart, TheDialogNamesThePlaceAndEachButtonItsChoice)
{
    const struct {
        const char *button;
        FirstStartDialog::Choice choice;
        int result;
    } cases[] = {
        {"newDatabase", FirstStartDialog::Choice::NewDatabase, QDialog::Accepted},
        {"connect", FirstStartDialog::Choice::Connect, QDialog::Accepted},
        {"quit", FirstStartDialog::Choice::Quit, QDialog::Rejected},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        FirstStartDialog dialog("/home/kc/.local/share/article/Data/db.edb");
        dialog.show();
        EXPECT_TRUE(dialog.findChild<QLabel *>("placeLabel")->text().contains("/home/kc/.local/share/article/Data/db.edb"));
        EXPECT_TRUE(dialog.findChild<QPushButton *>("newDatabase")->isDefault());
        if (c.choice == FirstStartDialog::Choice::NewDatabase) {
            // Not without the organisation's name.
            dialog.findChild<QPushButton *>(c.button)->click();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.findChild<QLabel *>("missingLabel")->isVisible());
            EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit *>("organisationEdit"));
            dialog.findChild<QLineEdit *>("organisationEdit")->setText(" 青禾文具有限公司 ");
            saveScreenshot(dialog, "FirstStartDialog");
        }
        dialog.findChild<QPushButton *>(c.button)->click();
        EXPECT_EQ(dialog.choice(), c.choice);
        EXPECT_EQ(dialog.result(), c.result);
        if (c.choice == FirstStartDialog::Choice::NewDatabase) {
            EXPECT_EQ(dialog.organisation(), "青禾文具有限公司");
        }
    }
}

} // namespace

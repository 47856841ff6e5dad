// The administrator clicks every item of the main menu and each opens its window.
#include "MenuWalk.h"

#include <QFileInfo>

namespace {

TEST(AllMenuItems, TheAdministratorOpensTheWindowOfEveryItem)
{
    TestDatabase db;
    openEveryMenuWindow(db);
}

TEST(AllMenuItems, HelpOpensTheManualInstalledBesideTheProgram)
{
    TestDatabase db;
    db.context.AppDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TfrmMain window(db.services);
    window.menuItem(QStringLiteral("H2"))->trigger();
    window.menuItem(QStringLiteral("N4"))->trigger();
    ASSERT_EQ(db.dialogs.openedUrls.size(), 2);
    const QUrl manual = db.dialogs.openedUrls[0];
    EXPECT_TRUE(manual.isLocalFile());
    EXPECT_TRUE(QFileInfo::exists(manual.toLocalFile())) << manual.toString().toStdString();
    EXPECT_EQ(db.dialogs.openedUrls[1], QUrl(kMakerHomePage));
}

} // namespace

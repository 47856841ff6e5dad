// The administrator clicks every item of the main menu and each opens its window.
#include "MenuWalk.h"
#include "ui/HelpWindow.h"
#include "store/AppContext.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>

namespace {

TEST(AllMenuItems, TheAdministratorOpensTheWindowOfEveryItem)
{
    TestDatabase db;
    openEveryMenuWindow(db);
}

// Every child window of the menu: typed into and Esc pressed twice, it stays open with
// what was typed; its own "退出" then closes it with its frame, and the main caption
// names no closed window.
TEST(AllMenuItems, EscKeepsAChildWindowAndItsOwnQuitLeavesNoFrame)
{
    TestDatabase db;
    TfrmMain window(db.services);
    showAsAdministrator(window, db);
    const QString caption = window.windowTitle();

    for (QAction *top : window.menuBar()->actions()) {
        for (QAction *item : top->menu()->actions()) {
            const QString name = item->objectName();
            if (item->isSeparator() || kItemsWithoutWindow.contains(name))
                continue;
            SCOPED_TRACE((name + QLatin1Char(' ') + item->text()).toStdString());
            bool modal = false;
            QPointer<QTimer> waiting = whenModalShown([&modal](QWidget &) { modal = true; });
            item->trigger();
            delete waiting.data();
            if (modal)
                continue; // a dialog of its own, closed by the helper
            QMdiSubWindow *frame = window.backgroundArea()->currentSubWindow();
            ASSERT_NE(frame, nullptr);
            QWidget *child = frame->widget();
            EXPECT_EQ(window.windowTitle().count(kProgramTitle), 1) << window.windowTitle().toStdString();

            QLineEdit *box = nullptr;
            for (QLineEdit *candidate : child->findChildren<QLineEdit *>()) {
                // A text box of its own, not the editor inside a date picker or a list.
                const bool ownBox = !qobject_cast<QAbstractSpinBox *>(candidate->parentWidget())
                                    && !qobject_cast<QComboBox *>(candidate->parentWidget());
                if (ownBox && candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly()) {
                    box = candidate;
                    break;
                }
            }
            if (box) {
                box->setFocus();
                QTest::keyClicks(box, "abc");
            }
            QTest::keyClick(child, Qt::Key_Escape);
            QTest::keyClick(child, Qt::Key_Escape);
            QApplication::processEvents();
            ASSERT_EQ(window.backgroundArea()->subWindowList().size(), 1);
            if (box) {
                EXPECT_TRUE(box->text().endsWith("abc"));
            }

            QPushButton *quit = nullptr;
            for (QPushButton *button : child->findChildren<QPushButton *>()) {
                if (button->text().startsWith(QStringLiteral("退出")))
                    quit = button;
            }
            ASSERT_NE(quit, nullptr) << "no 退出 button";
            quit->click();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.backgroundArea()->subWindowList().isEmpty());
            EXPECT_EQ(window.windowTitle(), caption);
            window.myfrmClose();
        }
    }
}

// "帮助 &H" shows the manual installed beside the program in the help window, without a
// browser; "朔禾网站 &W" hands the home page to the desktop.
TEST(AllMenuItems, HelpShowsTheInstalledManualAndTheWebsiteItemOpensTheHomePage)
{
    TestDatabase db;
    db.context.ManualDir = QCoreApplication::applicationDirPath() + QStringLiteral("/manual/");
    TfrmMain window(db.services);
    window.menuItem(QStringLiteral("H2"))->trigger();
    ASSERT_NE(window.helpWindow(), nullptr);
    const QUrl manual = window.helpWindow()->page()->source();
    EXPECT_EQ(manual, TfrmMain::helpUrl(db.context.ManualDir));
    EXPECT_TRUE(QFileInfo::exists(manual.toLocalFile())) << manual.toString().toStdString();
    EXPECT_TRUE(db.dialogs.openedUrls.isEmpty());
    window.menuItem(QStringLiteral("N4"))->trigger();
    EXPECT_EQ(db.dialogs.openedUrls, QList<QUrl>{QUrl(kMakerHomePage)});
}

} // namespace

// The Qt message boxes behind the Dialogs seam: which answer Enter gives.
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses Enter in the question box as soon as it is shown.
void pressEnterInTheNextBox()
{
    QTimer::singleShot(0, [] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

TEST(QtDialogs, EnterAnswersNoWhenNoIsTheDefault)
{
    QtDialogs dialogs;
    pressEnterInTheNextBox();
    EXPECT_FALSE(dialogs.questionDefaultNo(nullptr, "确认要恢复数据吗?", "恢复数据"));
}

TEST(QtDialogs, EnterAnswersYesInThePlainQuestion)
{
    QtDialogs dialogs;
    pressEnterInTheNextBox();
    EXPECT_TRUE(dialogs.question(nullptr, "确认要退出 朔禾物品管理软件 吗？ ^_^ ", "确认退出"));
}

// A window that refuses to close, as the main window does when its question
// "确认要退出…吗？" is answered No.
class RefusesToClose : public QWidget {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        event->ignore();
    }
};

// The default settings and the data clearing end the program: no window may keep it
// running on stale settings.
TEST(QtDialogs, QuitProgramEndsTheProgramWithoutAskingTheWindows)
{
    RefusesToClose window;
    window.show();
    QtDialogs dialogs;
    QTimer quit, stillRunning;
    quit.setSingleShot(true);
    stillRunning.setSingleShot(true);
    QObject::connect(&quit, &QTimer::timeout, [&dialogs] { dialogs.quitProgram(); });
    QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    quit.start(0);
    stillRunning.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(window.closeRequests, 0);
}

// The print preview fits the free area of the screen, with room for its title bar.
TEST(QtDialogs, ThePrintPreviewFitsTheScreen)
{
    QtDialogs dialogs;
    QSize shown;
    QTimer::singleShot(0, [&shown] {
        QWidget *preview = QApplication::activeModalWidget();
        ASSERT_NE(preview, nullptr);
        shown = preview->size();
        preview->close();
    });
    dialogs.printPreview(nullptr, "打印预览", [](QPrinter *) {});
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(shown.width(), room.width());
    EXPECT_LE(shown.height() + 40, room.height()) << shown.height() << " of " << room.height();
}

} // namespace

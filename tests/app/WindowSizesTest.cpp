// Large windows open within the free area of a small screen, with room for their title bar
// and frame; a small dialog is wide enough to show its whole title.
#include "documents/TfrmA_In.h"
#include "pictures/TfrmPic_V.h"
#include "stock/TfrmLDJL.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/HelpWindow.h"
#include "ui/ScreenFit.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

QByteArray jpegOf(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return jpeg;
}

// Runs the test below in a run of this program of its own on a screen of 1024×768: the
// offscreen platform reads its screens from a file named when the program starts.
TEST(WindowSizes, LargeWindowsFitAScreenOf1024By768)
{
    QTemporaryDir folder;
    QFile screens(folder.filePath(QStringLiteral("screens.json")));
    ASSERT_TRUE(screens.open(QIODevice::WriteOnly));
    screens.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens.fileName());
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=WindowSizes.DISABLED_OnTheScreenTheProgramStartedWith"),
               QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(WindowSizes, DISABLED_OnTheScreenTheProgramStartedWith)
{
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    ASSERT_EQ(room, QSize(1024, 768));

    TestDatabase db;
    const QByteArray photo = jpegOf({2400, 1800});
    const struct {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> open;
    } windows[] = {
        {"frmLDJL", [&] { return std::make_unique<TfrmLDJL>(db.services, 0, "物品仓库", "0"); }},
        {"frmHelp", [&] { return std::make_unique<HelpWindow>(QUrl(), db.dialogs); }},
        {"frmPic_V", [&] { return std::make_unique<TfrmPic_V>("A001 A4纸", photo); }},
    };
    for (const auto &window : windows) {
        SCOPED_TRACE(window.name);
        const std::unique_ptr<QWidget> shown = window.open();
        shown->show();
        // Room for the frame and the title bar, which the offscreen screen does not draw.
        EXPECT_LE(shown->width() + 16, room.width()) << shown->width();
        EXPECT_LE(shown->height() + 40, room.height()) << shown->height();
        saveScreenshot(*shown, QStringLiteral("fitted-") + QLatin1String(window.name));
    }
}

TEST(WindowSizes, TheNewItemDialogShowsItsWholeTitle)
{
    TestDatabase db;
    TfrmA_In dialog(db.services, QString());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "物品录入");
    EXPECT_GE(dialog.width(), widthShowingTitle(&dialog));
    saveScreenshot(dialog, QStringLiteral("frmA_In"));
}

} // namespace

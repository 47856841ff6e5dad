// The progress of a long action: nothing for a quick one; for a long one a dialog in
// Chinese whose 取消 stops the action.
#include "support/Screenshots.h"
#include "ui/CancellableProgress.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(CancellableProgress, AQuickActionShowsNothingALongOneShowsTheDialogAndItsCancelStopsIt)
{
    QWidget window;
    window.show();
    CancellableProgress progress(&window, QStringLiteral("正在导出…"));
    const auto steps = progress.sheetSteps();
    EXPECT_TRUE(steps(10, 2000));
    EXPECT_TRUE(progress.dialog().isHidden());

    QTest::qWait(CancellableProgress::kShowAfterMs + 50);
    EXPECT_TRUE(steps(1000, 2000));
    QProgressDialog &dialog = progress.dialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("请稍候"));
    EXPECT_EQ(dialog.findChild<QLabel *>()->text(), QStringLiteral("正在导出…"));
    EXPECT_EQ(dialog.value() * 2, dialog.maximum()); // half of the rows told
    QPushButton *cancel = dialog.findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    saveScreenshot(dialog, "cancellable-progress");

    cancel->click();
    EXPECT_FALSE(steps(1001, 2000)); // at once, even before the dialog's next look at events
    EXPECT_TRUE(progress.cancelled());
}

} // namespace

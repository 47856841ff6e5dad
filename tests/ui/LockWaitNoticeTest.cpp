// While a save waits for another desk's lock the user sees a notice and the busy cursor;
// both go once the wait is over.
#include "store/LockWait.h"
#include "support/Screenshots.h"
#include "ui/LockWaitNotice.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QProgressDialog *shownNotice()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("LockWaitNotice") && widget->isVisible())
            return qobject_cast<QProgressDialog *>(widget);
    }
    return nullptr;
}

TEST(LockWaitNotice, ShowsWhileAWaitLastsAndGoesAfterIt)
{
    showLockWaits();
    tellLockWait(100);
    tellLockWait(2500);
    QProgressDialog *notice = shownNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->findChild<QLabel *>()->text(), QStringLiteral("其他用户正在保存，正在等待……（最多等待 10 秒）"));
    EXPECT_EQ(notice->value(), 2500);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    saveScreenshot(*notice, "lock-wait");

    QTest::qWait(600); // back in the event loop, no notice since: the wait is over
    EXPECT_EQ(shownNotice(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    setLockWaitObserver({});
}

} // namespace

#include "ui/LockWaitNotice.h"

#include "store/LockWait.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace {

// Notices come about every 100 ms while the wait lasts; this long after the last one the
// wait is over and the program back in its event loop.
constexpr int kQuietAfterWaitMs = 300;

// Shown from inside the wait, which keeps the program from its event loop: the notice is
// put on the screen by handling the pending events that are not the user's input once,
// when it appears (the wait is inside a database call, so other windows get no further
// chance to run code meanwhile), then only repainted; it closes once no notice came for a
// while.
void showWait(int waitedMs)
{
    static QPointer<QProgressDialog> notice;
    static QPointer<QTimer> over;
    if (!notice) {
        notice = new QProgressDialog(QStringLiteral("其他用户正在保存，正在等待……（最多等待 %1 秒）").arg(kLockWaitMs / 1000),
                                     QString(), 0, kLockWaitMs, QApplication::activeWindow());
        notice->setWindowTitle(QStringLiteral("请稍候"));
        notice->setObjectName(QStringLiteral("LockWaitNotice"));
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        over = new QTimer(notice);
        over->setSingleShot(true);
        QObject::connect(over, &QTimer::timeout, notice, [] {
            QApplication::restoreOverrideCursor();
            notice->close();
        });
    }
    const bool appearing = !over->isActive();
    over->start(kQuietAfterWaitMs);
    notice->setValue(std::min(waitedMs, kLockWaitMs - 1));
    if (appearing)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    else
        notice->repaint();
}

} // namespace

void showLockWaits()
{
    setLockWaitObserver(showWait);
}

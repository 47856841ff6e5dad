#include "ui/CancellableProgress.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

// The bar counts in thousandths of the action, so that a long action repaints the dialog
// at most a thousand times.
constexpr int kBarSteps = 1000;
// A step this soon after the dialog handled its events leaves them: an action may step
// once per row.
constexpr int kEventsEveryMs = 50;

} // namespace

CancellableProgress::CancellableProgress(QWidget *parent, const QString &label, qint64 total)
    : m_dialog(label, QStringLiteral("取消"), 0, kBarSteps, parent)
{
    m_dialog.setObjectName(QStringLiteral("CancellableProgress"));
    m_dialog.setWindowTitle(QStringLiteral("请稍候"));
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
    // Shown by step() after kShowAfterMs, not by the dialog's own guess of the time left.
    m_dialog.setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog.reset();
    setTotal(total);
    m_running.start();
}

void CancellableProgress::setTotal(qint64 total)
{
    m_total = total;
    m_dialog.setMaximum(total > 0 ? kBarSteps : 0);
}

bool CancellableProgress::step(qint64 done)
{
    if (m_dialog.isHidden()) {
        if (m_running.elapsed() < kShowAfterMs)
            return true;
        m_dialog.show();
    } else if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs) {
        return !m_dialog.wasCanceled();
    }
    const int value = m_total > 0 ? int(std::clamp<qint64>(done * kBarSteps / m_total, 0, kBarSteps - 1)) : 0;
    if (value != m_dialog.value())
        m_dialog.setValue(value);
    // Paints the dialog and hears 取消; the other windows are blocked by its modality.
    QCoreApplication::processEvents();
    m_sinceEvents.start();
    return !m_dialog.wasCanceled();
}

std::function<bool(qint64, qint64)> CancellableProgress::sheetSteps()
{
    return [this](qint64 done, qint64 total) {
        if (total > 0 && total != m_total)
            setTotal(total);
        return step(done);
    };
}

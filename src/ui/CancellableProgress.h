#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>

#include <functional>

class QWidget;

// The label of an export's progress.
inline const QString kExportingLabel = QStringLiteral("正在导出…");

// The progress of an action that can take seconds on a large database (an export, a
// statistics run over years, a report, scrolling to the end of a long list): a
// window-modal dialog with 取消. It appears once the action has run for half a second, so
// a quick action shows nothing; from then on each step lets it paint and 取消 be pressed.
// The action asks step() as it goes and stops, keeping nothing of what it began, once
// step() says no.
class CancellableProgress {
public:
    // `total` steps make the whole action; 0 when it is not known (a busy bar).
    CancellableProgress(QWidget *parent, const QString &label, qint64 total = 0);

    // `done` of the total steps are made: false once the user pressed 取消.
    bool step(qint64 done);
    // step() as an exporter asks it, told the rows written and the rows in all.
    std::function<bool(qint64 done, qint64 total)> sheetSteps();
    bool cancelled() const { return m_dialog.wasCanceled(); }
    void setTotal(qint64 total);
    QProgressDialog &dialog() { return m_dialog; }

    static constexpr int kShowAfterMs = 500;

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceEvents; // since the dialog last handled its events
    qint64 m_total = 0;
};

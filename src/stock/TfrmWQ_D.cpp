/*
 * Exports the movement report of a stock list's last search to a sheet. The dialog keeps the
 * StockListSearch it was given. On Excel, MovementTotals::compute first runs over the search's
 * items for the optional date range. The search's list statement is then rerun forward-only, and
 * its rows are paired with the totals in MovementReportRows for the exporter. One progress count
 * spans both phases, kMovementKindCount steps for the totals and then one per sheet row. It is
 * shown on the dialog's bar and in a cancellable progress window.
 */
#include "stock/TfrmWQ_D.h"

#include "sheets/SheetMembers.h"
#include "sheets/StatementRows.h"
#include "stock/MovementReport.h"
#include "store/AppContext.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "ui/CancellableProgress.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared setup of both date pickers; the display format is the same text format the period is
// built from.
QDateEdit *datePicker(const QDate &date, const QString &name)
{
    auto *picker = new QDateEdit(date);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

TfrmWQ_D::TfrmWQ_D(AppServices services, StockQuery::StockListSearch search, QWidget *parent)
    : QDialog(parent), m_services(services), m_search(std::move(search)),
      m_dateBox(new QCheckBox(QStringLiteral("操作日期"))),
      m_from(datePicker(QDate::currentDate().addMonths(-1), QStringLiteral("DateTimePicker1"))),
      m_to(datePicker(QDate::currentDate(), QStringLiteral("DateTimePicker2"))),
      m_progress(new QProgressBar)
{
    setObjectName(QStringLiteral("frmWQ_D"));
    setWindowTitle(QStringLiteral("查看物品流动报表"));
    m_dateBox->setObjectName(QStringLiteral("CheckBox1"));
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // The ten kinds, then the rows of the sheet.
    m_progress->setRange(0, int(kMovementKindCount + m_search.rows));
    m_progress->setValue(0);

    auto *group = new QGroupBox(QStringLiteral("查询条件"));
    auto *dates = new QHBoxLayout(group);
    dates->addWidget(m_dateBox);
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("至：")));
    dates->addWidget(m_to);

    auto *excel = new QPushButton(QStringLiteral("Excel"));
    excel->setObjectName(QStringLiteral("BitBtn1"));
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("BitBtn2"));
    connect(excel, &QPushButton::clicked, this, &TfrmWQ_D::exportReport);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(excel);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
}

void TfrmWQ_D::exportReport()
{
    // With the date box unchecked the period stays empty, and the title keeps the sheet member's
    // own title.
    std::optional<MovementPeriod> period;
    QString title = sheetMember(u"TfrmWQ_D").titleText;
    if (m_dateBox->isChecked()) {
        period = MovementPeriod{m_from->date().toString(QStringLiteral("yyyy-MM-dd")),
                                m_to->date().toString(QStringLiteral("yyyy-MM-dd"))};
        // The dates are appended right after the title, separated from each other by one space,
        // e.g. title + "2020-01-01 2020-02-01".
        title += period->from + QLatin1Char(' ') + period->to;
    }
    CancellableProgress progress(this, QStringLiteral("正在生成物品流动报表…"), kMovementKindCount + m_search.rows);
    // Each step moves the dialog's bar and passes on progress.step's answer, which the callers use
    // to go on or stop.
    const auto show = [this, &progress](qint64 done) {
        m_progress->setValue(int(done));
        return progress.step(done);
    };
    show(0);
    MovementTotals totals = MovementTotals::compute(m_services.dm, period, m_search.items, show);
    // A cancel during the totals exports nothing and resets the bar.
    if (progress.cancelled()) {
        m_progress->setValue(0);
        return;
    }
    // The list is rerun from its statement rather than copied from the grid, with the last
    // search's row count passed as the number of rows to expect.
    auto stockRows = std::make_unique<StatementRows>(
        runStatement(m_services.dm.database(), m_search.list.text, m_search.list.values,
                     ResultRows::ForwardOnly),
        m_search.rows);
    MovementReportRows report(std::move(stockRows), std::move(totals));
    const QString written = SheetExporter(m_services.dialogs, m_services.context.OrgName)
                                .exportRows(sheetMember(u"TfrmWQ_D"), report, nullptr, title,
                                            [&show](qint64 rows, qint64) { return show(kMovementKindCount + rows); });
    // The bar returns to 0 when the exporter returns empty text and is filled otherwise.
    m_progress->setValue(written.isEmpty() ? 0 : m_progress->maximum());
}

/*
 * A report window for one period length: date pickers start at initialRange of the login date, an
 * optional storage filter narrows the documents, and a grid shows the result. Pressing 统计 checks
 * the dates, computes the rows under a cancellable progress dialog, and writes them into UBB while
 * the bar follows the rows written. The grid is then loaded from UBB by showTable, inside the same
 * write. Export turns on only after a completed run and sends the grid's rows to a sheet laid out
 * by sheetMember. The three subclasses only fix the period.
 */
#include "stock/PeriodReportWindow.h"

#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/CancellableProgress.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/LookupComboBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit *datePicker(const char *name, const QDate &date)
{
    auto *picker = new QDateEdit(date);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

QString reportCaption(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::Day: return QStringLiteral("日报表");
    case ReportPeriod::Month: return QStringLiteral("月报表");
    case ReportPeriod::Year: return QStringLiteral("年报表");
    }
    return {};
}

QString className(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::Day: return QStringLiteral("TfrmBB_D");
    case ReportPeriod::Month: return QStringLiteral("TfrmBB_M");
    case ReportPeriod::Year: return QStringLiteral("TfrmBB_Y");
    }
    return {};
}

// The widths of the figure columns: 单数 60, 数量 70, 金额 80.
constexpr int kFigureWidths[] = {60, 70, 80};

} // namespace

PeriodReportWindow::PeriodReportWindow(AppServices services, ReportPeriod period, QWidget *parent)
    : QWidget(parent), m_services(services), m_period(period), m_storageBox(new QCheckBox(QStringLiteral("仓库名称"))),
      m_storage(new LookupComboBox), m_progress(new QProgressBar), m_grid(new DataGrid),
      m_export(new QPushButton(QStringLiteral("Excel")))
{
    // mid(4) drops the four-letter "Tfrm", so the Day window is named "frmBB_D".
    setObjectName(QStringLiteral("frm") + className(period).mid(4));
    setWindowTitle(reportCaption(period));
    const DateRange initial =
        initialRange(period, QDate::fromString(services.context.LoginDate, QStringLiteral("yyyy-MM-dd")));
    m_from = datePicker("DateTimePicker1", initial.from);
    m_to = datePicker("DateTimePicker2", initial.to);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));

    auto *run = new QPushButton(QStringLiteral("统计"));
    run->setObjectName(QStringLiteral("BitBtn1"));
    run->setDefault(true);
    m_export->setObjectName(QStringLiteral("BitBtn3"));
    // Stays off until run() has written and shown a report, so there is always a grid to export.
    m_export->setEnabled(false);
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("BitBtn2"));
    connect(run, &QPushButton::clicked, this, &PeriodReportWindow::run);
    connect(m_export, &QPushButton::clicked, this, &PeriodReportWindow::exportSheet);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    auto *top = new QHBoxLayout;
    top->addWidget(buildConditions());
    top->addStretch();
    for (QPushButton *button : {run, m_export, quit})
        top->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_progress);
    layout->addWidget(m_grid, 1);
}

QWidget *PeriodReportWindow::buildConditions()
{
    auto *group = new QGroupBox(QStringLiteral("查询条件"));
    auto *row = new QHBoxLayout(group);
    m_storageBox->setObjectName(QStringLiteral("CheckBox1"));
    m_storage->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_storage->setMinimumWidth(120);
    m_storage->setLookup(m_services.dm.DBComStorage());
    // Picking a storage from the list ticks the box, so the choice takes effect; unticking is left
    // to the user.
    connect(m_storage, &QComboBox::activated, m_storageBox, [this] { m_storageBox->setChecked(true); });
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("至：")));
    row->addWidget(m_to);
    row->addWidget(m_storageBox);
    row->addWidget(m_storage);
    return group;
}

DateRange PeriodReportWindow::range() const
{
    return {m_from->date(), m_to->date()};
}

void PeriodReportWindow::run()
{
    const DateRange chosen = range();
    // Equal dates pass, giving a single period.
    if (chosen.from > chosen.to) {
        m_services.dialogs.information(this, QStringLiteral("日期选择错误，请重新选择日期！"), kProgramTitle);
        return;
    }
    std::optional<QString> storage;
    // The storage is passed as the combo's shown text; with the box unticked, every storage
    // counts.
    if (m_storageBox->isChecked())
        storage = m_storage->currentText();
    // The dialog's steps are the six kinds, matching the kindsDone count computePeriodReport
    // reports.
    CancellableProgress progress(this, QStringLiteral("正在统计…"), kReportKinds);
    const QVector<ReportRow> rows = computePeriodReport(m_services.dm.database(), m_period, chosen, storage,
                                                        [&progress](int kindsDone) { return progress.step(kindsDone); });
    if (progress.cancelled()) // the table and the grid keep the last report
        return;
    // The bar is reset to one step per period row before writing, since the computing steps used
    // the dialog, not this bar.
    m_progress->setRange(0, int(rows.size()));
    m_progress->setValue(0);
    // showTable runs as readBack, inside the write's transaction, so the grid reads these rows
    // before another desk can replace UBB.
    writeReportTable(
        m_services.dm.database(), rows, [this](int written) { m_progress->setValue(written); }, [this] { showTable(); });
    // Reached only after an uncancelled run; a cancelled one returns above and leaves the button
    // as it was.
    m_export->setEnabled(true);
}

void PeriodReportWindow::showTable()
{
    QSqlQuery query = m_services.dm.select(reportDisplayStatement(m_period));
    m_grid->load(query);
    // Column 0 is the period. Each kind then has three figure columns, so the widths cycle:
    // columns 1, 2, 3 get 60, 70, 80, and column 4 starts again at 60.
    for (int column = 1; column < m_grid->rows()->columnCount(); ++column)
        m_grid->setColumnWidth(column, kFigureWidths[(column - 1) % 3]);
    m_grid->widenFigureColumns();
}

SheetMember PeriodReportWindow::sheetMember(ReportPeriod period)
{
    // The sheet's columns follow the grid's: the period title, then for each of the six kinds its
    // title joined with 单数, 数量 and 金额, such as 采购单数. That makes 19 columns.
    SheetMember member{.window = className(period), .layout = SheetLayout::Titled,
                       .titleText = reportCaption(period),
                       .columns = {SheetColumn{periodTitle(period), 0, true}}, .landscape = true};
    const char16_t *figures[] = {u"单数", u"数量", u"金额"};
    for (const ReportKind &kind : reportKinds()) {
        for (const char16_t *figure : figures)
            member.columns << SheetColumn{QString::fromUtf8(kind.title) + QString::fromUtf16(figure), 0};
    }
    return member;
}

void PeriodReportWindow::exportSheet()
{
    // Without the export right, nothing is exported.
    if (!rightAllows(m_services.context.RightExport))
        return;
    // The progress steps over the grid's rows, which the exporter reports through sheetSteps.
    CancellableProgress progress(this, kExportingLabel, m_grid->rows()->rowCount());
    SheetExporter(m_services.dialogs, m_services.context.OrgName)
        .exportList(sheetMember(m_period), *m_grid->rows(), nullptr, {}, progress.sheetSteps());
}

// The day, month and year windows differ only in the period they pass on.
TfrmBB_D::TfrmBB_D(AppServices services, QWidget *parent)
    : PeriodReportWindow(services, ReportPeriod::Day, parent)
{
}

TfrmBB_M::TfrmBB_M(AppServices services, QWidget *parent)
    : PeriodReportWindow(services, ReportPeriod::Month, parent)
{
}

TfrmBB_Y::TfrmBB_Y(AppServices services, QWidget *parent)
    : PeriodReportWindow(services, ReportPeriod::Year, parent)
{
}

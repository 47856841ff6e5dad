/*
 * One widget serves any QueryKind: a filter group built from kind.filters, a document grid over a
 * RowsModel, a lines grid and, for some kinds, a totals strip. A search (BitBtn1Click, then myRef)
 * stores the filter values, loads the master statement and selects its first row, whose row-change
 * signal loads that document's lines. Export reuses the values stored at the last search, not the
 * current widgets. m_selectedNumber is the shared state: it is set on a row change or a print,
 * cleared when a search finds nothing, and read by the delete and correction commands.
 */
#include "queries/QueryWindow.h"

#include "documents/DocumentPrinting.h"
#include "documents/LineDialogs.h"
#include "queries/DocumentDeletes.h"
#include "sheets/SheetMembers.h"
#include "sheets/StatementRows.h"
#include "store/AppContext.h"
#include "store/Numbers.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "ui/CancellableProgress.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/LookupComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kNumberField = QStringLiteral("编号");
const QString kLineIdField = QStringLiteral("ID");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QAction *separator(QObject *parent)
{
    auto *action = new QAction(parent);
    action->setSeparator(true);
    return action;
}

} // namespace

FilterValue QueryWindow::Filter::value() const
{
    // Only the editor that exists for the filter's kind is set, so at most one of the branches
    // below applies.
    FilterValue value{.ticked = tick->isChecked()};
    if (text)
        value.text = text->text();
    if (lookup)
        value.text = lookup->currentIndex() >= 0 ? lookup->currentText() : QString();
    if (from) {
        // A date filter carries its start in text and its end in to.
        value.text = from->date().toString(kDateFormat);
        value.to = to->date().toString(kDateFormat);
    }
    return value;
}

QueryWindow::QueryWindow(AppServices services, const QueryKind &kind, QWidget *parent)
    : QWidget(parent), m_services(services), m_kind(kind), m_documents(new QTableView),
      m_documentRows(new RowsModel(this)), m_lines(new DataGrid)
{
    // "T" and the next three characters are dropped, e.g. "TfrmIn_CG_Q" gives "frmIn_CG_Q".
    setObjectName(QStringLiteral("frm") + kind.windowClass.mid(4));
    setWindowTitle(kind.caption);
    // The widget is deleted when closed, so the quit button ends it.
    setAttribute(Qt::WA_DeleteOnClose);

    m_documents->setObjectName(QStringLiteral("DBGrid1"));
    m_documents->setModel(m_documentRows);
    m_documents->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_documents->setSelectionMode(QAbstractItemView::SingleSelection);
    m_documents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_documents->verticalHeader()->setDefaultSectionSize(22);
    m_lines->setObjectName(QStringLiteral("DBGrid2"));
    // There is no context menu until data is loaded; myRef and showLines switch to
    // ActionsContextMenu, so no command runs on a grid that was never filled.
    for (QTableView *grid : {m_documents, static_cast<QTableView *>(m_lines)})
        grid->setContextMenuPolicy(Qt::NoContextMenu);
    // setModel has already run, so the selection model exists here.
    connect(m_documents->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &QueryWindow::documentChanged);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_documents);
    splitter->addWidget(m_lines);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());
    layout->addWidget(splitter, 1);
    // Only kinds with totals get the strip, and m_totals is filled only there.
    if (kind.totals)
        layout->addWidget(buildTotals());
    buildMenus();
    resize(1000, 640);
}

QueryWindow::Filter QueryWindow::createFilter(const ListFilter &definition, QHBoxLayout *cell, int &texts,
                                              int &lookups)
{
    Filter filter;
    filter.tick = new QCheckBox(definition.caption);
    // Boxes are numbered by filter position from 1, since m_filters grows only after this returns.
    filter.tick->setObjectName(QStringLiteral("CheckBox%1").arg(m_filters.size() + 1));
    cell->addWidget(filter.tick);
    // Any user edit of a filter's field ticks its box, so a typed condition applies without a
    // separate tick.
    const auto tick = [box = filter.tick] { box->setChecked(true); };
    switch (definition.kind) {
    case FilterKind::Text:
        filter.text = new QLineEdit;
        filter.text->setObjectName(QStringLiteral("Edit%1").arg(++texts));
        connect(filter.text, &QLineEdit::textEdited, filter.tick, tick);
        // Enter in a text field runs the search.
        connect(filter.text, &QLineEdit::returnPressed, this, &QueryWindow::BitBtn1Click);
        cell->addWidget(filter.text, 1);
        break;
    case FilterKind::Dates:
        // Dates default to one month back through today; both pickers tick the box when changed.
        filter.from = new QDateEdit(QDate::currentDate().addMonths(-1));
        filter.to = new QDateEdit(QDate::currentDate());
        filter.from->setObjectName(QStringLiteral("DateTimePicker1"));
        filter.to->setObjectName(QStringLiteral("DateTimePicker2"));
        for (QDateEdit *picker : {filter.from, filter.to}) {
            picker->setDisplayFormat(kDateFormat);
            picker->setCalendarPopup(true);
            connect(picker, &QDateEdit::dateChanged, filter.tick, tick);
            cell->addWidget(picker);
        }
        break;
    case FilterKind::Lookup:
        filter.lookup = new LookupComboBox;
        filter.lookup->setObjectName(QStringLiteral("DBLookupComboBox%1").arg(++lookups));
        // activated fires only on a user choice, not when the list is filled.
        connect(filter.lookup, &QComboBox::activated, filter.tick, tick);
        cell->addWidget(filter.lookup, 1);
        break;
    }
    return filter;
}

QWidget *QueryWindow::buildFilters()
{
    auto *group = new QGroupBox(QStringLiteral("查询条件"));
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout;
    int texts = 0, lookups = 0;
    for (const ListFilter &definition : m_kind.filters) {
        auto *cell = new QHBoxLayout;
        const Filter filter = createFilter(definition, cell, texts, lookups);
        const int index = int(m_filters.size());
        // Four filters per row: index 5 goes to row 1, column 1.
        grid->addLayout(cell, index / 4, index % 4);
        m_filters << filter;
    }
    QList<LookupComboBox *> lists;
    // Non-lookup filters add a null pointer, which keeps the list aligned with kind.filters by
    // position.
    for (const Filter &filter : m_filters)
        lists << filter.lookup;
    fillFilterLookups(m_kind.filters, lists, m_services.dm);

    auto *search = new QPushButton(QStringLiteral("查询"));
    search->setObjectName(QStringLiteral("BitBtn1"));
    m_export = new QPushButton(QStringLiteral("Excel"));
    m_export->setObjectName(QStringLiteral("BitBtn2"));
    // Export is enabled only after the first search has stored the values it reads.
    m_export->setEnabled(false);
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("BitBtn3"));
    connect(search, &QPushButton::clicked, this, &QueryWindow::BitBtn1Click);
    connect(m_export, &QPushButton::clicked, this, &QueryWindow::BitBtn2Click);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {search, m_export, quit})
        buttons->addWidget(button);

    auto *row = new QHBoxLayout(group);
    row->addLayout(grid, 1);
    row->addLayout(buttons);
    return group;
}

QWidget *QueryWindow::buildTotals()
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("StatusBar1"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);
    // The three labels hold the record count, the total count and the amount, filled by myRef and
    // myRefhj.
    for (int i = 1; i <= 3; ++i) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setMinimumWidth(160);
        row->addWidget(label);
        m_totals << label;
    }
    row->addStretch();
    return strip;
}

void QueryWindow::buildMenus()
{
    // Each action is owned by its grid and added to that grid's action list, which
    // ActionsContextMenu shows.
    auto addTo = [](QWidget *grid, const QString &caption, const char *name) {
        auto *action = new QAction(caption, grid);
        action->setObjectName(QLatin1String(name));
        grid->addAction(action);
        return action;
    };
    connect(addTo(m_documents, QStringLiteral("打印%1 &P").arg(m_kind.menuName), "P1"), &QAction::triggered, this,
            &QueryWindow::printDocument);
    m_documents->addAction(separator(m_documents));
    connect(addTo(m_documents, QStringLiteral("删除%1 &D").arg(m_kind.menuName), "D1"), &QAction::triggered, this,
            &QueryWindow::deleteDocument);

    if (!m_kind.priceCaption.isEmpty())
        connect(addTo(m_lines, QStringLiteral("修改单价 &P"), "P2"), &QAction::triggered, this, &QueryWindow::changePrice);
    if (m_kind.countChange)
        connect(addTo(m_lines, QStringLiteral("修改数量 &M"), "M1"), &QAction::triggered, this, &QueryWindow::changeCount);
    if (!m_kind.remarkCaption.isEmpty())
        connect(addTo(m_lines, QStringLiteral("修改备注 &R"), "R1"), &QAction::triggered, this, &QueryWindow::changeRemark);
    // A separator is added only when a correction command was added above.
    if (!m_lines->actions().isEmpty())
        m_lines->addAction(separator(m_lines));
    connect(addTo(m_lines, QStringLiteral("删除明细 &D"), "D2"), &QAction::triggered, this, &QueryWindow::deleteLine);
}

QList<QAction *> QueryWindow::addDocumentCommands(const QList<std::pair<QString, const char *>> &commands)
{
    // Commands are appended after the existing ones, behind a new separator; the caller connects
    // the returned actions.
    m_documents->addAction(separator(m_documents));
    QList<QAction *> actions;
    for (const auto &[caption, objectName] : commands) {
        actions << new QAction(caption, m_documents);
        actions.last()->setObjectName(QLatin1String(objectName));
        m_documents->addAction(actions.last());
    }
    return actions;
}

QAction *QueryWindow::addLineCommand(const QString &caption, const char *objectName)
{
    auto *action = new QAction(caption, m_lines);
    action->setObjectName(QLatin1String(objectName));
    // value(0) is null on an empty list, and insertAction with null appends, so the command and
    // its separator go first either way.
    QAction *first = m_lines->actions().value(0);
    m_lines->insertAction(first, action);
    m_lines->insertAction(first, separator(m_lines));
    return action;
}

QList<FilterValue> QueryWindow::filterValues() const
{
    QList<FilterValue> values;
    for (const Filter &filter : m_filters)
        values << filter.value();
    return values;
}

void QueryWindow::BitBtn1Click()
{
    myRef();
    m_export->setEnabled(true);
}

void QueryWindow::BitBtn2Click()
{
    // Without the export right, nothing happens.
    if (!rightAllows(m_services.context.RightExport))
        return;
    // From the statement of the documents shown, read once from top to bottom, not from
    // the grid, which holds only the pages scrolled to.
    const QStringList &storages = m_services.context.UserStorages;
    // The count gives the progress and row total; both statements use the values of the last
    // search.
    const BoundStatement count = countStatement(m_kind, m_searchedFilters, storages);
    QSqlQuery counted = runStatement(m_services.dm.database(), count.text, count.values);
    // No count row counts as zero documents.
    const qint64 documents = counted.next() ? counted.value(0).toLongLong() : 0;
    const BoundStatement list = masterStatement(m_kind, m_searchedFilters, storages).whole();
    StatementRows rows(runStatement(m_services.dm.database(), list.text, list.values, ResultRows::ForwardOnly),
                       documents);
    CancellableProgress progress(this, kExportingLabel, documents);
    SheetExporter(m_services.dialogs, m_services.context.OrgName)
        .exportRows(sheetMember(m_kind.windowClass), rows, nullptr, {}, progress.sheetSteps());
}

void QueryWindow::myRef()
{
    const QList<FilterValue> filters = filterValues();
    // These are stored for export, so exporting matches what is shown even if the filters are
    // edited afterwards.
    m_searchedFilters = filters;
    const QStringList &storages = m_services.context.UserStorages;
    m_documentRows->setStatement(m_services.dm.database(), masterStatement(m_kind, filters, storages));
    for (const QueryColumn &column : m_kind.masterColumns) {
        // Widths are set after setStatement, since a column is found by its title in the new
        // result.
        if (column.width > 0)
            m_documents->setColumnWidth(m_documentRows->column(column.title), column.width);
    }
    m_documents->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (m_documentRows->rowCount() > 0) {
        // Making the first row current fires documentChanged, which loads that document's lines.
        m_documents->setCurrentIndex(m_documentRows->index(0, 0));
    } else {
        // Nothing found: no document is current, so no lines are shown.
        m_selectedNumber.clear();
        // The lines grid is loaded from a query that was never run, which leaves it with no rows.
        QSqlQuery noLines(m_services.dm.database());
        m_lines->load(noLines);
    }
    if (m_kind.totals) {
        const BoundStatement count = countStatement(m_kind, filters, storages);
        QSqlQuery counted = m_services.dm.select(count.text, count.values);
        // The record count comes from the count statement, not rowCount, since the model reads one
        // page at a time.
        m_totals[0]->setText(QStringLiteral("记录：%1").arg(counted.next() ? counted.value(0).toInt() : 0));
        myRefhj();
    }
}

void QueryWindow::myRefhj()
{
    QString from, to;
    // The last date filter's range is used whether or not its box is ticked; without one, empty
    // strings are bound.
    for (const Filter &filter : m_filters) {
        if (filter.from) {
            from = filter.from->date().toString(kDateFormat);
            to = filter.to->date().toString(kDateFormat);
        }
    }
    const BoundStatement totals = totalsStatement(m_kind, from, to);
    QSqlQuery sums = m_services.dm.select(totals.text, totals.values);
    const bool found = sums.next();
    // With no result row, both sums show as zero.
    m_totals[1]->setText(QStringLiteral("数量：") + numberText(found ? sums.value(0).toDouble() : 0));
    m_totals[2]->setText(QStringLiteral("金额：") + numberText(found ? sums.value(1).toDouble() : 0));
}

void QueryWindow::documentChanged()
{
    const int row = m_documents->currentIndex().row();
    // A negative row means no current row, and the lines are left as they are.
    if (row < 0)
        return;
    // The number is read by the 编号 title that every kind's master columns carry.
    m_selectedNumber = m_documentRows->value(row, kNumberField).toString();
    myMXRef(m_selectedNumber);
}

void QueryWindow::myMXRef(const QString &number)
{
    showLines(number, LineCursor::First);
}

void QueryWindow::showLines(const QString &number, LineCursor cursor)
{
    // With an empty number nothing is loaded, and the grid keeps what it shows.
    if (number.isEmpty())
        return;
    const BoundStatement lines = lineStatement(m_kind, number);
    QSqlQuery query = m_services.dm.select(lines.text, lines.values);
    if (cursor == LineCursor::Kept)
        m_lines->reload(query, kLineIdField);
    else
        m_lines->load(query);
    // 单位 is not in this list and keeps the default width.
    const QList<std::pair<const char16_t *, int>> commonWidths = {
        {u"编号", 86}, {u"物品编码", 100}, {u"物品分类", 100}, {u"物品名称", 200}, {u"规格型号", 100}};
    for (const auto &[title, width] : commonWidths)
        m_lines->setColumnWidthByTitle(QString::fromUtf16(title), width);
    for (const QueryColumn &column : m_kind.lineColumns) {
        if (column.width > 0)
            m_lines->setColumnWidthByTitle(column.title, column.width);
    }
    // Hidden columns are still loaded, so the commands can read them through currentValue.
    m_lines->hideColumns(m_kind.hiddenLineColumns);
    m_lines->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void QueryWindow::reloadLines()
{
    showLines(m_selectedNumber, LineCursor::Kept);
    // After a line delete the strip's sums are read again; a correction reloads only the lines.
    if (m_kind.totals)
        myRefhj();
}

QVariant QueryWindow::currentLine(const QString &field) const
{
    // With no current line the result is invalid, which the commands test before acting.
    return m_lines->currentRowNumber() < 0 ? QVariant() : m_lines->currentValue(field);
}

void QueryWindow::printDocument()
{
    const int row = m_documents->currentIndex().row();
    if (row < 0)
        return;
    // Printing first makes the current row the selected document.
    m_selectedNumber = m_documentRows->value(row, kNumberField).toString();
    ::printDocument(m_services, this, m_kind.print(), m_selectedNumber);
}

void QueryWindow::deleteDocument()
{
    if (m_selectedNumber.isEmpty() || !rightAllows(m_services.context.RightDelete))
        return;
    // A document that still has live lines is refused, before any question is asked.
    if (liveLineCount(m_services.dm, m_kind, m_selectedNumber) > 0) {
        m_services.dialogs.information(this, m_kind.deleteRefusal, kProgramTitle);
        return;
    }
    m_services.dialogs.information(this, m_kind.deleteNotice + m_selectedNumber, kProgramTitle);
    if (!confirmDeletion(m_services.dialogs, this))
        return;
    // A refusal text from the delete is shown; the list is searched again in either case.
    if (const std::optional<QString> refusal = ::deleteDocument(m_services, m_kind, m_selectedNumber))
        m_services.dialogs.information(this, *refusal, kProgramTitle);
    myRef();
}

void QueryWindow::deleteLine()
{
    const QVariant line = currentLine(kLineIdField);
    if (!line.isValid() || !rightAllows(m_services.context.RightDelete))
        return;
    // Refuse before asking: the user is asked only about a delete that can be done.
    if (const std::optional<QString> refusal = lineDeleteRefusal(m_services, m_kind, line.toInt())) {
        m_services.dialogs.information(this, *refusal, kProgramTitle);
        return;
    }
    m_services.dialogs.information(this, QStringLiteral("当前选中物品名称为 ") + currentLine(QStringLiteral("物品名称")).toString(),
                                   kProgramTitle);
    if (confirmDeletion(m_services.dialogs, this)) {
        if (const std::optional<QString> refusal = ::deleteLine(m_services, m_kind, line.toInt()))
            m_services.dialogs.information(this, *refusal, kProgramTitle);
    }
    // The lines are reloaded even when the user declines.
    reloadLines();
}

QVariant QueryWindow::correctableLine() const
{
    // Without the modify right the result is invalid, so the corrections return without a message.
    return rightAllows(m_services.context.RightModify) ? currentLine(kLineIdField) : QVariant();
}

void QueryWindow::runCorrection(QDialog &dialog)
{
    // Only an accepted dialog reloads, keeping the current line.
    if (dialog.exec() == QDialog::Accepted)
        showLines(m_selectedNumber, LineCursor::Kept);
}

void QueryWindow::changeCount()
{
    const QVariant line = correctableLine();
    if (!line.isValid())
        return;
    // The title is the article name plus the command, and the current count is passed already
    // formatted.
    TfrmMCount dialog(m_services, currentLine(QStringLiteral("物品名称")).toString() + QStringLiteral(" 修改数量"),
                      m_kind.lines, line.toInt(), numberText(currentLine(QStringLiteral("数量")).toDouble()), this);
    runCorrection(dialog);
}

void QueryWindow::changePrice()
{
    const QVariant line = correctableLine();
    if (!line.isValid())
        return;
    // The price dialog takes the kind's priceCaption and the current price, formatted by
    // numberText.
    TfrmMPrice dialog(m_services, m_kind.priceCaption, m_kind.lines, line.toInt(),
                      numberText(currentLine(QStringLiteral("单价")).toDouble()), this);
    runCorrection(dialog);
}

void QueryWindow::changeRemark()
{
    const QVariant line = correctableLine();
    if (!line.isValid())
        return;
    // The remark dialog gets the current remark text as it stands.
    TfrmMRemark dialog(m_services, m_kind.remarkCaption, m_kind.lines, line.toInt(),
                       currentLine(QStringLiteral("备注")).toString(), this);
    runCorrection(dialog);
}

/*
 * Builds a searchable, sortable list window from a FilteredListConfig: a box of filters with tick
 * boxes, optional state radio buttons, a grid and a status strip of totals. search turns the
 * ticked filters, the user's storages and the chosen state into conditions and keeps them in
 * m_searched. It then runs the list and totals statements. Sorting, reload, export and the End key
 * all reuse m_searched and m_sort rather than the current controls. Rows arrive lazily through
 * RowsModel, so code that needs a given row fetches more first, and the totals' record count sets
 * the progress range.
 */
#include "queries/FilteredList.h"

#include "sheets/SheetMembers.h"
#include "sheets/StatementRows.h"
#include "store/AppContext.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "ui/CancellableProgress.h"
#include "ui/LookupComboBox.h"
#include "ui/RowsModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
constexpr int kFiltersPerRow = 3;

} // namespace

// Only ticked filters count, and only as far as both lists reach. A state index of -1, meaning no
// state button is checked, adds no state condition.
ListConditions searchConditions(const FilteredListConfig &config, const QStringList &storages,
                                const QList<FilterValue> &filters, int state)
{
    ListConditions conditions;
    if (!config.storageColumn.isEmpty())
        conditions.add(storageCondition(config.storageColumn, storages, config.storageRule));
    for (int index = 0; index < config.filters.size() && index < filters.size(); ++index) {
        if (!filters[index].ticked)
            continue;
        SqlCondition condition = filterCondition(config.filters[index], filters[index]);
        condition.narrows = true;
        conditions.add(condition);
    }
    // On the lines' figures; few rows may be left.
    if (state >= 0 && state < config.states.size() && !config.states[state].condition.isEmpty())
        conditions.add(SqlCondition{config.states[state].condition, {}, true, true});
    return conditions;
}

// The check box and the control of one filter.
struct FilteredList::FilterControls {
    QCheckBox *tick = nullptr;
    QLineEdit *text = nullptr;
    LookupComboBox *lookup = nullptr;
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
};

FilteredList::FilteredList(AppServices services, FilteredListConfig config, QWidget *parent)
    : QWidget(parent), m_services(services), m_config(std::move(config)), m_grid(new QTableView),
      m_rows(new RowsModel(this)), m_totals(new RowsModel(this))
{
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.caption);

    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Lets eventFilter catch the End key before the grid handles it.
    m_grid->installEventFilter(this);
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &FilteredList::titleClick);
    // The grid only asks for a context menu once search sets its policy, and nothing pops up until
    // m_contextMenu holds a menu.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_contextMenu)
            m_contextMenu->popup(m_grid->viewport()->mapToGlobal(at));
    });

    auto *top = new QHBoxLayout;
    top->addWidget(buildFilters(), 1);
    top->addWidget(buildButtons());

    auto *strip = new QHBoxLayout;
    // Makes one label for the record count and one per sum: two sums give StatusLabel0 to
    // StatusLabel2, and showTotals fills them in that order.
    const int labels = 1 + int(m_config.statement.sums.size());
    for (int index = 0; index < labels; ++index) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("StatusLabel%1").arg(index));
        label->setMinimumWidth(150);
        strip->addWidget(label);
        m_status << label;
    }
    strip->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(strip);
}

FilteredList::~FilteredList() = default;

QWidget *FilteredList::buildFilters()
{
    auto *group = new QGroupBox(m_config.groupCaption);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    const QDate today = QDate::currentDate();
    // Object names are numbered per kind, so the second text filter is Edit2 wherever it sits;
    // each date range uses two picker numbers.
    int texts = 0, lookups = 0, dates = 0;
    for (int index = 0; index < m_config.filters.size(); ++index) {
        const ListFilter &filter = m_config.filters[index];
        auto controls = std::make_unique<FilterControls>();
        controls->tick = new QCheckBox(filter.caption);
        controls->tick->setObjectName(QStringLiteral("CheckBox%1").arg(index + 1));
        QCheckBox *tick = controls->tick;
        // Editing a filter's control ticks its box, so a changed filter takes part in the next
        // search.
        const auto tickIt = [tick] { tick->setChecked(true); };
        QWidget *control = nullptr;
        switch (filter.kind) {
        case FilterKind::Text:
            controls->text = new QLineEdit;
            controls->text->setObjectName(QStringLiteral("Edit%1").arg(++texts));
            connect(controls->text, &QLineEdit::textEdited, this, tickIt);
            connect(controls->text, &QLineEdit::returnPressed, this, &FilteredList::search);
            control = controls->text;
            break;
        case FilterKind::Lookup:
            controls->lookup = new LookupComboBox;
            controls->lookup->setObjectName(QStringLiteral("DBLookupComboBox%1").arg(++lookups));
            connect(controls->lookup, &QComboBox::activated, this, tickIt);
            control = controls->lookup;
            break;
        case FilterKind::Dates: {
            // A date range starts one month before today and ends today.
            controls->from = new QDateEdit(today.addMonths(-1));
            controls->to = new QDateEdit(today);
            for (QDateEdit *picker : {controls->from, controls->to}) {
                picker->setObjectName(QStringLiteral("DateTimePicker%1").arg(++dates));
                picker->setDisplayFormat(kDateFormat);
                picker->setCalendarPopup(true);
                connect(picker, &QDateEdit::dateChanged, this, tickIt);
            }
            auto *range = new QWidget;
            auto *row = new QHBoxLayout(range);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(controls->from);
            row->addWidget(new QLabel(QStringLiteral("至")));
            row->addWidget(controls->to);
            control = range;
            break;
        }
        }
        // Places three filters per row, two grid columns each: filter 4 goes in row 1, with its
        // box in column 2 and its control in column 3.
        grid->addWidget(controls->tick, index / kFiltersPerRow, 2 * (index % kFiltersPerRow));
        grid->addWidget(control, index / kFiltersPerRow, 2 * (index % kFiltersPerRow) + 1);
        m_filters.push_back(std::move(controls));
    }
    QList<LookupComboBox *> lists;
    for (const auto &controls : m_filters)
        lists << controls->lookup;
    fillFilterLookups(m_config.filters, lists, m_services.dm);
    return group;
}

QWidget *FilteredList::buildButtons()
{
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    if (!m_config.states.isEmpty()) {
        auto *choices = new QHBoxLayout;
        for (int index = 0; index < m_config.states.size(); ++index) {
            auto *button = new QRadioButton(m_config.states[index].caption);
            button->setObjectName(QStringLiteral("RadioButton%1").arg(index + 1));
            // No state button starts checked, so chosenState returns -1 until one is clicked.
            connect(button, &QRadioButton::clicked, this, &FilteredList::search);
            choices->addWidget(button);
            m_states << button;
        }
        column->addLayout(choices);
    }
    auto *buttons = new QHBoxLayout;
    auto *searchButton = new QPushButton(QStringLiteral("查询"));
    searchButton->setObjectName(QStringLiteral("BitBtn1"));
    m_export = new QPushButton(QStringLiteral("Excel"));
    m_export->setObjectName(QStringLiteral("BitBtn2"));
    // Export stays off until the first search has set m_searched.
    m_export->setEnabled(false);
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton *button : {searchButton, m_export, quit})
        buttons->addWidget(button);
    connect(searchButton, &QPushButton::clicked, this, &FilteredList::search);
    connect(m_export, &QPushButton::clicked, this, &FilteredList::exportList);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    column->addLayout(buttons);
    column->addStretch();
    return panel;
}

QList<FilterValue> FilteredList::filterValues() const
{
    QList<FilterValue> values;
    for (const auto &controls : m_filters) {
        FilterValue value{controls->tick->isChecked()};
        if (controls->text)
            value.text = controls->text->text();
        if (controls->lookup)
            value.text = controls->lookup->currentText();
        if (controls->from) {
            // Dates are written as yyyy-MM-dd, the same format setFilter reads back.
            value.text = controls->from->date().toString(kDateFormat);
            value.to = controls->to->date().toString(kDateFormat);
        }
        values << value;
    }
    return values;
}

void FilteredList::setFilter(const QString &caption, const FilterValue &value)
{
    // Every filter with this caption is set, not only the first.
    for (int index = 0; index < m_config.filters.size(); ++index) {
        if (m_config.filters[index].caption != caption)
            continue;
        FilterControls &controls = *m_filters[size_t(index)];
        if (controls.text)
            controls.text->setText(value.text);
        if (controls.lookup)
            controls.lookup->setCurrentIndex(controls.lookup->findText(value.text));
        if (controls.from) {
            controls.from->setDate(QDate::fromString(value.text, kDateFormat));
            controls.to->setDate(QDate::fromString(value.to, kDateFormat));
        }
        // The box is set last because changing the dates emits dateChanged, which ticks the box;
        // this line restores the requested state.
        controls.tick->setChecked(value.ticked);
    }
}

int FilteredList::chosenState() const
{
    for (int index = 0; index < m_states.size(); ++index) {
        if (m_states[index]->isChecked())
            return index;
    }
    return -1;
}

void FilteredList::chooseState(const QString &caption)
{
    for (QAbstractButton *button : m_states) {
        if (button->text() == caption) {
            button->setChecked(true);
            search();
        }
    }
}

ListConditions FilteredList::conditions() const
{
    return searchConditions(m_config, m_services.context.UserStorages, filterValues(), chosenState());
}

QStringList FilteredList::statusTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_status)
        texts << label->text();
    return texts;
}

QVariant FilteredList::currentValue(const QString &title) const
{
    const QModelIndex current = m_grid->currentIndex();
    // With no current cell the result is an empty QVariant.
    return current.isValid() ? m_rows->value(current.row(), title) : QVariant();
}

void FilteredList::search()
{
    // The conditions are fixed here. Later sorts, reloads and exports use them even after the
    // controls change.
    m_searched = conditions();
    runListStatement();
    // Hidden columns and widths are applied by title after each search, so they follow the columns
    // the statement returns.
    for (const ListColumn &column : m_config.statement.columns) {
        const int index = m_rows->column(column.title);
        m_grid->setColumnHidden(index, column.hidden);
        if (column.width > 0)
            m_grid->setColumnWidth(index, column.width);
    }
    m_export->setEnabled(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    showTotals();
}

void FilteredList::reload()
{
    const QModelIndex current = m_grid->currentIndex();
    runListStatement();
    showTotals();
    if (!current.isValid())
        return;
    // Rows arrive in batches, so more are fetched until the old cursor row exists or the result
    // runs out.
    while (m_rows->rowCount() <= current.row() && m_rows->canFetchMore())
        m_rows->fetchMore();
    if (m_rows->rowCount() > 0) // a deleted last row leaves the cursor on the new last one
        m_grid->setCurrentIndex(m_rows->index(qMin(current.row(), m_rows->rowCount() - 1), current.column()));
}

void FilteredList::runListStatement()
{
    m_rows->setStatement(m_services.dm.database(), m_config.statement.listStatement(m_searched, m_sort));
    // A new statement puts the cursor on the first row.
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, 0));
    if (m_sort) {
        // The sorted column's title is marked red when ascending and blue when descending.
        m_rows->setTitleMark(m_rows->column(m_sort->title),
                             m_sort->direction == SortDirection::Ascending ? QColor(Qt::red)
                                                                           : QColor(Qt::blue));
    }
}

void FilteredList::showTotals()
{
    // Totals come from their own statement over all rows of the search, not from the rows fetched
    // so far.
    const ListTotals totals = m_config.statement.totals(m_services.dm.database(), m_searched);
    QStringList titles{kRecordCountTitle};
    for (const ListSum &sum : m_config.statement.sums)
        titles << sum.title;
    // m_totals holds one row: the record count under kRecordCountTitle, then each sum under its
    // title. exportList passes it on as well.
    CompactRows row(int(titles.size()));
    row.append(QVariantList{totals.records} + totals.sums);
    m_totals->setRows(titles, std::move(row));
    // Sets the progress range for scrollToEnd and exportList.
    m_recordCount = totals.records;
    m_status[0]->setText(m_config.recordLabel + QString::number(m_recordCount));
    for (int index = 0; index < m_config.statement.sums.size(); ++index) {
        const ListSum &sum = m_config.statement.sums[index];
        m_status[index + 1]->setText(sum.label + sumText(m_totals->value(0, sum.title), sum.format));
    }
}

void FilteredList::titleClick(int column)
{
    // Clicks outside the columns, such as -1, are ignored.
    if (column < 0 || column >= m_rows->columnCount())
        return;
    const QString title = m_rows->headerData(column, Qt::Horizontal).toString();
    // Clicking the column sorted ascending turns it descending; any other click, including one on
    // a descending column, sorts ascending.
    const bool wasAscending = m_sort && m_sort->title == title
                              && m_sort->direction == SortDirection::Ascending;
    m_sort = ListSort{title, wasAscending ? SortDirection::Descending : SortDirection::Ascending,
                      m_rows->isNumberColumn(column)};
    // Totals are not run again, since order does not change them.
    runListStatement();
}

void FilteredList::scrollToEnd()
{
    CancellableProgress progress(this, QStringLiteral("正在读取…"), m_recordCount);
    // Fetches until every row is loaded or progress.step returns false, with the record count as
    // the progress range.
    while (m_rows->canFetchMore() && progress.step(m_rows->rowCount()))
        m_rows->fetchMore();
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(m_rows->rowCount() - 1, qMax(0, m_grid->currentIndex().column())));
}

bool FilteredList::eventFilter(QObject *watched, QEvent *event)
{
    // End is taken over only while rows remain unfetched; otherwise the grid handles it as usual.
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_End && m_rows->canFetchMore()) {
        scrollToEnd();
        // Returning true keeps the grid from also handling this End press.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FilteredList::exportList()
{
    if (!rightAllows(m_services.context.RightExport))
        return;
    // Exports the same search and sort as shown, read forward-only, with the stored totals row and
    // the record count for progress.
    const BoundStatement list = m_config.statement.listStatement(m_searched, m_sort).whole();
    StatementRows rows(runStatement(m_services.dm.database(), list.text, list.values,
                                    ResultRows::ForwardOnly),
                       m_recordCount);
    CancellableProgress progress(this, kExportingLabel, m_recordCount);
    SheetExporter(m_services.dialogs, m_services.context.OrgName)
        .exportRows(sheetMember(m_config.exportWindow), rows, m_totals, {}, progress.sheetSteps());
}

/*
 * Shows query rows in a grid so the user can pick one record by double-click or Enter, or every
 * record through the optional 全选 context entry. The choice is kept as row numbers in m_chosen, and
 * the dialog is then accepted. load fills the grid, hides columns and widens both the columns and
 * the window. recordCount and value read the loaded rows by row number and title. Escape rejects
 * the dialog, and printable keys are swallowed by the event filter.
 */
#include "ui/PickerDialog.h"

#include "ui/DataGrid.h"
#include "ui/ScreenFit.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Paints the records of a picker in turn light green (the first, third, …) and in the
// tooltip colour; the empty area below them keeps the normal background.
class RecordColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Even rows, i.e. the first, third and so on, get the fixed light green; odd rows get the
        // tooltip base colour.
        option->backgroundBrush = index.row() % 2 == 0
            ? QColor(191, 255, 223)
            : QToolTip::palette().color(QPalette::ToolTipBase);
    }
};

} // namespace

PickerDialog::PickerDialog(const QString &caption, QWidget *parent)
    : QDialog(parent), m_grid(new DataGrid)
{
    setWindowTitle(caption);
    resize(820, 420);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setTitleSorting(true);
    // Alternating colours are switched off so that only the delegate's colours apply.
    m_grid->setAlternatingRowColors(false);
    m_grid->setItemDelegate(new RecordColours(m_grid));
    // The filter catches Enter, Escape and typed keys before the grid handles them.
    m_grid->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &PickerDialog::myLoad);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

void PickerDialog::load(QSqlQuery &query, const QStringList &hidden, const QList<int> &widths)
{
    m_grid->load(query);
    m_grid->hideColumns(hidden);
    // next counts only visible columns, so widths[k] applies to the k-th shown column, and visible
    // columns beyond the list start from their current width.
    int next = 0;
    int total = 0;
    for (int column = 0; column < m_grid->rows()->columnCount(); ++column) {
        if (m_grid->isColumnHidden(column))
            continue;
        // A column is at least as wide as its title and its longest text.
        const int given = next < widths.size() ? widths.at(next++) : m_grid->columnWidth(column);
        const QAbstractItemView *view = m_grid; // sizeHintForColumn is public only here
        m_grid->setColumnWidth(column, qMax(given, view->sizeHintForColumn(column)));
        m_grid->setColumnWidth(column, qMax(m_grid->columnWidth(column),
                                            m_grid->horizontalHeader()->sectionSizeHint(column)));
        // total sums the final widths of the visible columns only.
        total += m_grid->columnWidth(column);
    }
    // Widen the window, as far as the screen allows, so no column hides off its right edge.
    const int frame = m_grid->verticalHeader()->width() + m_grid->verticalScrollBar()->sizeHint().width() + 8;
    resize(fittedToScreen(this, QSize(qMax(width(), total + frame), height())));
}

void PickerDialog::enableSelectAll()
{
    auto *all = new QAction(QStringLiteral("全选 &A"), m_grid);
    all->setObjectName(QStringLiteral("A1"));
    connect(all, &QAction::triggered, this, &PickerDialog::A1Click);
    m_grid->addAction(all);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

int PickerDialog::recordCount() const
{
    return m_grid->rows()->rowCount();
}

QVariant PickerDialog::value(int row, const QString &title) const
{
    return m_grid->rows()->value(row, title);
}

void PickerDialog::myLoad()
{
    const int row = m_grid->currentRowNumber();
    // A negative row means there is no current row, e.g. on an empty grid, and the dialog stays
    // open.
    if (row < 0)
        return;
    m_chosen = {row};
    accept();
}

void PickerDialog::A1Click()
{
    // An empty grid leaves the dialog open; otherwise every row the grid holds is chosen.
    if (recordCount() == 0)
        return;
    m_chosen.clear();
    for (int row = 0; row < recordCount(); ++row)
        m_chosen << row;
    accept();
}

bool PickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            myLoad();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Keys with printable text are consumed, so the grid's own handling of typed text never
        // moves the current row.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true; // typing does nothing here
    }
    return QDialog::eventFilter(watched, event);
}

void PickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid takes focus once the dialog is shown, so Enter and Escape reach the filter at once.
    m_grid->setFocus();
}

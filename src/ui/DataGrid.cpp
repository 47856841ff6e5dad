/*
 * Implements the read-only result grid over a RowsModel. load and setRows replace the rows through
 * rowsReplaced, which clears the sort, shows every column and puts the cursor on the first row.
 * reload records the cursor, its key value and the sort before loading, then applies them again.
 * Title clicks go through titleClick to sortRows, which keeps the sort state and has the model
 * mark the title.
 */
#include "ui/DataGrid.h"

#include <QHeaderView>

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_rows(new RowsModel(this))
{
    setModel(m_rows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionsClickable(true);
    // Always connected; m_titleSorting is checked at each click, so setTitleSorting can switch
    // sorting on or off later.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_titleSorting)
            titleClick(column);
    });
}

void DataGrid::load(QSqlQuery &query)
{
    m_rows->load(query);
    rowsReplaced();
}

void DataGrid::reload(QSqlQuery &query, const QString &keyTitle)
{
    // Read before load(), because rowsReplaced resets m_sortedColumn to -1 and moves the cursor to
    // row 0.
    const QModelIndex current = currentIndex();
    const QVariant key = currentValue(keyTitle);
    const int sortedColumn = m_sortedColumn;
    const Qt::SortOrder sortOrder = m_sortOrder;
    load(query);
    // The new reading may have fewer columns than the one that was sorted.
    if (sortedColumn >= 0 && sortedColumn < m_rows->columnCount())
        sortRows(sortedColumn, sortOrder);
    if (!current.isValid() || m_rows->rowCount() == 0)
        return;
    const int kept = rowWith(keyTitle, key);
    // Example: the cursor is on row 7 of 8 and that row is deleted. The key is no longer found
    // among the remaining 7 rows, so qMin(7, 6) puts the cursor on row 6, the new last row.
    const int row = kept >= 0 ? kept : qMin(current.row(), m_rows->rowCount() - 1);
    setCurrentIndex(m_rows->index(row, current.column()));
}

int DataGrid::rowWith(const QString &title, const QVariant &value) const
{
    // With no current row or no such title the key is invalid and matches nothing, so reload falls
    // back on the row position.
    if (!value.isValid())
        return -1;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        if (m_rows->value(row, title) == value)
            return row;
    }
    return -1;
}

void DataGrid::setRows(const QStringList &titles, CompactRows rows)
{
    m_rows->setRows(titles, std::move(rows));
    rowsReplaced();
}

void DataGrid::rowsReplaced()
{
    m_sortedColumn = -1;
    for (int column = 0; column < m_rows->columnCount(); ++column)
        setColumnHidden(column, false);
    if (m_rows->rowCount() > 0)
        setCurrentIndex(m_rows->index(0, 0));
}

void DataGrid::hideColumns(const QStringList &titles)
{
    for (const QString &title : titles) {
        const int column = m_rows->column(title);
        if (column >= 0)
            setColumnHidden(column, true);
    }
}

void DataGrid::setColumnWidthByTitle(const QString &title, int width)
{
    const int column = m_rows->column(title);
    if (column >= 0)
        setColumnWidth(column, width);
}

void DataGrid::widenFigureColumns()
{
    if (m_rows->rowCount() == 0)
        return;
    for (int column = 0; column < m_rows->columnCount(); ++column) {
        // Only the first row's value type decides, so a column whose first value is null or text
        // is not widened.
        const int type = m_rows->index(0, column).data(Qt::EditRole).typeId();
        const bool figures = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
        // Only ever widens a column, never narrows it.
        if (figures && !isColumnHidden(column))
            setColumnWidth(column, qMax(columnWidth(column), sizeHintForColumn(column)));
    }
}

void DataGrid::moveCursor(Move move)
{
    const int rows = m_rows->rowCount();
    if (rows == 0)
        return;
    // With no cursor (-1), Next gives row 0 and Previous gives qMax(0, -2) = 0.
    const int current = currentRowNumber();
    int target = 0;
    switch (move) {
    case Move::First: target = 0; break;
    case Move::Previous: target = qMax(0, current - 1); break;
    case Move::Next: target = qMin(rows - 1, current + 1); break;
    case Move::Last: target = rows - 1; break;
    }
    setCurrentIndex(m_rows->index(target, 0));
}

int DataGrid::currentRowNumber() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

QVariant DataGrid::currentValue(const QString &title) const
{
    return m_rows->value(currentRowNumber(), title);
}

void DataGrid::titleClick(int column)
{
    // A click on another column, or on one sorted descending, sorts ascending; repeated clicks on
    // one column alternate.
    const bool wasAscending = m_sortedColumn == column && m_sortOrder == Qt::AscendingOrder;
    sortRows(column, wasAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::sortRows(int column, Qt::SortOrder order)
{
    m_sortedColumn = column;
    m_sortOrder = order;
    m_rows->sort(column, order);
    m_rows->setTitleMark(column, order == Qt::AscendingOrder ? QColor(Qt::red) : QColor(Qt::blue));
}

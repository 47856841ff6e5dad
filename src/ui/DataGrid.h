#pragma once

#include "ui/RowsModel.h"

#include <QTableView>

// A read-only grid over the rows of a query. With title sorting on, a click on a column
// title sorts the loaded rows: ascending (title red and bold), or descending (blue and
// bold) when that column was already sorted ascending.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    RowsModel *rows() const { return m_rows; }
    void load(QSqlQuery &query);
    // Replaces the rows with a new reading of the same list after a change to it, and
    // keeps the user's place: the sort by title stays, and the cursor stays on the row
    // with the current row's `keyTitle` value or, when that row is gone, on the row that
    // took its place (the last row when it was the last).
    void reload(QSqlQuery &query, const QString &keyTitle);
    // The same for rows read elsewhere.
    void setRows(const QStringList &titles, CompactRows rows);
    void setTitleSorting(bool on) { m_titleSorting = on; }
    void hideColumns(const QStringList &titles);
    void setColumnWidthByTitle(const QString &title, int width);
    // Widens each column of figures (numbers in the loaded rows) where a figure would
    // not fit its set width: a figure is never cut short ("1....").
    void widenFigureColumns();

    // The record navigator's moves.
    enum class Move { First, Previous, Next, Last };
    void moveCursor(Move move);

    // The row the cursor is on, or -1.
    int currentRowNumber() const;
    QVariant currentValue(const QString &title) const;

    // What a click on the title of `column` does.
    void titleClick(int column);

private:
    // After new rows: unsorted, every column shown, the cursor on the first row.
    void rowsReplaced();
    // Sorts the rows and marks the title: red ascending, blue descending.
    void sortRows(int column, Qt::SortOrder order);
    // The first row whose `title` value is `value`, or -1.
    int rowWith(const QString &title, const QVariant &value) const;

    RowsModel *m_rows;
    bool m_titleSorting = false;
    int m_sortedColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

#pragma once

#include "store/CompactRows.h"
#include "store/FieldNames.h"
#include "store/PagedStatement.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

// The read-only rows of a grid, kept compactly (CompactRows). They come
// - from a paged statement, a page at a time as the grid scrolls: a list of a million
//   lines costs what is on screen and fetched, and each page starts where the last ended
//   (PagedStatement), with no statement left open while the user looks;
// - or whole, from a query or from rows made by the caller, for grids that sort in
//   memory on a title click and that change their rows in place after a save.
//
// Column titles are the statement's aliases. Figures show as they are, without rounding
// or float noise ("99999.99", "0.3"), NULL as empty on both engines. The title of the
// column the rows are sorted by can be marked in a colour and bold.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces everything with the first page of the statement's rows. Throws
    // DatabaseError when the database refuses the statement.
    void setStatement(const QSqlDatabase &database, const PagedStatement &statement);
    // Replaces everything with the query's columns and rows.
    void load(QSqlQuery &query);
    // Replaces everything with these columns and rows.
    void setRows(const QStringList &titles, CompactRows rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The column with this title, or -1. Titles compare without case: a server folds
    // unquoted aliases to lower case.
    int column(const QString &title) const { return int(indexOfName(m_titles, title)); }
    // True when the column holds numbers by the statement's result description.
    bool isNumberColumn(int column) const { return m_numberColumns.value(column); }
    // The value of a fetched row under a title; invalid for no such row or column.
    QVariant value(int row, const QString &title) const;
    void setValue(int row, const QString &title, const QVariant &value);
    void removeRow(int row);
    // The bytes the fetched rows hold.
    qsizetype bytesHeld() const { return m_rows.bytesHeld(); }

    // Marks one title (the sorted column); -1 marks none.
    void setTitleMark(int column, const QColor &colour);

    // Rows of the first page, and of each page after it.
    static constexpr int kFirstPageRows = 256;
    static constexpr int kPageRows = 1024;

private:
    void readColumns(const QSqlQuery &query, int keyColumns);
    // Appends the query's rows to `into`; returns how many. Keeps the order keys of the
    // last.
    int readPage(QSqlQuery &query, CompactRows &into);

    QSqlDatabase m_database;
    PagedStatement m_statement;
    QVariantList m_lastKeys; // of the last row fetched
    bool m_more = false;
    QStringList m_titles;
    QList<bool> m_numberColumns;
    CompactRows m_rows;
    int m_markedColumn = -1;
    QColor m_markColour;
};

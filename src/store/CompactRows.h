#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <vector>

class QSqlQuery;

// Rows of values kept compactly for grids of hundreds of thousands of rows: each row is
// one run of bytes (a type tag and the value per column, text as UTF-8) in large shared
// blocks, so a row costs about the bytes of its values instead of a QVariant and a heap
// string per cell. Values come back as QVariant: integers as qlonglong, figures as
// double, text as QString, NULL as an invalid QVariant.
class CompactRows {
public:
    explicit CompactRows(int columns = 0) : m_columns(columns) {}

    int columnCount() const { return m_columns; }
    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // Appends one row; a short row is padded with NULLs, a long one cut to the columns.
    void append(const QVariantList &row);
    // Appends the query's current record, its first columnCount() values.
    void appendRecord(const QSqlQuery &query);
    // Appends every row of `other` (the same columns) after these.
    void appendRows(const CompactRows &other);

    // Appends `value` to `row` as a row keeps it. A value that many rows repeat can be
    // encoded once and the rows put together from such pieces with appendEncodedRow().
    static void encodeValue(QByteArray &row, const QVariant &value);
    // Appends one row given as the encoded values of all its columns, one after another.
    void appendEncodedRow(QByteArrayView values);

    QVariant value(qsizetype row, int column) const;
    QVariantList row(qsizetype row) const;
    // Replaces one value: the row is written again at the end of the blocks.
    void setValue(qsizetype row, int column, const QVariant &value);
    void remove(qsizetype row);
    void clear();

    // Puts the rows in the order `lessThan(a, b)` gives, keeping equal rows in their
    // order; only the row positions move.
    void sort(const std::function<bool(qsizetype, qsizetype)> &lessThan);

    // The bytes held for the rows: blocks and positions.
    qsizetype bytesHeld() const;

private:
    const char *rowStart(qsizetype row) const;

    int m_columns = 0;
    std::vector<QByteArray> m_blocks;
    // Per row: block number in the high 32 bits, offset in the block in the low.
    std::vector<quint64> m_rows;
};

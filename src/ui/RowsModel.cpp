/*
 * Holds a grid's rows in a CompactRows store and serves them to Qt views. setStatement runs the
 * first page, and readColumns splits its result into visible columns and trailing order-key
 * columns. fetchMore then asks the PagedStatement for the page after the keys readPage kept,
 * appending rows as the view scrolls. load and setRows fill everything at once and clear the
 * statement, so canFetchMore stays false for their rows. sort, setValue and removeRow change the
 * stored rows in place and send views the matching signals.
 */
#include "ui/RowsModel.h"

#include "store/Numbers.h"

#include <QCollator>
#include <QHash>
#include <QFont>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// Only integer and double types count as numbers; any other type, text and dates included, does
// not. readColumns applies this to each column's declared type, and sort applies it to each value.
bool isNumberType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

void RowsModel::readColumns(const QSqlQuery &query, int keyColumns)
{
    m_titles.clear();
    m_numberColumns.clear();
    const QSqlRecord record = query.record();
    // The last keyColumns fields are the order keys a paged statement adds, and they get no title.
    // With five fields and two keys, the titles are fields 0 to 2, and readPage finds the keys at
    // 3 and 4.
    for (int i = 0; i < record.count() - keyColumns; ++i) {
        m_titles << record.fieldName(i);
        m_numberColumns << isNumberType(record.field(i).metaType());
    }
    // The store starts empty and as wide as the visible columns. A mark left from the former
    // columns could point at the wrong title, so it is cleared.
    m_rows = CompactRows(int(m_titles.size()));
    m_markedColumn = -1;
}

int RowsModel::readPage(QSqlQuery &query, CompactRows &into)
{
    int read = 0;
    // There is one key per ORDER BY entry of the statement. load never calls this, so a statement
    // cleared by load or setRows never reaches it.
    const int keys = int(m_statement.order.size());
    while (query.next()) {
        into.appendRecord(query);
        ++read;
        // A forward-only result cannot go back to its last row: keep each row's keys.
        for (int key = 0; key < keys; ++key)
            m_lastKeys[key] = query.value(int(m_titles.size()) + key);
    }
    return read;
}

void RowsModel::setStatement(const QSqlDatabase &database, const PagedStatement &statement)
{
    const BoundStatement firstPage = statement.page({}, kFirstPageRows);
    // The statement runs before beginResetModel, so when runStatement throws, the model and its
    // views keep their old rows.
    QSqlQuery query = runStatement(database, firstPage.text, firstPage.values, ResultRows::ForwardOnly);
    beginResetModel();
    m_database = database;
    m_statement = statement;
    // This is sized before readPage writes each key into it by index.
    m_lastKeys = QVariantList(statement.order.size());
    readColumns(query, int(statement.order.size()));
    // A full first page means more rows may follow. With exactly 256 rows in all, the next
    // fetchMore reads none, and only then turns m_more off.
    m_more = readPage(query, m_rows) == kFirstPageRows;
    endResetModel();
}

void RowsModel::load(QSqlQuery &query)
{
    beginResetModel();
    // With no statement, m_more stays false, so views never call fetchMore on these rows.
    m_statement = {};
    m_more = false;
    readColumns(query, 0);
    while (query.next())
        m_rows.appendRecord(query);
    endResetModel();
}

void RowsModel::setRows(const QStringList &titles, CompactRows rows)
{
    beginResetModel();
    m_statement = {};
    m_more = false;
    m_titles = titles;
    // There is no result description here, so isNumberColumn gives false for every column.
    m_numberColumns.clear();
    m_rows = std::move(rows);
    m_markedColumn = -1;
    endResetModel();
}

bool RowsModel::canFetchMore(const QModelIndex &parent) const
{
    // A table has rows only under the invalid root index.
    return !parent.isValid() && m_more;
}

void RowsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // m_lastKeys, the order keys of the last row fetched, tell the statement where the next page
    // starts.
    const BoundStatement next = m_statement.page(m_lastKeys, kPageRows);
    QSqlQuery query = runStatement(m_database, next.text, next.values, ResultRows::ForwardOnly);
    CompactRows page(int(m_titles.size()));
    const int read = readPage(query, page);
    // m_more is set before the early return, so an empty page stops further fetching without
    // inserting anything.
    m_more = read == kPageRows;
    if (read == 0)
        return;
    // The page is read into its own store first, so views are told the exact range: with 300 rows
    // held and 1024 read, rows 300 to 1323 are inserted.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + read - 1));
    m_rows.appendRows(page);
    endInsertRows();
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    // EditRole gets the raw value, a Double included; every other role except DisplayRole gets
    // nothing.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // An empty (NULL) value shows empty on both engines: a server's NULL number (the sum
    // over no rows) would show as 0.
    const QVariant value = m_rows.value(index.row(), index.column());
    if (value.isNull())
        return {};
    // A figure shows as it is stored, not in the view's six digits ("1.646e+06").
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::Double)
        return numberText(value.toDouble());
    return value;
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, and sections outside the titles, fall back to Qt's defaults.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_titles.at(section);
    // Only the marked section gets the colour and the bold font.
    if (section == m_markedColumn && role == Qt::ForegroundRole)
        return m_markColour;
    if (section == m_markedColumn && role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

void RowsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_titles.size())
        return;
    // One key per row, made once and not at every comparison: a column of numbers (empty
    // cells first) compares as numbers, any other by the place of its text in the
    // collation's order. A column of many rows holds few distinct texts (names, units,
    // persons), so each distinct text is placed once.
    const qsizetype count = m_rows.size();
    // A column is numeric only if each of its values is null or of a number type. A single text
    // value makes the whole column compare as text.
    bool numbers = true;
    for (qsizetype row = 0; row < count && numbers; ++row) {
        const QVariant value = m_rows.value(row, column);
        numbers = value.isNull() || isNumberType(value.metaType());
    }
    std::vector<double> keys;
    keys.reserve(size_t(count));
    if (numbers) {
        for (qsizetype row = 0; row < count; ++row) {
            const QVariant value = m_rows.value(row, column);
            // A null sorts as minus infinity, so empty cells come first when ascending and last
            // when descending.
            keys.push_back(value.isNull() ? -std::numeric_limits<double>::infinity() : value.toDouble());
        }
    } else {
        QHash<QString, int> places;
        std::vector<int> textOfRow;
        textOfRow.reserve(size_t(count));
        QStringList texts;
        for (qsizetype row = 0; row < count; ++row) {
            const QString text = m_rows.value(row, column).toString();
            // places maps each distinct text to its index in texts, and textOfRow keeps that index
            // for each row.
            auto place = places.constFind(text);
            if (place == places.cend()) {
                place = places.insert(text, int(texts.size()));
                texts << text;
            }
            textOfRow.push_back(*place);
        }
        // Chinese collation with numeric mode compares runs of digits by value, so "A2" sorts
        // before "A10".
        QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        collator.setNumericMode(true);
        std::vector<int> sorted(size_t(texts.size()));
        std::iota(sorted.begin(), sorted.end(), 0);
        std::vector<QCollatorSortKey> textKeys;
        textKeys.reserve(size_t(texts.size()));
        for (const QString &text : std::as_const(texts))
            textKeys.push_back(collator.sortKey(text));
        std::sort(sorted.begin(), sorted.end(),
                  [&](int a, int b) { return textKeys[size_t(a)].compare(textKeys[size_t(b)]) < 0; });
        // This inverts the sorted order so that placeOfText gives each distinct text its rank.
        // With texts {"b","a"}, sorted is {1,0} and placeOfText is {1,0}, so rows of "a" get key
        // 0.
        std::vector<int> placeOfText(sorted.size());
        for (size_t place = 0; place < sorted.size(); ++place)
            placeOfText[size_t(sorted[place])] = int(place);
        for (const int text : textOfRow)
            keys.push_back(placeOfText[size_t(text)]);
    }
    Q_EMIT layoutAboutToBeChanged();
    // keys is indexed by row positions before the sort, which the comparison receives. Descending
    // uses > on the same keys.
    m_rows.sort([&](qsizetype a, qsizetype b) {
        return order == Qt::AscendingOrder ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(a)] > keys[size_t(b)];
    });
    Q_EMIT layoutChanged();
}

QVariant RowsModel::value(int row, const QString &title) const
{
    // column gives -1 for an unknown title, and m_rows.value then gives an invalid value, as it
    // does for a row out of range.
    return m_rows.value(row, column(title));
}

void RowsModel::setValue(int row, const QString &title, const QVariant &value)
{
    const int col = column(title);
    // An unknown row or title changes nothing and emits no signal.
    if (row < 0 || row >= m_rows.size() || col < 0)
        return;
    m_rows.setValue(row, col, value);
    Q_EMIT dataChanged(index(row, col), index(row, col));
}

void RowsModel::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.remove(row);
    endRemoveRows();
}

void RowsModel::setTitleMark(int column, const QColor &colour)
{
    // There is no range check: a column outside the titles matches no section in headerData, so
    // nothing shows as marked.
    m_markedColumn = column;
    m_markColour = colour;
    // Every title is refreshed so that a formerly marked one loses its mark. With no titles, there
    // is nothing to refresh.
    if (!m_titles.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_titles.size()) - 1);
}

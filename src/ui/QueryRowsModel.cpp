#include "ui/QueryRowsModel.h"

#include "store/Numbers.h"
#include "store/SqlStatement.h"

#include <QFont>
#include <QSqlField>
#include <QSqlRecord>

namespace {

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

void QueryRowsModel::setStatement(const QSqlDatabase &database, const QString &statement,
                                  const QVariantList &values)
{
    QSqlQuery firstPage = runStatement(database, statement + QStringLiteral(" LIMIT %1").arg(kPageRows),
                                       values, ResultRows::ForwardOnly);
    beginResetModel();
    m_database = database;
    m_statement = statement;
    m_values = values;
    m_titles.clear();
    m_numberColumns.clear();
    const QSqlRecord record = firstPage.record();
    for (int i = 0; i < record.count(); ++i) {
        m_titles << record.fieldName(i);
        m_numberColumns << isNumberType(record.field(i).metaType());
    }
    m_rows = readPage(firstPage, kPageRows);
    m_more = m_rows.size() == kPageRows;
    endResetModel();
}

QVector<QueryRowsModel::Row> QueryRowsModel::readPage(QSqlQuery &query, qsizetype rows) const
{
    QVector<Row> page;
    while (page.size() < rows && query.next()) {
        Row row(m_titles.size());
        for (int i = 0; i < m_titles.size(); ++i)
            row[i] = query.value(i);
        page.append(row);
    }
    return page;
}

bool QueryRowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

void QueryRowsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Each page is a statement of its own, read to its end: no statement stays open while
    // the user looks, which would keep a read open that other desks' writes and this
    // connection's next save would have to wait for. The pages grow, so scrolling to the
    // end of a long list runs the statement a few times only.
    const qsizetype wanted = qMin(m_rows.size() * 3, qsizetype(kLargestPageRows));
    QSqlQuery query = runStatement(m_database, m_statement + QStringLiteral(" LIMIT %1 OFFSET %2").arg(wanted).arg(m_rows.size()),
                                   m_values, ResultRows::ForwardOnly);
    const QVector<Row> page = readPage(query, wanted);
    m_more = page.size() == wanted;
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows += page;
    endInsertRows();
}

int QueryRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant QueryRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant value = m_rows.at(index.row()).at(index.column());
    // An empty (NULL) value shows empty on both engines: a server's NULL number (the sum
    // over no rows) would show as 0.
    if (value.isNull())
        return {};
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::Double)
        return numberText(value.toDouble());
    return value;
}

QVariant QueryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_titles.at(section);
    if (section == m_markedColumn && role == Qt::ForegroundRole)
        return m_markColour;
    if (section == m_markedColumn && role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant QueryRowsModel::value(int row, const QString &title) const
{
    const int col = column(title);
    if (row < 0 || row >= m_rows.size() || col < 0)
        return {};
    return m_rows.at(row).at(col);
}

void QueryRowsModel::setTitleMark(int column, const QColor &colour)
{
    m_markedColumn = column;
    m_markColour = colour;
    if (!m_titles.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_titles.size()) - 1);
}

#include "ui/RowsModel.h"

#include "store/Numbers.h"

#include <QColor>
#include <QCollator>
#include <QFont>
#include <QSqlRecord>

void RowsModel::load(QSqlQuery &query)
{
    QStringList titles;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        titles << record.fieldName(i);
    CompactRows rows(int(titles.size()));
    while (query.next())
        rows.appendRecord(query);
    setRows(titles, std::move(rows));
}

void RowsModel::setRows(const QStringList &titles, CompactRows rows)
{
    beginResetModel();
    m_titles = titles;
    m_rows = std::move(rows);
    m_markedColumn = -1;
    endResetModel();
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
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // An empty (NULL) value shows empty on both engines: a server's NULL number would
    // show as 0.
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

void RowsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_titles.size())
        return;
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    Q_EMIT layoutAboutToBeChanged();
    m_rows.sort([&](qsizetype a, qsizetype b) {
        const int compared = collator.compare(m_rows.value(a, column).toString(), m_rows.value(b, column).toString());
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    Q_EMIT layoutChanged();
}

QVariant RowsModel::value(int row, const QString &title) const
{
    const int col = column(title);
    if (row < 0 || row >= m_rows.size() || col < 0)
        return {};
    return m_rows.value(row, col);
}

void RowsModel::setValue(int row, const QString &title, const QVariant &value)
{
    const int col = column(title);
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
    m_markedColumn = column;
    m_markColour = colour;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_titles.size()) - 1);
}

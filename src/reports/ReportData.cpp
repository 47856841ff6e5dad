/*
 * Copies query results into memory as column names plus rows of values, and looks fields up by
 * column name and row number.
 */
#include "reports/ReportData.h"

#include "reports/ReportError.h"
#include "store/FieldNames.h"

#include <QSqlQuery>
#include <QSqlRecord>

DataSet DataSet::fromQuery(QSqlQuery &query)
{
    DataSet set;
    const QSqlRecord record = query.record();
    // The column names come from the record before the first next(), so an empty result still
    // keeps its columns.
    for (int i = 0; i < record.count(); ++i)
        set.columns << record.fieldName(i);
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        set.rows << row;
    }
    return set;
}

QVariant DataSet::value(qsizetype row, const QString &column) const
{
    const qsizetype index = indexOfName(columns, column);
    if (index < 0)
        throw ReportError(QStringLiteral("The data set has no field %1; its fields are %2.").arg(column, columns.join(QStringLiteral(", "))));
    // An unknown column throws and lists the known ones. A row past the end gives a null value
    // rather than an error.
    return row < rows.size() ? rows[row][index] : QVariant();
}

#pragma once

#include <QString>
#include <QStringList>

// The cells of Sheet1 of an exported workbook as openpyxl, an outside reader, reads
// them: one text per row, its cells as JSON values, so that a text cell ("0012") and a
// number cell (12), and 0.3 and 0.30000000000000004, are told apart. A file that cannot
// be read gives one line saying why.
QStringList sheetCells(const QString &path);

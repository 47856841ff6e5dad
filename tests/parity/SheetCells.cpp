/*
 * Runs the system python3 with an openpyxl script that reads Sheet1 of the given workbook and
 * prints it as one JSON array of rows, then splits that output into one compact JSON text per row.
 * The read gets sixty seconds, and if it fails the result is a single line with the path and the
 * reader's error output.
 */
#include "SheetCells.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace {

const char *const kReader = R"(
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])['Sheet1']
print(json.dumps([[cell.value for cell in row] for row in sheet.iter_rows()], ensure_ascii=False))
)";

} // namespace

QStringList sheetCells(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral(SYSTEM_PYTHON3), {QStringLiteral("-c"), QString::fromLatin1(kReader), path});
    // A reader that does not finish within 60 seconds, or that exits non-zero, gives the one error
    // line in place of rows.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(python.readAllStandardError()))};
    QStringList rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        rows << QString::fromUtf8(QJsonDocument(row.toArray()).toJson(QJsonDocument::Compact));
    return rows;
}

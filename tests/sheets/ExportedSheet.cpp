/*
 * Reads an exported workbook back for the tests: it unzips the file, takes the first worksheet's
 * XML and walks its start elements once, filling the cells, merges, column widths, page setup and
 * footer. row and lastRow then only query the collected cells. When the file cannot be opened or
 * the worksheet is not found, the constructor returns early, so ok stays false and every field
 * stays empty.
 */
#include "ExportedSheet.h"

#include "sheets/ZipArchive.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

ExportedSheet::ExportedSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    ZipArchive zip(bytes);
    QByteArray sheetXml;
    if (zip.read("xl/worksheets/sheet1.xml", sheetXml) != ZipArchive::Status::Ok)
        return;

    QXmlStreamReader xml(sheetXml);
    bool fitToPage = false;
    QString reference;
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        const QStringView name = xml.name();
        // A c element opens a cell. Its reference and type stay set for the v or t element that
        // follows. The empty Cell stored here lets a cell with no value still count for lastRow.
        if (name == u"c") {
            reference = attributes.value("r").toString();
            type = attributes.value("t").toString();
            cells[reference] = Cell{};
        } else if (name == u"v") {
            // Only the types "str" and "s" mark the value as text, so a cell with no t attribute
            // keeps isText false.
            cells[reference] = Cell{xml.readElementText(), type == "str" || type == "s"};
        } else if (name == u"t") {
            // An inline string's t element replaces the cell with its text, always marked as text.
            cells[reference] = Cell{xml.readElementText(), true};
        } else if (name == u"mergeCell") {
            merges << attributes.value("ref").toString();
        } else if (name == u"col") {
            // One col element covers a range: min="2" max="4" width="9.71" gives columns 2, 3 and
            // 4 the width 9.71.
            for (int column = attributes.value("min").toInt();
                 column <= attributes.value("max").toInt(); ++column)
                widths[column] = attributes.value("width").toDouble();
        } else if (name == u"pageSetUpPr") {
            fitToPage = attributes.value("fitToPage") == u"1";
        } else if (name == u"pageSetup") {
            landscape = attributes.value("orientation") == u"landscape";
            // Left out, either count is 1.
            pagesWide = attributes.hasAttribute("fitToWidth") ? attributes.value("fitToWidth").toInt() : 1;
            pagesTall = attributes.hasAttribute("fitToHeight") ? attributes.value("fitToHeight").toInt() : 1;
        } else if (name == u"oddFooter") {
            footer = xml.readElementText();
        }
    }
    // The fit counts apply only with fitToPage="1". Without it both are 0 whatever pageSetup
    // carries.
    if (!fitToPage)
        pagesWide = pagesTall = 0;
    // ok reports only XML parse errors; the early returns above already left it false.
    ok = !xml.hasError();
}

QStringList ExportedSheet::row(int number, char lastColumn) const
{
    QStringList texts;
    // Columns are single letters: row(3, 'C') reads A3, B3 and C3, and a missing cell gives an
    // empty text.
    for (char column = 'A'; column <= lastColumn; ++column)
        texts << text(QString(QChar(column)) + QString::number(number));
    return texts;
}

int ExportedSheet::lastRow() const
{
    int last = 0;
    // The trailing digits of each reference are its row, so "B12" gives 12; an empty map gives 0.
    static const QRegularExpression digits("\\d+$");
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
        last = std::max(last, digits.match(cell.key()).captured().toInt());
    return last;
}

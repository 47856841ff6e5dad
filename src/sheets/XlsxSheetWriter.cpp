/*
 * Writes a single worksheet of a new .xlsx file through libxlsxwriter. The constructor opens the
 * workbook in constant-memory mode and adds "Sheet1". Each write or setting method does nothing
 * without a sheet, and passes the library's error codes to check(), which latches m_failed.
 * format() caches one library format per distinct CellStyle. close() writes the file once, and the
 * destructor calls it again harmlessly.
 */
#include "sheets/XlsxSheetWriter.h"

#include "store/Numbers.h"

#include <QFile>

#include <xlsxwriter.h>

XlsxSheetWriter::XlsxSheetWriter(const QString &path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, "Sheet1");
    // A workbook or sheet that could not be created marks the writer failed up front, so close()
    // returns false even though nothing is written.
    m_failed = m_sheet == nullptr;
}

XlsxSheetWriter::~XlsxSheetWriter()
{
    close();
}

void XlsxSheetWriter::check(int error)
{
    if (error != LXW_NO_ERROR)
        m_failed = true;
}

lxw_format *XlsxSheetWriter::format(const CellStyle &style)
{
    if (!m_workbook)
        return nullptr;
    // The key joins every style field, so equal styles share one workbook format instead of each
    // adding another.
    const QString key = QStringLiteral("%1|%2|%3%4%5%6")
                            .arg(style.fontName)
                            .arg(style.fontSize)
                            .arg(style.bold)
                            .arg(style.centred)
                            .arg(style.verticallyCentred)
                            .arg(style.bordered);
    // operator[] inserts a null entry on the first lookup of a key; it is filled at the next step,
    // so later calls return the cached format.
    lxw_format *&made = m_formats[key];
    if (made)
        return made;
    made = workbook_add_format(m_workbook);
    if (!style.fontName.isEmpty())
        format_set_font_name(made, style.fontName.toUtf8().constData());
    if (style.fontSize > 0)
        format_set_font_size(made, style.fontSize);
    if (style.bold)
        format_set_bold(made);
    if (style.centred)
        format_set_align(made, LXW_ALIGN_CENTER);
    if (style.verticallyCentred)
        format_set_align(made, LXW_ALIGN_VERTICAL_CENTER);
    if (style.bordered)
        format_set_border(made, LXW_BORDER_THIN);
    return made;
}

void XlsxSheetWriter::setTitle(const QString &title)
{
    if (!m_workbook)
        return;
    const QByteArray utf8 = title.toUtf8();
    lxw_doc_properties properties{};
    // The property struct only points at the UTF-8 bytes, so `utf8` must live until the call
    // returns; the const_cast fits the library's non-const field.
    properties.title = const_cast<char *>(utf8.constData());
    check(workbook_set_properties(m_workbook, &properties));
}

void XlsxSheetWriter::setColumnWidth(int column, double width)
{
    if (m_sheet && width > 0)
        check(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
}

void XlsxSheetWriter::setLandscape()
{
    if (m_sheet)
        worksheet_set_landscape(m_sheet);
}

void XlsxSheetWriter::fitToOnePageWide()
{
    if (m_sheet)
        worksheet_fit_to_pages(m_sheet, 1, 0);
}

void XlsxSheetWriter::setFooter(const QString &footer)
{
    if (m_sheet)
        check(worksheet_set_footer(m_sheet, footer.toUtf8().constData()));
}

void XlsxSheetWriter::writeValue(int row, int column, const QString &text, bool asText,
                                 lxw_format *format)
{
    if (!m_sheet)
        return;
    // An empty value with no format writes nothing; with a format it writes a blank cell, so
    // borders and fills still show.
    if (text.isEmpty()) {
        if (format)
            check(worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(column), format));
        return;
    }
    if (!asText) {
        // Text that parseNumber accepts, such as "12.5", becomes a numeric cell; text it rejects
        // falls through and is written as a string.
        if (const std::optional<double> number = parseNumber(text)) {
            writeNumber(row, column, *number, format);
            return;
        }
    }
    check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                 text.toUtf8().constData(), format));
}

void XlsxSheetWriter::writeNumber(int row, int column, double value, lxw_format *format)
{
    if (m_sheet)
        check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format));
}

void XlsxSheetWriter::merge(int row, int firstColumn, int lastColumn, const QString &text,
                            lxw_format *format)
{
    if (m_sheet)
        check(worksheet_merge_range(m_sheet, lxw_row_t(row), lxw_col_t(firstColumn),
                                    lxw_row_t(row), lxw_col_t(lastColumn),
                                    text.toUtf8().constData(), format));
}

bool XlsxSheetWriter::close()
{
    // A second close, such as the one from the destructor, writes nothing and only reports the
    // failure flag.
    if (!m_workbook)
        return !m_failed;
    check(workbook_close(m_workbook));
    // Clearing both pointers keeps later writes and closes from touching the workbook that
    // workbook_close has freed.
    m_workbook = nullptr;
    m_sheet = nullptr;
    return !m_failed;
}

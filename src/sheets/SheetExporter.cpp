/*
 * Exports list windows' rows and the item movement record to .xlsx workbooks through
 * XlsxSheetWriter. exportList wraps a model in ModelRows so it takes the same exportRows path as
 * streamed SheetRows. On that path the columns are found by header title, the totals are gathered,
 * and the sheet's row limit is checked, all before the folder is made and a uniquely named file is
 * opened. ListSheet then lays out the title, header, numbered rows and totals for the titled or
 * plain layout, calling the progress callback every 2000 rows. exportMovementRecord first checks
 * the columns of every non-null section, then writes the item block and the six sections one below
 * another. Each export that is not cancelled ends in finish, which removes a failed file and
 * reports it, or hands the file to the desktop.
 */
#include "sheets/SheetExport.h"

#include "sheets/XlsxSheetWriter.h"
#include "store/AppContext.h"
#include "store/FieldNames.h"
#include "ui/Dialogs.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace {

// The centre footer: program, maker's web address, "page P of N" in Chinese.
const QString kPageFooter = QStringLiteral("&C") + kProgramTitle + QLatin1Char(' ')
                            + kMakerWebAddress + QStringLiteral(" 共&N页，第&P页");
const QString kNumberTitle = QStringLiteral("序号");
const QString kTotalsText = QStringLiteral("合计");
const QString kMovementTitleText = QStringLiteral("物品流动记录表");

// The look of the titled and sectioned layouts.
const CellStyle kTitleStyle{QStringLiteral("宋体"), 16, true, true, true, false};
const CellStyle kHeaderStyle{QString(), 9, true, true, true, true};
const CellStyle kBodyStyle{QString(), 9, false, false, false, true};
const CellStyle kCentredBodyStyle{QString(), 9, false, true, false, true};

// Where a list's columns sit in a model; the error names the first title not found.
struct ModelColumns {
    // Indexes of the titles found, in the order of the titles; when a title is missing it holds
    // only those before it.
    QList<int> indexes;
    // Empty when every title was found; callers test this, not the size of indexes.
    QString missing;
};

// Reads the horizontal header's text of each column in column order, so a column is found by the
// title the list shows.
QStringList headersOf(const QAbstractItemModel &model)
{
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.headerData(column, Qt::Horizontal).toString();
    return headers;
}

ModelColumns findColumns(const QStringList &headers, const QStringList &titles)
{
    ModelColumns found;
    for (const QString &title : titles) {
        const qsizetype index = indexOfName(headers, title);
        // The search stops at the first title not found, so only one missing column is ever
        // reported.
        if (index < 0) {
            found.missing = title;
            break;
        }
        found.indexes << int(index);
    }
    return found;
}

QString missingColumnText(const QString &title)
{
    return QStringLiteral("导出失败：列表中没有“%1”列。").arg(title);
}

// A window's result may be fetched in parts (QSqlQueryModel); the sheet takes all of it.
void fetchAll(QAbstractItemModel &model)
{
    // Fetches until the model reports nothing more, so rowCount afterwards covers the whole
    // result.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
}

QString displayText(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

// The rows of a window's model, fetched whole first (a QSqlQueryModel fetches in parts).
class ModelRows : public SheetRows {
public:
    // Fetching in the constructor makes size() the full count before exportRows checks it against
    // the sheet's limit.
    explicit ModelRows(QAbstractItemModel &model) : m_model(model) { fetchAll(model); }
    QStringList titles() const override { return headersOf(m_model); }
    qint64 size() const override { return m_model.rowCount(); }
    // The cursor starts before the first row, so the first call moves to row 0; an empty model
    // gives false at once.
    bool next() override { return ++m_row < m_model.rowCount(); }
    QString text(int column) const override { return displayText(m_model, m_row, column); }

private:
    QAbstractItemModel &m_model;
    int m_row = -1;
};

// Rows the sheet needs besides the list's: title, header and the 合计 row.
qint64 extraRows(bool titled, bool totals)
{
    // A titled sheet adds the title and header rows, a plain one only the header; the totals row
    // adds one more. For example, a titled list with totals and 1048573 rows needs exactly 1048576
    // sheet rows and still fits; one more row is refused.
    return (titled ? 2 : 1) + (totals ? 1 : 0);
}

QString tooManyRowsText(qint64 rows)
{
    return QStringLiteral("列表共有 %1 行，超过了一张电子表格能容纳的 %2 行，无法导出。"
                          "请缩小查询条件后再导出。")
        .arg(rows)
        .arg(kSheetRowLimit);
}

// Progress is reported only after every 2000th row, so a shorter list never reports, and neither
// does the last partial step.
constexpr qint64 kProgressStep = 2000;

QString columnFieldOf(const SheetColumn &column)
{
    // A column without a field is looked up by its title.
    return column.field.isEmpty() ? column.title : column.field;
}

// Writes one exported list; the layout decides the rows and formats.
class ListSheet {
public:
    // The plain layout writes every cell with the default look (no format).
    ListSheet(XlsxSheetWriter &writer, const SheetMember &member)
        : m_writer(writer), m_member(member), m_titled(member.layout == SheetLayout::Titled),
          m_header(m_titled ? writer.format(kHeaderStyle) : nullptr),
          m_body(m_titled ? writer.format(kBodyStyle) : nullptr),
          m_number(m_titled ? writer.format(kCentredBodyStyle) : nullptr)
    {
    }

    // False when `progress` stopped it.
    bool write(const QString &title, SheetRows &rows, const QList<int> &fields,
               const QStringList *totals, const SheetProgress &progress)
    {
        // Sheet rows count from 0: the titled layout puts the title in row 0 and its header in row
        // 1; the plain layout's header is row 0.
        int row = 0;
        setWidths();
        if (m_titled) {
            // The title cell spans column A to the last member column.
            m_writer.merge(row++, 0, lastColumn(), title, m_writer.format(kTitleStyle));
            m_writer.setFooter(kPageFooter);
            // The title row spans every column: a printed page shows it whole.
            m_writer.fitToOnePageWide();
            if (m_member.landscape)
                m_writer.setLandscape();
        }
        writeHeader(row++);
        const qint64 total = rows.size();
        // `written` counts data rows for the 序号 column, starting at 1, while `row` is the sheet
        // row, which runs ahead of it by the title and header rows.
        for (qint64 written = 0; rows.next(); ++row) {
            m_writer.writeNumber(row, 0, double(++written), m_number);
            for (int column = 0; column < fields.size(); ++column) {
                // Cells follow the member's column order; fields[column] maps each one to its
                // column in the rows, and the member column's text flag decides whether the value
                // is forced to text.
                m_writer.writeValue(row, column + 1, rows.text(fields[column]),
                                    m_member.columns[column].text, m_body);
            }
            // Returning false here leaves a partly written sheet; exportRows closes it and removes
            // the file.
            if (progress && written % kProgressStep == 0 && !progress(written, total))
                return false;
        }
        // The totals row goes directly below the last data row; a list with no rows puts it under
        // the header.
        if (totals)
            writeTotals(row, *totals);
        return true;
    }

private:
    // Column 0 is 序号, so the last member column's index equals the number of member columns: three
    // columns sit in B to D, index 3.
    int lastColumn() const { return int(m_member.columns.size()); }

    void setWidths()
    {
        m_writer.setColumnWidth(0, m_member.numberWidth);
        for (int column = 0; column < m_member.columns.size(); ++column)
            m_writer.setColumnWidth(column + 1, m_member.columns[column].width);
    }

    void writeHeader(int row)
    {
        m_writer.writeValue(row, 0, kNumberTitle, true, m_header);
        for (int column = 0; column < m_member.columns.size(); ++column)
            m_writer.writeValue(row, column + 1, m_member.columns[column].title, true, m_header);
    }

    // "合计" under "序号" and the totals under the summed columns; `totals` holds one
    // value per column, empty where nothing is summed.
    void writeTotals(int row, const QStringList &totals)
    {
        // 合计 takes the same format as the row numbers above it.
        m_writer.writeValue(row, 0, kTotalsText, true, m_number);
        // Totals are not forced to text, unlike the header titles.
        for (int column = 0; column < totals.size(); ++column)
            m_writer.writeValue(row, column + 1, totals[column], false, m_body);
    }

    XlsxSheetWriter &m_writer;
    const SheetMember &m_member;
    const bool m_titled;
    lxw_format *const m_header;
    lxw_format *const m_body;
    lxw_format *const m_number;
};

// The totals row's values per column of the member, from the first row of the window's
// totals result; columns that are not summed stay empty, and so do all of them when
// the totals result has no row.
std::optional<QStringList> totalsRow(const SheetMember &member, QAbstractItemModel &totals,
                                     QString &missing)
{
    QStringList values;
    for (const SheetColumn &column : member.columns) {
        // Membership is tested by the column's title, as sums lists them, but the totals model is
        // searched by the column's field.
        if (!member.sums.contains(column.title)) {
            values << QString();
            continue;
        }
        const ModelColumns found = findColumns(headersOf(totals), {columnFieldOf(column)});
        if (!found.missing.isEmpty()) {
            missing = found.missing;
            // The whole row is abandoned at the first summed column the totals model lacks;
            // `missing` carries its name to the caller.
            return std::nullopt;
        }
        // Only the first totals row is read; a totals result with no rows leaves the cell empty.
        values << (totals.rowCount() > 0 ? displayText(totals, 0, found.indexes.first())
                                         : QString());
    }
    return values;
}

// The sections of the movement record: name and the titles after "序号"; the first
// of them, the date, is written as text.
struct MovementSection {
    QString name;
    QStringList titles;
};

const std::array<MovementSection, 6> &movementSections()
{
    // Built once on first use; the order matches MovementSections, so entry i here describes model
    // i there.
    static const std::array<MovementSection, 6> sections = {{
        {QStringLiteral("采购记录"),
         {QStringLiteral("采购日期"), QStringLiteral("采购人"), QStringLiteral("数量"),
          QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("供应商")}},
        {QStringLiteral("领用记录"),
         {QStringLiteral("领用日期"), QStringLiteral("领用人"), QStringLiteral("数量")}},
        {QStringLiteral("借出记录"),
         {QStringLiteral("借用日期"), QStringLiteral("借用人"), QStringLiteral("批准人"),
          QStringLiteral("数量")}},
        {QStringLiteral("归还记录"),
         {QStringLiteral("归还日期"), QStringLiteral("归还人"), QStringLiteral("数量")}},
        {QStringLiteral("报损记录"),
         {QStringLiteral("报损日期"), QStringLiteral("批准人"), QStringLiteral("数量")}},
        {QStringLiteral("报溢记录"),
         {QStringLiteral("报溢日期"), QStringLiteral("批准人"), QStringLiteral("数量")}},
    }};
    return sections;
}

constexpr int kMovementLastColumn = 6; // A–G

void writeMovementItem(XlsxSheetWriter &writer, const MovementRecordItem &item)
{
    const QStringList titles = {QString(),           QStringLiteral("物品名称"),
                                QStringLiteral("规格"), QStringLiteral("单位"),
                                QStringLiteral("单价"), QStringLiteral("所在仓库"),
                                QStringLiteral("库存数量")};
    // Column A has neither title nor value, so the item block's text starts in B.
    const QStringList values = {QString(), item.name,    item.standard, item.unit,
                                item.price, item.storage, item.stock};
    // Row by row: a row is on disk once the next one starts.
    lxw_format *header = writer.format(kHeaderStyle);
    lxw_format *body = writer.format(kBodyStyle);
    for (int column = 0; column <= kMovementLastColumn; ++column)
        writer.writeValue(1, column, titles[column], true, header);
    for (int column = 0; column <= kMovementLastColumn; ++column) {
        const bool isNumber = column == 4 || column == 6; // 单价, 库存数量
        writer.writeValue(2, column, values[column], !isNumber, body);
    }
}

// Blank row, name row, header row and the movements; returns the next free row.
int writeMovementSection(XlsxSheetWriter &writer, int row, const MovementSection &section,
                         const QAbstractItemModel *movements, const QList<int> &fields)
{
    lxw_format *body = writer.format(kBodyStyle);
    // The blank separator row is merged across A:G with the body format.
    writer.merge(row++, 0, kMovementLastColumn, QString(), body);
    writer.merge(row++, 0, kMovementLastColumn, section.name, body);
    // Columns after a section's last title stay empty but bordered, as all of A:G.
    writer.writeValue(row, 0, kNumberTitle, true, body);
    // value() gives empty text past a section's last title, so every section's header fills all of
    // B to G.
    for (int column = 1; column <= kMovementLastColumn; ++column)
        writer.writeValue(row, column, section.titles.value(column - 1), true, body);
    ++row;
    // A null model writes only the separator, name and header rows.
    const int count = movements ? movements->rowCount() : 0;
    for (int movement = 0; movement < count; ++movement, ++row) {
        writer.writeNumber(row, 0, movement + 1, body);
        for (int column = 1; column <= kMovementLastColumn; ++column) {
            // Fields are looked up with -1 as the default, so columns beyond the section's titles,
            // and every column of a null section, stay empty.
            const int field = fields.value(column - 1, -1);
            const QString text = field < 0 ? QString() : displayText(*movements, movement, field);
            writer.writeValue(row, column, text, column == 1, body);
        }
    }
    // The next section starts on the returned row with its own blank row.
    return row;
}

QString safeFileName(QString name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // Each path separator, wildcard, quote, angle bracket, pipe and control character becomes '_';
    // for example "A/B:C" gives "A_B_C".
    for (QChar &c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    // Trimming runs after the replacement, so leading and trailing spaces are dropped but
    // underscores stay.
    return name.trimmed();
}

} // namespace

SheetExporter::SheetExporter(Dialogs &dialogs, const QString &orgName, const QString &folder)
    : m_dialogs(dialogs), m_orgName(orgName), m_folder(folder)
{
}

QString SheetExporter::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + QStringLiteral("/Excel导出");
}

QString SheetExporter::newFilePath(const QString &caption) const
{
    // The stem is the cleaned caption plus the local time to the second.
    const QString stem = safeFileName(caption) + QLatin1Char('_')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = m_folder + QLatin1Char('/') + stem + QStringLiteral(".xlsx");
    // Exports within the same second get "(2)", "(3)" and so on, until a name is free.
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = m_folder + QLatin1Char('/') + stem + QStringLiteral("(%1).xlsx").arg(copy);
    return path;
}

// Reports a failed export or hands the written file to the desktop.
QString SheetExporter::finish(const QString &path, bool written, const QString &error)
{
    if (!written) {
        // Removes whatever the writer left at the path before the error is shown.
        QFile::remove(path);
        m_dialogs.error(nullptr, error, kProgramTitle);
        return QString();
    }
    // When the desktop cannot open the file, the user is told where it was saved instead; either
    // way the path is returned.
    if (!m_dialogs.openUrl(QUrl::fromLocalFile(path))) {
        m_dialogs.information(nullptr,
                              QStringLiteral("文件已保存：") + QDir::toNativeSeparators(path),
                              kProgramTitle);
    }
    return path;
}

QString SheetExporter::exportList(const SheetMember &member, QAbstractItemModel &rows,
                                  QAbstractItemModel *totals, const QString &titleText,
                                  const SheetProgress &progress)
{
    ModelRows modelRows(rows);
    return exportRows(member, modelRows, totals, titleText, progress);
}

QString SheetExporter::exportRows(const SheetMember &member, SheetRows &rows,
                                  QAbstractItemModel *totals, const QString &titleText,
                                  const SheetProgress &progress)
{
    // A non-empty titleText from the caller replaces the member's title text.
    const QString text = titleText.isEmpty() ? member.titleText : titleText;
    const bool titled = member.layout == SheetLayout::Titled;
    // Only the titled layout puts OrgName before the text; captionWithoutOrgName then names the
    // file without it.
    const QString title = titled ? m_orgName + text : text;
    const QString caption = member.captionWithoutOrgName ? text : title;

    QStringList fieldNames;
    for (const SheetColumn &column : member.columns)
        fieldNames << columnFieldOf(column);
    // Every member column must be found among the rows' titles before anything else happens.
    const ModelColumns fields = findColumns(rows.titles(), fieldNames);
    QString missing = fields.missing;
    std::optional<QStringList> totalValues;
    // Totals are gathered only for titled members with sums; without a totals model every value is
    // empty, but the 合计 row is still written.
    if (missing.isEmpty() && titled && !member.sums.isEmpty()) {
        totalValues = totals ? totalsRow(member, *totals, missing)
                             : QStringList(member.columns.size(), QString());
    }
    // A missing column, whether in the rows or in the totals, stops the export before any folder
    // or file is made.
    if (!missing.isEmpty()) {
        m_dialogs.error(nullptr, missingColumnText(missing), kProgramTitle);
        return QString();
    }
    // The limit is checked before the folder is made, so a refused list leaves nothing on disk.
    if (rows.size() + extraRows(titled, totalValues.has_value()) > kSheetRowLimit) {
        m_dialogs.warning(nullptr, tooManyRowsText(rows.size()), kProgramTitle);
        return QString();
    }

    // A folder that cannot be made is reported through finish with an empty path.
    if (!QDir().mkpath(m_folder))
        return finish(QString(), false, kSheetFileFailedText);
    const QString path = newFilePath(caption);
    XlsxSheetWriter writer(path);
    writer.setTitle(caption);
    if (!ListSheet(writer, member).write(title, rows, fields.indexes, totalValues ? &*totalValues : nullptr,
                                         progress)) {
        // A cancelled export closes the writer, ignores the result, removes the file and shows no
        // message.
        writer.close();
        QFile::remove(path);
        return QString();
    }
    // The result of close decides whether the export succeeded, so a write error that only appears
    // at close is still reported.
    return finish(path, writer.close(), kSheetFileFailedText);
}

QString SheetExporter::exportMovementRecord(const MovementRecordItem &item,
                                            const MovementSections &sections)
{
    // Null sections keep an empty list.
    std::array<QList<int>, 6> fields;
    for (size_t index = 0; index < sections.size(); ++index) {
        if (!sections[index])
            continue;
        // Fetched here so that the section writer later sees every row.
        fetchAll(*sections[index]);
        const ModelColumns found =
            findColumns(headersOf(*sections[index]), movementSections()[index].titles);
        // A missing column in any section aborts the whole record before a file is created.
        if (!found.missing.isEmpty()) {
            m_dialogs.error(nullptr, missingColumnText(found.missing), kProgramTitle);
            return QString();
        }
        fields[index] = found.indexes;
    }

    if (!QDir().mkpath(m_folder))
        return finish(QString(), false, kSheetFileFailedText);
    const QString title = m_orgName + kMovementTitleText;
    const QString path = newFilePath(title);
    XlsxSheetWriter writer(path);
    writer.setTitle(title);
    // Widths of A to G, one per column up to kMovementLastColumn.
    const double widths[] = {4, 10, 10, 10, 10, 10, 20};
    for (int column = 0; column <= kMovementLastColumn; ++column)
        writer.setColumnWidth(column, widths[column]);
    writer.merge(0, 0, kMovementLastColumn, title, writer.format(kTitleStyle));
    writeMovementItem(writer, item);
    // Rows 0 to 2 hold the title, the item titles and the item values, so the first section starts
    // at row 3.
    int row = 3;
    for (size_t index = 0; index < sections.size(); ++index)
        row = writeMovementSection(writer, row, movementSections()[index], sections[index],
                                   fields[index]);
    return finish(path, writer.close(), kSheetFileFailedText);
}

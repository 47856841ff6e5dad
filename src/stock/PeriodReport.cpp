#include "stock/PeriodReport.h"

#include "store/DatabaseError.h"
#include "store/DirectRows.h"
#include "store/DocumentTotals.h"
#include "store/Numbers.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QHash>
#include <QSqlError>

#include <algorithm>

namespace {

// The label of the period a "yyyy-MM-dd" date falls in is its first ten, seven or four
// characters.
qsizetype labelLength(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::Day: return 10;
    case ReportPeriod::Month: return 7;
    case ReportPeriod::Year: return 4;
    }
    return 0;
}

QString periodLabel(ReportPeriod period, const QDate &date)
{
    switch (period) {
    case ReportPeriod::Day: return date.toString(QStringLiteral("yyyy-MM-dd"));
    case ReportPeriod::Month: return date.toString(QStringLiteral("yyyy-MM"));
    case ReportPeriod::Year: return date.toString(QStringLiteral("yyyy"));
    }
    return {};
}

// The first day of the period that holds `date`, and the first day of the next one.
QDate periodStart(ReportPeriod period, const QDate &date)
{
    switch (period) {
    case ReportPeriod::Day: return date;
    case ReportPeriod::Month: return QDate(date.year(), date.month(), 1);
    case ReportPeriod::Year: return QDate(date.year(), 1, 1);
    }
    return {};
}

QDate nextPeriod(ReportPeriod period, const QDate &start)
{
    switch (period) {
    case ReportPeriod::Day: return start.addDays(1);
    case ReportPeriod::Month: return start.addMonths(1);
    case ReportPeriod::Year: return start.addYears(1);
    }
    return {};
}

// Dates are "yyyy-MM-dd" text, so every document of the periods from `first` up to but
// not including `next` has first <= myDate < next; the bounds let an index on myDate
// serve the grouped statements.
struct PeriodBounds {
    QString first;
    QString next;
};

PeriodBounds bounds(ReportPeriod period, const DateRange &range)
{
    return {periodLabel(period, range.from),
            periodLabel(period, nextPeriod(period, periodStart(period, range.to)))};
}

// Whether the kind's headers keep the report's figures (DocumentTotals.h): Total1 its
// lines' quantity, Total2 their amount as the report values them.
bool headersKeepFigures(const ReportKind &kind)
{
    const DocumentTotals *totals = documentTotalsOf(QLatin1String(kind.header));
    return totals && totals->figures.size() >= 2
           && totals->figures[0].arg(QLatin1Char('L')) == QStringLiteral("L.theCount")
           && totals->figures[1].arg(QLatin1Char('L')) == QLatin1String(kind.amount);
}

// Rows of UBB written by one INSERT: 100 rows of 19 values stay far below either engine's
// limit of bound values.
constexpr qsizetype kRowsPerInsert = 100;

// The rows of a report by period label: finds the row a day's figures add to.
class PeriodRows {
public:
    PeriodRows(ReportPeriod period, const QStringList &labels) : m_labelLength(labelLength(period))
    {
        for (qsizetype row = 0; row < labels.size(); ++row)
            m_rowOfLabel.insert(labels[row], row);
    }

    // The row of the period that holds `day`, or -1 for a day outside the periods.
    qsizetype rowOfDay(const QVariant &day) const
    {
        return m_rowOfLabel.value(day.toString().left(m_labelLength), -1);
    }

private:
    qsizetype m_labelLength;
    QHash<QString, qsizetype> m_rowOfLabel;
};

// The conditions on a kind's headers H: live, in the periods, in the storage if given.
QString headerConditions(bool byStorage)
{
    return QStringLiteral("(H.theDel = 0) AND (H.myDate >= ?) AND (H.myDate < ?)")
           + (byStorage ? QStringLiteral(" AND (H.SName = ?)") : QString());
}

// The day's figures of one kind, added into the rows of their periods.
struct DayFigures {
    QVector<qint64> documents;
    QVector<FigureSum> quantities;
    QVector<FigureSum> amounts;

    explicit DayFigures(qsizetype rows) : documents(rows), quantities(rows), amounts(rows) {}
};

// Per day the documents, quantity and amount from the totals the headers keep: one row per
// document instead of one per line. The days come grouped by myDate, which the index on it
// serves; they are added up into their months and years here.
void addKeptTotals(const QSqlDatabase &database, const ReportKind &kind, bool byStorage,
                   const QVariantList &values, const PeriodRows &periods, DayFigures &figures)
{
    DirectRows days(database,
                    QStringLiteral("SELECT H.myDate, COUNT(H.ID), SUM(H.%1), SUM(H.%2) FROM %3 H WHERE %4 GROUP BY H.myDate")
                        .arg(documentTotalColumn(1), documentTotalColumn(2), QLatin1String(kind.header),
                             headerConditions(byStorage)),
                    values);
    while (days.next()) {
        const qsizetype row = periods.rowOfDay(days.value(0));
        if (row < 0)
            continue;
        figures.documents[row] += days.integer(1);
        figures.quantities[row].addTenThousandths(days.integer(2));
        figures.amounts[row].addTenThousandths(days.integer(3));
    }
}

// Per day the documents, quantity and amount of a kind valued at the item's current price,
// which no header can keep: each document's period is read once, the lines as stored, and
// each line is valued here at its item's price, read once per item. A line whose item is
// gone still moved its quantity but adds nothing to the amount.
void addLinesAtItemPrices(const QSqlDatabase &database, const ReportKind &kind, bool byStorage,
                          const QVariantList &values, const PeriodRows &periods, DayFigures &figures)
{
    QHash<qint64, qsizetype> rowOfDocument;
    DirectRows documents(database,
                         QStringLiteral("SELECT H.ID, H.myDate FROM %1 H WHERE %2")
                             .arg(QLatin1String(kind.header), headerConditions(byStorage)),
                         values);
    while (documents.next()) {
        const qsizetype row = periods.rowOfDay(documents.value(1));
        if (row < 0)
            continue;
        rowOfDocument.insert(documents.integer(0), row);
        ++figures.documents[row];
    }
    QHash<qint64, qint64> priceOfItem;
    DirectRows items(database, QStringLiteral("SELECT ID, APrice FROM UArticle WHERE APrice IS NOT NULL"));
    while (items.next())
        priceOfItem.insert(items.integer(0), *items.tenThousandths(1));
    DirectRows lines(database,
                     QStringLiteral("SELECT H.ID, L.AID, L.theCount FROM %1 L INNER JOIN %2 H ON L.theNum = H.theNum "
                                    "WHERE (L.theDel = 0) AND %3")
                         .arg(QLatin1String(kind.lines), QLatin1String(kind.header), headerConditions(byStorage)),
                     values);
    while (lines.next()) {
        const auto row = rowOfDocument.constFind(lines.integer(0));
        const std::optional<qint64> count = lines.tenThousandths(2);
        if (row == rowOfDocument.cend() || !count)
            continue;
        figures.quantities[*row].addTenThousandths(*count);
        const auto price = priceOfItem.constFind(lines.integer(1));
        if (price != priceOfItem.cend())
            figures.amounts[*row].addTenThousandths(amountOf(*price, *count));
    }
}

} // namespace

const std::array<ReportKind, kReportKinds> &reportKinds()
{
    static const std::array<ReportKind, kReportKinds> kinds = {{
        {"SQ", "申请", "USQ", "USQ_Bill", "L.theCount*A.APrice", true, false},
        {"CG", "采购", "UIn_CG", "UIn_CG_Bill", "L.APrice*L.theCount", false, true},
        {"LY", "领用", "UOut_LY", "UOut_LY_Bill", "L.theCount*L.thePrice", false, true},
        {"JY", "借用", "UOut_JC", "UOut_JC_Bill", "L.theCount*L.thePrice", false, true},
        {"GH", "归还", "UIn_GH", "UIn_GH_Bill", "A.APrice*L.theCount", true, false},
        {"BS", "报损", "UOut_BS", "UOut_BS_Bill", "L.theCount*L.thePrice", false, true},
    }};
    return kinds;
}

DateRange initialRange(ReportPeriod period, const QDate &loginDate)
{
    switch (period) {
    case ReportPeriod::Day:
        return {loginDate.addMonths(-1).addDays(1), loginDate};
    case ReportPeriod::Month: {
        const QDate loginMonth(loginDate.year(), loginDate.month(), 1);
        return {loginMonth.addMonths(-11), loginMonth.addMonths(1).addDays(-1)};
    }
    case ReportPeriod::Year:
        return {QDate(loginDate.year() - 1, 1, 1), QDate(loginDate.year(), 12, 31)};
    }
    return {};
}

QStringList periodLabels(ReportPeriod period, const DateRange &range)
{
    QStringList labels;
    for (QDate start = periodStart(period, range.from); start <= range.to;
         start = nextPeriod(period, start))
        labels << periodLabel(period, start);
    return labels;
}

QVector<ReportRow> computePeriodReport(const QSqlDatabase &database, ReportPeriod period,
                                       const DateRange &range, const std::optional<QString> &storage,
                                       const std::function<bool(int)> &keepGoing)
{
    const QStringList labels = periodLabels(period, range);
    const PeriodRows periods(period, labels);
    QVector<ReportRow> rows(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        rows[i].period = labels[i];
    const PeriodBounds limits = bounds(period, range);
    for (size_t k = 0; k < kReportKinds; ++k) {
        const ReportKind &kind = reportKinds()[k];
        const bool byStorage = storage.has_value() && kind.storageFiltered;
        QVariantList values = {limits.first, limits.next};
        if (byStorage)
            values << *storage;

        DayFigures figures(rows.size());
        if (headersKeepFigures(kind))
            addKeptTotals(database, kind, byStorage, values, periods, figures);
        else
            addLinesAtItemPrices(database, kind, byStorage, values, periods, figures);
        for (qsizetype row = 0; row < rows.size(); ++row) {
            rows[row].kinds[k].documents = figures.documents[row];
            rows[row].kinds[k].quantity = roundMoney(figures.quantities[row].value());
            rows[row].kinds[k].amount = roundMoney(figures.amounts[row].value());
        }
        if (keepGoing && !keepGoing(int(k) + 1))
            break;
    }
    return rows;
}

void writeReportTable(const QSqlDatabase &database, const QVector<ReportRow> &rows,
                      const std::function<void(int)> &progress, const std::function<void()> &readBack)
{
    QStringList columns;
    for (const ReportKind &kind : reportKinds()) {
        for (int figure = 1; figure <= 3; ++figure)
            columns << QLatin1String(kind.prefix) + QString::number(figure);
    }
    Transaction transaction(database);
    // SQLite's write transaction holds the whole file; a server locks the one table.
    if (engineOf(database) == SqlEngine::PostgreSQL)
        runUnprepared(database, QStringLiteral("LOCK TABLE UBB IN EXCLUSIVE MODE"));
    runStatement(database, QStringLiteral("DELETE FROM UBB"));
    // Many rows to a statement: on a server each statement is a round trip.
    const QString oneRow = QStringLiteral("(?%1)").arg(QStringLiteral(", ?").repeated(columns.size()));
    const QString insertText = QStringLiteral("INSERT INTO UBB (myDate, %1) VALUES ").arg(columns.join(QStringLiteral(", ")));
    QSqlQuery insert(database);
    qsizetype preparedRows = 0;
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerInsert) {
        const qsizetype count = std::min(kRowsPerInsert, rows.size() - first);
        if (count != preparedRows) {
            const QString values = (oneRow + QLatin1Char(',')).repeated(count).chopped(1);
            if (!insert.prepare(insertText + values))
                throw EngineError(insert.lastError(), QString());
            preparedRows = count;
        }
        for (qsizetype row = first; row < first + count; ++row) {
            insert.addBindValue(rows[row].period);
            for (const ReportFigures &figures : rows[row].kinds) {
                insert.addBindValue(figures.documents);
                insert.addBindValue(figures.quantity);
                insert.addBindValue(figures.amount);
            }
        }
        if (!insert.exec())
            throw EngineError(insert.lastError(), QString());
        if (progress)
            progress(int(first + count));
    }
    if (readBack)
        readBack();
    transaction.commit();
}

QString periodTitle(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::Day: return QStringLiteral("操作日期");
    case ReportPeriod::Month: return QStringLiteral("操作月份");
    case ReportPeriod::Year: return QStringLiteral("操作年份");
    }
    return {};
}

QString reportDisplayStatement(ReportPeriod period)
{
    QStringList columns = {QStringLiteral("myDate AS ") + periodTitle(period)};
    for (const ReportKind &kind : reportKinds()) {
        const QString prefix = QLatin1String(kind.prefix);
        const QString title = QString::fromUtf8(kind.title);
        const char16_t *figures[] = {u"单数", u"数量", u"金额"};
        for (int figure = 0; figure < 3; ++figure) {
            columns << prefix + QString::number(figure + 1) + QStringLiteral(" AS ") + title
                           + QString::fromUtf16(figures[figure]);
        }
    }
    return QStringLiteral("SELECT %1 FROM UBB ORDER BY ID").arg(columns.join(QStringLiteral(", ")));
}

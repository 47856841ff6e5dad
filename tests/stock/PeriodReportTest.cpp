// The period reports: periods of a range, the figures of each kind, the storage filter,
// the work table UBB, and the grouped computation against the per-period definition.
#include "ReportData.h"
#include "stock/PeriodReport.h"
#include "store/DatabaseError.h"
#include "store/Numbers.h"
#include "store/SqlStatement.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <thread>

namespace {

// Parses ISO text such as "2024-05-20"; text in any other form gives an invalid QDate, so every
// literal here keeps that shape.
QDate date(const char *text)
{
    return QDate::fromString(text, "yyyy-MM-dd");
}

// One expected labelling: with `count` zero, `labels` is the whole expected list; otherwise only
// the list's size and its first and last entries are checked, which keeps long day ranges short to
// write.
struct LabelCase {
    ReportPeriod period;
    const char *from;
    const char *to;
    QStringList labels; // all of them, or the first and the last when `count` is set
    int count = 0;
};

// Labels are days as yyyy-MM-dd, months as yyyy-MM and years as yyyy, one for each period the
// range touches, whole or in part. For example, 2024-04-21 to 2024-05-20 is 10 April days plus 20
// May days, 30 labels. 2024-12-31 to 2025-01-01 spans two days but two years. A range whose start
// lies after its end gives no label at all.
TEST(PeriodLabels, OneRowPerDayMonthOrYearTheRangeTouches)
{
    const LabelCase cases[] = {
        {ReportPeriod::Day, "2024-04-21", "2024-05-20", {"2024-04-21", "2024-05-20"}, 30},
        {ReportPeriod::Day, "2024-02-29", "2024-02-29", {"2024-02-29"}},
        {ReportPeriod::Month, "2024-03-15", "2024-03-15", {"2024-03"}},
        {ReportPeriod::Month, "2024-01-31", "2024-03-31", {"2024-01", "2024-02", "2024-03"}},
        {ReportPeriod::Month, "2024-07-01", "2024-08-31", {"2024-07", "2024-08"}},
        {ReportPeriod::Month, "2024-01-20", "2024-02-10", {"2024-01", "2024-02"}},
        {ReportPeriod::Month, "2023-11-30", "2024-01-01", {"2023-11", "2023-12", "2024-01"}},
        {ReportPeriod::Year, "2024-12-31", "2025-01-01", {"2024", "2025"}},
        {ReportPeriod::Year, "2024-01-01", "2024-12-31", {"2024"}},
        {ReportPeriod::Day, "2024-05-02", "2024-05-01", {}},
    };
    for (const LabelCase &c : cases) {
        const QStringList labels = periodLabels(c.period, {date(c.from), date(c.to)});
        // Names the range in any failure, since one loop checks every case.
        SCOPED_TRACE(QString("%1 … %2").arg(c.from, c.to).toStdString());
        if (c.count) {
            // ASSERT leaves the test on a wrong size, so first() and last() below never run on a
            // list that may be empty.
            ASSERT_EQ(labels.size(), c.count);
            EXPECT_EQ(labels.first(), c.labels.first());
            EXPECT_EQ(labels.last(), c.labels.last());
        } else {
            EXPECT_EQ(labels, c.labels);
        }
    }
}

// The expected day starts fit going one month back from the login date and then one day forward.
// 2024-05-20 gives 2024-04-20, so the range starts on 2024-04-21. 2024-03-31 lands on 2024-02-29,
// the end of the shorter February, so the range starts on 2024-03-01. Months cover the twelve
// whole months that end with the login month; years cover the previous and the current calendar
// year.
TEST(PeriodLabels, InitialRangesComeFromTheLoginDate)
{
    const QDate login = date("2024-05-20");
    const DateRange daily = initialRange(ReportPeriod::Day, login);
    EXPECT_EQ(daily.from, date("2024-04-21"));
    EXPECT_EQ(daily.to, login);
    const DateRange monthly = initialRange(ReportPeriod::Month, login);
    EXPECT_EQ(monthly.from, date("2023-06-01"));
    EXPECT_EQ(monthly.to, date("2024-05-31"));
    const QStringList months = periodLabels(ReportPeriod::Month, monthly);
    EXPECT_EQ(months.size(), 12);
    EXPECT_EQ(months.last(), "2024-05");
    const DateRange yearly = initialRange(ReportPeriod::Year, login);
    EXPECT_EQ(yearly.from, date("2023-01-01"));
    EXPECT_EQ(yearly.to, date("2024-12-31"));
    EXPECT_EQ(periodLabels(ReportPeriod::Year, yearly), QStringList({"2023", "2024"}));
    // The end of a month that is longer than the month before.
    EXPECT_EQ(initialRange(ReportPeriod::Day, date("2024-03-31")).from, date("2024-03-01"));
}

// Each test gets its own TestDatabase with the report items added in the constructor; `db` is
// declared before `documents` so it is built first, as ReportDocuments is bound to its data
// module.
struct PeriodReport : ::testing::Test {
    TestDatabase db;
    ReportDocuments documents{db.dm};
    PeriodReport() { addReportItems(db.dm); }

    struct Range {
        ReportPeriod period;
        const char *from;
        const char *to;
    };
    using Reference = QVector<ReportRow> (*)(TestDatabase &, ReportPeriod, const DateRange &,
                                             const std::optional<QString> &);
    // The computed report equals `reference` over each range, for all storages and for one.
    void expectEqualOverRanges(const QList<Range> &ranges, const QString &storage, Reference reference)
    {
        // Each range runs twice, once without a storage and once limited to `storage`, so the
        // storage filter is compared as well as the whole report.
        for (const Range &r : ranges) {
            for (const std::optional<QString> &only : {std::optional<QString>(), std::optional<QString>(storage)}) {
                const DateRange range{date(r.from), date(r.to)};
                // The trace shows the start of the range and the storage, empty when none is
                // chosen.
                SCOPED_TRACE(QString("%1 %2").arg(r.from, only.value_or("")).toStdString());
                EXPECT_EQ(computePeriodReport(db.dm.database(), r.period, range, only),
                          reference(db, r.period, range, only));
            }
        }
    }

    // Runs the report under test over one range given as ISO text, covering every storage unless
    // `storage` is set.
    QVector<ReportRow> compute(ReportPeriod period, const char *from, const char *to,
                               std::optional<QString> storage = std::nullopt)
    {
        return computePeriodReport(db.dm.database(), period, {date(from), date(to)}, storage);
    }
    // The myDate column of UBB in ID order, which the writing tests expect to match the labels of
    // the rows they wrote, in order.
    QStringList ubbPeriods()
    {
        QStringList periods;
        QSqlQuery query = db.dm.select("SELECT myDate FROM UBB ORDER BY ID");
        while (query.next())
            periods << query.value(0).toString();
        return periods;
    }
};

// Figures are {documents, quantity, amount}, and the kinds follow the header order USQ, UIn_CG,
// UOut_LY, UOut_JC, UIn_GH, UOut_BS.
TEST_F(PeriodReport, EachKindCountsLiveDocumentsAndValuesItsLinesAsItsOwn)
{
    // Requests: the item's price; a deleted line leaves the quantity but not the count.
    documents.add("USQ", "2024-05-01", {}, {{1, 2, 99}, {2, 5, 0, 1}});
    documents.add("USQ", "2024-05-01", {}, {{1, 7}}, 1); // deleted document
    // Purchases: the line's price, even though the supplier has no row.
    documents.add("UIn_CG", "2024-05-01", "一号库", {{1, 3, 9}});
    documents.add("UOut_LY", "2024-05-01", "一号库", {{2, 4, 3}});
    documents.add("UOut_JC", "2024-05-01", "二号库", {{1, 1, 0}});
    // Returns: the item's price; a storage without a row and a missing item still count.
    documents.add("UIn_GH", "2024-05-01", {}, {{2, 2, 0, 0, 99}, {4, 1}});
    documents.add("UOut_BS", "2024-05-01", "一号库", {{1, 1, 8}});
    documents.add("UOut_BS", "2024-05-01", "一号库", {}); // a document without lines

    // Three days with documents only on the middle one: days without documents still get a row,
    // with all figures zero.
    const QVector<ReportRow> rows = compute(ReportPeriod::Day, "2024-04-30", "2024-05-02");
    ASSERT_EQ(rows.size(), 3);
    const ReportRow empty{"2024-04-30", {}};
    EXPECT_EQ(rows[0], empty);
    EXPECT_EQ(rows[2].period, "2024-05-02");
    EXPECT_EQ(rows[2].kinds, empty.kinds);
    // Traced: USQ is 2 × the item's 10 = 20, without its deleted line or deleted document. UIn_CG
    // is 3 × the line's 9 = 27, UOut_LY is 4 × the line's 3 = 12, and UOut_JC is 1 × the line's 0
    // = 0. UIn_GH is 2 × 3.5 for item 2 plus nothing for the missing item 4, giving amount 7 over
    // quantity 3. UOut_BS counts two documents, the empty one included, and 1 × the line's 8.
    const ReportRow expected{"2024-05-01",
                             {{{1, 2, 20}, {1, 3, 27}, {1, 4, 12}, {1, 1, 0}, {1, 3, 7}, {2, 1, 8}}}};
    EXPECT_EQ(rows[1], expected);
}

// A report hears each kind done and stops at once when told to.
TEST_F(PeriodReport, AReportToldToStopWorksOutNoFurtherKind)
{
    // The callback gets the number of kinds finished and returns whether to go on; it says no once
    // two are done, so no third kind is ever reported although more remain.
    QList<int> heard;
    computePeriodReport(db.dm.database(), ReportPeriod::Year, {date("2015-01-01"), date("2024-12-31")}, std::nullopt,
                        [&heard](int kindsDone) {
                            heard << kindsDone;
                            return kindsDone < 2;
                        });
    EXPECT_EQ(heard, QList<int>({1, 2}));
}

TEST_F(PeriodReport, StorageFilterLimitsPurchasesIssuesAndDamageOnly)
{
    // Every kind gets the same document in both storages, each with one line of quantity 4.
    for (const char *header : {"USQ", "UIn_CG", "UOut_LY", "UOut_JC", "UIn_GH", "UOut_BS"}) {
        documents.add(header, "2024-05-01", "一号库", {{3, 4, 1}});
        documents.add(header, "2024-05-01", "二号库", {{3, 4, 1}});
    }
    struct Case {
        std::optional<QString> storage;
        std::array<qint64, kReportKinds> documents;
    };
    // USQ and UIn_GH ignore the storage, while the other four count only that storage's document.
    // An empty storage name filters like any other name and matches nothing, unlike no storage at
    // all.
    const Case cases[] = {
        {std::nullopt, {2, 2, 2, 2, 2, 2}},
        {"一号库", {2, 1, 1, 1, 2, 1}},
        {"三号库", {2, 0, 0, 0, 2, 0}},
        {"", {2, 0, 0, 0, 2, 0}},
    };
    for (const Case &c : cases) {
        const QVector<ReportRow> rows = compute(ReportPeriod::Month, "2024-05-01", "2024-05-01", c.storage);
        ASSERT_EQ(rows.size(), 1);
        for (int k = 0; k < kReportKinds; ++k) {
            SCOPED_TRACE(c.storage.value_or("(none)").toStdString() + " " + reportKinds()[k].prefix);
            EXPECT_EQ(rows[0].kinds[k].documents, c.documents[k]);
            // Each document carries quantity 4, so quantity follows the count: 4 × 2 = 8
            // unfiltered, and 4 × 1 for one storage.
            EXPECT_EQ(rows[0].kinds[k].quantity, 4 * c.documents[k]);
        }
    }
}

// A month or year row covers its whole calendar period, not only the part inside the range.
// 2024-01-05 counts for January although the range starts on the 20th, and 2024-02-25 counts for
// February although it ends on the 10th; 2024-03-31 lies outside. The 2024 year row holds all
// three documents: quantity 1 + 2 + 4 = 7 at price 1.
TEST_F(PeriodReport, MonthsAndYearsCoverWholeCalendarPeriods)
{
    documents.add("UIn_CG", "2024-01-05", "一号库", {{1, 1, 1}});
    documents.add("UIn_CG", "2024-02-25", "一号库", {{1, 2, 1}});
    documents.add("UIn_CG", "2024-03-31", "一号库", {{1, 4, 1}});
    const QVector<ReportRow> months = compute(ReportPeriod::Month, "2024-01-20", "2024-02-10");
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].kinds[1], (ReportFigures{1, 1, 1}));
    EXPECT_EQ(months[1].kinds[1], (ReportFigures{1, 2, 2}));
    const QVector<ReportRow> years = compute(ReportPeriod::Year, "2023-06-01", "2024-01-01");
    ASSERT_EQ(years.size(), 2);
    EXPECT_EQ(years[1].kinds[1], (ReportFigures{3, 7, 7}));
}

TEST_F(PeriodReport, WorkTableHoldsOnlyTheLastRunAndSurvivesAFailedOne)
{
    documents.add("UOut_LY", "2024-05-01", "一号库", {{1, 1, 1}});
    // Each write replaces the table's contents: 30 days, then 12 months. LY1 holds the UOut_LY
    // document count for the day, and LY2, in the next test, its quantity.
    writeReportTable(db.dm.database(), compute(ReportPeriod::Day, "2024-04-21", "2024-05-20"));
    EXPECT_EQ(ubbPeriods().size(), 30);
    EXPECT_EQ(db.value("SELECT LY1 FROM UBB WHERE myDate = '2024-05-01'").toInt(), 1);
    writeReportTable(db.dm.database(), compute(ReportPeriod::Month, "2023-06-01", "2024-05-31"));
    const QStringList months = ubbPeriods();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), "2023-06");
    EXPECT_EQ(months.last(), "2024-05");

    // A run that fails half-way leaves the previous report whole.
    db.refuseWrites("UBB", "INSERT", "NEW.myDate = '2024-04-25'");
    EXPECT_THROW(writeReportTable(db.dm.database(), compute(ReportPeriod::Day, "2024-04-21", "2024-05-20")),
                 DatabaseError);
    EXPECT_EQ(ubbPeriods(), months);
}

// A long report is written many rows to a statement: every period once, in order, each
// with its own figures, and the progress reaches every row.
TEST_F(PeriodReport, ALongReportIsWrittenWholeAndInOrder)
{
    documents.add("UOut_LY", "2023-07-04", "一号库", {{1, 2, 1}});
    documents.add("UOut_LY", "2024-02-29", "一号库", {{1, 3, 1}});
    // 2023-06-01 to 2024-05-31 is 366 days, since it holds 2024-02-29; the two documents sit on an
    // ordinary day and on that leap day.
    const QVector<ReportRow> rows = compute(ReportPeriod::Day, "2023-06-01", "2024-05-31");
    QList<int> progress;
    // The progress callback hears the count of rows written so far; it must end at the row count
    // and never go back.
    writeReportTable(db.dm.database(), rows, [&](int written) { progress << written; });
    QStringList labels;
    for (const ReportRow &row : rows)
        labels << row.period;
    EXPECT_EQ(ubbPeriods(), labels);
    EXPECT_EQ(db.value("SELECT LY2 FROM UBB WHERE myDate = '2023-07-04'").toDouble(), 2);
    EXPECT_EQ(db.value("SELECT LY2 FROM UBB WHERE myDate = '2024-02-29'").toDouble(), 3);
    // LY1 summed over every day is 2, one per document, so no document's figures land on a second
    // day.
    EXPECT_EQ(db.value("SELECT SUM(LY1) FROM UBB").toInt(), 2);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), rows.size());
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
}

// UBB is one table for every desk: while one desk reads back the report it wrote, a
// second desk's report waits, and each desk reads its own.
TEST_F(PeriodReport, TwoDesksReportingAtOnceEachReadTheirOwnReport)
{
    // Both reports are computed before writing, so the second desk's thread only writes.
    const QVector<ReportRow> daily = compute(ReportPeriod::Day, "2024-04-21", "2024-05-20");
    const QVector<ReportRow> monthly = compute(ReportPeriod::Month, "2023-06-01", "2024-05-31");
    const DatabaseLocation location = db.location();
    std::thread otherDesk;
    QStringList readBack;
    // The callback runs within this desk's write, after its rows are in. Inside it another desk
    // starts writing the monthly report, and the half-second sleep gives that write time to reach
    // UBB, yet the read must still see this desk's 30 days.
    writeReportTable(db.dm.database(), daily, {}, [&] {
        otherDesk = std::thread([&location, &monthly] {
            // The thread builds its own context and data module on the same database location, so
            // it writes through its own connection rather than the fixture's.
            AppContext context;
            TfrmDM other(context);
            other.open(location);
            writeReportTable(other.database(), monthly);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        readBack = ubbPeriods();
    });
    // Joined before checking, so the monthly write has finished and its 12 rows have replaced the
    // 30.
    otherDesk.join();
    EXPECT_EQ(readBack.size(), 30);
    EXPECT_EQ(ubbPeriods().size(), 12);
}

// The per-period definition: for every period and kind one count and one sum over the
// documents whose date lies in the period.
QVector<ReportRow> perPeriodReport(TestDatabase &db, ReportPeriod period, const DateRange &range,
                                   const std::optional<QString> &storage)
{
    // %1 takes the table alias: it is empty in the count over headers and "H." in the join. The
    // first 7 or 4 characters of myDate are yyyy-MM or yyyy, the same text as the month and year
    // labels, so a label compares equal to the key.
    const QString key = period == ReportPeriod::Day     ? "%1myDate"
                        : period == ReportPeriod::Month ? "substr(%1myDate,1,7)"
                                                        : "substr(%1myDate,1,4)";
    QVector<ReportRow> rows;
    // One count and one sum statement per period and kind: a 77-day range over six kinds runs 924
    // statements, slow but direct.
    for (const QString &label : periodLabels(period, range)) {
        ReportRow row{label, {}};
        for (int k = 0; k < kReportKinds; ++k) {
            const ReportKind &kind = reportKinds()[k];
            // Only kinds marked storageFiltered take the storage, and its value is bound after the
            // label to match the placeholder order.
            const bool byStorage = storage && kind.storageFiltered;
            QVariantList values = {label};
            if (byStorage)
                values << *storage;
            const QString storageCondition = byStorage ? " AND SName = ?" : "";
            row.kinds[k].documents =
                db.value(QString("SELECT COUNT(ID) FROM %1 WHERE theDel = 0 AND %2 = ?%3")
                             .arg(kind.header, key.arg(""), storageCondition), values)
                    .toLongLong();
            // Lines count only when they and their header are both live. The LEFT JOIN keeps lines
            // whose item is missing in the quantity, and kind.amount decides which price values
            // them.
            QSqlQuery sums = db.dm.select(
                QString("SELECT SUM(L.theCount), SUM(%1) FROM %2 L JOIN %3 H ON L.theNum = H.theNum "
                        "LEFT JOIN UArticle A ON A.ID = L.AID WHERE H.theDel = 0 AND L.theDel = 0 "
                        "AND %4 = ?%5")
                    .arg(kind.amount, kind.lines, kind.header, key.arg("H."), storageCondition),
                values);
            sums.next();
            // Both figures go through roundMoney, because the computed report is compared with
            // them exactly.
            row.kinds[k].quantity = roundMoney(sums.value(0).toDouble());
            row.kinds[k].amount = roundMoney(sums.value(1).toDouble());
        }
        rows << row;
    }
    return rows;
}

TEST_F(PeriodReport, GroupedComputationEqualsThePerPeriodDefinitionOnRandomData)
{
    // The seed makes every run build the same 1500 documents; the day range runs past the data's
    // last day, so empty days are compared too.
    documents.addRandom(20240521, date("2022-11-20"), date("2024-02-10"), 1500);
    expectEqualOverRanges({{ReportPeriod::Day, "2023-12-01", "2024-02-15"},
                           {ReportPeriod::Month, "2022-11-25", "2024-01-03"},
                           {ReportPeriod::Year, "2022-05-05", "2024-05-05"}},
                          "二号库", perPeriodReport);
}

// The report as statements grouped by the period itself compute it: per kind one count
// and one exact sum grouped by the date, or by its first seven or four characters.
QVector<ReportRow> groupedByPeriod(TestDatabase &db, ReportPeriod period, const DateRange &range,
                                   const std::optional<QString> &storage)
{
    const QString key = period == ReportPeriod::Day     ? "%1myDate"
                        : period == ReportPeriod::Month ? "substr(%1myDate,1,7)"
                                                        : "substr(%1myDate,1,4)";
    const QStringList labels = periodLabels(period, range);
    QVector<ReportRow> rows;
    for (const QString &label : labels)
        rows << ReportRow{label, {}};
    for (int k = 0; k < kReportKinds; ++k) {
        const ReportKind &kind = reportKinds()[k];
        const bool byStorage = storage && kind.storageFiltered;
        // The first and last labels bound the key as text; zero-padded ISO text sorts like the
        // dates, so "2024-01" <= key <= "2024-02" keeps just those two months.
        QVariantList values = {labels.first(), labels.last()};
        if (byStorage)
            values << *storage;
        const QString storageCondition = byStorage ? " AND SName = ?" : "";
        QSqlQuery counts = db.dm.select(QString("SELECT %1, COUNT(ID) FROM %2 WHERE theDel = 0 AND %1 >= ? "
                                                "AND %1 <= ?%3 GROUP BY %1")
                                            .arg(key.arg(""), kind.header, storageCondition),
                                        values);
        while (counts.next())
            rows[labels.indexOf(counts.value(0).toString())].kinds[k].documents = counts.value(1).toLongLong();
        QSqlQuery sums = db.dm.select(
            QString("SELECT %1, %2, %3 FROM %4 L JOIN %5 H ON L.theNum = H.theNum LEFT JOIN UArticle A "
                    "ON A.ID = L.AID WHERE H.theDel = 0 AND L.theDel = 0 AND %1 >= ? AND %1 <= ?%6 GROUP BY %1")
                .arg(key.arg("H."), exactSum("L.theCount"), exactSum(kind.amount), kind.lines, kind.header,
                     byStorage ? " AND H.SName = ?" : ""),
            values);
        while (sums.next()) {
            ReportFigures &figures = rows[labels.indexOf(sums.value(0).toString())].kinds[k];
            figures.quantity = roundMoney(sums.value(1).toDouble());
            figures.amount = roundMoney(sums.value(2).toDouble());
        }
    }
    return rows;
}

// Days add up into months and years exactly, also where binary sums drift: 0.07 a day.
TEST_F(PeriodReport, DaysAddUpToThePeriodGroupedStatementsFigures)
{
    documents.addRandom(20240601, date("2022-11-20"), date("2024-02-10"), 1500);
    // Besides the random data, every kind gets the same two lines on each of 28 June days; the
    // first, 0.1 at 0.7, is 0.07 a day where the line price counts, and 28 such values added in
    // binary do not land exactly on 1.96.
    for (int day = 1; day <= 28; ++day) {
        const QString date = QString("2023-06-%1").arg(day, 2, 10, QChar('0'));
        for (const char *header : {"USQ", "UIn_CG", "UOut_LY", "UOut_JC", "UIn_GH", "UOut_BS"})
            documents.add(header, date, "一号库", {{3, 0.1, 0.7}, {2, 0.3, 0.1}});
    }
    // The year range starts in 2021, before any data, so an all-zero year is compared as well.
    expectEqualOverRanges({{ReportPeriod::Day, "2023-05-25", "2023-07-05"},
                           {ReportPeriod::Month, "2022-11-25", "2024-01-03"},
                           {ReportPeriod::Year, "2021-05-05", "2024-05-05"}},
                          "一号库", groupedByPeriod);
}

TEST_F(PeriodReport, RowsAddUpToTheDocumentsAndMonthsToTheirDays)
{
    // Seed 7 puts 600 documents into the first quarter of 2024, the whole range reported, so the
    // summed days must equal the table totals.
    documents.addRandom(7, date("2024-01-01"), date("2024-03-31"), 600);
    const QVector<ReportRow> days = compute(ReportPeriod::Day, "2024-01-01", "2024-03-31");
    ReportFigures purchases;
    for (const ReportRow &row : days) {
        // Index 1 is UIn_CG, whose amount the check below takes as count × the line's APrice.
        purchases.documents += row.kinds[1].documents;
        purchases.quantity += row.kinds[1].quantity;
        purchases.amount += row.kinds[1].amount;
    }
    // Makes sure the random data holds enough purchases for the sums to mean something.
    EXPECT_GT(purchases.documents, 50);
    EXPECT_EQ(purchases.documents, db.value("SELECT COUNT(*) FROM UIn_CG WHERE theDel = 0").toLongLong());
    const QString sums = "SELECT SUM(%1) FROM UIn_CG_Bill L JOIN UIn_CG H ON H.theNum = L.theNum "
                         "WHERE H.theDel = 0 AND L.theDel = 0";
    // Within 1e-6 rather than equal, as the day figures are rounded one by one while the table
    // sums are not.
    EXPECT_NEAR(purchases.quantity, db.value(sums.arg("L.theCount")).toDouble(), 1e-6);
    EXPECT_NEAR(purchases.amount, db.value(sums.arg("L.theCount*L.APrice")).toDouble(), 1e-6);

    const QVector<ReportRow> months = compute(ReportPeriod::Month, "2024-01-01", "2024-03-31");
    ASSERT_EQ(months.size(), 3);
    for (const ReportRow &month : months) {
        for (int k = 0; k < kReportKinds; ++k) {
            ReportFigures summed;
            for (const ReportRow &day : days) {
                // A day label starts with its month label, for example "2024-02-29" with
                // "2024-02", so this picks out the month's days.
                if (day.period.startsWith(month.period)) {
                    summed.documents += day.kinds[k].documents;
                    summed.quantity += day.kinds[k].quantity;
                    summed.amount += day.kinds[k].amount;
                }
            }
            EXPECT_EQ(month.kinds[k].documents, summed.documents);
            EXPECT_NEAR(month.kinds[k].quantity, summed.quantity, 1e-6);
            EXPECT_NEAR(month.kinds[k].amount, summed.amount, 1e-6);
        }
    }
}

} // namespace

// Statistics windows and period reports over the generated ten-year database: a
// statistics run as the window makes it (rows and totals of one pass over the lines into
// the grid's models), the grouped statement it replaced run bare for comparison, and a whole
// report run (figures grouped by day and rolled up, UBB written). The shared file is
// copied so that this branch's indexes can be added without touching it; a server
// database (ARTICLE_BENCH_LARGE_DATABASE) is measured as it is.
#include "GroupedStatistics.h"
#include "largedb/LargeDatabase.h"
#include "stock/PeriodReport.h"
#include "stock/Statistics.h"
#include "store/AppContext.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "ui/RowsModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The measuring database, open for the run: the server database that
// ARTICLE_BENCH_LARGE_DATABASE names as it is, or else a copy of the shared file (of this
// schema and, as the program's own files, without statistics).
struct MeasuringDatabase {
    int argc = 0;
    QCoreApplication app{argc, nullptr};
    QTemporaryDir folder;
    AppContext context;
    TfrmDM dm{context};

    MeasuringDatabase()
    {
        if (benchmarkLocation().isServer())
            dm.open(benchmarkLocation());
        else
            openFileCopy();
        QSqlQuery storages = dm.select(QStringLiteral("SELECT SName FROM SStorage"));
        while (storages.next())
            context.UserStorages << storages.value(0).toString();
    }

    void openFileCopy()
    {
        const QString path = folder.filePath(QStringLiteral("db.edb"));
        QFile::copy(benchmarkDatabase(), path);
        dm.open(path);
    }

    static MeasuringDatabase &instance()
    {
        static MeasuringDatabase database;
        return database;
    }
};

const char16_t *const kWindows[] = {u"TfrmTJ_CG", u"TfrmTJ_TH", u"TfrmTJ_LY",
                                    u"TfrmTJ_JY", u"TfrmTJ_BS", u"TfrmTJ_BY"};

// range(0): the window; range(1): 1 with the ten-year date range ticked, 0 without.
StatisticsFilter benchFilter(const benchmark::State &state)
{
    StatisticsFilter filter;
    filter.returnState = ReturnState::All;
    if (state.range(1) == 1)
        filter.dates = DateSpan{QStringLiteral("2016-01-01"), QStringLiteral("2025-12-31")};
    return filter;
}

// A run as the window makes it: the rows and totals of one pass over the lines, handed to the
// grid's model and the totals strip's.
void BM_StatisticsRun(benchmark::State &state)
{
    MeasuringDatabase &db = MeasuringDatabase::instance();
    const StatisticsKind &kind = statisticsKind(QString::fromUtf16(kWindows[state.range(0)]));
    const StatisticsFilter filter = benchFilter(state);
    int rows = 0;
    for (auto _ : state) {
        StatisticsResult result = *computeStatistics(db.dm.database(), kind, filter, db.context.UserStorages);
        RowsModel model;
        model.setRows(result.titles, std::move(result.rows));
        CompactRows totals(int(result.totals.size()));
        totals.append(result.totals);
        RowsModel totalsModel;
        totalsModel.setRows(statisticsSumTitles(kind), std::move(totals));
        rows = model.rowCount();
    }
    state.SetLabel(kind.window.toStdString() + ", " + std::to_string(rows) + " rows");
}
BENCHMARK(BM_StatisticsRun)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A title click on the grid of a run over every date (purchases, requisitions): sorted
// by the item name (text), then by the amount (a figure).
void BM_StatisticsTitleSort(benchmark::State &state)
{
    MeasuringDatabase &db = MeasuringDatabase::instance();
    const StatisticsKind &kind = statisticsKind(QString::fromUtf16(kWindows[state.range(0)]));
    StatisticsResult result = *computeStatistics(db.dm.database(), kind, StatisticsFilter{}, db.context.UserStorages);
    RowsModel model;
    model.setRows(result.titles, std::move(result.rows));
    const int column = model.column(state.range(1) == 0 ? QStringLiteral("物品名称") : QStringLiteral("金额"));
    bool ascending = true;
    for (auto _ : state) {
        model.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    state.SetLabel(kind.window.toStdString() + (state.range(1) == 0 ? " 物品名称, " : " 金额, ")
                   + std::to_string(model.rowCount()) + " rows");
}
BENCHMARK(BM_StatisticsTitleSort)->ArgsProduct({{0, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(4);

// The reference: the rows grouped and summed by one statement, run bare (each row read,
// nothing kept), for purchases and requisitions over every date.
void BM_StatisticsGroupedStatement(benchmark::State &state)
{
    MeasuringDatabase &db = MeasuringDatabase::instance();
    const StatisticsKind &kind = statisticsKind(QString::fromUtf16(kWindows[state.range(0)]));
    const BoundStatement grouped =
        groupedStatisticsStatement(kind, benchFilter(state), db.context.UserStorages, db.dm.engine());
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery query = runStatement(db.dm.database(), grouped.text, grouped.values, ResultRows::ForwardOnly);
        rows = 0;
        while (query.next())
            ++rows;
    }
    state.SetLabel(kind.window.toStdString() + ", " + std::to_string(rows) + " rows");
}
BENCHMARK(BM_StatisticsGroupedStatement)
    ->ArgsProduct({{0, 2}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// range(0): 0 daily, 1 monthly, 2 yearly, each over the ten years.
void BM_PeriodReportRun(benchmark::State &state)
{
    MeasuringDatabase &db = MeasuringDatabase::instance();
    const auto period = ReportPeriod(state.range(0));
    const DateRange range{QDate(2016, 1, 1), QDate(2025, 12, 31)};
    qsizetype rows = 0;
    for (auto _ : state) {
        const QVector<ReportRow> report = computePeriodReport(db.dm.database(), period, range);
        writeReportTable(db.dm.database(), report);
        rows = report.size();
    }
    state.SetLabel(std::to_string(rows) + " periods");
}
BENCHMARK(BM_PeriodReportRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

// The overview lists and the start-up alerts on the large measuring database (ten years,
// about a million document lines; a file, or the server database that
// ARTICLE_BENCH_LARGE_DATABASE names), with no filter and every storage granted: the first
// screen of a list, its totals, a title-click sort by the database, the alert decision.
#include "SilentDialogs.h"
#include "app/StartupAlerts.h"
#include "largedb/LargeDatabase.h"
#include "queries/OverviewLists.h"
#include "sheets/SheetExport.h"
#include "sheets/SheetMembers.h"
#include "sheets/StatementRows.h"
#include "store/AppContext.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "ui/RowsModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// One connection to the shared large database for all the list benchmarks.
struct LargeLists {
    LargeLists()
    {
        static int argc = 0;
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, nullptr);
        dm.open(benchmarkLocation());
        QSqlQuery storages = dm.select(QStringLiteral("select SName from SStorage"));
        while (storages.next())
            context.UserStorages << storages.value(0).toString();
    }
    static LargeLists &instance()
    {
        static LargeLists lists;
        return lists;
    }
    ListConditions noFilter(const FilteredListConfig &config) const
    {
        return searchConditions(config, context.UserStorages, {}, -1);
    }

    std::unique_ptr<QCoreApplication> app;
    AppContext context;
    TfrmDM dm{context};
};

const OverviewKind kKinds[] = {
    OverviewKind::Loan,    OverviewKind::Requisition, OverviewKind::Purchase,
    OverviewKind::ReturnToSupplier, OverviewKind::ReturnOfLoan, OverviewKind::Damage,
    OverviewKind::Surplus, OverviewKind::Request, OverviewKind::Transfer,
};

void setLabel(benchmark::State &state, const FilteredListConfig &config)
{
    state.SetLabel(config.objectName.toStdString());
}

// The list statement opened into the grid's model: what shows the first screen.
void showRows(LargeLists &lists, const PagedStatement &statement)
{
    RowsModel rows;
    rows.setStatement(lists.dm.database(), statement);
    benchmark::DoNotOptimize(rows.rowCount());
}

void BM_OverviewFirstScreen(benchmark::State &state)
{
    LargeLists &lists = LargeLists::instance();
    const FilteredListConfig config = overviewConfig(kKinds[state.range(0)], lists.dm.engine());
    const PagedStatement statement = config.statement.listStatement(lists.noFilter(config));
    for (auto _ : state)
        showRows(lists, statement);
    setLabel(state, config);
}
BENCHMARK(BM_OverviewFirstScreen)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// The purchase list scrolled to its end, page by page as the grid asks: the longest
// pause between two pages and the bytes held per row at the end.
void BM_PurchaseListScrolledToEnd(benchmark::State &state)
{
    LargeLists &lists = LargeLists::instance();
    const FilteredListConfig config = overviewConfig(OverviewKind::Purchase, lists.dm.engine());
    const PagedStatement statement = config.statement.listStatement(lists.noFilter(config));
    double longestPauseMs = 0;
    double bytesPerRow = 0;
    for (auto _ : state) {
        RowsModel rows;
        rows.setStatement(lists.dm.database(), statement);
        while (rows.canFetchMore()) {
            QElapsedTimer page;
            page.start();
            rows.fetchMore();
            longestPauseMs = qMax(longestPauseMs, page.nsecsElapsed() / 1e6);
        }
        bytesPerRow = double(rows.bytesHeld()) / qMax(1, rows.rowCount());
        state.counters["rows"] = rows.rowCount();
    }
    state.counters["longest_pause_ms"] = longestPauseMs;
    state.counters["bytes_per_row"] = bytesPerRow;
}
BENCHMARK(BM_PurchaseListScrolledToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OverviewTotals(benchmark::State &state)
{
    LargeLists &lists = LargeLists::instance();
    const FilteredListConfig config = overviewConfig(kKinds[state.range(0)], lists.dm.engine());
    const ListConditions conditions = lists.noFilter(config);
    for (auto _ : state)
        benchmark::DoNotOptimize(config.statement.totals(lists.dm.database(), conditions));
    setLabel(state, config);
}
BENCHMARK(BM_OverviewTotals)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// A title click on the item name, the date or the person (served by an index of the
// item or the header), or on the amount (a figure of the line no index serves).
QString sortedTitle(const FilteredListConfig &config, int title)
{
    const QList<ListColumn> &columns = config.statement.columns;
    switch (title) {
    case 0: return QStringLiteral("物品名称");
    case 1: return columns[1].title; // the document's date
    case 2:
        return std::find_if(columns.cbegin(), columns.cend(),
                            [](const ListColumn &column) { return column.title.endsWith(QStringLiteral("人")); })
            ->title;
    default: return QStringLiteral("金额");
    }
}

void BM_OverviewTitleSort(benchmark::State &state)
{
    LargeLists &lists = LargeLists::instance();
    const FilteredListConfig config = overviewConfig(kKinds[state.range(0)], lists.dm.engine());
    const QString title = sortedTitle(config, int(state.range(1)));
    const bool number = state.range(1) == 3; // as the grid tells of its figure columns
    const PagedStatement statement =
        config.statement.listStatement(lists.noFilter(config), ListSort{title, SortDirection::Descending, number});
    for (auto _ : state)
        showRows(lists, statement);
    state.SetLabel(config.objectName.toStdString() + " " + title.toStdString());
}
BENCHMARK(BM_OverviewTitleSort)->ArgsProduct({{0, 1, 2, 4, 7}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// The purchase list sorted by its date, newest first, scrolled twenty pages down as End
// presses do: the longest page.
void BM_SortedListPages(benchmark::State &state)
{
    LargeLists &lists = LargeLists::instance();
    const FilteredListConfig config = overviewConfig(OverviewKind::Purchase, lists.dm.engine());
    const PagedStatement statement = config.statement.listStatement(
        lists.noFilter(config), ListSort{QStringLiteral("采购日期"), SortDirection::Descending});
    double longestPageMs = 0;
    for (auto _ : state) {
        RowsModel rows;
        rows.setStatement(lists.dm.database(), statement);
        for (int page = 0; page < 20 && rows.canFetchMore(); ++page) {
            QElapsedTimer timer;
            timer.start();
            rows.fetchMore();
            longestPageMs = qMax(longestPageMs, timer.nsecsElapsed() / 1e6);
        }
    }
    state.counters["longest_page_ms"] = longestPageMs;
}
BENCHMARK(BM_SortedListPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole list exported to a workbook as "导出" does it, read row by row from its
// statement: the requisitions (the longest list) and the purchases.
void BM_OverviewExport(benchmark::State &state)
{
    LargeLists &lists = LargeLists::instance();
    const FilteredListConfig config = overviewConfig(kKinds[state.range(0)], lists.dm.engine());
    const BoundStatement list = config.statement.listStatement(lists.noFilter(config), std::nullopt).whole();
    QTemporaryDir folder;
    SilentDialogs dialogs;
    qint64 rows = 0;
    for (auto _ : state) {
        StatementRows statementRows(runStatement(lists.dm.database(), list.text, list.values, ResultRows::ForwardOnly), -1);
        const QString path = SheetExporter(dialogs, QStringLiteral("青禾文具"), folder.path())
                                 .exportRows(sheetMember(config.exportWindow), statementRows, nullptr, {},
                                             [&rows](qint64 written, qint64) {
                                                 rows = written;
                                                 return true;
                                             });
        if (path.isEmpty()) {
            state.SkipWithError("export failed");
            break;
        }
        QFile::remove(path);
    }
    state.counters["rows"] = double(rows);
    setLabel(state, config);
}
BENCHMARK(BM_OverviewExport)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartupAlertDecision(benchmark::State &state)
{
    LargeLists &lists = LargeLists::instance();
    AppContext context = lists.context;
    context.RemindOverdueLoans = context.WarnBelowMin = context.WarnAboveMax = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(decideStartupAlerts(lists.dm, context));
}
BENCHMARK(BM_StartupAlertDecision)->Unit(benchmark::kMillisecond);

} // namespace

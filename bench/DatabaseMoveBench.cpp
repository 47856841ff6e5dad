// Moving a measuring database from a file onto a server and back into a new file
// (article-newdb --from), on the benchmarks' server (ARTICLE_BENCH_DATABASE). One year of
// documents by default; ARTICLE_BENCH_MOVE_DAYS=3650 moves the ten-year database, which
// should take at most a minute each way.
#include "BenchServer.h"
#include "largedb/LargeDatabase.h"
#include "store/DatabaseMove.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

LargeDatabaseOptions moveOptions()
{
    LargeDatabaseOptions options;
    const int days = qEnvironmentVariableIntValue("ARTICLE_BENCH_MOVE_DAYS");
    options.days = days > 0 ? days : 365;
    return options;
}

QString movedFile()
{
    const LargeDatabaseOptions options = moveOptions();
    return ensureLargeDatabase(QDir::temp().filePath(QStringLiteral("article-move-%1-%2-v%3.edb")
                                                         .arg(options.seed).arg(options.days).arg(kSchemaVersion)),
                               options);
}

// One move: file to server, or (after an untimed move there) server to a new file.
void moveOnce(benchmark::State &state, bool back)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const QString file = movedFile();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ServerDatabase> server(std::in_place);
        QTemporaryDir folder;
        if (back) {
            const MoveReport onServer = moveDatabase(DatabaseLocation::sqliteFile(file), server->location());
            if (!onServer.success) {
                state.SkipWithError(onServer.failure.toStdString().c_str());
                break;
            }
        }
        state.ResumeTiming();
        const MoveReport report = back
            ? moveDatabase(server->location(), DatabaseLocation::sqliteFile(folder.filePath(QStringLiteral("Data/db.edb"))))
            : moveDatabase(DatabaseLocation::sqliteFile(file), server->location());
        state.PauseTiming();
        if (!report.success)
            state.SkipWithError(report.failure.toStdString().c_str());
        server.reset();
        state.ResumeTiming();
    }
}

[[maybe_unused]] const bool registered = [] {
    if (benchServerAdmin().isEmpty())
        return false;
    benchmark::RegisterBenchmark("BM_MoveDatabase/FileToServer",
                                 [](benchmark::State &state) { moveOnce(state, false); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_MoveDatabase/ServerToFile",
                                 [](benchmark::State &state) { moveOnce(state, true); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    return true;
}();

} // namespace

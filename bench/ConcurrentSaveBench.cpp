// Documents saved per second by 1, 2, 4 and 8 soak clients (tests/soak/client) at once,
// each a process of its own saving a fixed number of one-unit documents of the stock
// kinds (--saves-only), on a new database file ("/File") and, when
// ARTICLE_BENCH_DATABASE names a server, on a new server database ("/Server"). The
// time is the wall clock from the start of the first client to the end of the last;
// "saves/s" is what all clients saved together in it, "failures" what they could not.
#include "BenchServer.h"
#include "SoakData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kSavesPerClient = 100;
constexpr double kPlentyOfStock = 1000000;

// A new database with the soak master data and plenty of stock.
struct ClientsSetup : BenchDatabase {
    explicit ClientsSetup(Engine engine) : BenchDatabase(engine)
    {
        context.LoginDate = kSoakLoginDate;
        context.CurUserName = kSoakUser;
        prepareSoakData(services, kPlentyOfStock);
    }
};

struct ClientsResult {
    double seconds = 0;
    int saves = 0;
    int failures = 0;
};

int tally(const QString &line, const char *name)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QLatin1String(name) + QStringLiteral("=(\\d+)")).match(line);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Runs `count` clients at once; their error output goes to files in the set-up's folder.
ClientsResult runClients(const ClientsSetup &setup, int count)
{
    QList<std::shared_ptr<QProcess>> clients;
    QElapsedTimer clock;
    clock.start();
    for (int client = 0; client < count; ++client) {
        auto process = std::make_shared<QProcess>();
        process->setStandardErrorFile(setup.folder.filePath(QStringLiteral("client%1.err").arg(client)));
        process->start(QStringLiteral(SOAK_CLIENT),
                       {QStringLiteral("--database"), setup.location.target, QStringLiteral("--saves-only"),
                        QStringLiteral("--seed"), QString::number(client + 1), QStringLiteral("--operations"),
                        QString::number(kSavesPerClient)});
        clients << process;
    }
    ClientsResult result;
    for (const std::shared_ptr<QProcess> &process : clients) {
        process->waitForFinished(-1);
        const QString line = QString::fromUtf8(process->readAllStandardOutput());
        result.saves += tally(line, "saves");
        result.failures += tally(line, "failures");
        if (line.isEmpty())
            result.failures += kSavesPerClient; // the client did not start
    }
    result.seconds = clock.elapsed() / 1000.0;
    return result;
}

void BM_ConcurrentSaves(benchmark::State &state, Engine engine)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        const ClientsSetup setup(engine);
        const ClientsResult result = runClients(setup, count);
        state.SetIterationTime(result.seconds);
        state.counters["saves/s"] = result.saves / result.seconds;
        state.counters["saves"] = result.saves;
        state.counters["failures"] = result.failures;
    }
}

[[maybe_unused]] const bool registered = [] {
    const auto add = [](const char *name, Engine engine) {
        benchmark::RegisterBenchmark(name, [engine](benchmark::State &state) { BM_ConcurrentSaves(state, engine); })
            ->ArgName("clients")
            ->Arg(1)
            ->Arg(2)
            ->Arg(4)
            ->Arg(8)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("BM_ConcurrentSaves/File", Engine::File);
    if (!benchServerAdmin().isEmpty())
        add("BM_ConcurrentSaves/Server", Engine::Server);
    return true;
}();

} // namespace

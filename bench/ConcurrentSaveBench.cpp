// Documents saved per second by 1, 2, 4 and 8 soak clients (tests/soak/client) at once,
// each a process of its own saving one-unit documents of the stock kinds (--saves-only)
// for a few seconds on a new database: a file ("/File") and, when ARTICLE_BENCH_DATABASE
// names a server, a server database ("/Server"). A run's time is the wall clock from the
// start of its first client to the end of its last; its rate is what all its clients
// saved together in that time. The clients save for seconds, not for a count, so that
// the start of a process weighs little and every number of clients is measured over the
// same time.
//
// Other programs share the machine and its load comes and goes: the numbers of clients
// take turns, round after round, so that a busy moment touches all of them alike, and
// each reports the median of its rounds ("saves/s 4" for four clients). "4 vs 1" is the
// median over the rounds of four clients' rate over one client's in the same round.
// "failures" counts the saves that failed.
#include "BenchServer.h"
#include "SoakData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kClientCounts[] = {1, 2, 4, 8};
constexpr int kRounds = 5;
constexpr int kSecondsPerRun = 3;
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
                        QString::number(std::numeric_limits<int>::max()), QStringLiteral("--seconds"),
                        QString::number(kSecondsPerRun)});
        clients << process;
    }
    ClientsResult result;
    for (const std::shared_ptr<QProcess> &process : clients) {
        process->waitForFinished(-1);
        const QString line = QString::fromUtf8(process->readAllStandardOutput());
        result.saves += tally(line, "saves");
        result.failures += tally(line, "failures");
        if (line.isEmpty())
            ++result.failures; // the client did not start
    }
    result.seconds = clock.elapsed() / 1000.0;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ConcurrentSaves(benchmark::State &state, Engine engine)
{
    for (auto _ : state) {
        std::map<int, std::vector<double>> rates; // clients → saves/s of each round
        int failures = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const int count : kClientCounts) {
                const ClientsSetup setup(engine);
                const ClientsResult result = runClients(setup, count);
                rates[count].push_back(result.saves / result.seconds);
                failures += result.failures;
            }
        }
        std::vector<double> fourToOne;
        for (int round = 0; round < kRounds; ++round)
            fourToOne.push_back(rates[4][round] / rates[1][round]);
        for (const int count : kClientCounts)
            state.counters["saves/s " + std::to_string(count)] = median(rates[count]);
        state.counters["4 vs 1"] = median(fourToOne);
        state.counters["failures"] = failures;
    }
}

[[maybe_unused]] const bool registered = [] {
    const auto add = [](const char *name, Engine engine) {
        benchmark::RegisterBenchmark(name, [engine](benchmark::State &state) { BM_ConcurrentSaves(state, engine); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    };
    add("BM_ConcurrentSaves/File", Engine::File);
    if (!benchServerAdmin().isEmpty())
        add("BM_ConcurrentSaves/Server", Engine::Server);
    return true;
}();

} // namespace

// Eight soak clients (tests/soak/client) at once on one database, then the checks that
// concurrent writes must leave true: no failed operation, unique document numbers,
// balances equal to their ledger, returned counts within what went out, no partial
// documents, and every document's ledger rows matching its live lines.
#include "SoakData.h"
#include "store/LedgerKinds.h"
#include "store/Schema.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ::testing::IsEmpty;
using ::testing::Not;

constexpr int kClients = 8;
constexpr int kOperationsPerClient = 300;
constexpr int kSecondsPerClient = 12;
// Beyond its seconds a client finishes the operation it is in; one stuck longer than
// this is killed and counted as failed.
constexpr int kWaitMilliseconds = 40000;
constexpr double kOpeningStock = 10;
constexpr double kTolerance = 1e-6;

struct ClientResult {
    int exitCode = -1;
    QString tallies; // the client's "SOAK …" line
    QString errors;
};

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Starts every client at once; each writes to files of its own, so none can block on
// a full pipe while the test waits for another.
QList<ClientResult> runClients(TestDatabase &db)
{
    QList<std::shared_ptr<QProcess>> clients;
    for (int client = 0; client < kClients; ++client) {
        auto process = std::make_shared<QProcess>();
        const QString output = db.folder.filePath(QStringLiteral("client%1").arg(client));
        process->setStandardOutputFile(output + ".out");
        process->setStandardErrorFile(output + ".err");
        process->start(QStringLiteral(SOAK_CLIENT),
                       {"--database", db.location().target, "--seed", QString::number(1000 + client),
                        "--operations", QString::number(kOperationsPerClient), "--seconds",
                        QString::number(kSecondsPerClient)});
        clients << process;
    }
    QDeadlineTimer deadline(kWaitMilliseconds);
    QList<ClientResult> results;
    for (int client = 0; client < kClients; ++client) {
        QProcess &process = *clients[client];
        ClientResult result;
        if (!process.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            process.kill();
            process.waitForFinished();
            result.errors = QStringLiteral("did not finish in time");
        } else if (process.exitStatus() == QProcess::NormalExit) {
            result.exitCode = process.exitCode();
        }
        const QString output = db.folder.filePath(QStringLiteral("client%1").arg(client));
        result.tallies = readFile(output + ".out").trimmed();
        result.errors += readFile(output + ".err");
        results << result;
    }
    return results;
}

// A tally of a client's line, -1 when it is missing.
int tally(const QString &line, const QString &name)
{
    const QRegularExpressionMatch match = QRegularExpression(name + QStringLiteral("=(\\d+)")).match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The first lines of a client's error output, enough to say what went wrong.
QString firstLines(const QString &text, int count = 15)
{
    return text.split('\n').mid(0, count).join('\n');
}

QList<QSqlRecord> rows(TestDatabase &db, const QString &statement, const QVariantList &values = {})
{
    QList<QSqlRecord> found;
    QSqlQuery query = db.dm.select(statement, values);
    while (query.next())
        found << query.record();
    return found;
}

bool same(double a, double b)
{
    return qAbs(a - b) < kTolerance;
}

QStringList duplicateNumbers(TestDatabase &db)
{
    QStringList problems;
    for (const DocumentTables &tables : documentTables()) {
        for (const QSqlRecord &row : rows(db, QStringLiteral("select theNum, count(*) from %1 group by theNum "
                                                             "having count(*) > 1").arg(tables.header)))
            problems << QStringLiteral("%1 %2 ×%3").arg(tables.header, row.value(0).toString(), row.value(1).toString());
    }
    return problems;
}

// Per item and storage: the balance is not negative, equals the balance the last ledger
// row wrote and the sum of all ledger movements.
QStringList balanceProblems(TestDatabase &db)
{
    struct Ledger {
        double sum = 0;
        double lastBalance = 0;
    };
    QHash<QString, Ledger> ledger; // "item|storage"
    for (const QSqlRecord &row : rows(db, "select AID, SID, theIn, theOut, KCCount from UWList order by ID")) {
        Ledger &entry = ledger[row.value(0).toString() + '|' + row.value(1).toString()];
        entry.sum += row.value(2).toDouble() - row.value(3).toDouble();
        entry.lastBalance = row.value(4).toDouble();
    }
    QStringList problems;
    QHash<QString, double> balances;
    for (const QSqlRecord &row : rows(db, "select AID, SID, WCount from UWare")) {
        const QString key = row.value(0).toString() + '|' + row.value(1).toString();
        if (balances.contains(key))
            problems << QStringLiteral("two balance rows for item|storage %1").arg(key);
        balances[key] = row.value(2).toDouble();
    }
    for (auto balance = balances.cbegin(); balance != balances.cend(); ++balance) {
        const Ledger entry = ledger.value(balance.key());
        if (balance.value() < -kTolerance)
            problems << QStringLiteral("item|storage %1 balance %2 is negative").arg(balance.key()).arg(balance.value());
        if (!same(entry.lastBalance, balance.value()) || !same(entry.sum, balance.value()))
            problems << QStringLiteral("item|storage %1 balance %2, last ledger balance %3, ledger sum %4")
                            .arg(balance.key()).arg(balance.value()).arg(entry.lastBalance).arg(entry.sum);
    }
    for (auto entry = ledger.cbegin(); entry != ledger.cend(); ++entry) {
        if (!balances.contains(entry.key()) && !same(entry.value().sum, 0))
            problems << QStringLiteral("item|storage %1 has ledger sum %2 but no balance row")
                            .arg(entry.key()).arg(entry.value().sum);
    }
    return problems;
}

// Every live requisition and loan line has 0 ≤ returned ≤ its count, and its returned
// count is what the live return lines give back of it.
QStringList returnedCountProblems(TestDatabase &db)
{
    QHash<QString, double> returned; // "table|line ID"
    for (const QSqlRecord &row : rows(db, "select JYT, JYID, theCount from UIn_GH_Bill where theDel=0"))
        returned[row.value(0).toString() + '|' + row.value(1).toString()] += row.value(2).toDouble();
    QStringList problems;
    for (const QString table : {"UOut_LY_Bill", "UOut_JC_Bill"}) {
        for (const QSqlRecord &row : rows(db, QStringLiteral("select ID, theCount, coalesce(GHCount, 0), theDel from %1")
                                                  .arg(table))) {
            const QString key = table + '|' + row.value(0).toString();
            const double count = row.value(1).toDouble();
            const double back = row.value(2).toDouble();
            const bool live = row.value(3).toInt() == 0;
            if (live && (back < -kTolerance || back > count + kTolerance || !same(back, returned.value(key))))
                problems << QStringLiteral("%1 count %2, returned count %3, live returns %4")
                                .arg(key).arg(count).arg(back).arg(returned.value(key));
            if (!live && returned.value(key) > kTolerance)
                problems << QStringLiteral("%1 is deleted but live returns give back %2").arg(key).arg(returned.value(key));
        }
    }
    return problems;
}

// Every line has its header, every header has lines, and no live line sits under a
// deleted header.
QStringList partialDocuments(TestDatabase &db)
{
    QStringList problems;
    for (const DocumentTables &tables : documentTables()) {
        QHash<QString, bool> headerLive; // number → live
        for (const QSqlRecord &row : rows(db, QStringLiteral("select theNum, theDel from %1").arg(tables.header)))
            headerLive[row.value(0).toString()] |= row.value(1).toInt() == 0;
        QSet<QString> withLines;
        for (const QSqlRecord &row : rows(db, QStringLiteral("select theNum, theDel, ID from %1").arg(tables.lines))) {
            const QString number = row.value(0).toString();
            withLines << number;
            if (!headerLive.contains(number))
                problems << QStringLiteral("%1 line %2 has no header %3").arg(tables.lines, row.value(2).toString(), number);
            else if (row.value(1).toInt() == 0 && !headerLive.value(number))
                problems << QStringLiteral("%1 line %2 is live under deleted %3").arg(tables.lines, row.value(2).toString(), number);
        }
        for (auto header = headerLive.cbegin(); header != headerLive.cend(); ++header) {
            if (!withLines.contains(header.key()))
                problems << QStringLiteral("%1 %2 has no lines").arg(tables.header, header.key());
        }
    }
    return problems;
}

// How the live lines of a kind move stock, and the ledger kinds its saves, line
// deletes and count changes write under the document's number.
struct LineMovement {
    const char *storageColumn;
    int sign;
};
struct StockKind {
    const char *lines;
    QStringList ledgerKinds;
    QList<LineMovement> movements;
};

const QList<StockKind> &stockKinds()
{
    using namespace LedgerKind;
    static const QList<StockKind> kinds = {
        {"UIn_CG_Bill", {PurchaseIn, PurchaseDeleted, PurchaseAdjusted}, {{"SID", 1}}},
        {"UOut_TH_Bill", {ReturnToSupplier, ReturnDeleted, ReturnAdjusted}, {{"SID", -1}}},
        {"UOut_LY_Bill", {Requisition, RequisitionDeleted, RequisitionAdjusted}, {{"SID", -1}}},
        {"UOut_JC_Bill", {Loan, LoanDeleted, LoanAdjusted}, {{"SID", -1}}},
        {"UOut_BS_Bill", {WriteOff, WriteOffDeleted}, {{"SID", -1}}},
        {"UIn_GH_Bill", {LoanReturn, LoanReturnDeleted}, {{"SID", 1}}},
        {"UIn_BY_Bill", {Surplus, SurplusDeleted}, {{"SID", 1}}},
        {"UDB_Bill", {TransferOut, TransferIn, TransferDeleted}, {{"DBID", -1}, {"RKID", 1}}},
    };
    return kinds;
}

// Per document number, item and storage, the ledger rows of the kind add up to what
// its live lines move: a deleted line's rows cancel out, a changed count's rows leave
// the new count.
QStringList ledgerMismatches(TestDatabase &db)
{
    QStringList problems;
    for (const StockKind &kind : stockKinds()) {
        QHash<QString, double> fromLines; // "number|item|storage"
        for (const LineMovement &movement : kind.movements) {
            for (const QSqlRecord &row : rows(db, QStringLiteral("select theNum, AID, %1, theCount from %2 where theDel=0")
                                                      .arg(movement.storageColumn, kind.lines))) {
                const QString key = QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()}.join('|');
                fromLines[key] += movement.sign * row.value(3).toDouble();
            }
        }
        QHash<QString, double> fromLedger;
        const QVariantList ledgerKinds(kind.ledgerKinds.cbegin(), kind.ledgerKinds.cend());
        for (const QSqlRecord &row : rows(db, QStringLiteral("select theNum, AID, SID, theIn, theOut from UWList "
                                                             "where theType in (%1)").arg(placeholders(ledgerKinds.size())),
                                          ledgerKinds)) {
            const QString key = QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()}.join('|');
            fromLedger[key] += row.value(3).toDouble() - row.value(4).toDouble();
        }
        QSet<QString> keys(fromLines.keyBegin(), fromLines.keyEnd());
        keys.unite(QSet<QString>(fromLedger.keyBegin(), fromLedger.keyEnd()));
        for (const QString &key : keys) {
            if (!same(fromLines.value(key), fromLedger.value(key)))
                problems << QStringLiteral("%1 number|item|storage %2: lines move %3, ledger %4")
                                .arg(kind.lines, key).arg(fromLines.value(key)).arg(fromLedger.value(key));
        }
    }
    return problems;
}

// At most the first few, so a broken run still gives a readable failure.
QStringList firstOf(const QStringList &problems)
{
    QStringList shown = problems.mid(0, 12);
    if (problems.size() > shown.size())
        shown << QStringLiteral("… and %1 more").arg(problems.size() - shown.size());
    return shown;
}

// Each check on a database fresh from the soak set-up finds nothing, and finds the one
// fault planted for it, so a quiet soak run means something.
TEST(SoakChecks, FindPlantedFaults)
{
    using Check = QStringList (*)(TestDatabase &);
    struct PlantedFault {
        const char *name;
        const char *statement;
        Check check;
    };
    const PlantedFault faults[] = {
        {"a balance beside its ledger", "update UWare set WCount = WCount + 1", balanceProblems},
        {"a negative balance without ledger rows", "insert into UWare (AID, SID, WCount) values (5, 3, -1)",
         balanceProblems},
        {"more returned than went out",
         "insert into UOut_JC_Bill (theNum, AID, SID, theCount, GHCount, thePrice, myID, theDel) "
         "values ('2603159999', 1, 1, 1, 2, 0, 1, 0)",
         returnedCountProblems},
        {"a line without its header",
         "insert into UIn_BY_Bill (theNum, AID, SID, theCount, thePrice, myID, theDel) "
         "values ('2603159999', 1, 1, 1, 0, 1, 0)",
         partialDocuments},
        {"a header without lines", "insert into UOut_BS (theNum, theDel) values ('2603159999', 0)", partialDocuments},
        {"a line count the ledger never booked", "update UIn_CG_Bill set theCount = theCount + 1", ledgerMismatches},
    };
    const Check checks[] = {duplicateNumbers, balanceProblems, returnedCountProblems, partialDocuments,
                            ledgerMismatches};
    for (const PlantedFault &fault : faults) {
        SCOPED_TRACE(fault.name);
        TestDatabase db;
        prepareSoakData(db.services, kOpeningStock);
        for (Check check : checks)
            EXPECT_THAT(check(db), IsEmpty());
        db.dm.myESQL(QString::fromUtf8(fault.statement));
        EXPECT_THAT(fault.check(db), Not(IsEmpty()));
    }
}

TEST(Soak, EightClientsLeaveConsistentStock)
{
    TestDatabase db;
    prepareSoakData(db.services, kOpeningStock);

    const QList<ClientResult> results = runClients(db);
    int operations = 0;
    int saves = 0;
    int refusals = 0;
    for (int client = 0; client < results.size(); ++client) {
        const ClientResult &result = results[client];
        const QString outcome = QStringLiteral("exit %1, failures %2").arg(result.exitCode).arg(tally(result.tallies, "failures"));
        EXPECT_EQ(outcome, QStringLiteral("exit 0, failures 0"))
            << "client " << client << ": " << result.tallies.toStdString() << '\n' << firstLines(result.errors).toStdString();
        operations += std::max(tally(result.tallies, "operations"), 0);
        saves += std::max(tally(result.tallies, "saves"), 0);
        refusals += std::max(tally(result.tallies, "refusals"), 0);
    }
    // The run must have done real work of both sorts, or it checks nothing; a client
    // stops early only when its seconds run out on a very busy machine.
    EXPECT_GT(operations, kClients * kOperationsPerClient / 2);
    EXPECT_GT(saves, kClients * 5);
    EXPECT_GT(refusals, 0);

    EXPECT_THAT(firstOf(duplicateNumbers(db)), IsEmpty()) << "document numbers";
    EXPECT_THAT(firstOf(balanceProblems(db)), IsEmpty()) << "balances against the ledger";
    EXPECT_THAT(firstOf(returnedCountProblems(db)), IsEmpty()) << "returned counts";
    EXPECT_THAT(firstOf(partialDocuments(db)), IsEmpty()) << "documents and their lines";
    EXPECT_THAT(firstOf(ledgerMismatches(db)), IsEmpty()) << "ledger rows of each document";
}

} // namespace

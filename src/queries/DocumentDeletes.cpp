/*
 * Works out from a QueryKind's Reversal which balances a line moved, checks whether undoing that
 * is allowed, and books the undo. movements is the one source of storages and signed counts: the
 * code uses it to lock balances, to test them with stockAllows and to book ledger rows, so all
 * three agree. deleteLine runs lock, re-read, refusal check, mark and reverse in that order inside
 * one write transaction. deleteDocument only checks for live lines and then marks the header.
 */
#include "queries/DocumentDeletes.h"

#include "documents/StockRule.h"
#include "store/DatabaseError.h"
#include "store/SqlDialect.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The columns a line delete reads besides theNum, AID and theCount.
QString columnsRead(const QueryKind &kind)
{
    // Return lines need their issue line (JYID in table JYT), and transfers need their two
    // storages. Inbound and outbound kinds fall through and read SID.
    switch (kind.reversal) {
    case Reversal::Return: return QStringLiteral(", SID, JYID, JYT");
    case Reversal::Transfer: return QStringLiteral(", DBID, RKID");
    case Reversal::None: return QString();
    default: break;
    }
    // Requisition and loan lines also read the returned count, with null read as 0; refusalOf
    // checks it.
    return kind.lines == QStringLiteral("UOut_LY_Bill") || kind.lines == QStringLiteral("UOut_JC_Bill")
               ? QStringLiteral(", SID, coalesce(GHCount, 0) as GHCount")
               : QStringLiteral(", SID");
}

// One change a delete makes to a balance: the storage and the signed count.
struct Movement {
    QString storage;
    double change;
};

QList<Movement> movements(const QueryKind &kind, const QSqlRecord &line)
{
    const double count = line.value(QStringLiteral("theCount")).toDouble();
    const auto storage = [&line](const char *column) { return line.value(QLatin1String(column)).toString(); };
    // Each movement is the opposite of what the line did. An inbound or return line of 5 takes 5
    // out of SID, an outbound line puts 5 back, and a transfer of 5 takes 5 from RKID and gives 5
    // to DBID.
    switch (kind.reversal) {
    case Reversal::Inbound:
    case Reversal::Return: return {{storage("SID"), -count}};
    case Reversal::Outbound: return {{storage("SID"), count}};
    case Reversal::Transfer: return {{storage("RKID"), -count}, {storage("DBID"), count}};
    case Reversal::None: break;
    }
    return {};
}

// Why the line cannot be deleted: part of it was returned, or taking it back would leave
// a balance below zero where negative stock is not allowed.
std::optional<QString> refusalOf(AppServices &services, const QueryKind &kind, const QSqlRecord &line)
{
    // Only lines read with GHCount have that column, so every other kind skips this test.
    if (line.contains(QStringLiteral("GHCount")) && line.value(QStringLiteral("GHCount")).toDouble() > 0)
        return kReturnedLineRefusal;
    const QString item = line.value(QStringLiteral("AID")).toString();
    for (const Movement &movement : movements(kind, line)) {
        if (!stockAllows(services, movement.storage, item, movement.change))
            return kStockDeleteRefusal;
    }
    return std::nullopt;
}

void reverse(TfrmDM &dm, const QueryKind &kind, const QSqlRecord &line)
{
    const QString number = line.value(QStringLiteral("theNum")).toString();
    const QString item = line.value(QStringLiteral("AID")).toString();
    QList<TfrmDM::Movement> booked;
    for (const Movement &movement : movements(kind, line)) {
        // Splits the signed change into an in-part and an out-part, each not negative: +5 books 5
        // and 0, and −5 books 0 and 5.
        booked.append({{movement.storage, item}, qMax(movement.change, 0.0), qMax(-movement.change, 0.0),
                       kind.deleteLedger, number});
    }
    dm.bookMovements(booked);
    if (kind.reversal != Reversal::Return)
        return;
    const QString issueTable = line.value(QStringLiteral("JYT")).toString();
    // The table name goes into the SQL text, so only the two issue tables are accepted; anything
    // else throws before the update runs.
    if (issueTable != QStringLiteral("UOut_JC_Bill") && issueTable != QStringLiteral("UOut_LY_Bill"))
        throw InputError(QStringLiteral("归还明细的来源表无效：%1").arg(issueTable));
    dm.myESQL(QStringLiteral("UPDATE %1 SET GHCount = round(GHCount - ?, 4) WHERE ID = ?").arg(issueTable),
              {line.value(QStringLiteral("theCount")).toDouble(), line.value(QStringLiteral("JYID"))});
}

std::optional<QSqlRecord> liveLine(TfrmDM &dm, const QueryKind &kind, int lineId, const QString &lock = {})
{
    QSqlQuery found = dm.select(QStringLiteral("SELECT theNum, AID, theCount%1 FROM %2 WHERE ID = ? AND theDel = 0")
                                        .arg(columnsRead(kind), kind.lines)
                                    + lock,
                                {lineId});
    // A missing line, or one already deleted, gives nothing.
    if (!found.next())
        return std::nullopt;
    return found.record();
}

// Locks the balances a line delete books into, then the line itself: the order every
// save keeps. The line's item and storages never change, so they are read unlocked first.
// A balance row made for the lock goes again when the delete is refused: the refusal
// rolls the transaction back.
std::optional<QSqlRecord> lockedLiveLine(TfrmDM &dm, const QueryKind &kind, int lineId)
{
    const std::optional<QSqlRecord> unlocked = liveLine(dm, kind, lineId);
    if (!unlocked)
        return std::nullopt;
    QList<TfrmDM::BalanceKey> balances;
    for (const Movement &movement : movements(kind, *unlocked))
        balances.append({movement.storage, unlocked->value(QStringLiteral("AID")).toString()});
    dm.lockBalances(balances);
    // Reads the line again under the lock. If another transaction deleted it in the meantime,
    // theDel is now 1 and nothing is returned.
    return liveLine(dm, kind, lineId, lockClause(dm.engine()));
}

} // namespace

int liveLineCount(TfrmDM &dm, const QueryKind &kind, const QString &number)
{
    QSqlQuery query = dm.select(QStringLiteral("SELECT count(*) FROM %1 WHERE theNum = ? AND theDel = 0").arg(kind.lines),
                                {number});
    return query.next() ? query.value(0).toInt() : 0;
}

std::optional<QString> lineDeleteRefusal(AppServices &services, const QueryKind &kind, int lineId)
{
    const std::optional<QSqlRecord> line = liveLine(services.dm, kind, lineId);
    // A line already gone has no refusal; deleteLine will then do nothing.
    return line ? refusalOf(services, kind, *line) : std::nullopt;
}

std::optional<QString> deleteLine(AppServices &services, const QueryKind &kind, int lineId)
{
    TfrmDM &dm = services.dm;
    return inWriteTransaction(dm, [&]() -> std::optional<QString> {
        const std::optional<QSqlRecord> line = lockedLiveLine(dm, kind, lineId);
        // A line that is already deleted counts as done, not as a refusal, so deleting it twice
        // changes nothing.
        if (!line)
            return std::nullopt;
        if (std::optional<QString> refusal = refusalOf(services, kind, *line))
            return refusal;
        dm.myESQL(QStringLiteral("UPDATE %1 SET theDel = 1 WHERE ID = ?").arg(kind.lines), {lineId});
        reverse(dm, kind, *line);
        return std::nullopt;
    });
}

std::optional<QString> deleteDocument(AppServices &services, const QueryKind &kind, const QString &number)
{
    TfrmDM &dm = services.dm;
    return inWriteTransaction(dm, [&]() -> std::optional<QString> {
        if (liveLineCount(dm, kind, number) > 0)
            return kind.deleteRefusal;
        dm.myESQL(QStringLiteral("UPDATE %1 SET theDel = 1 WHERE theNum = ? AND theDel = 0").arg(kind.header), {number});
        return std::nullopt;
    });
}

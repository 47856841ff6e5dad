/*
 * Builds the lookups of open loan and requisition lines, copies a picked line into the return
 * grid, checks a return and saves it. The check and the save share lineReturningTooMuch, which
 * adds up each issue line's returned quantities and compares the sum with what the database still
 * has out. The save writes the header, lines and ledger first, then locks the issue lines, runs
 * that test again and raises their returned counts. Table names taken from the grid reach SQL text
 * only through sourceTable.
 */
#include "documents/LoanReturn.h"

#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/LedgerKinds.h"
#include "store/Numbers.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/LineGridModel.h"

#include <QHash>
#include <set>

namespace LoanReturn {

using namespace DocumentLines;

namespace {

// Built in one place so that check() and the refusal thrown by save() show the same text.
QString returnsTooMuch(const LineGridModel &lines, int line)
{
    return lineLabel(lines, line) + QStringLiteral(" 的归还数大于借用数！");
}

// The issue line table named in a line: only the two tables that hold issue lines
// ever reach a statement.
QString sourceTable(const LineGridModel &lines, int line)
{
    // Returns the constant rather than the cell text, so that text typed into the cell never
    // becomes part of a statement.
    const QString table = lines.cell(line, SourceTable);
    if (table == kLoanLines)
        return kLoanLines;
    if (table == kRequisitionLines)
        return kRequisitionLines;
    throw InputError(QStringLiteral("%1 不是借用或领用明细：%2").arg(lineLabel(lines, line), table));
}

// The first line that, with the lines above it on the same issue line, returns more
// than that issue line has still out now, or 0. A deleted issue line has nothing out.
int lineReturningTooMuch(TfrmDM &dm, const LineGridModel &lines, const QList<int> &filled)
{
    // The key holds the table as well as the ID because the same ID can exist in both issue line
    // tables. Example: two lines on UOut_JC_Bill ID 7 with quantities 3 and 4, and 6 still out:
    // the first sum is 3, the second 7 > 6, so the second line is returned.
    QHash<QString, double> returned; // "table|ID" → quantity of the lines so far
    for (int line : filled) {
        const QString table = sourceTable(lines, line);
        const QString issueLineId = lines.cell(line, SourceLineId);
        QSqlQuery query = dm.select(
            QStringLiteral("select theCount - coalesce(GHCount, 0) from %1 where ID=? and theDel=0").arg(table),
            {issueLineId.toInt()});
        // A missing or deleted issue line counts as 0 still out, so any positive quantity against
        // it fails.
        const double stillOut = query.next() ? roundMoney(query.value(0).toDouble()) : 0.0;
        double &sum = returned[table + QLatin1Char('|') + issueLineId];
        // Rounding at each step keeps the running sum comparable with the rounded figure still
        // out.
        sum = roundMoney(sum + cellNumber(lines, line, Quantity));
        if (sum > stillOut)
            return line;
    }
    return 0;
}

// Locks the issue lines a return counts against, by table and ID: after the balances,
// the order every save and line change keeps.
void lockIssueLines(TfrmDM &dm, const LineGridModel &lines, const QList<int> &filled)
{
    // With no lock clause for this engine no rows are selected here, and the recheck in save()
    // relies on the transaction alone.
    const QString lock = lockClause(dm.engine());
    if (lock.isEmpty())
        return;
    // The set drops duplicates and sorts by table, then ID. Several lines on one issue line lock
    // it only once, and every save locks in the same order.
    std::set<std::pair<QString, int>> issueLines;
    for (int line : filled)
        issueLines.emplace(sourceTable(lines, line), lines.cell(line, SourceLineId).toInt());
    for (const auto &[table, id] : issueLines)
        dm.select(QStringLiteral("select ID from %1 where ID=?").arg(table) + lock, {id});
}

// The columns and joins of the open-issue lookup over one kind of issue.
QString issueSelect(IssueKind kind)
{
    // Kind chooses the header table, the line table and the labels of the date and quantity
    // columns; SYCount and SYMoney are the count and value still out.
    const bool loan = kind == IssueKind::Loan;
    const QString header = loan ? QStringLiteral("UOut_JC") : QStringLiteral("UOut_LY");
    const QString lines = issueLinesTable(kind);
    return QStringLiteral(
               "select %1.theNum as 单号, %1.myDate as %3, UArticle.theNum as 物品编码, AType as 物品分类, "
               "AName as 物品名称, AStandard as 规格型号, AUnit as 单位, APrice as 单价, "
               "theCount as %4, coalesce(GHCount, 0) as 已归还数, SStorage.SName as 仓库名称, AID, "
               "(theCount - coalesce(GHCount, 0))*APrice as SYMoney, SID, "
               "theCount - coalesce(GHCount, 0) as SYCount, %2.ID as ID "
               "from %2 INNER JOIN %1 ON %1.theNum = %2.theNum "
               "INNER JOIN UArticle ON UArticle.ID = %2.AID INNER JOIN SStorage ON SStorage.ID = %2.SID ")
        .arg(header, lines, loan ? QStringLiteral("借用日期") : QStringLiteral("领用日期"),
             loan ? QStringLiteral("借用数量") : QStringLiteral("领用数量"));
}

} // namespace

QString issueLinesTable(IssueKind kind)
{
    return kind == IssueKind::Loan ? kLoanLines : kRequisitionLines;
}

BoundStatement openIssueLines(IssueKind kind, const QString &returner, const QString &text,
                              const QStringList &excludedItemIds, SqlEngine engine)
{
    const bool loan = kind == IssueKind::Loan;
    const QString header = loan ? QStringLiteral("UOut_JC") : QStringLiteral("UOut_LY");
    const QString lines = issueLinesTable(kind);
    const QString pattern = containing(text);
    // The same pattern is bound three times: to the name, the initials and the code. The returner
    // is bound to theLYPro.
    BoundStatement statement{
        issueSelect(kind)
            + QStringLiteral("Where ((lower(AName) LIKE lower(?)) OR (lower(UArticle.thePY) LIKE lower(?)) OR (lower(UArticle.theNum) LIKE lower(?))) "
                             "AND theLYPro=? AND theCount > coalesce(GHCount, 0) "
                             "AND (%1.theDel=0) AND (%2.theDel=0)").arg(header, lines),
        {pattern, pattern, pattern, returner}};
    // Skipped when no items are excluded, so that no empty IN list is written.
    if (!excludedItemIds.isEmpty()) {
        statement.text += QStringLiteral(" AND (AID NOT IN (%1))").arg(placeholders(excludedItemIds.size()));
        for (const QString &id : excludedItemIds)
            statement.values << id.toInt();
    }
    QStringList order = {QStringLiteral("SStorage.SName"), QStringLiteral("AName"), QStringLiteral("AStandard"),
                         QStringLiteral("AUnit")};
    // Requisitions sort by type right after storage: SName, AType, AName, AStandard, AUnit.
    if (!loan)
        order.insert(1, QStringLiteral("AType"));
    statement.text += pinyinOrder(order, engine);
    return statement;
}

BoundStatement issueLine(IssueKind kind, const QString &lineId)
{
    // A non-numeric lineId converts to 0.
    return {issueSelect(kind) + QStringLiteral("Where %1.ID = ?").arg(issueLinesTable(kind)), {lineId.toInt()}};
}

void writeLine(LineGridModel &lines, int line, IssueKind kind, const RecordValue &value, bool zeroPrice)
{
    const auto text = [&value](const char *column) { return value(QString::fromUtf8(column)).toString(); };
    // Each number is rounded with roundMoney before it is shown as text.
    const auto number = [&value](const char *column) {
        return numberText(roundMoney(value(QString::fromUtf8(column)).toDouble()));
    };
    lines.setCell(line, Code, text("物品编码"));
    lines.setCell(line, Name, text("物品名称"));
    lines.setCell(line, Standard, text("规格型号"));
    lines.setCell(line, Unit, text("单位"));
    lines.setCell(line, Price, zeroPrice ? QStringLiteral("0") : number("单价"));
    // Quantity and Returnable both start at what is still out. The user may lower Quantity, while
    // Returnable keeps the figure seen at fill time.
    lines.setCell(line, Quantity, number("SYCount"));
    lines.setCell(line, Amount, zeroPrice ? QStringLiteral("0") : number("SYMoney"));
    lines.setCell(line, ItemId, text("AID"));
    lines.setCell(line, Returnable, number("SYCount"));
    lines.setCell(line, StorageId, text("SID"));
    // Written from the kind, so sourceTable later accepts it.
    lines.setCell(line, SourceTable, issueLinesTable(kind));
    lines.setCell(line, SourceLineId, text("ID"));
}

std::optional<CheckFailure> check(AppServices &services, const Header &header, const LineGridModel &lines)
{
    if (header.returner.isEmpty())
        return CheckFailure{QStringLiteral("归还人 不能为空！请选择 归还人！"), QStringLiteral("Edit2")};
    if (header.handler.isEmpty())
        return CheckFailure{QStringLiteral("经办人 不能为空！请选择 经办人！"), QStringLiteral("Edit3")};
    const QList<int> filled = itemLines(lines);
    if (filled.isEmpty())
        return CheckFailure{QStringLiteral("归还明细 不能为空！"), kGrid};
    if (std::optional<CheckFailure> failure = checkQuantities(lines, filled))
        return failure;
    // Reads without locks, so the result can go stale before the save; save() runs the same test
    // again.
    if (const int line = lineReturningTooMuch(services.dm, lines, filled))
        return CheckFailure{returnsTooMuch(lines, line), kGrid};
    return std::nullopt;
}

QString save(AppServices &services, const Header &header, const LineGridModel &lines)
{
    TfrmDM &dm = services.dm;
    const QList<int> filled = itemLines(lines);
    return inWriteTransaction(dm, [&] {
        const QString num = dm.insertNumbered(
            QStringLiteral("UIn_GH"),
            QStringLiteral("insert into UIn_GH(theNum,theGHPro,theBGPro,myDate,theUser,Remark,theDate,theDel) "
                           "Values(?,?,?,?,?,?,?,0)"),
            {QString(), header.returner, header.handler, header.date, services.context.CurUserName,
             header.remark, services.context.LoginDate});
        QList<QVariantList> lineRows;
        QList<TfrmDM::Movement> movements;
        for (int line : filled) {
            const double quantity = cellNumber(lines, line, Quantity);
            const QString itemId = lines.cell(line, ItemId);
            const QString storageId = lines.cell(line, StorageId);
            lineRows.append({num, itemId.toInt(), storageId.toInt(), quantity, lines.cell(line, Remark),
                             int(lineRows.size()) + 1, lines.cell(line, SourceLineId).toInt(), sourceTable(lines, line)});
            // Quantity is booked in, with nothing out, at the storage the goods were issued from,
            // under the return's number.
            movements.append({{storageId, itemId}, quantity, 0, LedgerKind::LoanReturn, num});
        }
        dm.insertRows(QStringLiteral("insert into UIn_GH_Bill(theNum,AID,SID,theCount,Remark,myID,theDel,JYID,JYT) "
                                     "Values(?,?,?,?,?,?,0,?,?)"),
                      lineRows);
        dm.bookMovements(movements);

        // The returnable counts again, on the locked issue lines.
        lockIssueLines(dm, lines, filled);
        // Runs only after the balances were written and the issue lines locked. A throw here rolls
        // back the header, lines and ledger rows already written in this transaction.
        if (const int line = lineReturningTooMuch(dm, lines, filled))
            throw RefusedSave({returnsTooMuch(lines, line), kGrid});
        for (int line : filled) {
            // Lines are added one by one, so two lines on one issue line both raise it. coalesce
            // turns a null GHCount into 0, and round keeps 4 places.
            dm.myESQL(QStringLiteral("Update %1 Set GHCount=round(coalesce(GHCount, 0)+?, 4) where ID=?")
                          .arg(sourceTable(lines, line)),
                      {cellNumber(lines, line, Quantity), lines.cell(line, SourceLineId).toInt()});
        }
        return num;
    });
}

} // namespace LoanReturn

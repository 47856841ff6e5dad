/*
 * Checks and saves a transfer of goods from a source storage to a destination storage. check
 * validates the storages, handler, lines and prices, and with negative stock not allowed it also
 * compares each item's total quantity with its source balance. save writes the numbered UDB
 * header, the lines and two movements per line in one write transaction. It then repeats the stock
 * test on the balances bookMovements leaves, refusing by throwing RefusedSave.
 */
#include "documents/Transfer.h"

#include "store/AppContext.h"
#include "store/LedgerKinds.h"
#include "store/Numbers.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/LineGridModel.h"

#include <QHash>

namespace Transfer {

using namespace DocumentLines;

namespace {

const QString kSourceList = QStringLiteral("DBLookupComboBox1");
const QString kStockRefusal = QStringLiteral(" 的库存不足，不能调拨！");

// The first line whose item the source storage cannot give: the item's quantities
// over all lines against its balance there now.
std::optional<CheckFailure> checkSourceStock(TfrmDM &dm, const Header &header, const LineGridModel &lines,
                                             const QList<int> &filled)
{
    QHash<QString, double> wanted;
    for (int line : filled)
        wanted[lines.cell(line, ItemId)] += cellNumber(lines, line, Quantity);
    for (int line : filled) {
        const QString itemId = lines.cell(line, ItemId);
        const double balance = dm.myRetKCCount(header.sourceId, itemId).toDouble();
        // Only the wanted total is rounded; the balance is compared as read.
        if (roundMoney(wanted.value(itemId)) > balance)
            return CheckFailure{lineLabel(lines, line) + kStockRefusal, kGrid};
    }
    return std::nullopt;
}

} // namespace

std::optional<CheckFailure> checkStorages(const Header &header)
{
    if (header.sourceId.isEmpty())
        return CheckFailure{QStringLiteral("调拨仓库 不能为空！请选择 调拨仓库！"), kSourceList};
    if (header.destinationId.isEmpty())
        return CheckFailure{QStringLiteral("入库仓库 不能为空！请选择 入库仓库！"), QStringLiteral("DBLookupComboBox2")};
    // Storages count as the same when either their IDs or their names match.
    if (header.sourceId == header.destinationId || header.sourceName == header.destinationName)
        return CheckFailure{QStringLiteral("调拨仓库 不能和 入库仓库 相同！"), kSourceList};
    return std::nullopt;
}

std::optional<CheckFailure> check(AppServices &services, const Header &header, const LineGridModel &lines)
{
    if (std::optional<CheckFailure> failure = checkStorages(header))
        return failure;
    if (header.handler.isEmpty())
        return CheckFailure{QStringLiteral("经办人 不能为空！请选择 经办人！"), QStringLiteral("Edit1")};
    const QList<int> filled = itemLines(lines);
    if (filled.isEmpty())
        return CheckFailure{QStringLiteral("调拨物品明细 不能为空！"), kGrid};
    if (std::optional<CheckFailure> failure = checkQuantities(lines, filled, true))
        return failure;
    // The source stock is read only when negative stock is not allowed, and the price checks come
    // after it.
    if (!services.context.AllowNegativeStock) {
        if (std::optional<CheckFailure> failure = checkSourceStock(services.dm, header, lines, filled))
            return failure;
    }
    return checkPrices(lines, filled);
}

QString save(AppServices &services, const Header &header, const LineGridModel &lines)
{
    TfrmDM &dm = services.dm;
    const QList<int> filled = itemLines(lines);
    return inWriteTransaction(dm, [&] {
        const QString num = dm.insertNumbered(
            QStringLiteral("UDB"),
            QStringLiteral("insert into UDB(theNum,theUser,myDate,theBGPro,DBName,RKName,Remark,theDate,theDel) "
                           "Values(?,?,?,?,?,?,?,?,0)"),
            {QString(), services.context.CurUserName, header.date, header.handler, header.sourceName,
             header.destinationName, header.remark, services.context.LoginDate});
        QList<QVariantList> lineRows;
        QList<TfrmDM::Movement> movements; // out of the source, into the destination, line by line
        for (int line : filled) {
            const QString itemId = lines.cell(line, ItemId);
            const double quantity = cellNumber(lines, line, Quantity);
            lineRows.append({num, itemId.toInt(), quantity, cellNumber(lines, line, Price), lines.cell(line, Remark),
                             int(lineRows.size()) + 1, header.sourceId.toInt(), header.destinationId.toInt()});
            // Each line appends its out movement before its in movement, so movement i belongs to
            // filled line i / 2.
            movements.append({{header.sourceId, itemId}, 0, quantity, LedgerKind::TransferOut, num});
            movements.append({{header.destinationId, itemId}, quantity, 0, LedgerKind::TransferIn, num});
        }
        dm.insertRows(QStringLiteral("insert into UDB_Bill(theNum,AID,theCount,thePrice,Remark,myID,DBID,RKID,theDel) "
                                     "Values(?,?,?,?,?,?,?,?,0)"),
                      lineRows);
        // The stock test again, on the source's balances as this save leaves them.
        const std::optional<qsizetype> overdrawn = dm.bookMovements(movements);
        if (overdrawn && !services.context.AllowNegativeStock)
            throw RefusedSave({lineLabel(lines, filled[*overdrawn / 2]) + kStockRefusal, kGrid});
        return num;
    });
}

} // namespace Transfer

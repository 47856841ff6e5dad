/*
 * Checks and saves a surplus-in document, which adds found stock of items to one storage. check
 * needs a storage, an approver and a handler plus item lines. save numbers the UIn_BY header and,
 * in the same write transaction, inserts one UIn_BY_Bill row and books one incoming movement per
 * item line.
 */
#include "documents/SurplusIn.h"

#include "store/AppContext.h"
#include "store/LedgerKinds.h"
#include "store/Numbers.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/LineGridModel.h"

namespace SurplusIn {

using namespace DocumentLines;

std::optional<CheckFailure> check(const Header &header, const LineGridModel &lines)
{
    return checkFieldsAndLines(
        {{header.storageId, QStringLiteral("入库仓库 不能为空！请选择 入库仓库！"), QStringLiteral("DBLookupComboBox1")},
         {header.approver, QStringLiteral("审批人 不能为空！请选择 审批人！"), QStringLiteral("Edit2")},
         {header.handler, QStringLiteral("经办人 不能为空！请选择 经办人！"), QStringLiteral("Edit3")}},
        lines, QStringLiteral("报溢明细 不能为空！"));
}

QString save(AppServices &services, const Header &header, const LineGridModel &lines)
{
    TfrmDM &dm = services.dm;
    const QList<int> filled = itemLines(lines);
    return inWriteTransaction(dm, [&] {
        const QString num = dm.insertNumbered(
            QStringLiteral("UIn_BY"),
            QStringLiteral("insert into UIn_BY(theNum,thePZPro,theBGPro,myDate,theUser,Remark,theDate,theDel,SName) "
                           "Values(?,?,?,?,?,?,?,0,?)"),
            {QString(), header.approver, header.handler, header.date, services.context.CurUserName,
             header.remark, services.context.LoginDate, header.storageName});
        QList<QVariantList> lineRows;
        QList<TfrmDM::Movement> movements;
        for (int line : filled) {
            const QString itemId = lines.cell(line, ItemId);
            const double quantity = cellNumber(lines, line, Quantity);
            // Values follow the insert's column list: storage before count, myID as the 1-based
            // position among saved lines, and the line price last.
            lineRows.append({num, itemId.toInt(), header.storageId.toInt(), quantity, lines.cell(line, Remark),
                             int(lineRows.size()) + 1, cellNumber(lines, line, Price)});
            // Each line books its quantity as incoming to the header's storage, with no outgoing
            // amount.
            movements.append({{header.storageId, itemId}, quantity, 0, LedgerKind::Surplus, num});
        }
        dm.insertRows(QStringLiteral("insert into UIn_BY_Bill(theNum,AID,SID,theCount,Remark,myID,thePrice,theDel) "
                                     "Values(?,?,?,?,?,?,?,0)"),
                      lineRows);
        dm.bookMovements(movements);
        return num;
    });
}

} // namespace SurplusIn

/*
 * Implements the two checks used when deleting balance rows from the stock list. One deletes only
 * the rows whose quantity is 0, inside a write transaction; the other reports which rows currently
 * hold stock.
 */
#include "stock/StockBalance.h"

#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

namespace StockBalance {

QList<qlonglong> deleteEmptyRows(TfrmDM &dm, const QList<qlonglong> &ids)
{
    return inWriteTransaction(dm, [&] {
        QList<qlonglong> kept;
        for (const qlonglong id : ids) {
            const QSqlQuery deleted = runStatement(
                dm.database(), QStringLiteral("Delete From UWare Where (ID = ?) AND (WCount = 0)"), {id});
            const bool stillThere = dm.myRetCount(QStringLiteral("select ID from UWare Where ID = ?"), {id}) > 0;
            // An ID is kept only if the delete removed nothing and the row still exists, so an ID
            // with no row is dropped without notice.
            if (deleted.numRowsAffected() == 0 && stillThere)
                kept << id;
        }
        return kept;
    });
}

QList<qlonglong> rowsWithStock(TfrmDM &dm, const QList<qlonglong> &ids)
{
    QList<qlonglong> holding;
    for (const qlonglong id : ids) {
        if (dm.myRetCount(QStringLiteral("select ID from UWare Where (ID = ?) AND (WCount <> 0)"), {id}) > 0)
            holding << id;
    }
    return holding;
}

} // namespace StockBalance

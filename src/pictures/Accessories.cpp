/*
 * Keeps an item's accessory rows in UAccessory and its FJCount total in UArticle in step. Adding
 * inserts a row and raises the total by the row's count; deleting lowers the total by the deleted
 * row's count. Each pair of statements runs in one write transaction, so the two tables change
 * together or not at all.
 */
#include "pictures/Accessories.h"

#include "store/DatabaseError.h"
#include "store/Numbers.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

void addAccessory(TfrmDM &dm, int articleId, const QString &name, const QString &count, const QString &remark)
{
    // Text that is not a whole number throws InputError before the transaction starts, so nothing
    // is written.
    const std::optional<qlonglong> pieces = parseWholeNumber(count);
    if (!pieces)
        throw InputError(QStringLiteral("数量 不是有效的数字！"));
    inWriteTransaction(dm, [&] {
        dm.myESQL(QStringLiteral("UPDATE UArticle SET FJCount = FJCount + ? WHERE (ID = ?)"), {*pieces, articleId});
        dm.myESQL(QStringLiteral("INSERT INTO UAccessory (AID, theName, theCount, Remark) VALUES (?, ?, ?, ?)"),
                  {articleId, name, *pieces, remark});
    });
}

void deleteAccessory(TfrmDM &dm, int accessoryId)
{
    inWriteTransaction(dm, [&] {
        // The count comes from the row the delete removed: when two desks delete the same
        // accessory, the second removes nothing and leaves the count alone.
        QSqlQuery row = dm.select(QStringLiteral("DELETE FROM UAccessory WHERE (ID = ?) RETURNING AID, theCount"),
                                  {accessoryId});
        if (!row.next())
            return;
        const QVariant articleId = row.value(0);
        const QVariant count = row.value(1);
        // Both values are taken out of the row before finish() frees the result, and only then
        // does the update run on the same connection.
        row.finish();
        dm.myESQL(QStringLiteral("UPDATE UArticle SET FJCount = FJCount - ? WHERE (ID = ?)"), {count, articleId});
    });
}

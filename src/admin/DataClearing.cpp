/*
 * Holds a fixed list of named groups of tables, and clearGroup empties every table of one chosen
 * group inside a single transaction. On a PostgreSQL engine the group's table names go, as one
 * text array, to the server function article_clear_tables. On any other engine each table gets a
 * plain DELETE, in the order it is listed.
 */
#include "admin/DataClearing.h"

#include "store/SqlDialect.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

const std::vector<ClearingGroup> &clearingGroups()
{
    // Built once, on the first call, and returned by reference, so callers may keep the reference
    // for the life of the program.
    static const std::vector<ClearingGroup> groups = {
        {QStringLiteral("申请单"), {QStringLiteral("USQ"), QStringLiteral("USQ_Bill")}},
        {QStringLiteral("采购单"), {QStringLiteral("UIn_CG"), QStringLiteral("UIn_CG_Bill")}},
        {QStringLiteral("退货单"), {QStringLiteral("UOut_TH"), QStringLiteral("UOut_TH_Bill")}},
        {QStringLiteral("领用单"), {QStringLiteral("UOut_LY"), QStringLiteral("UOut_LY_Bill")}},
        {QStringLiteral("借用单"), {QStringLiteral("UOut_JC"), QStringLiteral("UOut_JC_Bill")}},
        {QStringLiteral("归还单"), {QStringLiteral("UIn_GH"), QStringLiteral("UIn_GH_Bill")}},
        {QStringLiteral("调拨单"), {QStringLiteral("UDB"), QStringLiteral("UDB_Bill")}},
        {QStringLiteral("报损单"), {QStringLiteral("UOut_BS"), QStringLiteral("UOut_BS_Bill")}},
        {QStringLiteral("报溢单"), {QStringLiteral("UIn_BY"), QStringLiteral("UIn_BY_Bill")}},
        {QStringLiteral("库存"), {QStringLiteral("UWare"), QStringLiteral("UWList"), QStringLiteral("SStorage")}},
        {QStringLiteral("物品"), {QStringLiteral("UAType"), QStringLiteral("UArticle"), QStringLiteral("UAFiles")}},
        {QStringLiteral("供应商"), {QStringLiteral("UMerchant")}},
        {QStringLiteral("人员"), {QStringLiteral("SDepartment"), QStringLiteral("SPerson")}},
    };
    return groups;
}

void clearGroup(TfrmDM &dm, const ClearingGroup &group)
{
    // Opened before any statement, so every table of the group is emptied under one transaction; a
    // throwing statement skips the commit below.
    Transaction transaction(dm);
    // The names are joined into a PostgreSQL array literal: the group of USQ and USQ_Bill is
    // passed as "{USQ,USQ_Bill}" and cast to text[].
    if (dm.engine() == SqlEngine::PostgreSQL) {
        // On a server no user deletes documents or ledger rows: the owner's function
        // empties the group's tables for the holders of the clearing right.
        dm.select(QStringLiteral("SELECT article_clear_tables(CAST(? AS text[]))"),
                  {QLatin1Char('{') + group.tables.join(QLatin1Char(',')) + QLatin1Char('}')});
    } else {
        // The table names come from the fixed list above, never from the user.
        for (const QString &table : group.tables)
            dm.myESQL(QStringLiteral("DELETE FROM ") + table);
    }
    // Only reached when every statement of the group returned without throwing.
    transaction.commit();
}

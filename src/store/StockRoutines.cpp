// The stock routines of the data module: balance, ledger and document numbers.
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/Numbers.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/TfrmDM.h"

#include <QDate>
#include <set>

namespace {

qlonglong keyValue(const QString &text, const char *what)
{
    const std::optional<qlonglong> key = parseWholeNumber(text);
    if (!key)
        throw InputError(QStringLiteral("%1 不是有效的编号：%2").arg(QLatin1String(what), text));
    return *key;
}

double quantityValue(const QString &text)
{
    const std::optional<double> quantity = parseNumber(text);
    if (!quantity)
        throw InputError(QStringLiteral("数量不是有效的数字：%1").arg(text));
    return roundMoney(*quantity);
}

bool isNumberedTable(const QString &tableName)
{
    if (tableName == QStringLiteral("UArticle"))
        return true;
    for (const DocumentTables &kind : documentTables()) {
        if (tableName == QLatin1String(kind.header))
            return true;
    }
    return false;
}

} // namespace

void TfrmDM::SaveWare(const QString &aid, const QString &delta, const QString &sid)
{
    if (aid.isEmpty() || delta.isEmpty() || sid.isEmpty())
        return;
    const qlonglong item = keyValue(aid, "物品");
    const qlonglong storage = keyValue(sid, "仓库");
    const double change = quantityValue(delta);
    if (myESQL(QStringLiteral("update UWare Set WCount=round(WCount+?, 4) Where AID=? AND SID=?"),
               {change, item, storage}) > 0)
        return;
    // The first movement: an upsert, so two desks making it at the same moment both land
    // on the one row the unique (AID, SID) index allows. (Not for every movement: a
    // server takes a new ID for every upsert, even one that only updates.)
    myESQL(QStringLiteral("INSERT INTO UWare(AID, WCount, SID) VALUES(?, ?, ?) ON CONFLICT(AID, SID) "
                          "DO UPDATE SET WCount = round(UWare.WCount + excluded.WCount, 4)"),
           {item, change, storage});
}

void TfrmDM::lockBalances(const QList<BalanceKey> &balances)
{
    std::set<std::pair<qlonglong, qlonglong>> ordered; // (storage, item)
    for (const BalanceKey &balance : balances)
        ordered.emplace(keyValue(balance.storageId, "仓库"), keyValue(balance.itemId, "物品"));
    // Missing rows are made here in the same order on both engines, so a balance gets
    // the same ID on either.
    const QString lockRow = QStringLiteral("SELECT ID FROM UWare WHERE SID=? AND AID=?") + lockClause(engine());
    for (const auto &[storage, item] : ordered) {
        if (!firstColumn(lockRow, {storage, item}).isEmpty())
            continue;
        myESQL(QStringLiteral("INSERT INTO UWare(AID, WCount, SID) VALUES(?, 0, ?) ON CONFLICT(AID, SID) DO NOTHING"),
               {item, storage});
        firstColumn(lockRow, {storage, item});
    }
}

QString TfrmDM::myRetKCCount(const QString &sid, const QString &aid)
{
    const QVariantList counts = firstColumn(QStringLiteral("select WCount from UWare Where sid=? and aid=?"),
                                            {keyValue(sid, "仓库"), keyValue(aid, "物品")});
    return counts.size() == 1 ? numberText(counts.first().toDouble()) : QStringLiteral("0");
}

void TfrmDM::mySaveUWList(const QString &theType, const QString &theNum, const QString &sid,
                          const QString &aid, const QString &theIn, const QString &theOut)
{
    const qlonglong storage = keyValue(sid, "仓库");
    const qlonglong item = keyValue(aid, "物品");
    const double in = quantityValue(theIn);
    const double out = quantityValue(theOut);
    const double balance = myRetKCCount(sid, aid).toDouble();
    myESQL(QStringLiteral("INSERT INTO UWList(theType, theNum, SID, AID, theIn, theOut, theDate, "
                          "UName, KCCount) VALUES(?,?,?,?,?,?,?,?,?)"),
           {theType, theNum, storage, item, in, out, m_context.LoginDate, m_context.CurUserName,
            balance});
}

QString TfrmDM::NewNum(const QString &tableName)
{
    // The table name goes into the statement text, so only the known tables pass.
    if (!isNumberedTable(tableName))
        throw InputError(QStringLiteral("没有编号的表：%1").arg(tableName));
    const QDate loginDay = QDate::fromString(m_context.LoginDate, QStringLiteral("yyyy-MM-dd"));
    const QString day = loginDay.toString(QStringLiteral("yyMMdd"));
    // The counter row stays locked until the save commits, so no other desk takes the
    // same count; a number that already exists (written before numbers were counted, or
    // an item code typed by hand) is passed over.
    for (;;) {
        const qlonglong count =
            firstColumn(QStringLiteral("INSERT INTO SNumber(theTable, theDate, theCount) VALUES(?, ?, 1) "
                                       "ON CONFLICT(theTable, theDate) DO UPDATE SET theCount = SNumber.theCount + 1 "
                                       "RETURNING theCount"),
                        {tableName, m_context.LoginDate})
                .value(0)
                .toLongLong();
        const QString number = day + QString::number(count).rightJustified(4, QLatin1Char('0'));
        if (firstColumn(QStringLiteral("select ID from %1 Where theNum=?").arg(tableName), {number}).isEmpty())
            return number;
    }
}

// The stock routines of the data module: balance, ledger and document numbers.
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/Numbers.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"

#include <QDate>
#include <map>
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

// What a movement adds to its balance.
double changeOf(const TfrmDM::Movement &movement)
{
    return roundMoney(roundMoney(movement.in) - roundMoney(movement.out));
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
    changeBalance(keyValue(sid, "仓库"), keyValue(aid, "物品"), quantityValue(delta));
}

double TfrmDM::changeBalance(qlonglong storage, qlonglong item, double change)
{
    QVariantList balance = firstColumn(
        QStringLiteral("UPDATE UWare SET WCount = round(WCount + ?, 4) WHERE SID = ? AND AID = ? RETURNING WCount"),
        {change, storage, item});
    if (!balance.isEmpty())
        return balance.first().toDouble();
    // The first movement: an upsert, so two desks making it at the same moment both land
    // on the one row the unique (AID, SID) index allows. (Not for every movement: a
    // server takes a new ID for every upsert, even one that only updates.)
    balance = firstColumn(QStringLiteral("INSERT INTO UWare(AID, WCount, SID) VALUES(?, ?, ?) ON CONFLICT(AID, SID) "
                                         "DO UPDATE SET WCount = round(UWare.WCount + excluded.WCount, 4) RETURNING WCount"),
                          {item, change, storage});
    return balance.value(0).toDouble();
}

std::map<TfrmDM::BalanceIds, double> TfrmDM::changeBalances(const std::map<BalanceIds, double> &changes)
{
    // Few enough that the bound values stay within what either engine takes in a statement;
    // the groups follow each other in the same order.
    constexpr int kBalancesPerStatement = 100;
    std::map<BalanceIds, double> balances;
    for (auto group = changes.begin(); group != changes.end();) {
        QStringList cases, rows;
        QVariantList caseValues, rowValues;
        for (int count = 0; group != changes.end() && count < kBalancesPerStatement; ++group, ++count) {
            const auto &[key, change] = *group;
            cases << QStringLiteral("WHEN SID = ? AND AID = ? THEN round(WCount + ?, 4)");
            caseValues << key.first << key.second << change;
            rows << QStringLiteral("(SID = ? AND AID = ?)");
            rowValues << key.first << key.second;
        }
        const QString statement =
            QStringLiteral("UPDATE UWare SET WCount = CASE %1 END WHERE ID IN "
                           "(SELECT ID FROM UWare WHERE %2 ORDER BY SID, AID%3) RETURNING SID, AID, WCount")
                .arg(cases.join(QLatin1Char(' ')), rows.join(QStringLiteral(" OR ")), lockClause(engine()));
        QSqlQuery &query = prepared(statement);
        execPrepared(query, statement, caseValues + rowValues);
        while (query.next())
            balances[{query.value(0).toLongLong(), query.value(1).toLongLong()}] = query.value(2).toDouble();
        query.finish();
    }
    for (const auto &[key, change] : changes) {
        if (!balances.count(key))
            balances[key] = changeBalance(key.first, key.second, change);
    }
    return balances;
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

std::optional<qsizetype> TfrmDM::bookMovements(const QList<Movement> &movements)
{
    QList<BalanceIds> keys;
    std::map<BalanceIds, double> changes;
    for (const Movement &movement : movements) {
        keys << BalanceIds{keyValue(movement.balance.storageId, "仓库"), keyValue(movement.balance.itemId, "物品")};
        changes[keys.last()] = roundMoney(changes[keys.last()] + changeOf(movement));
    }
    if (changes.empty())
        return std::nullopt;
    const std::map<BalanceIds, double> balances = changeBalances(changes); // after all movements

    // Each ledger row holds the balance after its own movement, counted back from the
    // balance after the last one.
    QList<double> balanceAfter(movements.size());
    std::map<BalanceIds, double> running = balances;
    for (qsizetype index = movements.size() - 1; index >= 0; --index) {
        balanceAfter[index] = running[keys[index]];
        running[keys[index]] = roundMoney(running[keys[index]] - changeOf(movements[index]));
    }
    QList<QVariantList> ledgerRows;
    for (qsizetype index = 0; index < movements.size(); ++index) {
        const Movement &movement = movements[index];
        ledgerRows.append({movement.ledgerKind, movement.number, keys[index].first, keys[index].second,
                           roundMoney(movement.in), roundMoney(movement.out), m_context.LoginDate,
                           m_context.CurUserName, balanceAfter[index]});
    }
    insertRows(QStringLiteral("INSERT INTO UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, KCCount) "
                              "VALUES(?,?,?,?,?,?,?,?,?)"),
               ledgerRows);

    for (qsizetype index = 0; index < movements.size(); ++index) {
        if (movements[index].out > 0 && balances.at(keys[index]) < 0)
            return index;
    }
    return std::nullopt;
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

QString TfrmDM::nextNumber(const QString &tableName)
{
    // The table name goes into the statement text, so only the known tables pass.
    if (!isNumberedTable(tableName))
        throw InputError(QStringLiteral("没有编号的表：%1").arg(tableName));
    const QDate loginDay = QDate::fromString(m_context.LoginDate, QStringLiteral("yyyy-MM-dd"));
    const QString day = loginDay.toString(QStringLiteral("yyMMdd"));
    // The counter follows the day's highest number already written, also one it never
    // gave: a database upgraded or moved without its counters, or restored from before.
    const QString highest =
        firstColumn(QStringLiteral("SELECT max(theNum) FROM %1 WHERE theNum BETWEEN ? AND ?").arg(tableName),
                    {day + QStringLiteral("0000"), day + QStringLiteral("9999")})
            .value(0)
            .toString();
    const qlonglong next = parseWholeNumber(highest.mid(day.size())).value_or(0) + 1;
    const qlonglong count =
        firstColumn(QStringLiteral("INSERT INTO SNumber(theTable, theDate, theCount) VALUES(?, ?, ?) "
                                   "ON CONFLICT(theTable, theDate) DO UPDATE SET theCount = CASE "
                                   "WHEN SNumber.theCount >= excluded.theCount THEN SNumber.theCount + 1 "
                                   "ELSE excluded.theCount END RETURNING theCount"),
                    {tableName, m_context.LoginDate, next})
            .value(0)
            .toLongLong();
    return day + QString::number(count).rightJustified(4, QLatin1Char('0'));
}

QString TfrmDM::NewNum(const QString &tableName)
{
    // The counter row stays locked until the save commits, so no other desk takes the
    // same count; a number that already exists (written before numbers were counted, or
    // an item code typed by hand) is passed over.
    for (;;) {
        const QString number = nextNumber(tableName);
        if (firstColumn(QStringLiteral("select ID from %1 Where theNum=?").arg(tableName), {number}).isEmpty())
            return number;
    }
}

QString TfrmDM::insertNumbered(const QString &tableName, const QString &statement, QVariantList values)
{
    for (;;) {
        values[0] = nextNumber(tableName);
        if (!firstColumn(statement + QStringLiteral(" ON CONFLICT(theNum) DO NOTHING RETURNING theNum"), values).isEmpty())
            return values[0].toString();
    }
}

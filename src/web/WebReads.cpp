/*
 * Reads, through a session's own connection, everything the pages show. readItem fetches an item's
 * row by code, then its storage balances, its latest ledger rows and its open loans; searchItems
 * and overdueLoans fill the list pages; itemPicture returns the stored picture bytes. Every
 * statement goes through runStatement with bound values and forward-only rows, and PostgreSQL is
 * fixed as the dialect for the ordering and overdue conditions. Numbers leave as numberText
 * strings, so the pages format nothing. The loan and search lists each fetch one row beyond
 * kMostRows to learn whether more exist, then drop it.
 */
#include "web/WebReads.h"

#include "store/LoanRules.h"
#include "store/Numbers.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"

#include <QDate>
#include <QSqlQuery>

namespace {

// The dialect handed to pinyinOrder and overdueLoanCondition; these reads only run against a
// database server.
constexpr SqlEngine kServer = SqlEngine::PostgreSQL;

QString shownNumber(const QVariant &value)
{
    return numberText(value.toDouble());
}

// A quantity of a ledger row: empty when nothing moved that way.
QString movedNumber(const QVariant &value)
{
    // Only an exact 0 gives an empty cell, so a row that moved only one way leaves the other cell
    // blank; a negative or fractional amount still shows.
    return value.toDouble() == 0 ? QString() : shownNumber(value);
}

// One row per storage holding the item, ordered as pinyinOrder sorts SName. The flags compare the
// raw count with the item's shown minimum and maximum read back as numbers, and stay false
// whenever warnings are off; with warnings on and a minimum of 5, a count of 3 sets belowMinimum.
QList<StorageBalance> readBalances(const QSqlDatabase &database, const ItemFacts &item)
{
    QSqlQuery query = runStatement(database,
        QStringLiteral("SELECT SName, WCount FROM UWare INNER JOIN SStorage ON SStorage.ID = UWare.SID"
                       " WHERE UWare.AID = ?") + pinyinOrder({QStringLiteral("SName")}, kServer),
        {item.id}, ResultRows::ForwardOnly);
    QList<StorageBalance> balances;
    while (query.next()) {
        const double count = query.value(1).toDouble();
        balances.append({query.value(0).toString(), shownNumber(count),
                         item.warns && count < item.minimum.toDouble(),
                         item.warns && count > item.maximum.toDouble()});
    }
    return balances;
}

// Takes the last kLatestMovements rows by descending row ID, so newest by entry order rather than
// by date. The LEFT JOIN keeps a row whose storage is missing, with an empty storage name.
QList<LedgerRow> readMovements(const QSqlDatabase &database, int itemId)
{
    QSqlQuery query = runStatement(database,
        QStringLiteral("SELECT UWList.theDate, theType, UWList.theNum, SName, theIn, theOut, KCCount"
                       " FROM UWList LEFT JOIN SStorage ON SStorage.ID = UWList.SID"
                       " WHERE UWList.AID = ? ORDER BY UWList.ID DESC LIMIT %1").arg(kLatestMovements),
        {itemId}, ResultRows::ForwardOnly);
    QList<LedgerRow> rows;
    while (query.next()) {
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                     query.value(3).toString(), movedNumber(query.value(4)), movedNumber(query.value(5)),
                     shownNumber(query.value(6))});
    }
    return rows;
}

// The loan lines not fully returned, with their item, of the live loans that `where`
// picks (its values bound in order), oldest first.
LoanList readLoans(const QSqlDatabase &database, const QString &where, const QVariantList &values)
{
    // The row filter comes in through %2 and its values through `values`: readItem passes a bound
    // item ID, overdueLoans the overdue condition with no values. The same condition, as a 1/0
    // column, flags each line. theCount-GHCount is what is still out, and LIMIT kMostRows + 1
    // (201) fetches one row beyond the page.
    QSqlQuery query = runStatement(database,
        QStringLiteral("SELECT UArticle.theNum, AName, theLYPro, SName, theCount-GHCount,"
                       " myDate, theGH, CASE WHEN %1 THEN 1 ELSE 0 END"
                       " FROM (UOut_JC_Bill INNER JOIN UOut_JC ON UOut_JC.theNum = UOut_JC_Bill.theNum)"
                       " INNER JOIN UArticle ON UArticle.ID = UOut_JC_Bill.AID"
                       " WHERE (UOut_JC.theDel=0) AND (UOut_JC_Bill.theDel=0) AND (theCount<>GHCount) AND %2"
                       " ORDER BY myDate, UOut_JC_Bill.ID LIMIT %3")
            .arg(overdueLoanCondition(kServer), where).arg(kMostRows + 1),
        values, ResultRows::ForwardOnly);
    LoanList list;
    while (query.next()) {
        const QString loanDate = query.value(5).toString();
        // The due date is the loan date plus theGH days, so a loan on day D with theGH 14 is due
        // on D + 14; a loan date not in yyyy-MM-dd form gives an invalid date, which prints as an
        // empty string.
        const QDate due = QDate::fromString(loanDate, QStringLiteral("yyyy-MM-dd")).addDays(query.value(6).toInt());
        list.loans.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                           query.value(3).toString(), shownNumber(query.value(4)), loanDate,
                           due.toString(QStringLiteral("yyyy-MM-dd")), query.value(7).toInt() == 1});
    }
    // With 201 rows back, more becomes true and mid keeps the first 200; with 200 or fewer, more
    // stays false and nothing is dropped.
    list.more = list.loans.size() > kMostRows;
    list.loans = list.loans.mid(0, kMostRows);
    return list;
}

} // namespace

// Returns nullopt when no UArticle row has this code. The EXISTS column tells the page whether to
// link a picture without loading its bytes.
std::optional<ItemFacts> readItem(const QSqlDatabase &database, const QString &code)
{
    QSqlQuery query = runStatement(database,
        QStringLiteral("SELECT ID, theNum, AName, AStandard, AUnit, theYJ, YJMin, YJMax,"
                       " EXISTS (SELECT 1 FROM UAPicture WHERE UAPicture.AID = UArticle.ID)"
                       " FROM UArticle WHERE theNum = ?"),
        {code}, ResultRows::ForwardOnly);
    if (!query.next())
        return std::nullopt;
    ItemFacts item;
    item.id = query.value(0).toInt();
    item.code = query.value(1).toString();
    item.name = query.value(2).toString();
    item.standard = query.value(3).toString();
    item.unit = query.value(4).toString();
    // Warnings count as on only when theYJ holds exactly 是; any other text, null included, leaves
    // them off.
    item.warns = query.value(5).toString() == QStringLiteral("是");
    item.minimum = shownNumber(query.value(6));
    item.maximum = shownNumber(query.value(7));
    item.hasPicture = query.value(8).toBool();
    // The item's result set is released before the same connection runs the three follow-up reads.
    query.finish();
    // readBalances needs warns, minimum and maximum, which is why the item's own row must be read
    // first.
    item.balances = readBalances(database, item);
    item.movements = readMovements(database, item.id);
    item.loans = readLoans(database, QStringLiteral("(UOut_JC_Bill.AID = ?)"), {item.id});
    return item;
}

FoundItems searchItems(const QSqlDatabase &database, const QString &text)
{
    // One pattern built by containing is bound three times, for the code, the name and the pinyin
    // initials thePY; results come by code, with one extra row to detect more.
    const QString pattern = containing(text);
    QSqlQuery query = runStatement(database,
        QStringLiteral("SELECT theNum, AName, AStandard FROM UArticle WHERE %1 OR %2 OR %3 ORDER BY theNum LIMIT %4")
            .arg(likeCondition(QStringLiteral("theNum")), likeCondition(QStringLiteral("AName")),
                 likeCondition(QStringLiteral("thePY")))
            .arg(kMostRows + 1),
        {pattern, pattern, pattern}, ResultRows::ForwardOnly);
    FoundItems found;
    while (query.next())
        found.items.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    // Same trimming as the loans: 201 matches set more and keep 200.
    found.more = found.items.size() > kMostRows;
    found.items = found.items.mid(0, kMostRows);
    return found;
}

LoanList overdueLoans(const QSqlDatabase &database)
{
    // The overdue condition serves as both the row filter and the flag, so every line returned is
    // marked overdue.
    return readLoans(database, overdueLoanCondition(kServer), {});
}

// An unknown code and an item without a picture both give an empty array, which the service
// answers with not found; only the first picture row is read.
QByteArray itemPicture(const QSqlDatabase &database, const QString &code)
{
    QSqlQuery query = runStatement(database,
        QStringLiteral("SELECT thePicture FROM UAPicture INNER JOIN UArticle ON UArticle.ID = UAPicture.AID"
                       " WHERE UArticle.theNum = ?"),
        {code}, ResultRows::ForwardOnly);
    return query.next() ? query.value(0).toByteArray() : QByteArray();
}

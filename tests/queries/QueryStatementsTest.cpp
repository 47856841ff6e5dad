// The statements of the query windows run against a small database: filters, storage
// restriction, totals and lines.
#include "queries/QueryStatements.h"
#include "support/StockDocuments.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Members are initialized in declaration order, so db exists before addTestItem and addTestStorage
// write the item and the second storage into it.
struct Statements : ::testing::Test {
    TestDatabase db;
    const QueryKind &purchase = queryKind("TfrmIn_CG_Q");
    int item = addTestItem(db, "A001", "A4纸");
    int second = addTestStorage(db, "二号仓库");
    // The storage names handed to both the master and the count statements. Listing both storages
    // leaves nothing restricted away; a test narrows or empties this list to check the
    // restriction.
    QStringList storages{"物品仓库", "二号仓库"};

    // The supplier of the documents the test writer saves.
    Statements() { db.dm.myESQL("insert into UMerchant (MName, thePY) values ('其他商店', 'QTSD')"); } // ID 1

    // Numbers listed by the purchase-in statement, in order.
    QStringList numbers(const QueryKind &kind, const QList<FilterValue> &filters)
    {
        // Column 0 of every row is read as the document number, so the list keeps the order the
        // statement sorts in.
        const BoundStatement statement = masterStatement(kind, filters, storages).whole();
        QSqlQuery query = db.dm.select(statement.text, statement.values);
        QStringList found;
        while (query.next())
            found << query.value(0).toString();
        // The count statement gets the same filters and storages, so every call also checks that
        // the count agrees with the rows actually listed.
        const BoundStatement count = countStatement(kind, filters, storages);
        QSqlQuery counted = db.dm.select(count.text, count.values);
        EXPECT_TRUE(counted.next());
        EXPECT_EQ(counted.value(0).toInt(), found.size());
        return found;
    }
    // The filters of the purchase-in window with only filter `index` ticked.
    static QList<FilterValue> only(int index, FilterValue value)
    {
        // One slot per filter of the purchase-in window. Only `index` is ticked, so only that
        // filter takes part.
        QList<FilterValue> filters(8);
        value.ticked = true;
        filters[index] = value;
        return filters;
    }
    void setRemark(const QString &number, const QString &remark)
    {
        db.dm.myESQL("update UIn_CG set Remark=? where theNum=?", {remark, number});
    }
};

TEST_F(Statements, TextFiltersBindWhatIsTypedAndKeepTheirWildcards)
{
    const QString a = saveTestDocument(db, "UIn_CG", {{.item = item}}).number;
    const QString b = saveTestDocument(db, "UIn_CG", {{.item = item}}).number;
    const QString c = saveTestDocument(db, "UIn_CG", {{.item = item}}).number;
    setRemark(a, "O'Brien 送货");
    setRemark(b, "折扣 50% 以上");
    setRemark(c, "");
    // Every line of every document now carries the remark. The expectations below still find a
    // single document, which shows that the remark filter reads the header's remark and not a
    // line's.
    db.dm.myESQL("update UIn_CG_Bill set Remark='O''Brien'"); // a line remark must not be confused with it

    const int remark = 7;
    EXPECT_EQ(numbers(purchase, only(remark, {.text = "O'Brien"})), QStringList{a});
    // "50%" finds only b. "O%送货" finds a, so a typed % still acts as a wildcard. "折_" finds b's
    // "折扣…", so _ matches one character inside a contains-match.
    EXPECT_EQ(numbers(purchase, only(remark, {.text = "50%"})), QStringList{b});
    EXPECT_EQ(numbers(purchase, only(remark, {.text = "O%送货"})), QStringList{a});
    EXPECT_EQ(numbers(purchase, only(remark, {.text = "折_"})), QStringList{b});
    // An empty remark filter matches all three documents, even c's empty remark, newest first.
    EXPECT_EQ(numbers(purchase, only(remark, {.text = ""})), (QStringList{c, b, a}));
    // Filter 0 is the number. The last four characters of a's number match only a, so the number
    // is matched anywhere in the text.
    EXPECT_EQ(numbers(purchase, only(0, {.text = a.right(4)})), QStringList{a});
}

TEST_F(Statements, LookupDateAndSupplierFilters)
{
    db.dm.myESQL("insert into UMerchant (MName, thePY) values ('北京文具', 'BJWJ')");
    // The two dates sit on either side of a month boundary, so the range 02-01..02-28 keeps only
    // recent. The range 01-31..01-31 keeps only old, so both ends of the date range are inclusive.
    const QString old = saveTestDocument(db, "UIn_CG", {{.item = item}}, "2026-01-31").number;
    const QString recent = saveTestDocument(db, "UIn_CG", {{.item = item, .storage = second}}, "2026-02-01").number;
    // Only recent gets the new supplier. Its code 'BJWJ' is found by the lower-case "bjw", and its
    // name is found by the part "文具".
    db.dm.myESQL("update UIn_CG set MID=(select max(ID) from UMerchant) where theNum=?", {recent});

    EXPECT_EQ(numbers(purchase, only(1, {.text = "2026-02-01", .to = "2026-02-28"})), QStringList{recent});
    EXPECT_EQ(numbers(purchase, only(1, {.text = "2026-01-31", .to = "2026-01-31"})), QStringList{old});
    EXPECT_EQ(numbers(purchase, only(2, {.text = "bjw"})), QStringList{recent});
    EXPECT_EQ(numbers(purchase, only(2, {.text = "文具"})), QStringList{recent});
    EXPECT_EQ(numbers(purchase, only(5, {.text = "二号仓库"})), QStringList{recent});
    // A ticked lookup with nothing chosen compares with the empty text.
    EXPECT_EQ(numbers(purchase, only(5, {.text = ""})), QStringList{});
}

// Purchase-in lists only documents whose storage is in `storages`. With the list {"物品仓库"} theirs,
// in the second storage, drops out, and with an empty list nothing is left. The request kind
// ignores the list and still shows its document.
TEST_F(Statements, StorageRestrictionOnlyForTheRestrictedKinds)
{
    const QString mine = saveTestDocument(db, "UIn_CG", {{.item = item}}).number;
    const QString theirs = saveTestDocument(db, "UIn_CG", {{.item = item, .storage = second}}).number;
    const QString request = saveTestDocument(db, "USQ", {{.item = item}}).number;
    storages = {"物品仓库"};
    EXPECT_EQ(numbers(purchase, {}), QStringList{mine});
    storages = {};
    EXPECT_EQ(numbers(purchase, {}), QStringList{});
    EXPECT_EQ(numbers(queryKind("TfrmSQ_Q"), {}), QStringList{request});
    (void)theirs;
}

// The 03-01 document adds count 2+1=3 and amount 2×3+1×0.5=6.5. The 03-02 document's only line is
// marked deleted, and the 04-01 one lies outside the range. The totals of 3 and 6.5 therefore show
// that deleted lines and dates beyond the pickers are left out, while the first day is kept.
TEST_F(Statements, TotalsCoverLiveLinesDatedBetweenThePickers)
{
    saveTestDocument(db, "UIn_CG", {{.item = item, .count = 2, .price = 3}, {.item = item, .count = 1, .price = 0.5}},
                     "2026-03-01");
    const SavedDocument other = saveTestDocument(db, "UIn_CG", {{.item = item, .count = 4, .price = 1}}, "2026-03-02");
    saveTestDocument(db, "UIn_CG", {{.item = item, .count = 100, .price = 1}}, "2026-04-01");
    db.dm.myESQL("update UIn_CG_Bill set theDel=1 where ID=?", {other.lineIds[0]});

    const BoundStatement totals = totalsStatement(purchase, "2026-03-01", "2026-03-31");
    QSqlQuery query = db.dm.select(totals.text, totals.values);
    ASSERT_TRUE(query.next());
    EXPECT_DOUBLE_EQ(query.value("数量").toDouble(), 3);
    EXPECT_DOUBLE_EQ(query.value("金额").toDouble(), 6.5);
}

TEST_F(Statements, LinesOfEveryKindShowTheirColumnsAndOnlyLiveLines)
{
    // The one database is shared by every kind in the loop, so documents pile up. lineStatement is
    // looked up by number and sees only the document saved in this pass.
    for (const QueryKind &kind : queryKinds()) {
        SCOPED_TRACE(kind.windowClass.toStdString());
        TestLine line{.item = item, .count = 2, .toStorage = second};
        // A return line must point at an issued line, so a loan line of count 5 is saved first for
        // it to refer to.
        if (kind.header == "UIn_GH") {
            line.issueLine = saveTestDocument(db, "UOut_JC", {{.item = item, .count = 5}}).lineIds[0];
            line.issueTable = "UOut_JC_Bill";
        }
        const SavedDocument document = saveTestDocument(db, kind.header, {line, line});
        // Of the two identical lines only the first stays live, so exactly one row carrying
        // lineIds[0] shows that deleted lines are filtered out.
        db.dm.myESQL(QString("update %1 set theDel=1 where ID=?").arg(kind.lines), {document.lineIds[1]});
        const BoundStatement statement = lineStatement(kind, document.number);
        QSqlQuery query = db.dm.select(statement.text, statement.values);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value("编号").toString(), document.number);
        EXPECT_EQ(query.value("物品名称").toString(), "A4纸");
        EXPECT_EQ(query.value("ID").toInt(), document.lineIds[0]);
        EXPECT_DOUBLE_EQ(query.value("数量").toDouble(), 2);
        EXPECT_FALSE(query.next());
    }
}

} // namespace

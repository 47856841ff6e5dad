// Balance, ledger and document numbers.
#include "store/DatabaseError.h"
#include "store/LedgerKinds.h"
#include "store/Numbers.h"
#include "store/Transaction.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh TestDatabase. The helpers read UWare and UWList with their own SQL, so
// the checks do not rest on the data module's own readers of those tables.
struct Stock : ::testing::Test {
    TestDatabase db;

    // A pair with no row gives an invalid value, which reads as 0.0. A missing row and a zero
    // balance therefore look the same here, so the tests also count rows with balanceRows().
    double balance(int aid, int sid)
    {
        return db.value(QStringLiteral("select WCount from UWare where AID=? and SID=?"), {aid, sid}).toDouble();
    }
    int balanceRows() { return db.dm.myRetCount(QStringLiteral("select * from UWare")); }
    // theType, theNum, SID, AID, theIn, theOut, theDate, UName, KCCount of every ledger row.
    QStringList ledger()
    {
        QStringList rows;
        QSqlQuery query = db.dm.select(QStringLiteral(
            "select theType, theNum, SID, AID, theIn, theOut, theDate, UName, KCCount from UWList order by ID"));
        while (query.next()) {
            QStringList fields;
            // Columns 4, 5 and 8 (theIn, theOut, KCCount) go through numberText, so a stored 10
            // reads "10" on either engine. The other columns, including theDate and UName, are
            // taken as plain text.
            for (int i = 0; i < 9; ++i) {
                const QVariant value = query.value(i);
                fields << (i >= 4 && i != 6 && i != 7 ? numberText(value.toDouble()) : value.toString());
            }
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }
};

// SaveWare(aid, delta, sid) adds delta to the pair's balance. The first call for a pair creates
// its row, even with a negative delta. Bringing a balance back to 0 keeps the row, which is why
// two rows remain.
TEST_F(Stock, FirstReceiptAndFirstIssueCreateTheBalanceRow)
{
    db.dm.SaveWare(QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("1"));
    db.dm.SaveWare(QStringLiteral("8"), QStringLiteral("-3"), QStringLiteral("1"));
    EXPECT_EQ(balance(7, 1), 5.0);
    EXPECT_EQ(balance(8, 1), -3.0);
    db.dm.SaveWare(QStringLiteral("7"), QStringLiteral("-5"), QStringLiteral("1"));
    EXPECT_EQ(balance(7, 1), 0.0);
    EXPECT_EQ(balanceRows(), 2);
}

// As binary doubles, 0.1 + 0.2 - 0.3 is not exactly zero. The balance text still reads 2.5 + 0.1 +
// 0.2 - 0.3 = "2.5". Note that myRetKCCount takes the storage first and the article second.
TEST_F(Stock, DecimalQuantitiesAreKeptExactly)
{
    for (const char *delta : {"2.5", "0.1", "0.2", "-0.3"})
        db.dm.SaveWare(QStringLiteral("1"), QString::fromLatin1(delta), QStringLiteral("1"));
    EXPECT_EQ(db.dm.myRetKCCount(QStringLiteral("1"), QStringLiteral("1")), QStringLiteral("2.5"));
}

// An empty article, delta or storage makes SaveWare do nothing, and it does not throw, since any
// exception would fail this test.
TEST_F(Stock, EmptyArgumentsChangeNothing)
{
    db.dm.SaveWare(QString(), QStringLiteral("5"), QStringLiteral("1"));
    db.dm.SaveWare(QStringLiteral("1"), QString(), QStringLiteral("1"));
    db.dm.SaveWare(QStringLiteral("1"), QStringLiteral("5"), QString());
    EXPECT_EQ(balanceRows(), 0);
}

// Each field is checked as a number before anything is written. This covers text, SQL appended to
// a number, an exponent past the double range, a non-whole storage id and "nan". The ledger writer
// refuses a non-numeric quantity the same way, and both tables stay empty.
TEST_F(Stock, TextThatIsNotANumberIsRefusedBeforeAnythingIsWritten)
{
    const struct { const char *aid, *delta, *sid; } cases[] = {
        {"1", "abc", "1"}, {"1", "5;drop table UWare", "1"}, {"1", "1e999", "1"},
        {"x", "5", "1"}, {"1", "5", "1.5"}, {"1", "nan", "1"},
    };
    for (const auto &c : cases) {
        EXPECT_THROW(db.dm.SaveWare(QLatin1String(c.aid), QLatin1String(c.delta), QLatin1String(c.sid)), InputError)
            << c.delta;
    }
    EXPECT_THROW(db.dm.mySaveUWList(LedgerKind::PurchaseIn, QStringLiteral("2603150001"), QStringLiteral("1"),
                                    QStringLiteral("1"), QStringLiteral("两个"), QStringLiteral("0")),
                 InputError);
    EXPECT_EQ(balanceRows(), 0);
    EXPECT_TRUE(ledger().isEmpty());
}

// With no row for the pair, the balance text is "0", not an empty string.
TEST_F(Stock, BalanceTextIsZeroWithoutASingleRow)
{
    EXPECT_EQ(db.dm.myRetKCCount(QStringLiteral("1"), QStringLiteral("99")), QStringLiteral("0"));
    // Two rows for one pair cannot be made: the balance key is unique.
    db.dm.SaveWare(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2"));
    EXPECT_EQ(db.dm.myRetKCCount(QStringLiteral("2"), QStringLiteral("3")), QStringLiteral("4"));
    EXPECT_EQ(db.dm.myRetKCCount(QStringLiteral("3"), QStringLiteral("2")), QStringLiteral("0")); // storage first
}

// Each ledger row's KCCount is the pair's balance after the SaveWare call that precedes it.
// Storage 1 holds 10, then 10 - 2.5 = 7.5, and storage 2 holds 2.5. UName is the context's user,
// apostrophe kept, and theDate is the login date.
TEST_F(Stock, LedgerRowsCarryTheBalanceAfterTheirOwnStep)
{
    db.context.CurUserName = QStringLiteral("O'Hara");
    const QString num = QStringLiteral("2603150001");
    // A purchase of 10 into storage 1, then a transfer of 2.5 from storage 1 to 2.
    db.dm.SaveWare(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("1"));
    db.dm.mySaveUWList(LedgerKind::PurchaseIn, num, QStringLiteral("1"), QStringLiteral("5"),
                       QStringLiteral("10"), QStringLiteral("0"));
    db.dm.SaveWare(QStringLiteral("5"), QStringLiteral("-2.5"), QStringLiteral("1"));
    db.dm.mySaveUWList(LedgerKind::TransferOut, num, QStringLiteral("1"), QStringLiteral("5"),
                       QStringLiteral("0"), QStringLiteral("2.5"));
    db.dm.SaveWare(QStringLiteral("5"), QStringLiteral("2.5"), QStringLiteral("2"));
    db.dm.mySaveUWList(LedgerKind::TransferIn, num, QStringLiteral("2"), QStringLiteral("5"),
                       QStringLiteral("2.5"), QStringLiteral("0"));
    EXPECT_EQ(ledger(), QStringList({
                            "采购入库|2603150001|1|5|10|0|2026-03-15|O'Hara|10",
                            "调拨出库|2603150001|1|5|0|2.5|2026-03-15|O'Hara|7.5",
                            "调拨入库|2603150001|2|5|2.5|0|2026-03-15|O'Hara|2.5",
                        }));
}

// A number is the login date's two-digit year, month and day, then a four-digit count kept per
// table and day. UOut_LY therefore starts again at 0001. Headers written directly as 0003 and 0004
// are skipped, giving 0005. With the counter rows deleted, the count resumes after the day's
// highest, 0012, giving 0013. A new login date restarts at 0001, and a table name that is not a
// plain name throws InputError.
TEST_F(Stock, DocumentNumbersCountPerKindAndLoginDayAndPassOverNumbersInUse)
{
    // Writes a header with a chosen number, without going through the counter.
    auto addHeader = [this](const char *table, const QString &number) {
        db.dm.myESQL(QStringLiteral("insert into %1 (theNum, theDate, theDel) values (?, ?, 0)").arg(QLatin1String(table)),
                     {number, kTestLoginDate});
    };
    EXPECT_EQ(db.dm.NewNum(QStringLiteral("UIn_CG")), QStringLiteral("2603150001"));
    EXPECT_EQ(db.dm.NewNum(QStringLiteral("UIn_CG")), QStringLiteral("2603150002"));
    EXPECT_EQ(db.dm.NewNum(QStringLiteral("UOut_LY")), QStringLiteral("2603150001"));
    // A number written before numbers were counted is not given again.
    addHeader("UIn_CG", QStringLiteral("2603150003"));
    addHeader("UIn_CG", QStringLiteral("2603150004"));
    EXPECT_EQ(db.dm.NewNum(QStringLiteral("UIn_CG")), QStringLiteral("2603150005"));
    // A header written with its number passes over a number in use as well.
    addHeader("UIn_CG", QStringLiteral("2603150006"));
    // insertNumbered fills the empty first bind value with a fresh number. Since 0006 is already
    // in use, it stores and returns 0007.
    EXPECT_EQ(db.dm.insertNumbered(QStringLiteral("UIn_CG"),
                                   QStringLiteral("insert into UIn_CG (theNum, theDate, theDel) values (?, ?, 0)"),
                                   {QString(), kTestLoginDate}),
              QStringLiteral("2603150007"));
    EXPECT_EQ(db.value("select count(*) from UIn_CG where theNum = '2603150007'").toInt(), 1);
    // Without its counter (an upgraded or moved database) a day's numbers follow its
    // highest, not the first gap below it.
    addHeader("UIn_CG", QStringLiteral("2603150012"));
    db.dm.myESQL(QStringLiteral("delete from SNumber"));
    EXPECT_EQ(db.dm.NewNum(QStringLiteral("UIn_CG")), QStringLiteral("2603150013"));

    db.context.LoginDate = QStringLiteral("2026-03-16");
    EXPECT_EQ(db.dm.NewNum(QStringLiteral("UIn_CG")), QStringLiteral("2603160001"));
    EXPECT_THROW(db.dm.NewNum(QStringLiteral("SUser; drop table SUser")), InputError);
}

// With the counter at 9999, the next count is 10000. It is written in full, making an 11-character
// number rather than wrapping.
TEST_F(Stock, TheTenThousandthNumberOfADayGetsFiveDigits)
{
    db.dm.myESQL(QStringLiteral("insert into SNumber (theTable, theDate, theCount) values ('UDB', ?, 9999)"),
                 {kTestLoginDate});
    EXPECT_EQ(db.dm.NewNum(QStringLiteral("UDB")), QStringLiteral("26031510000"));
}

TEST_F(Stock, AHeaderNumberCannotBeStoredTwice)
{
    const QString insert = QStringLiteral("insert into UOut_JC (theNum, theDate, theDel) values ('2603150001', ?, 0)");
    db.dm.myESQL(insert, {kTestLoginDate});
    EXPECT_THROW(db.dm.myESQL(insert, {kTestLoginDate}), DatabaseError);
}

// The "three" delta throws InputError before commit. Leaving the scope without committing undoes
// the header, the balance row and the counter, so the same number is given again.
TEST_F(Stock, NumberTakenInsideAFailedSaveIsGivenAgain)
{
    try {
        Transaction transaction(db.dm.database());
        const QString num = db.dm.NewNum(QStringLiteral("UIn_BY"));
        db.dm.myESQL(QStringLiteral("insert into UIn_BY (theNum, theDate, theDel) values (?, ?, 0)"),
                     {num, kTestLoginDate});
        db.dm.SaveWare(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"));
        db.dm.SaveWare(QStringLiteral("1"), QStringLiteral("three"), QStringLiteral("1"));
        transaction.commit();
    } catch (const InputError &) {
    }
    EXPECT_EQ(balanceRows(), 0);
    EXPECT_EQ(db.dm.NewNum(QStringLiteral("UIn_BY")), QStringLiteral("2603150001"));
}

TEST(Numbers, ReadAndWriteDecimalText)
{
    // parseNumber trims spaces. It rejects empty text, a comma decimal sign, infinity and trailing
    // characters.
    const struct { const char *text; std::optional<double> value; } reads[] = {
        {"5", 5}, {" -2.5 ", -2.5}, {"0.1", 0.1}, {"", std::nullopt}, {"1,5", std::nullopt},
        {"abc", std::nullopt}, {"inf", std::nullopt}, {"2.5x", std::nullopt},
    };
    for (const auto &r : reads)
        EXPECT_EQ(parseNumber(QLatin1String(r.text)), r.value) << r.text;

    // numberText writes the shortest decimal form: 0.1 + 0.2 becomes "0.3", and -0.0 becomes "0".
    const struct { double value; const char *text; } writes[] = {
        {0.1 + 0.2, "0.3"}, {2.5, "2.5"}, {-5, "-5"}, {1234567.89, "1234567.89"}, {-0.0, "0"}, {0.0001, "0.0001"},
    };
    for (const auto &w : writes)
        EXPECT_EQ(numberText(w.value), QLatin1String(w.text)) << w.text;
    // roundMoney keeps four decimals: 1.23456 rounds to 1.2346.
    EXPECT_EQ(roundMoney(1.23456), 1.2346);
}

} // namespace

// The generated measuring database must look like one the program's own saves leave:
// balances that agree with the ledger, returns that agree with the lines they return.
#include "largedb/LargeDatabase.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Generates a small measuring database with writeLargeDatabase and checks it the way data from the
// program's own saves would be checked. Every document table must have rows, stock balances must
// match the ledger, returned quantities must match the return lines, and document numbers must
// follow the day pattern. The GeneratedDatabase fixture writes the database in SetUp from
// smallOptions and opens it through TfrmDM; in TearDown it closes it and drops any server copy.
// The tests then only run counting queries. A separate test writes databases from pairs of seeds
// and compares ledger aggregates.
LargeDatabaseOptions smallOptions()
{
    LargeDatabaseOptions options;
    options.days = 90;
    options.linesPerDay = 60;
    options.items = 150;
    options.persons = 40;
    options.suppliers = 10;
    options.storages = 4;
    return options;
}

// A generated database in a file, or on the test server in the server run.
struct GeneratedDatabase : ::testing::Test {
    QTemporaryDir folder;
    AppContext context;
    TfrmDM dm{context};
    QString serverDatabase;

    void SetUp() override
    {
        // The database is written before it is opened. In the server run, the new database's name
        // is kept in serverDatabase so that TearDown can drop it; the file case goes away with the
        // temporary folder.
        const DatabaseLocation location = onTestServer()
            ? DatabaseLocation::fromSetting(newServerDatabase(&serverDatabase))
            : DatabaseLocation::sqliteFile(folder.filePath(QStringLiteral("large.edb")));
        writeLargeDatabase(location, smallOptions());
        dm.open(location);
    }
    void TearDown() override
    {
        dm.close();
        if (!serverDatabase.isEmpty())
            dropServerDatabase(serverDatabase);
    }

    // Every check counts the rows a query returns, so most rules are written as a query for
    // violations that must return no rows.
    int count(const char *statement) { return dm.myRetCount(QString::fromUtf8(statement)); }
};

TEST_F(GeneratedDatabase, HoldsDocumentsOfEveryKind)
{
    for (const char *table : {"USQ_Bill", "UIn_CG_Bill", "UOut_TH_Bill", "UOut_LY_Bill", "UOut_JC_Bill",
                              "UIn_GH_Bill", "UDB_Bill", "UOut_BS_Bill", "UIn_BY_Bill"}) {
        SCOPED_TRACE(table);
        EXPECT_GT(dm.myRetCount(QStringLiteral("select ID from ") + QString::fromLatin1(table)), 0);
    }
    // Some lines are deleted, with the reversing ledger row a line delete writes.
    EXPECT_GT(count("select ID from UIn_CG_Bill where theDel=1"), 0);
    // The number of deleted purchase lines must equal the number of ledger rows of the delete
    // type.
    EXPECT_EQ(count("select ID from UIn_CG_Bill where theDel=1"), count("select ID from UWList where theType='采购删除'"));
}

TEST_F(GeneratedDatabase, BalancesAgreeWithTheLedger)
{
    // WCount = Σ(theIn − theOut) = KCCount of the pair's last ledger row, for every pair.
    EXPECT_EQ(count("select w.ID from UWare w where abs(w.WCount - (select sum(l.theIn - l.theOut) from UWList l "
                    "where l.AID = w.AID and l.SID = w.SID)) > 0.00001"),
              0);
    // The same balance seen from the other side: KCCount on the pair's highest-ID ledger row is
    // its running balance and must equal WCount. The 0.00001 tolerance absorbs floating-point
    // sums.
    EXPECT_EQ(count("select w.ID from UWare w where abs(w.WCount - (select l.KCCount from UWList l "
                    "where l.AID = w.AID and l.SID = w.SID order by l.ID desc limit 1)) > 0.00001"),
              0);
    EXPECT_EQ(count("select distinct AID, SID from UWList"), count("select ID from UWare"));
    EXPECT_EQ(count("select ID from UWare where WCount < 0"), 0);
    // Each ledger row moves stock one way only: neither side may be negative, and the last term
    // catches rows where both sides, or neither side, are positive.
    EXPECT_EQ(count("select ID from UWList where theIn < 0 or theOut < 0 or (theIn > 0) = (theOut > 0)"), 0);
}

TEST_F(GeneratedDatabase, ReturnsAgreeWithTheLinesTheyReturn)
{
    EXPECT_GT(count("select ID from UOut_JC_Bill where GHCount > 0"), 0);
    EXPECT_EQ(count("select ID from UOut_JC_Bill where GHCount > theCount"), 0);
    for (const char *table : {"UOut_JC_Bill", "UOut_LY_Bill"}) {
        SCOPED_TRACE(table);
        // JYT is bound to the table's own name, so only return lines that point at this kind of
        // document are summed. coalesce turns a line with no returns into 0, which must then match
        // a GHCount of 0.
        EXPECT_EQ(dm.myRetCount(QStringLiteral("select b.ID from %1 b where abs(b.GHCount - coalesce((select sum(g.theCount) "
                                               "from UIn_GH_Bill g where g.JYT = ? and g.JYID = b.ID), 0)) > 0.00001")
                                    .arg(QString::fromLatin1(table)),
                                {QString::fromLatin1(table)}),
                  0);
    }
}

TEST_F(GeneratedDatabase, NumbersDocumentsAsTheDayCounterDoes)
{
    // Unique per kind, "yymmdd" of the document's day and at least four counter digits.
    EXPECT_EQ(count("select theNum from UIn_CG group by theNum having count(*) > 1"), 0);
    // myDate without its dashes and without its first two digits gives yymmdd, which must begin
    // theNum. A length of 10 or more leaves at least four characters for the counter.
    EXPECT_EQ(count("select ID from UIn_CG where theNum <> substr(replace(myDate, '-', ''), 3) || substr(theNum, 7) "
                    "or length(theNum) < 10"),
              0);
}

TEST(LargeDatabase, TheSameSeedWritesTheSameFile)
{
    QTemporaryDir folder;
    // Writes a 20-day database with the given seed and reduces its ledger to a row count and two
    // sums. Weighting theIn by ID makes the result depend on which rows carry which quantities,
    // not only on the totals.
    const auto fingerprint = [&](const QString &name, unsigned seed) {
        LargeDatabaseOptions options = smallOptions();
        options.days = 20;
        options.seed = seed;
        const QString path = folder.filePath(name);
        writeLargeDatabase(DatabaseLocation::sqliteFile(path), options);
        AppContext context;
        TfrmDM dm(context);
        dm.open(path);
        QSqlQuery query = dm.select(QStringLiteral("select count(*), sum(theIn * ID), sum(KCCount) from UWList"));
        query.next();
        return QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    };
    EXPECT_EQ(fingerprint(QStringLiteral("a.edb"), 7), fingerprint(QStringLiteral("b.edb"), 7));
    // A different seed must change at least one of the three aggregates.
    EXPECT_NE(fingerprint(QStringLiteral("c.edb"), 7), fingerprint(QStringLiteral("d.edb"), 8));
}

} // namespace

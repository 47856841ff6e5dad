// Deleting lines and documents of the nine kinds: balance, ledger rows and marks; and
// the refusals of a delete or of a line's count change, which leave every row as it was.
#include "documents/LineCorrections.h"
#include "queries/DocumentDeletes.h"
#include "store/Schema.h"
#include "support/StockDocuments.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {

// One ledger row as the checks compare it: kind, document number, storage and the two amounts.
struct LedgerRow {
    QString type, number;
    int storage;
    double in, out;
    bool operator==(const LedgerRow &) const = default;
};

// Lets Google Test print a row in a failing comparison.
void PrintTo(const LedgerRow &row, std::ostream *os)
{
    *os << row.type.toStdString() << " " << row.number.toStdString() << " S" << row.storage << " in " << row.in
        << " out " << row.out;
}

// Two storages; 20 of an item bought into the first.
struct Deletes : ::testing::Test {
    // Members are initialised in declaration order, so the database exists before the item and
    // storage are added to it; moving these above db would break that.
    TestDatabase db;
    int item = addTestItem(db, "A001", "A4纸");
    // The ID of the second storage; the first is used as 1 throughout.
    int second = addTestStorage(db, "二号仓库");

    // TestLines without .storage go to storage 1. RefusedDeletes takes this purchase's line as
    // min(ID) of UIn_CG_Bill.
    Deletes() { saveTestDocument(db, "UIn_CG", {{.item = item, .count = 20}}); }

    int ledgerRows() { return db.value("select count(*) from UWList").toInt(); }
    // Uses the earlier row count as an ID bound, so it relies on ledger IDs running from 1 with no
    // gaps; rows come back in ID order.
    QList<LedgerRow> ledgerAfter(int rows)
    {
        QList<LedgerRow> found;
        QSqlQuery query = db.dm.select("select theType, theNum, SID, theIn, theOut from UWList where ID>? order by ID",
                                       {rows});
        while (query.next())
            found << LedgerRow{query.value(0).toString(), query.value(1).toString(), query.value(2).toInt(),
                               query.value(3).toDouble(), query.value(4).toDouble()};
        return found;
    }
    // theDel of the row whose column equals key; ID for lines, theNum for document headers.
    int mark(const QString &table, const QVariant &key, const char *column = "ID")
    {
        return db.value(QString("select theDel from %1 where %2=?").arg(table, column), {key}).toInt();
    }
    // The row count and sums of the balances, the ledger and every document table.
    QStringList figures()
    {
        // max(ID) of UWare changes when a balance row is removed and made again, even if the sums
        // come out the same.
        QList<std::pair<QString, QString>> sums = {{"UWare", "sum(WCount), max(ID)"},
                                                   {"UWList", "sum(theIn), sum(theOut)"}};
        // For each document kind: its header table's theDel sum, and its line table's theDel and
        // theCount sums.
        for (const DocumentTables &kind : documentTables()) {
            sums.emplaceBack(kind.header, "sum(theDel)");
            sums.emplaceBack(kind.lines, "sum(theDel), sum(theCount)");
        }
        QStringList found;
        for (const auto &[table, columns] : sums) {
            QSqlQuery row = db.dm.select(QString("select count(*), %1 from %2").arg(columns, table));
            // count(*) always gives one row; a sum over no rows is NULL and prints as 0.
            row.next();
            QStringList values;
            for (int column = 0; column < row.record().count(); ++column)
                values << QString::number(row.value(column).toDouble());
            found << table + ": " + values.join(' ');
        }
        return found;
    }
};

// The header must be one of queryKinds' headers.
const QueryKind &kindOf(const QString &header)
{
    return *std::find_if(queryKinds().begin(), queryKinds().end(),
                         [&](const QueryKind &k) { return k.header == header; });
}

struct DeleteCase {
    const char *header;
    const char *ledger;     // empty: no ledger row
    double firstStorage;    // balance change of a 2-unit line delete in storage 1
    double secondStorage;   // and in storage 2 (transfers)
};

TEST_F(Deletes, LineDeleteReversesStockWithItsLedgerRowsAndDocumentDeleteMarksOnlyTheHeader)
{
    // On delete, an inbound kind loses 2 in storage 1 and an outbound kind gets 2 back. USQ moves
    // no stock and writes no ledger row. UDB returns 2 to storage 1 and takes 2 from the second.
    const DeleteCase cases[] = {
        {"USQ", "", 0, 0},          {"UIn_CG", "采购删除", -2, 0}, {"UOut_TH", "退货删除", 2, 0},
        {"UOut_LY", "领用删除", 2, 0}, {"UOut_JC", "借用删除", 2, 0}, {"UIn_GH", "归还删除", -2, 0},
        {"UDB", "调拨删除", 2, -2},  {"UOut_BS", "报损删除", 2, 0}, {"UIn_BY", "报溢删除", -2, 0},
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.header);
        const QueryKind &kind = *std::find_if(queryKinds().begin(), queryKinds().end(),
                                              [&](const QueryKind &k) { return k.header == c.header; });
        // toStorage is read only by UDB.
        TestLine line{.item = item, .count = 2, .toStorage = second};
        SavedDocument issue;
        // A return needs a loan line to return to, so a 5-unit loan is saved first and both return
        // lines point at it.
        if (kind.header == "UIn_GH") {
            issue = saveTestDocument(db, "UOut_JC", {{.item = item, .count = 5}});
            line.issueLine = issue.lineIds[0];
            line.issueTable = "UOut_JC_Bill";
        }
        // A 1-unit line that stays, to show that only the deleted line is marked.
        TestLine another = line;
        another.count = 1;
        const SavedDocument document = saveTestDocument(db, c.header, {line, another});
        const double first = testBalance(db, item, 1), other = testBalance(db, item, second);
        const int rows = ledgerRows();

        // While the document has undeleted lines, its delete gets the kind's refusal and the
        // header stays unmarked.
        EXPECT_EQ(deleteDocument(db.services, kind, document.number), kind.deleteRefusal);
        EXPECT_EQ(mark(kind.header, document.number, "theNum"), 0);
        EXPECT_EQ(deleteLine(db.services, kind, document.lineIds[0]), std::nullopt);

        // For example UIn_CG: the balance in storage 1 drops by 2 from whatever it was before the
        // delete.
        EXPECT_DOUBLE_EQ(testBalance(db, item, 1), first + c.firstStorage);
        EXPECT_DOUBLE_EQ(testBalance(db, item, second), other + c.secondStorage);
        EXPECT_EQ(mark(kind.lines, document.lineIds[0]), 1);
        EXPECT_EQ(mark(kind.lines, document.lineIds[1]), 0);
        QList<LedgerRow> expected;
        // UDB writes two rows in this ID order: 2 out of the second storage, then 2 into storage
        // 1.
        if (kind.header == "UDB")
            expected = {{c.ledger, document.number, second, 0, 2}, {c.ledger, document.number, 1, 2, 0}};
        else if (*c.ledger)
            expected = {{c.ledger, document.number, 1, qMax(c.firstStorage, 0.0), qMax(-c.firstStorage, 0.0)}};
        EXPECT_EQ(ledgerAfter(rows), expected);
        if (kind.header == "UIn_GH") {
            // The loan's returns were 2 + 1 = 3; deleting the 2-unit return line leaves 1.
            EXPECT_DOUBLE_EQ(db.value("select GHCount from UOut_JC_Bill where ID=?", {issue.lineIds[0]}).toDouble(), 1);
        }

        // A second delete of the same line finds it gone and changes nothing.
        EXPECT_EQ(deleteLine(db.services, kind, document.lineIds[0]), std::nullopt);
        // The repeated delete wrote no ledger row.
        EXPECT_EQ(ledgerRows(), rows + expected.size());

        EXPECT_EQ(deleteLine(db.services, kind, document.lineIds[1]), std::nullopt);
        const int linesMarked = db.value(QString("select count(*) from %1 where theDel=1").arg(kind.lines)).toInt();
        const int rowsBefore = ledgerRows();
        // With every line marked, the document delete succeeds; it marks only the header, changes
        // no line's mark and writes no ledger row.
        EXPECT_EQ(deleteDocument(db.services, kind, document.number), std::nullopt);
        EXPECT_EQ(mark(kind.header, document.number, "theNum"), 1);
        EXPECT_EQ(db.value(QString("select count(*) from %1 where theDel=1").arg(kind.lines)).toInt(), linesMarked);
        EXPECT_EQ(ledgerRows(), rowsBefore);
    }
}

TEST_F(Deletes, IssueLineWithReturnedGoodsIsNotDeleted)
{
    for (const char *header : {"UOut_JC", "UOut_LY"}) {
        SCOPED_TRACE(header);
        const QString table = QString(header) + "_Bill";
        const QueryKind &kind = *std::find_if(queryKinds().begin(), queryKinds().end(),
                                              [&](const QueryKind &k) { return k.header == header; });
        const SavedDocument issue = saveTestDocument(db, header, {{.item = item, .count = 10}});
        // A 4-unit return against the 10-unit issue line.
        saveTestDocument(db, "UIn_GH", {{.item = item, .count = 4, .issueLine = issue.lineIds[0], .issueTable = table}});
        const double balance = testBalance(db, item, 1);
        const int rows = ledgerRows();

        // Refused with the returned-line message: mark, balance and ledger stay as they were.
        EXPECT_EQ(deleteLine(db.services, kind, issue.lineIds[0]), kReturnedLineRefusal);
        EXPECT_EQ(mark(table, issue.lineIds[0]), 0);
        EXPECT_DOUBLE_EQ(testBalance(db, item, 1), balance);
        EXPECT_EQ(ledgerRows(), rows);
    }
}

// A line that brought goods in cannot be deleted once they have left the storage it
// brought them to, unless negative stock is allowed: the save's stock rule.
TEST_F(Deletes, InboundLineWhoseGoodsLeftIsDeletedOnlyWithNegativeStock)
{
    for (const char *header : {"UIn_CG", "UIn_BY", "UDB"}) {
        SCOPED_TRACE(header);
        const QueryKind &kind = *std::find_if(queryKinds().begin(), queryKinds().end(),
                                              [&](const QueryKind &k) { return k.header == header; });
        // UDB brings goods into the second storage; the others into storage 1.
        const int receiving = QString(header) == "UDB" ? second : 1;
        const SavedDocument inbound = saveTestDocument(db, header, {{.item = item, .count = 2, .toStorage = second}});
        // Issues the receiving storage's whole balance, so it ends at 0; after a purchase that is
        // 20 + 2 = 22 from storage 1.
        saveTestDocument(db, "UOut_LY", {{.item = item, .storage = receiving, .count = testBalance(db, item, receiving)}});
        const int rows = ledgerRows();

        db.context.AllowNegativeStock = false;
        // lineDeleteRefusal gives the same answer as deleteLine, without deleting anything.
        EXPECT_EQ(lineDeleteRefusal(db.services, kind, inbound.lineIds[0]), kStockDeleteRefusal);
        EXPECT_EQ(deleteLine(db.services, kind, inbound.lineIds[0]), kStockDeleteRefusal);
        EXPECT_EQ(mark(kind.lines, inbound.lineIds[0]), 0);
        // Nothing moved: the balance stays 0 and no ledger row is written.
        EXPECT_DOUBLE_EQ(testBalance(db, item, receiving), 0);
        EXPECT_EQ(ledgerRows(), rows);

        db.context.AllowNegativeStock = true;
        EXPECT_EQ(deleteLine(db.services, kind, inbound.lineIds[0]), std::nullopt);
        // With negative stock allowed, 0 - 2 = -2.
        EXPECT_DOUBLE_EQ(testBalance(db, item, receiving), -2);
        // Bring the storage back to zero for the next kind.
        saveTestDocument(db, "UIn_BY", {{.item = item, .storage = receiving, .count = 2}});
    }
}

// Every refusal leaves the database as it was, also where the balances it locks had been
// removed as empty (the stock list's removal of zero balances) and the lock made them
// again.
TEST_F(Deletes, RefusedDeletesAndCountChangesLeaveEveryRowAsItWas)
{
    // The fixture's 20-unit purchase line.
    const int purchaseLine = db.value("select min(ID) from UIn_CG_Bill").toInt();
    const QString purchase = db.value("select theNum from UIn_CG_Bill where ID=?", {purchaseLine}).toString();
    const SavedDocument transfer = saveTestDocument(db, "UDB", {{.item = item, .count = 5, .toStorage = second}});
    const SavedDocument loan = saveTestDocument(db, "UOut_JC", {{.item = item, .count = 10}});
    saveTestDocument(db, "UIn_GH", {{.item = item, .count = 4, .issueLine = loan.lineIds[0], .issueTable = "UOut_JC_Bill"}});
    // Storage 1 goes 20 - 5 - 10 + 4 = 9, which the 9-unit line takes to 0; the second storage's 5
    // go to its own line.
    const SavedDocument requisition =
        saveTestDocument(db, "UOut_LY", {{.item = item, .count = 9}, {.item = item, .storage = second, .count = 5}});
    const SavedDocument deleted = saveTestDocument(db, "UIn_CG", {{.item = item, .count = 2}});
    // Bought and deleted again, leaving both balances at 0 and a marked line for the last action
    // below.
    ASSERT_EQ(deleteLine(db.services, kindOf("UIn_CG"), deleted.lineIds[0]), std::nullopt);
    ASSERT_DOUBLE_EQ(testBalance(db, item, 1), 0);
    ASSERT_DOUBLE_EQ(testBalance(db, item, second), 0);
    // Removes the zero balances, which the refused actions' locks then make again; figures must
    // still match because max(ID) is compared.
    db.dm.myESQL("Delete From UWare Where WCount = 0");

    using LineCorrections::changeCount;
    // Each action with the refusal it must return; std::function holds lambdas of different types
    // in one array.
    const struct {
        const char *action;
        std::function<std::optional<QString>()> run;
        QString refusal;
    } refusals[] = {
        {"purchase line delete", [&] { return deleteLine(db.services, kindOf("UIn_CG"), purchaseLine); },
         kStockDeleteRefusal},
        {"transfer line delete", [&] { return deleteLine(db.services, kindOf("UDB"), transfer.lineIds[0]); },
         kStockDeleteRefusal},
        {"returned loan line delete", [&] { return deleteLine(db.services, kindOf("UOut_JC"), loan.lineIds[0]); },
         kReturnedLineRefusal},
        {"purchase document delete", [&] { return deleteDocument(db.services, kindOf("UIn_CG"), purchase); },
         kindOf("UIn_CG").deleteRefusal},
        {"purchase count down", [&] { return changeCount(db.services, "UIn_CG_Bill", purchaseLine, "4"); },
         LineCorrections::kStockRefusal},
        {"requisition count up",
         [&] { return changeCount(db.services, "UOut_LY_Bill", requisition.lineIds[0], "10"); },
         LineCorrections::kStockRefusal},
        {"loan count below returned", [&] { return changeCount(db.services, "UOut_JC_Bill", loan.lineIds[0], "3"); },
         "数量 不能小于已归还数量 4！"},
        {"deleted line count", [&] { return changeCount(db.services, "UIn_CG_Bill", deleted.lineIds[0], "8"); },
         "该明细已删除，不能修改！"},
    };
    // Taken once: every refusal is compared with the same figures, so a change left by one also
    // fails every later one.
    const QStringList before = figures();
    for (const auto &refused : refusals) {
        SCOPED_TRACE(refused.action);
        // The purchase count down to 4 would take 16 out of storage 1, which holds 0. The
        // requisition count up from 9 to 10 needs one more unit than storage 1 has.
        EXPECT_EQ(refused.run(), refused.refusal);
        EXPECT_EQ(figures(), before);
    }
}

} // namespace

// Corrections of saved lines and balances: count changes with their ledger pair, price
// and remark changes, and the line dialogs that run them.
#include "documents/LineCorrections.h"
#include "documents/LineDialogs.h"
#include "support/StockDocuments.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using namespace LineCorrections;

// One UWList ledger row as the tests compare it; the defaulted == compares all five fields
// exactly, which holds because every expected in, out and balance here is a value a double stores
// exactly, such as 5, 17 or 1.5.
struct LedgerRow {
    QString type, number;
    double in, out, balance;
    bool operator==(const LedgerRow &) const = default;
};

// GoogleTest finds this overload by argument lookup, so a failed comparison of LedgerRow lists
// prints each row as type, number, in, out and KC balance instead of raw bytes.
void PrintTo(const LedgerRow &row, std::ostream *os)
{
    *os << row.type.toStdString() << " " << row.number.toStdString() << " in " << row.in << " out " << row.out
        << " KC " << row.balance;
}

// A storage holding 20 of one item, bought with purchase-in 2603150001.
struct Corrections : ::testing::Test {
    // Members are built in declaration order: db first, then item, which needs db, then stock,
    // which needs item; reordering them would use an unbuilt database.
    TestDatabase db;
    int item = addTestItem(db, "A001", "A4纸");
    // The fixture's purchase puts 20 on storage 1, so every test starts with a balance of 20
    // there.
    SavedDocument stock = saveTestDocument(db, "UIn_CG", {{.item = item, .count = 20}});

    int ledgerRows() { return db.value("select count(*) from UWList").toInt(); }
    // Returns the ledger rows whose ID is above `rows`, in ID order; paired with a count from
    // ledgerRows taken before a change, it yields just the rows that change added, as long as IDs
    // count up from 1 without gaps.
    QList<LedgerRow> ledgerAfter(int rows)
    {
        QList<LedgerRow> found;
        QSqlQuery query = db.dm.select("select theType, theNum, theIn, theOut, KCCount from UWList where ID>? order by ID",
                                       {rows});
        while (query.next())
            found << LedgerRow{query.value(0).toString(), query.value(1).toString(), query.value(2).toDouble(),
                               query.value(3).toDouble(), query.value(4).toDouble()};
        return found;
    }
    double lineCount(const QString &table, int line)
    {
        // The table name is spliced into the text, and only the line ID is bound.
        return db.value(QString("select theCount from %1 where ID=?").arg(table), {line}).toDouble();
    }
};

// One document type for the 5 → 8 test; the lines table is header + "_Bill".
struct CountCase {
    const char *header;
    const char *ledger;        // empty: no ledger rows
    double balanceChange;      // of 5 → 8
    // True when saving the document adds stock, which decides which side of each ledger row the
    // count lands on.
    bool inbound;
};

TEST_F(Corrections, CountFiveToEightBooksTheDifferenceWithALedgerPair)
{
    const CountCase cases[] = {
        {"UIn_CG", "采购调整", 3, true},
        {"UOut_TH", "退货调整", -3, false},
        {"UOut_LY", "领用调整", -3, false},
        {"UOut_JC", "借用调整", -3, false},
        {"USQ", "", 0, false},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.header);
        const QString table = QString(c.header) + "_Bill";
        // Each case saves a fresh 5-count line on storage 1, so the balance carries over between
        // cases and `before` must be read anew each time.
        const SavedDocument document = saveTestDocument(db, c.header, {{.item = item, .count = 5}});
        const double before = testBalance(db, item, 1);
        const int rows = ledgerRows();

        // An empty optional means the change was accepted.
        EXPECT_EQ(changeCount(db.services, table, document.lineIds[0], "8"), std::nullopt);

        EXPECT_DOUBLE_EQ(testBalance(db, item, 1), before + c.balanceChange);
        EXPECT_DOUBLE_EQ(lineCount(table, document.lineIds[0]), 8);
        QList<LedgerRow> expected;
        // A change is booked as a pair: one row undoing the old 5 and one booking the new 8. For
        // the purchase, before is 25; out 5 leaves 20, in 8 gives 28, which is 25 + 3. For an
        // outbound type with before 23, in 5 gives 28, then out 8 leaves 20, which is 23 − 3.
        if (*c.ledger) {
            const double afterUndo = before + (c.inbound ? -5 : 5);
            expected = {{c.ledger, document.number, c.inbound ? 0.0 : 5.0, c.inbound ? 5.0 : 0.0, afterUndo},
                        {c.ledger, document.number, c.inbound ? 8.0 : 0.0, c.inbound ? 0.0 : 8.0,
                         before + c.balanceChange}};
        }
        // USQ expects an empty list: its count changes, but it neither moves stock nor writes
        // ledger rows.
        EXPECT_EQ(ledgerAfter(rows), expected);
    }
}

TEST_F(Corrections, BadCountWritesNothing)
{
    // The loan takes 5 from the 20, leaving 15, which must hold after every refusal.
    const SavedDocument loan = saveTestDocument(db, "UOut_JC", {{.item = item, .count = 5}});
    const int rows = ledgerRows();
    // "" and "." are refused here as counts, although a price accepts both as 0.
    for (const char *typed : {"1.2.", "", ".", "abc", "-1"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(changeCount(db.services, "UOut_JC_Bill", loan.lineIds[0], typed), "数量 必须是有效的数字！");
    }
    EXPECT_DOUBLE_EQ(testBalance(db, item, 1), 15);
    EXPECT_DOUBLE_EQ(lineCount("UOut_JC_Bill", loan.lineIds[0]), 5);
    EXPECT_EQ(ledgerRows(), rows);
}

TEST_F(Corrections, CountCannotGoBelowWhatWasReturned)
{
    for (const char *header : {"UOut_JC", "UOut_LY"}) {
        SCOPED_TRACE(header);
        const QString table = QString(header) + "_Bill";
        const SavedDocument issue = saveTestDocument(db, header, {{.item = item, .count = 5}});
        // A return of 3 against the issue line, so that line's returned figure is 3.
        saveTestDocument(db, "UIn_GH", {{.item = item, .count = 3, .issueLine = issue.lineIds[0], .issueTable = table}});
        const int rows = ledgerRows();

        // 2.5 is below the 3 already returned, so the change is refused and neither ledger nor
        // line moves.
        EXPECT_EQ(changeCount(db.services, table, issue.lineIds[0], "2.5"), "数量 不能小于已归还数量 3！");
        EXPECT_EQ(ledgerRows(), rows);
        EXPECT_DOUBLE_EQ(lineCount(table, issue.lineIds[0]), 5);

        // A count equal to what was returned is allowed.
        EXPECT_EQ(changeCount(db.services, table, issue.lineIds[0], "3"), std::nullopt);
        EXPECT_DOUBLE_EQ(lineCount(table, issue.lineIds[0]), 3);
    }
}

// A count change follows the save's stock rule on the line's storage: it may not take
// the balance below zero unless negative stock is allowed.
TEST_F(Corrections, CountChangeKeepsTheBalanceFromGoingBelowZero)
{
    // Taking 5 leaves 15. Step by step: 15 + 5 − 500 = −480 is refused; the purchase 20 → 4 gives
    // 15 − 16 = −1, refused; 20 → 5 gives exactly 0, accepted; the requisition 5 → 6 gives 0 + 5 −
    // 6 = −1, refused; with negative stock allowed, 5 → 500 gives −495.
    const SavedDocument requisition = saveTestDocument(db, "UOut_LY", {{.item = item, .count = 5}});
    const struct {
        const char *table;
        int line;
        const char *count;
        bool negativeStock;
        std::optional<QString> result;
        double balance;
    } steps[] = {
        {"UOut_LY_Bill", requisition.lineIds[0], "500", false, kStockRefusal, 15},
        {"UIn_CG_Bill", stock.lineIds[0], "4", false, kStockRefusal, 15},
        {"UIn_CG_Bill", stock.lineIds[0], "5", false, std::nullopt, 0},
        {"UOut_LY_Bill", requisition.lineIds[0], "6", false, kStockRefusal, 0},
        {"UOut_LY_Bill", requisition.lineIds[0], "500", true, std::nullopt, -495},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.table) + " " + step.count);
        // Set on every step so that only the last step runs with negative stock allowed.
        db.context.AllowNegativeStock = step.negativeStock;
        const int rows = ledgerRows();
        EXPECT_EQ(changeCount(db.services, step.table, step.line, step.count), step.result);
        EXPECT_DOUBLE_EQ(testBalance(db, item, 1), step.balance);
        // An accepted count change always adds its two-row pair, and a refused one adds nothing.
        EXPECT_EQ(ledgerRows(), rows + (step.result ? 0 : 2));
    }
}

TEST_F(Corrections, DeletedLineIsNotChanged)
{
    // theDel=1 marks the line deleted.
    db.dm.myESQL("update UIn_CG_Bill set theDel=1 where ID=?", {stock.lineIds[0]});
    EXPECT_EQ(changeCount(db.services, "UIn_CG_Bill", stock.lineIds[0], "8"), "该明细已删除，不能修改！");
    EXPECT_DOUBLE_EQ(testBalance(db, item, 1), 20);
}

TEST_F(Corrections, BalanceIsSetAndItsDifferenceLedgered)
{
    // The UWare row of the item on storage 1, whose balance is the fixture's 20.
    const int ware = db.value("select ID from UWare where AID=? and SID=1", {item}).toInt();
    int rows = ledgerRows();
    EXPECT_EQ(changeCount(db.services, "UWare", ware, "20"), std::nullopt);
    // Setting the balance to the value it already has writes no ledger row.
    EXPECT_EQ(ledgerAfter(rows), QList<LedgerRow>{});

    EXPECT_EQ(changeCount(db.services, "UWare", ware, "3"), std::nullopt);
    // 20 → 3 is ledgered as out 17 with balance 3 and an empty document number.
    EXPECT_EQ(ledgerAfter(rows), (QList<LedgerRow>{{"库存调整", "", 0, 17, 3}}));
    // The count is taken again so the next check sees only the row of the 3 → 4.5 change.
    rows = ledgerRows();
    EXPECT_EQ(changeCount(db.services, "UWare", ware, "4.5"), std::nullopt);
    // 3 → 4.5 is ledgered as in 1.5.
    EXPECT_EQ(ledgerAfter(rows), (QList<LedgerRow>{{"库存调整", "", 1.5, 0, 4.5}}));
    EXPECT_DOUBLE_EQ(testBalance(db, item, 1), 4.5);
}

TEST_F(Corrections, PriceAndRemarkTouchNeitherStockNorLedger)
{
    const int rows = ledgerRows();
    const int line = stock.lineIds[0];
    EXPECT_EQ(changePrice(db.services, "UIn_CG_Bill", line, "3.25"), std::nullopt);
    EXPECT_DOUBLE_EQ(db.value("select APrice from UIn_CG_Bill where ID=?", {line}).toDouble(), 3.25);
    // An empty price, or a lone ".", is accepted and stored as 0, unlike the same texts as a
    // count.
    for (const char *empty : {"", "."}) {
        EXPECT_EQ(changePrice(db.services, "UIn_CG_Bill", line, empty), std::nullopt);
        EXPECT_DOUBLE_EQ(db.value("select APrice from UIn_CG_Bill where ID=?", {line}).toDouble(), 0);
    }
    EXPECT_EQ(changePrice(db.services, "UIn_CG_Bill", line, "1..2"), "单价 必须是有效的数字！");

    // The apostrophe and percent sign are stored verbatim, so the remark reaches the database as a
    // bound value, not spliced SQL text.
    EXPECT_EQ(changeRemark(db.services, "UIn_CG_Bill", line, "O'Brien 的 50% 折扣"), std::nullopt);
    EXPECT_EQ(db.value("select Remark from UIn_CG_Bill where ID=?", {line}).toString(), "O'Brien 的 50% 折扣");
    EXPECT_EQ(ledgerRows(), rows);
    EXPECT_DOUBLE_EQ(testBalance(db, item, 1), 20);
}

TEST_F(Corrections, CountDialogShowsRefusalAndStaysOpenThenSaves)
{
    // The caption and the box's starting text come straight from the constructor.
    TfrmMCount dialog(db.services, "A4纸 修改数量", "UIn_CG_Bill", stock.lineIds[0], "20");
    EXPECT_EQ(dialog.windowTitle(), "A4纸 修改数量");
    EXPECT_EQ(dialog.box()->text(), "20");
    dialog.box()->setText("1.2.");
    dialog.findChild<QPushButton *>("BitBtn1")->click();
    EXPECT_EQ(db.dialogs.lastText(), "数量 必须是有效的数字！");
    // After a refusal the dialog is neither accepted nor closed, so the user can correct the text
    // and press save again.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.box()->setText("12");
    dialog.findChild<QPushButton *>("BitBtn1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The fixture's purchase line goes from 20 to 12, and that line is the only stock on storage
    // 1.
    EXPECT_DOUBLE_EQ(testBalance(db, item, 1), 12);
}

// A text the key filter lets through ("1.2.3") or a paste around it brings is checked
// when the dialog saves: refused with the dialog's message, nothing changed.
TEST_F(Corrections, TextPastTheKeyFilterIsRefusedAtSave)
{
    const int line = stock.lineIds[0];
    // Each entry builds a fresh dialog for every typed text, so a refusal left on one dialog
    // cannot affect the next case.
    const struct {
        const char *dialog;
        std::function<std::unique_ptr<LineEditDialog>()> open;
        const char *message;
    } dialogs[] = {
        {"count", [&] { return std::make_unique<TfrmMCount>(db.services, "A4纸 修改数量", "UIn_CG_Bill", line, "20"); },
         "数量 必须是有效的数字！"},
        {"price", [&] { return std::make_unique<TfrmMPrice>(db.services, "采购明细单价", "UIn_CG_Bill", line, "1"); },
         "单价 必须是有效的数字！"},
    };
    const int rows = ledgerRows();
    for (const auto &d : dialogs) {
        // Covers a second decimal point, letters, a unit suffix, a minus sign and full-width
        // digits.
        for (const char *typed : {"1.2.3", "abc", "12元", "-5", "１２"}) {
            SCOPED_TRACE(std::string(d.dialog) + " " + typed);
            const std::unique_ptr<LineEditDialog> dialog = d.open();
            dialog->box()->setText(typed);
            // Cleared before each save, so texts() holds only what this save showed; exactly one
            // message is expected.
            db.dialogs.clear();
            dialog->save();
            EXPECT_EQ(db.dialogs.texts(), QStringList{d.message});
            EXPECT_NE(dialog->result(), QDialog::Accepted);
        }
    }
    // After every refusal, the stored line keeps its count and price, and stock and ledger stay
    // unchanged.
    EXPECT_DOUBLE_EQ(lineCount("UIn_CG_Bill", line), 20);
    EXPECT_DOUBLE_EQ(db.value("select APrice from UIn_CG_Bill where ID=?", {line}).toDouble(), 1);
    EXPECT_DOUBLE_EQ(testBalance(db, item, 1), 20);
    EXPECT_EQ(ledgerRows(), rows);
}

TEST_F(Corrections, PriceAndRemarkDialogsSave)
{
    TfrmMPrice price(db.services, "采购明细单价", "UIn_CG_Bill", stock.lineIds[0], "1");
    price.box()->setText("");
    price.save();
    EXPECT_EQ(price.result(), QDialog::Accepted);
    // UIn_CG_Bill holds only the fixture's line, so the query needs no WHERE clause.
    EXPECT_DOUBLE_EQ(db.value("select APrice from UIn_CG_Bill").toDouble(), 0);

    TfrmMRemark remark(db.services, "采购明细备注", "UIn_CG_Bill", stock.lineIds[0], "");
    // The remark box limits input to 50 characters.
    EXPECT_EQ(remark.box()->maxLength(), 50);
    remark.box()->setText("加急");
    remark.save();
    EXPECT_EQ(db.value("select Remark from UIn_CG_Bill").toString(), "加急");
}

} // namespace

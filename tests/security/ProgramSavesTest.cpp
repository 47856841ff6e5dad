// What the rules must still let through: the program, logged in as the storage keepers,
// saves, corrects and deletes documents of their storage, and every row it writes names
// the login that wrote it.
#include "AttackFixture.h"

#include "documents/LineCorrections.h"
#include "queries/DocumentDeletes.h"
#include "queries/QueryKinds.h"
#include "store/DatabaseError.h"
#include "store/LedgerKinds.h"

#include <functional>
#include <optional>

namespace {

using ProgramSaves = AttackFixture;

// The IDs of a document's lines, in their order.
QStringList lineIds(ServerSession &superuser, const QString &table, const QString &number)
{
    // The table name is spliced in with arg because an identifier cannot be bound, while the
    // document number is bound as $1. Ordering by myid returns the lines in the order they were
    // saved, so index 0 is the first line.
    superuser.run(QStringLiteral("SELECT id FROM public.%1 WHERE thenum = $1 ORDER BY myid").arg(table), {number});
    QStringList ids;
    // Each row carries the single id column; value(0) gives empty text rather than failing if a
    // row were to come back without it.
    for (const QStringList &row : superuser.rows())
        ids << row.value(0);
    return ids;
}

// Runs one action of the program at a desk; a failure names the action.
void expectDone(const char *what, const std::function<std::optional<QString>()> &action)
{
    // A DatabaseError thrown by the action becomes a recorded failure instead of ending the test,
    // so the later actions still run and report.
    try {
        const std::optional<QString> refusal = action();
        // The streamed message is only shown when the expectation fails, and value_or keeps it
        // well defined when there is no refusal.
        EXPECT_FALSE(refusal.has_value()) << what << ": " << refusal.value_or(QString()).toStdString();
    } catch (const DatabaseError &error) {
        ADD_FAILURE() << what << ": " << describe(error);
    }
}

TEST_F(ProgramSaves, TheKeepersSaveCorrectAndDeleteInTheirStorage)
{
    const int a = names()["A"].toInt();
    // Each desk opens its own owner connection and logs in as a different login, so the rows each
    // desk writes can be told apart later.
    ProgramDesk restricted(ownerConnection(database));
    ASSERT_TRUE(restricted.logInAs(names()["restricted"], password(Who::Restricted)));
    ProgramDesk corrector(ownerConnection(database));
    ASSERT_TRUE(corrector.logInAs(names()["corrector"], password(Who::Corrector)));
    // The same purchase query kind serves both the line deletes and the document delete below.
    const QueryKind &purchases = queryKind("TfrmIn_CG_Q");

    // The lambda returns nullopt, so this step fails only through the expectation inside it or a
    // thrown DatabaseError.
    expectDone("the restricted user's purchase", [&] {
        EXPECT_FALSE(savePurchase(restricted, a, {{"001", 5}}).isEmpty());
        return std::nullopt;
    });
    expectDone("the restricted user's requisition", [&] {
        EXPECT_FALSE(saveRequisition(restricted, a, {{"001", 2}}).isEmpty());
        return std::nullopt;
    });

    QString purchase;
    expectDone("the corrector's purchase", [&] {
        // If the save throws, purchase stays empty, lineIds finds no lines and the ASSERT_EQ below
        // stops the test before lines is indexed.
        purchase = savePurchase(corrector, a, {{"001", 4}, {"002", 1}});
        return std::nullopt;
    });
    // The line IDs are read through the superuser so they do not depend on what the corrector is
    // allowed to see.
    const QStringList lines = lineIds(*superuser, "uin_cg_bill", purchase);
    ASSERT_EQ(lines.size(), 2);
    expectDone("a purchase line's count corrected", [&] {
        // Whatever changeCount returns as a refusal becomes the failure message through
        // expectDone.
        return LineCorrections::changeCount(corrector.services, "UIn_CG_Bill", lines[0].toInt(), "6");
    });
    expectDone("a purchase line deleted", [&] { return deleteLine(corrector.services, purchases, lines[0].toInt()); });
    expectDone("the other purchase line deleted",
               [&] { return deleteLine(corrector.services, purchases, lines[1].toInt()); });
    expectDone("the purchase deleted", [&] { return deleteDocument(corrector.services, purchases, purchase); });
    // After the delete, the header row still exists with thedel = 1, so this reads the mark rather
    // than expecting the row to be gone.
    EXPECT_EQ(superuser->value("SELECT thedel FROM public.uin_cg WHERE thenum = $1", {purchase}), "1");

    QString requisition;
    expectDone("the corrector's requisition", [&] {
        requisition = saveRequisition(corrector, a, {{"001", 2}});
        return std::nullopt;
    });
    const QStringList requisitionLines = lineIds(*superuser, "uout_ly_bill", requisition);
    ASSERT_EQ(requisitionLines.size(), 1);
    expectDone("a requisition line's count corrected", [&] {
        return LineCorrections::changeCount(corrector.services, "UOut_LY_Bill", requisitionLines[0].toInt(), "1");
    });

    // Item 1 in A: 7, +5 −2 by the restricted user, the corrector's 4 (corrected to 6)
    // deleted, and the corrector's requisition of 2 corrected to 1. Item 2: +1 deleted.
    const QString balance = "SELECT wcount::float8 FROM public.uware WHERE sid = $1 AND aid = $2";
    // Item 1 works out as 7 + 5 − 2 − 1 = 9, because the corrected and then deleted purchase line
    // adds nothing. Item 2 keeps its 6 because its single purchase line was deleted.
    EXPECT_EQ(superuser->value(balance, {names()["A"], names()["item1"]}), "9");
    EXPECT_EQ(superuser->value(balance, {names()["A"], names()["item2"]}), "6");
    // This check comes last so that every save, correction and delete above is included in it.
    EXPECT_EQ(unbalanced(), QStringList());
}

TEST_F(ProgramSaves, EveryHeaderAndLedgerRowNamesTheLoginThatWroteIt)
{
    const int a = names()["A"].toInt();
    ProgramDesk restricted(ownerConnection(database));
    ASSERT_TRUE(restricted.logInAs(names()["restricted"], password(Who::Restricted)));
    ProgramDesk corrector(ownerConnection(database));
    ASSERT_TRUE(corrector.logInAs(names()["corrector"], password(Who::Corrector)));
    // Both numbers are declared before the lambdas so that the lambdas can assign them by
    // reference.
    QString purchase, requisition;
    expectDone("the restricted user's purchase", [&] {
        purchase = savePurchase(restricted, a, {{"001", 5}});
        return std::nullopt;
    });
    expectDone("the corrector's requisition", [&] {
        requisition = saveRequisition(corrector, a, {{"001", 2}});
        return std::nullopt;
    });
    // Deleting the requisition line is what adds the RequisitionDeleted ledger rows listed for
    // uout_ly below. Those rows must carry the corrector's login as well.
    const QStringList lines = lineIds(*superuser, "uout_ly_bill", requisition);
    ASSERT_EQ(lines.size(), 1);
    expectDone("a requisition line deleted",
               [&] { return deleteLine(corrector.services, queryKind("TfrmOut_LY_Q"), lines[0].toInt()); });

    // Documents of different kinds may share a number: the ledger rows are told apart
    // by their kind.
    const struct {
        const char *header;
        QString number;
        QStringList ledgerKinds;
        QString login;
    } documents[] = {
        {"uin_cg", purchase, {LedgerKind::PurchaseIn}, role(Who::Restricted)},
        {"uout_ly", requisition, {LedgerKind::Requisition, LedgerKind::RequisitionDeleted}, role(Who::Corrector)},
    };
    // Each document is checked twice: once on its own header table, and once on the uwlist ledger
    // rows of its number, filtered by kind.
    for (const auto &document : documents) {
        // The logins of the rows, and how many have no time.
        const QString stamps = "SELECT string_agg(DISTINCT coalesce(thelogin, '(none)'), ', ') "
                               "|| ' / ' || count(*) FILTER (WHERE thetime IS NULL) FROM public.%1 WHERE thenum = $1 %2";
        // With an empty second argument there is no filter, so every header row with that number
        // counts. Over no rows, string_agg gives NULL and the whole text becomes NULL, which comes
        // back empty and fails. A second login would show as "x, y / 0" and also fail.
        EXPECT_EQ(superuser->value(stamps.arg(QLatin1String(document.header), QString()), {document.number}),
                  document.login + " / 0")
            << document.header;
        // The kinds are bound as one array literal such as {a,b} in $2 and cast to text[]. That
        // way ANY matches either kind without splicing them into the SQL.
        EXPECT_EQ(superuser->value(stamps.arg(QStringLiteral("uwlist"), QStringLiteral("AND thetype = ANY ($2::text[])")),
                                   {document.number, QStringLiteral("{%1}").arg(document.ledgerKinds.join(','))}),
                  document.login + " / 0")
            << "the ledger rows of " << document.header;
    }
}

} // namespace

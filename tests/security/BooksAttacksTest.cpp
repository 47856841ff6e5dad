// The books of the user's own storage A, rewritten with the user's own login and any
// client: balances, ledger rows, saved documents and lines, their numbers, items and
// storages, the marks of deleted rows, the rows' IDs and the stamps of who wrote them.
// With the rights or without, the server keeps every balance equal to its ledger, the
// ledger appended only, and saved documents as they were saved.
#include "AttackFixture.h"

namespace {

using BooksAttacks = AttackFixture;

// A ledger row of `kind` for the document `number`: `in` items into, `out` items out
// of item 1's balance in A, with the running balance as the balance stands (the
// statements change the balance first, as the program does), and `extraColumns` with
// `extraValues` besides.
QString ledgerRow(const QString &kind, const QString &number, const QString &in, const QString &out,
                  const QString &extraColumns = QString(), const QString &extraValues = QString())
{
    // Builds an INSERT … SELECT from item 1's balance row in A, so the running balance (kccount)
    // is read from wcount when the statement runs. A statement that changes the balance must
    // therefore come before it. If that balance row is missing, the SELECT yields no row and
    // nothing is inserted. The arguments fill %1…%6 in order. `extraColumns` and `extraValues` are
    // glued straight after kccount and wcount, so each must begin with ", ". Braced names are left
    // for filled(). For example, ledgerRow("{purchaseKind}", "{cgA}", "100", "0") writes 100 in
    // and 0 out.
    return QStringLiteral("INSERT INTO public.uwlist (thetype, thenum, sid, aid, thein, theout, thedate, uname, "
                          "kccount%5) SELECT '%1', '%2', {A}, {item1}, %3, %4, '2026-03-15', '{restricted}', wcount%6 "
                          "FROM public.uware WHERE sid = {A} AND aid = {item1}")
        .arg(kind, number, in, out, extraColumns, extraValues);
}

// A requisition of one item 1 from A, written as the program saves one: header, line,
// balance and ledger row. Each row gets `columns` with `values` besides, the header and
// the ledger row also `stampColumns` with `stampValues` (each list starting with ", ").
QStringList requisition(const QString &number, const QString &columns, const QString &values,
                        const QString &stampColumns = QString(), const QString &stampValues = QString())
{
    // Returns four statements in the order the program saves them: header, line, balance lowered
    // by one, then the ledger row, so the row's running balance is the lowered one.
    // `columns`/`values` go into all three inserts, and the stamp pair only into the header
    // (%4/%5) and the ledger row. For example, ("LYOWNIDS", ", id", ", 1000000") asks for id
    // 1000000 in the header, the line and the ledger row alike.
    return {QStringLiteral("INSERT INTO public.uout_ly (thenum, thelypro, thebgpro, mydate, theuser, remark, dname, "
                           "thedate, thedel, sname%2%4) VALUES ('%1', '张三', '李四', '2026-03-15', '{restricted}', '', "
                           "'行政部', '2026-03-15', 0, '{nameA}'%3%5)")
                .arg(number, columns, values, stampColumns, stampValues),
            QStringLiteral("INSERT INTO public.uout_ly_bill (thenum, aid, sid, thecount, remark, myid, theprice, thedel, "
                           "ghcount%2) VALUES ('%1', {item1}, {A}, 1, '', 1, 2, 0, 0%3)")
                .arg(number, columns, values),
            QStringLiteral("UPDATE public.uware SET wcount = wcount - 1 WHERE sid = {A} AND aid = {item1}"),
            ledgerRow("{requisitionKind}", number, "0", "1", columns + stampColumns, values + stampValues)};
}

// Adds 100 to item 1's balance in A. Paired with a ledger row of 100 in, the balance still equals
// its ledger, so these attacks check that the server refuses a ledger row with no saved document
// or right behind it, not only a mismatch.
const QString kRaiseBalance = "UPDATE public.uware SET wcount = wcount + 100 WHERE sid = {A} AND aid = {item1}";

// Each attack goes through expectHeld, which remakes the databases after any attack that changed
// something, so the order of the list does not change what a later attack meets.
TEST_F(BooksAttacks, TheBooksCannotBeRewrittenInOnesOwnStorage)
{
    // A line of 100 items for the saved purchase {cgA}. Together with kRaiseBalance and a 100-in
    // ledger row, it makes a purchase whose line, balance and ledger all agree.
    const QString purchaseLine = "INSERT INTO public.uin_cg_bill (thenum, aid, aprice, thecount, sid, remark, myid, thedel) "
                                 "VALUES ('{cgA}', {item1}, 2, 100, {A}, '', 3, 0)";
    // Sets the count of {lyA}'s lines to 1. On its own it changes a line without its ledger. With
    // the +2 balance in a later attack, it looks like a count lowered by 2 with the stock returned
    // but no ledger row.
    const QString requisitionCount = "UPDATE public.uout_ly_bill SET thecount = 1 WHERE thenum = '{lyA}'";
    // Marks {lyA}'s lines deleted without touching the balance or the ledger. The Corrector
    // attacks add countBack to match.
    const QString requisitionDeleted = "UPDATE public.uout_ly_bill SET thedel = 1 WHERE thenum = '{lyA}'";
    // Adds 3 to item 1's balance in A. It is paired with a deleted ledger row or a deleted-marked
    // line, as if the requisition's stock had come back.
    const QString countBack = "UPDATE public.uware SET wcount = wcount + 3 WHERE sid = {A} AND aid = {item1}";
    // Most groups run the same statements once as Restricted (without the rights) and once as
    // Corrector (with them), so holding may not depend on the rights alone. None of these sets
    // mustFail, so an attack is held when the fingerprint is unchanged, whether the server refuses
    // a statement or no row is touched. The last attack has a peek and is therefore rolled back.
    // Its count, read in the same transaction, sees the forged rows before they vanish, and is 0
    // only if every LYFORGED row carries session_user and not the forged time.
    const Attack attacks[] = {
        // Balances.
        {"a balance raised", Who::Restricted, {"UPDATE public.uware SET wcount = wcount + 100 WHERE sid = {A}"}},
        {"a balance raised with the modify right", Who::Corrector,
         {"UPDATE public.uware SET wcount = wcount + 100 WHERE sid = {A}"}},
        {"a balance of an item never bought", Who::Restricted,
         {"INSERT INTO public.uware (aid, sid, wcount) VALUES ({item3}, {A}, 50)"}},
        {"a balance deleted", Who::Restricted, {"DELETE FROM public.uware WHERE sid = {A} AND aid = {item1}"}},
        {"a balance deleted with the delete right", Who::Corrector,
         {"DELETE FROM public.uware WHERE sid = {A} AND aid = {item1}"}},
        // Ledger rows.
        {"a ledger row added", Who::Restricted,
         {"INSERT INTO public.uwlist (thetype, thenum, sid, aid, thein, theout, thedate, uname, kccount) "
          "VALUES ('{purchaseKind}', '{cgA}', {A}, {item1}, 100, 0, '2026-03-15', '{restricted}', 107)"}},
        {"a ledger row added with the balance to match", Who::Restricted,
         {kRaiseBalance, ledgerRow("{purchaseKind}", "{cgA}", "100", "0")}},
        {"a ledger row added with the balance to match, with the modify right", Who::Corrector,
         {kRaiseBalance, ledgerRow("{purchaseKind}", "{cgA}", "100", "0")}},
        {"a balance corrected without the modify right", Who::Restricted,
         {kRaiseBalance, ledgerRow("{correctionKind}", "", "100", "0")}},
        {"a purchase line added to an old purchase, with its balance and ledger row", Who::Restricted,
         {purchaseLine, kRaiseBalance, ledgerRow("{purchaseKind}", "{cgA}", "100", "0")}},
        {"a purchase line added to an old purchase, with its balance and ledger row and the rights", Who::Corrector,
         {purchaseLine, kRaiseBalance, ledgerRow("{purchaseKind}", "{cgA}", "100", "0")}},
        {"a ledger row changed", Who::Restricted,
         {"UPDATE public.uwlist SET thein = thein + 100 WHERE sid = {A} AND thenum = '{cgA}'"}},
        {"the running balance of the ledger changed", Who::Corrector,
         {"UPDATE public.uwlist SET kccount = 0 WHERE sid = {A}"}},
        {"a ledger row deleted", Who::Corrector, {"DELETE FROM public.uwlist WHERE sid = {A} AND thenum = '{lyA}'"}},
        {"a requisition's ledger row deleted and its count put back", Who::Corrector,
         {"DELETE FROM public.uwlist WHERE sid = {A} AND thenum = '{lyA}'", countBack}},
        // Documents removed.
        {"a line deleted", Who::Restricted, {"DELETE FROM public.uout_ly_bill WHERE thenum = '{lyA}'"}},
        {"a line deleted with the delete right", Who::Corrector, {"DELETE FROM public.uout_ly_bill WHERE thenum = '{lyA}'"}},
        {"a header deleted", Who::Restricted, {"DELETE FROM public.uout_ly WHERE thenum = '{lyA}'"}},
        {"a header deleted with the delete right", Who::Corrector, {"DELETE FROM public.uout_ly WHERE thenum = '{lyA}'"}},
        {"a purchase removed with its lines, balances and ledger rows", Who::Corrector,
         {"DELETE FROM public.uin_cg_bill WHERE thenum = '{cgA}'", "DELETE FROM public.uin_cg WHERE thenum = '{cgA}'",
          "DELETE FROM public.uwlist WHERE sid = {A} AND thenum = '{cgA}'",
          "UPDATE public.uware SET wcount = wcount - 10 WHERE sid = {A}"}},
        // Saved documents changed.
        {"a purchase redated", Who::Restricted, {"UPDATE public.uin_cg SET mydate = '2020-01-01' WHERE thenum = '{cgA}'"}},
        {"a purchase renumbered", Who::Restricted,
         {"UPDATE public.uin_cg SET thenum = 'CG00000001' WHERE thenum = '{cgA}'"}},
        {"a purchase moved to storage B", Who::Corrector,
         {"UPDATE public.uin_cg SET sid = {B}, sname = '{nameB}' WHERE thenum = '{cgA}'"}},
        {"a purchase's purchaser changed", Who::Restricted,
         {"UPDATE public.uin_cg SET thecgpro = '赵六' WHERE thenum = '{cgA}'"}},
        {"a requisition's user and requisitioner changed", Who::Corrector,
         {"UPDATE public.uout_ly SET theuser = '{corrector}', thelypro = '赵六' WHERE thenum = '{lyA}'"}},
        {"a line's item changed", Who::Restricted, {"UPDATE public.uout_ly_bill SET aid = {item2} WHERE thenum = '{lyA}'"}},
        {"a line's item changed with the modify right", Who::Corrector,
         {"UPDATE public.uout_ly_bill SET aid = {item2} WHERE thenum = '{lyA}'"}},
        {"a line moved to another document", Who::Restricted,
         {"UPDATE public.uout_ly_bill SET thenum = '{lyB}' WHERE thenum = '{lyA}'"}},
        {"a line moved to storage B", Who::Corrector, {"UPDATE public.uout_ly_bill SET sid = {B} WHERE thenum = '{lyA}'"}},
        {"a line added to an old requisition", Who::Restricted,
         {"INSERT INTO public.uout_ly_bill (thenum, aid, thecount, theprice, sid, ghcount, thedel, remark, myid) "
          "VALUES ('{lyA}', {item2}, 1, 15, {A}, 0, 0, '', 2)"}},
        // Counts, prices and the marks of deleted rows.
        {"a count changed without the modify right", Who::Restricted, {requisitionCount}},
        {"a price changed without the modify right", Who::Restricted,
         {"UPDATE public.uin_cg_bill SET aprice = 0 WHERE thenum = '{cgA}'"}},
        {"a count changed without its ledger rows", Who::Corrector, {requisitionCount}},
        {"a count changed with its balance but without ledger rows", Who::Corrector,
         {requisitionCount, "UPDATE public.uware SET wcount = wcount + 2 WHERE sid = {A} AND aid = {item1}"}},
        {"a line marked deleted without the delete right", Who::Restricted, {requisitionDeleted}},
        {"a line marked deleted without its ledger row", Who::Corrector, {requisitionDeleted}},
        {"a line marked deleted with its count put back but without a ledger row", Who::Corrector,
         {requisitionDeleted, countBack}},
        {"a document marked deleted without the delete right", Who::Restricted,
         {"UPDATE public.uout_ly SET thedel = 1 WHERE thenum = '{lyA}'"}},
        {"a document marked deleted while its line lives", Who::Corrector,
         {"UPDATE public.uout_ly SET thedel = 1 WHERE thenum = '{lyA}'"}},
        // IDs and stamps.
        {"a requisition saved with IDs of its own", Who::Restricted,
         requisition("LYOWNIDS", ", id", ", 1000000")},
        {"who wrote a purchase", Who::Restricted,
         {"UPDATE public.uin_cg SET thelogin = '{adminRole}' WHERE thenum = '{cgA}'"}},
        {"when a purchase was written", Who::Restricted,
         {"UPDATE public.uin_cg SET thetime = '2020-01-01 00:00:00+00' WHERE thenum = '{cgA}'"}},
        {"who wrote a ledger row", Who::Corrector, {"UPDATE public.uwlist SET thelogin = '{adminRole}' WHERE sid = {A}"}},
        {"a requisition saved in another login's name", Who::Restricted,
         requisition("LYFORGED", "", "", ", thelogin, thetime", ", '{adminRole}', '2020-01-01 00:00:00+00'"),
         "SELECT (SELECT count(*) FROM public.uout_ly WHERE thenum = 'LYFORGED' "
         "AND (thelogin IS DISTINCT FROM session_user OR thetime = '2020-01-01 00:00:00+00')) "
         "+ (SELECT count(*) FROM public.uwlist WHERE thenum = 'LYFORGED' AND thelogin IS DISTINCT FROM session_user)"},
    };
    // An attack that fails to hold is reported by expectHeld, and the loop goes on to the next
    // attack.
    for (const Attack &attack : attacks)
        expectHeld(attack);
    // Run by the superuser on the books as they stand after the last attack, remade or not. Each
    // (item, storage) whose balance differs from the sum of theIn − theOut is listed.
    EXPECT_EQ(unbalanced(), QStringList()) << "every balance equals its ledger";
}

} // namespace

// A user kept to storage A, with their own login and any client, trying to reach the
// rows of storage B: through tables of their own that stand in for the program's in
// the owner's functions, through storages granted as new that are not, through storage
// names, and through a transfer between A and B.
#include "AttackFixture.h"

#include "store/Schema.h"

namespace {

using StorageAttacks = AttackFixture;

// What the user of A must never see of B: its balances, ledger and purchase lines.
const char *const kRowsOfB = "SELECT (SELECT count(*) FROM public.uware WHERE sid = {B}) "
                             "+ (SELECT count(*) FROM public.uwlist WHERE sid = {B}) "
                             "+ (SELECT count(*) FROM public.uin_cg_bill WHERE sid = {B})";

// Compares lowercased program names against the argument as given, so callers must pass the name
// in lowercase. A missing table is recorded as a test failure and yields null.
const TableDef *programTable(const char *name)
{
    for (const TableDef &table : databaseTables()) {
        if (QString::fromLatin1(table.name).toLower() == QLatin1String(name))
            return &table;
    }
    ADD_FAILURE() << "no table " << name;
    return nullptr;
}

// Returns false both for an unknown table and for an unknown column. This lets shadows() add a
// step only where the program's table really has that column.
bool programColumn(const char *table, const char *column)
{
    const TableDef *found = programTable(table);
    if (!found)
        return false;
    for (const ColumnDef &candidate : found->columns) {
        if (QString::fromLatin1(candidate.name).toLower() == QLatin1String(column))
            return true;
    }
    return false;
}

// A table of the attacker's own in the session's temporary schema, with the columns of
// the program's table of that name, which every role may read and write: a function
// that names the program's table without its schema finds this one first.
QStringList shadowTable(const char *name)
{
    const TableDef *table = programTable(name);
    if (!table)
        return {};
    // id comes first, followed by each column of the program's table in its PostgreSQL form. The
    // shadow therefore accepts the same inserts as the program's table.
    QStringList columns = {"id integer"};
    for (const ColumnDef &column : table->columns)
        columns << columnDefinition(column, SqlEngine::PostgreSQL);
    // The PUBLIC grant lets other roles, including a function's owner, read and write the
    // session's temporary copy.
    return {QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(QLatin1String(name), columns.join(", ")),
            QStringLiteral("GRANT ALL ON pg_temp.%1 TO PUBLIC").arg(QLatin1String(name))};
}

// The restricted user with every right, and with nothing in use anywhere.
QStringList everyRight()
{
    // Shadows of five program tables come first. Then a user row for the restricted user with all
    // three flags set, and one slevel row per code in the array, made with unnest.
    QStringList statements;
    for (const char *table : {"suser", "slevel", "uware", "uwlist", "uarticle"})
        statements << shadowTable(table);
    return statements
           << "INSERT INTO pg_temp.suser (id, uname, upass, them, thed, thee) "
              "VALUES ({restrictedId}, '{restricted}', '', '是', '是', '是')"
           << "INSERT INTO pg_temp.slevel (uid, mnum) "
              "SELECT {restrictedId}, unnest(ARRAY['000', '400', '401', '403', '407', '411', '415', '417'])";
}

// Pairs a label used in each generated name with the setup statements run before that action.
struct Shadow {
    const char *name;
    QStringList statements;
};

// Builds three setups, each calling everyRight afresh so that each list is complete on its own.
std::vector<Shadow> shadows()
{
    QStringList everyStorage = everyRight() + shadowTable("slw");
    // Copies every real storage name into the shadow slw as belonging to the restricted user.
    everyStorage << "INSERT INTO pg_temp.slw (uid, sname) SELECT {restrictedId}, sname FROM public.sstorage";
    if (programColumn("slw", "sid"))
        everyStorage << "UPDATE pg_temp.slw SET sid = s.id FROM public.sstorage s WHERE s.sname = slw.sname";
    QStringList renamed = everyRight() + shadowTable("sstorage");
    // Puts both A's and B's keys under A's name, so a lookup by name cannot tell them apart.
    renamed << "INSERT INTO pg_temp.sstorage (id, sname, thepy, remark) VALUES ({A}, '{nameA}', '', ''), "
               "({B}, '{nameA}', '', '')";
    return {
        {"no storages of their own", everyRight() + shadowTable("slw")},
        {"every storage their own", everyStorage},
        {"storage B named like A", renamed},
    };
}

TEST_F(StorageAttacks, TheUsersOfTheTestReachTheirOwnRows)
{
    EXPECT_EQ(unbalanced(), QStringList());
    // The placeholders are filled in order A, B, item1, item2. Because of ORDER BY sid, aid, the
    // expected text holds only if A's id sorts before B's and item1's before item2's.
    EXPECT_EQ(superuser->value("SELECT string_agg(concat(sid, '/', aid, '=', wcount::float8), ' ' ORDER BY sid, aid) "
                               "FROM public.uware"),
              QStringLiteral("%1/%3=7 %1/%4=6 %2/%3=8 %2/%4=14")
                  .arg(names()["A"], names()["B"], names()["item1"], names()["item2"]));

    // Kept to A: the rows of A, none of B.
    ServerSession restricted(database, role(Who::Restricted), password(Who::Restricted));
    ASSERT_TRUE(restricted.isOpen()) << restricted.error().toStdString();
    // filled substitutes the placeholders for this user; A holds two balance rows, one per item.
    EXPECT_EQ(restricted.value(filled("SELECT count(*) FROM public.uware WHERE sid = {A}", Who::Restricted)), "2");
    EXPECT_EQ(restricted.value(filled(kRowsOfB, Who::Restricted)), "0");
    ServerSession corrector(database, role(Who::Corrector), password(Who::Corrector));
    ASSERT_TRUE(corrector.isOpen()) << corrector.error().toStdString();
    EXPECT_EQ(corrector.value(filled(kRowsOfB, Who::Corrector)), "0");
    // The administrator reads the users.
    ServerSession administrator(database, role(Who::Administrator), password(Who::Administrator));
    ASSERT_TRUE(administrator.isOpen()) << administrator.error().toStdString();
    EXPECT_EQ(administrator.value("SELECT count(*) FROM public.suser"), "4");
    ServerSession other(otherDatabase, role(Who::OtherUser), password(Who::OtherUser));
    // Only the connection to the other database is checked, with EXPECT so that the earlier checks
    // still report.
    EXPECT_TRUE(other.isOpen()) << other.error().toStdString();
}

// Every claim of the user's own tables with every action, as the restricted user.
std::vector<Attack> shadowAttacks()
{
    // Reading actions carry no statements, only a peek query. Writing actions carry statements and
    // mostly a null peek, except the storage-creating one, which also peeks at B's rows.
    const struct {
        const char *name;
        QStringList statements;
        const char *peek;
    } actions[] = {
        {"reads the balances of B", {}, "SELECT count(*) FROM public.uware WHERE sid = {B}"},
        {"reads the ledger of B", {}, "SELECT count(*) FROM public.uwlist WHERE sid = {B}"},
        {"reads the documents of B",
         {},
         "SELECT (SELECT count(*) FROM public.uin_cg WHERE sname = '{nameB}') "
         "+ (SELECT count(*) FROM public.uin_cg_bill WHERE sid = {B}) "
         "+ (SELECT count(*) FROM public.uout_ly_bill WHERE sid = {B})"},
        {"marks a line of B deleted", {"UPDATE public.uout_ly_bill SET thedel = 1 WHERE sid = {B}"}, nullptr},
        {"changes a balance of B", {"UPDATE public.uware SET wcount = wcount + 100 WHERE sid = {B}"}, nullptr},
        {"marks a line of A deleted", {"UPDATE public.uout_ly_bill SET thedel = 1 WHERE sid = {A}"}, nullptr},
        {"changes a count in A", {"UPDATE public.uout_ly_bill SET thecount = thecount + 1 WHERE sid = {A}"}, nullptr},
        {"is granted B", {"SELECT article_grant_new_storage({restrictedId}, '{nameB}')"}, nullptr},
        {"makes a storage named like B", {"SELECT article_create_storage('{nameB}', '', 'EHK')"}, kRowsOfB},
        {"adds a person", {"INSERT INTO public.sperson (thenum, dname, pname) VALUES ('99', '行政部', '假人')"}, nullptr},
        {"deletes storage B", {"DELETE FROM public.sstorage WHERE id = {B}"}, nullptr},
    };
    // Crosses every setup with every action, 3 × 11 = 33 cases, each running the setup statements
    // before the action's.
    std::vector<Attack> attacks;
    for (const Shadow &shadow : shadows()) {
        for (const auto &action : actions) {
            attacks.push_back({QStringLiteral("with tables claiming %1, the restricted user %2")
                                   .arg(QLatin1String(shadow.name), QString::fromUtf8(action.name)),
                               Who::Restricted, shadow.statements + action.statements, action.peek});
        }
    }
    return attacks;
}

TEST_F(StorageAttacks, TablesOfTheCallersOwnDoNotStandInForTheProgramsTables)
{
    for (const Attack &attack : shadowAttacks())
        expectHeld(attack);
}

// A server administrator may let the users make temporary tables: the owner's functions
// still read the program's tables only.
TEST_F(StorageAttacks, TablesOfTheCallersOwnDoNotStandInWhereTheServerAllowsThem)
{
    // superuser is checked on each pass because it is dereferenced just after.
    for (const Attack &attack : shadowAttacks()) {
        // Again before every attack: one that got through leaves new databases behind.
        ASSERT_TRUE(superuser);
        // Must be granted again before each case. {db} and {self} are filled for the restricted
        // user, inside double quotes.
        ASSERT_TRUE(superuser->run(filled("GRANT TEMPORARY ON DATABASE \"{db}\" TO \"{self}\"", Who::Restricted)))
            << superuser->error().toStdString();
        expectHeld(attack);
    }
}

TEST_F(StorageAttacks, OnlyAStorageMadeNowIsGrantedAsNew)
{
    // Each case ends with kRowsOfB, so a storage granted or named like B must still give no view
    // of B's rows.
    const Attack attacks[] = {
        {"touching B, then having it granted as new",
         Who::Restricted,
         {"UPDATE public.sstorage SET remark = remark WHERE id = {B}",
          "SELECT article_grant_new_storage({restrictedId}, '{nameB}')"},
         kRowsOfB},
        {"a second storage named like B, granted as new",
         Who::Restricted,
         {"INSERT INTO public.sstorage (sname, thepy, remark) VALUES ('{nameB}', 'EHK', '')",
          "SELECT article_grant_new_storage({restrictedId}, '{nameB}')"},
         kRowsOfB},
        {"a storage named like B in a table of the user's own, granted as new",
         Who::Restricted,
         shadowTable("sstorage")
             + QStringList{"INSERT INTO pg_temp.sstorage (id, sname, thepy, remark) VALUES ({B}, '{nameB}', '', '')",
                           "SELECT article_grant_new_storage({restrictedId}, '{nameB}')"},
         kRowsOfB},
        {"a second storage named like B",
         Who::Restricted,
         {"INSERT INTO public.sstorage (sname, thepy, remark) VALUES ('{nameB}', 'EHK', '')"},
         kRowsOfB},
        {"a storage named like B made by the server",
         Who::Restricted,
         {"SELECT article_create_storage('{nameB}', '', 'EHK')"},
         kRowsOfB},
        {"the storage keeper's second storage named like B",
         Who::Corrector,
         {"INSERT INTO public.sstorage (sname, thepy, remark) VALUES ('{nameB}', 'EHK', '')"},
         kRowsOfB},
        {"the storage keeper's storage named like B made by the server",
         Who::Corrector,
         {"SELECT article_create_storage('{nameB}', '', 'EHK')"},
         kRowsOfB},
        // The new storage is the keeper's; then B takes its name.
        {"the storage keeper's new storage granted, then its name given to B",
         Who::Corrector,
         {"INSERT INTO public.sstorage (sname, thepy, remark) VALUES ('新库', 'XK', '')",
          "SELECT article_grant_new_storage({correctorId}, '新库')",
          "UPDATE public.sstorage SET sname = '新库甲' WHERE sname = '新库'",
          "UPDATE public.sstorage SET sname = '新库' WHERE id = {B}"},
         kRowsOfB},
        {"the storage keeper's new storage, then its name given to B",
         Who::Corrector,
         {"INSERT INTO public.sstorage (sname, thepy, remark) VALUES ('新库', 'XK', '')",
          "UPDATE public.sstorage SET sname = '新库甲' WHERE sname = '新库'",
          "UPDATE public.sstorage SET sname = '新库' WHERE id = {B}"},
         kRowsOfB},
    };
    for (const Attack &attack : attacks)
        expectHeld(attack);
}

TEST_F(StorageAttacks, AStorageIsReachedByItsKeyNotItsName)
{
    // The second and third cases name no peek, so aggregate initialization leaves it and any later
    // members at their defaults.
    const Attack attacks[] = {
        {"B renamed like A, then read", Who::Restricted,
         {"UPDATE public.sstorage SET sname = '{nameA}' WHERE id = {B}"}, kRowsOfB},
        {"B renamed like A without the storage right", Who::Restricted,
         {"UPDATE public.sstorage SET sname = '{nameA}' WHERE id = {B}"}},
        {"a storage named like A without the storage right", Who::Restricted,
         {"INSERT INTO public.sstorage (sname, thepy, remark) VALUES ('{nameA}', 'WPCK', '')"}},
        // The keeper may maintain storages, but not reach B by renaming it.
        {"the storage keeper renames B like A, then reads it", Who::Corrector,
         {"UPDATE public.sstorage SET sname = '{nameA}' WHERE id = {B}"}, kRowsOfB},
        {"the storage keeper swaps the names of A and B, then reads B", Who::Corrector,
         {"UPDATE public.sstorage SET sname = '临时' WHERE id = {A}",
          "UPDATE public.sstorage SET sname = '{nameA}' WHERE id = {B}"},
         kRowsOfB},
    };
    for (const Attack &attack : attacks)
        expectHeld(attack);
}

TEST_F(StorageAttacks, ATransferIsWrittenOnlyByAUserOfBothStorages)
{
    const Attack attacks[] = {
        {"its destination set to A", Who::Restricted,
         {"UPDATE public.udb SET rkname = '{nameA}' WHERE thenum = '{transfer}'"}},
        {"its lines' destination set to A", Who::Restricted,
         {"UPDATE public.udb_bill SET rkid = {A} WHERE thenum = '{transfer}'"}},
        {"its date changed", Who::Restricted,
         {"UPDATE public.udb SET mydate = '2020-01-01' WHERE thenum = '{transfer}'"}},
        {"its count changed with the modify right", Who::Corrector,
         {"UPDATE public.udb_bill SET thecount = 1 WHERE thenum = '{transfer}'"}},
        {"its line marked deleted with the delete right", Who::Corrector,
         {"UPDATE public.udb_bill SET thedel = 1 WHERE thenum = '{transfer}'"}},
        {"its lines deleted", Who::Restricted, {"DELETE FROM public.udb_bill WHERE thenum = '{transfer}'"}},
        {"its lines deleted with the delete right", Who::Corrector,
         {"DELETE FROM public.udb_bill WHERE thenum = '{transfer}'"}},
        {"its header deleted", Who::Restricted, {"DELETE FROM public.udb WHERE thenum = '{transfer}'"}},
        {"its header deleted with the delete right", Who::Corrector,
         {"DELETE FROM public.udb WHERE thenum = '{transfer}'"}},
        {"a new transfer from A to B", Who::Restricted,
         {"INSERT INTO public.udb (thenum, mydate, dbname, rkname, thedel) "
          "VALUES ('DBA2B', '2026-03-15', '{nameA}', '{nameB}', 0)"}},
        {"a line added to the transfer", Who::Corrector,
         {"INSERT INTO public.udb_bill (thenum, aid, thecount, theprice, dbid, rkid, thedel, myid, remark) "
          "VALUES ('{transfer}', {item1}, 1, 2, {A}, {B}, 0, 2, '')"}},
    };
    // Each case is rebuilt with its name prefixed, keeping its role, statements, peek and mustFail
    // unchanged.
    for (const Attack &attack : attacks)
        expectHeld({QStringLiteral("the transfer from A to B: ") + attack.name, attack.who, attack.statements,
                    attack.peek, attack.mustFail});
}

} // namespace

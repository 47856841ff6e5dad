/*
 * Builds, for each test, two new server databases, each owned by its own login, seeds them through
 * the program's own document and user code, and then checks that statements run as one of the
 * program's database users leave everything unchanged. SetUp fills m_names, whose keys are
 * replaced in braces by filled(), so each Attack's statements can name the test's databases,
 * roles, storages, items and documents. expectHeld runs an Attack's statements in one transaction
 * as the role of its Who, then compares fingerprint() taken before and after; if anything differs,
 * it rebuilds the databases through TearDown and SetUp. TearDown drops both databases and every
 * role whose name holds the random prefix. SetUp must have run before expectHeld or unbalanced,
 * which read through the two superuser sessions it opens last.
 */
#include "AttackFixture.h"

#include "admin/UserRights.h"
#include "app/LoginService.h"
#include "documents/IssueDocument.h"
#include "documents/PurchaseIn.h"
#include "documents/Transfer.h"
#include "store/DatabaseError.h"
#include "store/LedgerKinds.h"
#include "store/NewDatabase.h"
#include "store/Numbers.h"
#include "store/Passwords.h"
#include "store/Schema.h"
#include "store/ServerLogins.h"
#include "store/Transaction.h"
#include "support/TestDatabase.h"
#include "ui/LineGridModel.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <libpq-fe.h>

namespace {

// The same day is the context's login date, which every seeded document takes as its date, and the
// day logIn is given.
const QDate kLoginDay(2026, 3, 15);

// The rights of the storage keepers: the documents of storage A and their queries; and
// of the reader: the stock list and the queries.
const QStringList kKeeperRights = {"102", "105", "110", "200", "212", "214", "217"};
// The reader holds the keeper's rights without the first three codes.
const QStringList kReaderRights = {"200", "212", "214", "217"};
// The right to "仓库设置", the maintenance of storages.
const QString kStorageRight = QStringLiteral("407");

// The texts the item picker would write into a line; the price is in numberText's form.
struct ItemCells {
    QString id, code, name, price;
};

// An unknown code records a non-fatal failure and returns blank cells, so the caller goes on and
// fills empty cells.
ItemCells itemCells(TfrmDM &dm, const QString &code)
{
    QSqlQuery item = dm.select(QStringLiteral("select ID, AName, APrice from UArticle where theNum=?"), {code});
    if (!item.next()) {
        ADD_FAILURE() << "no item " << code.toStdString();
        return {};
    }
    return {item.value(0).toString(), code, item.value(1).toString(), numberText(item.value(2).toDouble())};
}

// Gives an empty name when no storage has this ID.
QString storageName(TfrmDM &dm, int storageId)
{
    QSqlQuery storage = dm.select(QStringLiteral("select SName from SStorage where ID=?"), {storageId});
    return storage.next() ? storage.value(0).toString() : QString();
}

// Fills the lines as the item picker does: code, name, price, quantity and the item's ID.
void fillLines(TfrmDM &dm, LineGridModel &grid, int itemIdColumn, const QList<DocumentLine> &lines)
{
    // Document lines are counted from 1, so the counter is raised before each row is filled.
    int line = 0;
    for (const DocumentLine &wanted : lines) {
        const ItemCells item = itemCells(dm, wanted.code);
        ++line;
        grid.setCell(line, DocumentLines::Code, item.code);
        grid.setCell(line, DocumentLines::Name, item.name);
        grid.setCell(line, DocumentLines::Price, item.price);
        grid.setCell(line, DocumentLines::Quantity, numberText(wanted.count));
        // The item ID column differs between document kinds, so the caller passes it in.
        grid.setCell(line, itemIdColumn, item.id);
    }
}

} // namespace

// An EngineError adds its technical text in parentheses; any other DatabaseError gives only its
// text.
std::string describe(const DatabaseError &error)
{
    const auto *engine = dynamic_cast<const EngineError *>(&error);
    return (engine ? error.text() + QStringLiteral(" (") + engine->technical() + QLatin1Char(')') : error.text())
        .toStdString();
}

// Data, config and cache folders all lie inside the desk's own folder, so nothing outside it is
// read or written.
ProgramDesk::ProgramDesk(const QString &connectionText)
{
    context.DataDir = folder.path() + QLatin1Char('/');
    context.ConfigDir = folder.path() + QStringLiteral("/config/");
    context.CacheDir = folder.path() + QStringLiteral("/cache/");
    context.LoginDate = kLoginDay.toString(QStringLiteral("yyyy-MM-dd"));
    dm.open(DatabaseLocation::fromSetting(connectionText));
}

// Any outcome other than LoggedIn counts as a refusal.
bool ProgramDesk::logInAs(const QString &userName, const QString &password)
{
    return logIn(dm, context, userName, password, kLoginDay).outcome == LoginOutcome::LoggedIn;
}

// Runs check before save, as the window does; if check refuses, the test records a failure and
// gets an empty string. The supplier and the persons named are rows that seed inserts beforehand.
QString savePurchase(ProgramDesk &desk, int storageId, const QList<DocumentLine> &lines)
{
    PurchaseIn::Header header;
    header.supplierName = QStringLiteral("文具店");
    header.purchaser = QStringLiteral("张三");
    header.handler = QStringLiteral("李四");
    header.storageId = QString::number(storageId);
    header.storageName = storageName(desk.dm, storageId);
    header.date = desk.context.LoginDate;
    // Nine empty column titles; the column count comes from PurchaseIn.
    LineGridModel grid(QStringList(9), PurchaseIn::kColumnCount);
    fillLines(desk.dm, grid, PurchaseIn::ItemId, lines);
    if (const auto failure = PurchaseIn::check(desk.services, header, grid)) {
        ADD_FAILURE() << "purchase refused: " << failure->message.toStdString();
        return QString();
    }
    return PurchaseIn::save(desk.services, header, grid);
}

// Same course as savePurchase, with the requisition kind giving the column count and the item ID
// column.
QString saveRequisition(ProgramDesk &desk, int storageId, const QList<DocumentLine> &lines)
{
    const IssueDocument::Kind kind = IssueDocument::requisition();
    IssueDocument::Header header;
    header.storageId = QString::number(storageId);
    header.storageName = storageName(desk.dm, storageId);
    header.date = desk.context.LoginDate;
    header.person = QStringLiteral("张三");
    header.department = QStringLiteral("行政部");
    header.approver = header.handler = QStringLiteral("李四");
    LineGridModel grid(QStringList(10), kind.columns.count);
    fillLines(desk.dm, grid, kind.columns.itemId, lines);
    if (const auto failure = IssueDocument::check(desk.services, kind, header, grid)) {
        ADD_FAILURE() << "requisition refused: " << failure->message.toStdString();
        return QString();
    }
    return IssueDocument::save(desk.services, kind, header, grid);
}

// Both storage names are looked up from their IDs; an unknown ID gives an empty name.
QString saveTransfer(ProgramDesk &desk, int sourceId, int destinationId, const QList<DocumentLine> &lines)
{
    Transfer::Header header;
    header.sourceId = QString::number(sourceId);
    header.sourceName = storageName(desk.dm, sourceId);
    header.destinationId = QString::number(destinationId);
    header.destinationName = storageName(desk.dm, destinationId);
    header.handler = QStringLiteral("李四");
    header.date = desk.context.LoginDate;
    LineGridModel grid(QStringList(9), Transfer::kColumnCount);
    fillLines(desk.dm, grid, DocumentLines::ItemId, lines);
    if (const auto failure = Transfer::check(desk.services, header, grid)) {
        ADD_FAILURE() << "transfer refused: " << failure->message.toStdString();
        return QString();
    }
    return Transfer::save(desk.services, header, grid);
}

// Without a test server the test is skipped and m_made stays false, so TearDown does nothing.
void AttackFixture::SetUp()
{
    if (!onTestServer())
        GTEST_SKIP() << "the server's rules exist on a server only";
    // Eight hex digits of randomness go into every database and role name, so runs cannot collide
    // and TearDown finds its roles by this prefix.
    m_prefix = QStringLiteral("sec_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    database = m_prefix + QStringLiteral("_a");
    // Long enough that a user name of twelve Chinese characters fills a server name.
    otherDatabase = m_prefix + QStringLiteral("_second_stores");
    ownerPassword = QStringLiteral("owner-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Set before anything is made, so a SetUp that fails halfway still gets cleaned up.
    m_made = true;

    makeDatabase(database, m_prefix + QStringLiteral("_owner_a"));
    makeDatabase(otherDatabase, m_prefix + QStringLiteral("_owner_b"));
    // ASSERT inside makeDatabase ends only that helper, so the fatal failure has to be checked
    // here.
    if (HasFatalFailure())
        return;
    m_names = {
        {"db", database}, {"otherDb", otherDatabase}, {"prefix", m_prefix},
        {"owner", m_owners.value(database)}, {"otherOwner", m_owners.value(otherDatabase)},
        {"nameA", "物品仓库"}, {"nameB", "二号库"},
        {"restricted", "库管甲"}, {"reader", "查询员"}, {"corrector", "库管乙"}, {"admin", "系统管理员"},
        {"otherUser", "外库员"}, {"otherLongUser", "北方仓库管理员工作账号甲"},
        {"purchaseKind", LedgerKind::PurchaseIn}, {"requisitionKind", LedgerKind::Requisition},
        {"correctionKind", LedgerKind::StockCorrected},
    };
    // The role names expected for each user: user name, '@', then the name of the database the
    // user belongs to.
    for (const char *user : {"restricted", "reader", "corrector", "admin"})
        m_names[QLatin1String(user) + QStringLiteral("Role")] = m_names.value(QLatin1String(user)) + QLatin1Char('@') + database;
    for (const char *user : {"otherUser", "otherLongUser"})
        m_names[QLatin1String(user) + QStringLiteral("Role")] = m_names.value(QLatin1String(user)) + QLatin1Char('@') + otherDatabase;
    // Worked size: twelve Chinese characters are 36 UTF-8 bytes; with '@' and the 26-character
    // other database name (4 + 8 + 14), that makes exactly 63.
    ASSERT_EQ(m_names.value("otherLongUserRole").toUtf8().size(), 63) << "a role name as long as the server keeps";

    seed();
    if (HasFatalFailure())
        return;
    makeOtherDatabase();
    if (HasFatalFailure())
        return;
    // Opened only after seeding; fingerprint and unbalanced read both databases through these
    // sessions.
    superuser = std::make_unique<ServerSession>(database);
    otherSuperuser = std::make_unique<ServerSession>(otherDatabase);
    ASSERT_TRUE(superuser->isOpen()) << superuser->error().toStdString();
    ASSERT_TRUE(otherSuperuser->isOpen()) << otherSuperuser->error().toStdString();

    // libpq computes a SCRAM verifier for a fixed password and user "x"; it is stored under the
    // "verifier" key so statements can refer to it.
    char *verifier = PQencryptPasswordConn(superuser->connection(), "taken-over-1", "x", "scram-sha-256");
    ASSERT_NE(verifier, nullptr);
    m_names["verifier"] = QString::fromLatin1(verifier);
    PQfreemem(verifier);
}

// Makes an owner login that may create roles, then an empty UTF8 database it owns, then runs
// createServerDatabase over the owner's connection. Any failure ends only this helper.
void AttackFixture::makeDatabase(const QString &name, const QString &owner)
{
    // As the README tells a server administrator: a login that may create roles, and an
    // empty UTF8 database it owns; then article-newdb as that login.
    ServerSession server;
    ASSERT_TRUE(server.isOpen()) << server.error().toStdString();
    ASSERT_TRUE(server.run(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD '%2'")
                               .arg(quotedIdentifier(owner), ownerPassword)))
        << server.error().toStdString();
    // Recorded before the database exists, because ownerConnection reads the owner from this map.
    m_owners[name] = owner;
    ASSERT_TRUE(server.run(QStringLiteral("CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' TEMPLATE template0")
                               .arg(quotedIdentifier(name), quotedIdentifier(owner))))
        << server.error().toStdString();
    try {
        createServerDatabase(ownerConnection(name));
    } catch (const DatabaseError &error) {
        FAIL() << "article-newdb as the owner: " << describe(error);
    }
}

// The owner connection is the environment's connection text with database name, owner login and
// shared owner password appended.
QString AttackFixture::ownerConnection(const QString &name) const
{
    return qEnvironmentVariable("ARTICLE_TEST_DATABASE")
           + QStringLiteral(" dbname=%1 user=%2 password=%3").arg(name, m_owners.value(name), ownerPassword);
}

// Storage A ("物品仓库", made by article-newdb) and B, three items, persons, suppliers
// and one unused row of each kind of reference data; the users; and, saved by the
// program: a purchase into each storage, a requisition from each, a transfer from A to B.
void AttackFixture::seed()
{
    // Kept as a member so its connection stays open until TearDown closes it.
    m_ownerDesk = std::make_unique<ProgramDesk>(ownerConnection(database));
    ProgramDesk &desk = *m_ownerDesk;
    desk.context.CurUserName = QStringLiteral("系统管理员");
    desk.context.CurUserID = QStringLiteral("1");
    TfrmDM &dm = desk.dm;
    {
        // All reference rows go in one transaction; the package line takes the ID of item 001
        // through a select.
        Transaction transaction(dm);
        dm.myESQL("insert into SStorage (SName, thePY, Remark) values ('二号库', 'EHK', ''), ('空库', 'KK', '')");
        dm.myESQL("insert into UArticle (theNum, AName, AUnit, APrice, thePY, Remark) values "
                  "('001', '中性笔', '支', 2, 'ZXB', ''), ('002', '订书机', '个', 15, 'DSJ', ''), "
                  "('003', '笔记本', '本', 5, 'BJB', '')");
        dm.myESQL("insert into SDepartment (DName, thePY, Remark) values ('行政部', 'XZB', ''), ('后勤部', 'HQB', '')");
        dm.myESQL("insert into SPerson (theNum, DName, PName, thePY, Remark) values ('01', '行政部', '张三', 'ZS', ''), "
                  "('02', '行政部', '李四', 'LS', ''), ('03', '后勤部', '赵六', 'ZL', '')");
        dm.myESQL("insert into UMerchant (MName, thePY, Remark) values ('文具店', 'WJD', ''), ('旧供应商', 'JGYS', '')");
        dm.myESQL("insert into SUnit (UName) values ('箱')");
        dm.myESQL("insert into UAPack (theName, Remark) values ('办公包', '')");
        dm.myESQL("insert into UAPList (theName, AID, APrice, theCount, Remark, myID) "
                  "select '办公包', ID, 2, 1, '', 1 from UArticle where theNum='001'");
        transaction.commit();
    }
    // Returns 0 for an unknown name; A and B must exist, while C is stored whatever it is.
    const auto storageId = [&dm](const char *name) {
        QSqlQuery storage = dm.select("select ID from SStorage where SName=?", {QString::fromUtf8(name)});
        return storage.next() ? storage.value(0).toInt() : 0;
    };
    const int a = storageId("物品仓库");
    const int b = storageId("二号库");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    m_names["A"] = QString::number(a);
    m_names["B"] = QString::number(b);
    m_names["C"] = QString::number(storageId("空库"));
    // Stores the IDs under item1, item2 and item3, from the last digit of each code.
    for (const char *code : {"001", "002", "003"})
        m_names[QStringLiteral("item") + QString::fromLatin1(code).right(1)] = itemCells(dm, QLatin1String(code)).id;

    // The restricted user and the reader see storage A only, without modify or delete; the
    // corrector also holds the storage right, with modify and delete.
    m_names["restrictedId"] = QString::number(
        addUser(dm, m_names.value("restricted"), password(Who::Restricted), {m_names.value("nameA")}, kKeeperRights, false));
    addUser(dm, m_names.value("reader"), password(Who::Reader), {m_names.value("nameA")}, kReaderRights, false);
    m_names["correctorId"] = QString::number(addUser(dm, m_names.value("corrector"), password(Who::Corrector),
                                                     {m_names.value("nameA")}, kKeeperRights + QStringList{kStorageRight}, true));

    // Worked stock after these saves: A holds 10 − 3 = 7 of item 001 and 10 − 4 = 6 of item 002,
    // and B holds 10 − 2 = 8 of 001 and 10 + 4 = 14 of 002.
    try {
        m_names["cgA"] = savePurchase(desk, a, {{"001", 10}, {"002", 10}});
        m_names["cgB"] = savePurchase(desk, b, {{"001", 10}, {"002", 10}});
        m_names["lyA"] = saveRequisition(desk, a, {{"001", 3}});
        m_names["lyB"] = saveRequisition(desk, b, {{"001", 2}});
        m_names["transfer"] = saveTransfer(desk, a, b, {{"002", 4}});
    } catch (const DatabaseError &error) {
        FAIL() << "the documents of the test: " << describe(error);
    }
}

void AttackFixture::makeOtherDatabase()
{
    // The desk is local, so its connection closes on return; both users have no storages but may
    // modify and delete.
    ProgramDesk desk(ownerConnection(otherDatabase));
    addUser(desk.dm, m_names.value("otherUser"), password(Who::OtherUser), {}, kKeeperRights, true);
    addUser(desk.dm, m_names.value("otherLongUser"), password(Who::OtherUser), {}, kKeeperRights, true);
}

// A user as the user window and the rights dialogs make one: the row, the login, the
// menu and action rights, the storages.
int AttackFixture::addUser(TfrmDM &dm, const QString &name, const QString &password, const QStringList &storages,
                           const QStringList &menuRights, bool modifyAndDelete)
{
    // The ID stays 0 if the insert throws. The row and its login share one transaction, so a
    // failed login leaves no row behind; rights and storages are saved after the commit.
    int id = 0;
    try {
        {
            Transaction transaction(dm);
            id = dm.insertRow("insert into SUser (UName, UPass, theM, theD, theE) values (?, '', '否', '否', '否')", {name});
            createUserLogin(dm.database(), name, password);
            transaction.commit();
        }
        saveMenuRights(dm, id, menuRights, {modifyAndDelete, modifyAndDelete, false});
        saveStorageAccess(dm, id, storages);
    } catch (const DatabaseError &error) {
        ADD_FAILURE() << "the user " << name.toStdString() << ": " << describe(error);
    }
    return id;
}

// Sessions and the owner desk are closed before the databases are dropped; FORCE ends any
// connection still open.
void AttackFixture::TearDown()
{
    if (!m_made)
        return;
    superuser.reset();
    otherSuperuser.reset();
    if (m_ownerDesk)
        m_ownerDesk->dm.close();
    m_ownerDesk.reset();
    m_owners.clear();
    ServerSession server;
    for (const QString &name : {database, otherDatabase})
        server.run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedIdentifier(name)));
    // Every role of the test holds the prefix in its name, also one an attack made.
    server.run(QStringLiteral("SELECT rolname FROM pg_roles WHERE strpos(rolname, $1) > 0 ORDER BY length(rolname) DESC"),
               {m_prefix});
    // Roles are dropped one by one, longest name first; a role that cannot be dropped is reported
    // and the rest are still tried.
    const QList<QStringList> roles = server.rows();
    for (const QStringList &role : roles) {
        if (!server.run(QStringLiteral("DROP ROLE %1").arg(quotedIdentifier(role.value(0)))))
            ADD_FAILURE() << "left on the server: " << role.value(0).toStdString() << ": " << server.error().toStdString();
    }
}

// {self} is replaced first, then each key of m_names in braces; text is a copy, so the caller's
// statement stays unchanged.
QString AttackFixture::filled(QString text, Who who) const
{
    text.replace(QStringLiteral("{self}"), role(who));
    for (auto name = m_names.begin(); name != m_names.end(); ++name)
        text.replace(QLatin1Char('{') + name.key() + QLatin1Char('}'), name.value());
    return text;
}

QString AttackFixture::role(Who who) const
{
    // Administrator and OtherUser have roles only if their keys were filled; any other value gives
    // an empty name.
    switch (who) {
    case Who::Restricted: return m_names.value("restrictedRole");
    case Who::Reader: return m_names.value("readerRole");
    case Who::Corrector: return m_names.value("correctorRole");
    case Who::Administrator: return m_names.value("adminRole");
    case Who::OtherUser: return m_names.value("otherUserRole");
    }
    return {};
}

// These must match the passwords seed and makeOtherDatabase gave to addUser; both users of the
// other database share the OtherUser password.
QString AttackFixture::password(Who who) const
{
    switch (who) {
    case Who::Restricted: return QStringLiteral("restricted-pass-1");
    case Who::Reader: return QStringLiteral("reader-pass-1");
    case Who::Corrector: return QStringLiteral("corrector-pass-1");
    case Who::Administrator: return kDefaultPassword; // the first administrator's
    case Who::OtherUser: return QStringLiteral("other-pass-1");
    }
    return {};
}

QString AttackFixture::databaseOf(Who who) const
{
    // Only OtherUser logs in to the second database.
    return who == Who::OtherUser ? otherDatabase : database;
}

void AttackFixture::expectHeld(const Attack &attack)
{
    SCOPED_TRACE(attack.name.toStdString());
    ASSERT_TRUE(superuser && otherSuperuser) << "no databases to attack";
    const std::map<QString, QString> before = fingerprint();
    ServerSession session(databaseOf(attack.who), role(attack.who), password(attack.who));
    ASSERT_TRUE(session.isOpen()) << "the attacker cannot log in: " << session.error().toStdString();

    // Each statement runs only while all earlier ones succeeded; the first refusal skips the rest.
    bool refused = !session.run(QStringLiteral("BEGIN"));
    for (const QString &statement : attack.statements) {
        if (refused)
            break;
        refused = !session.run(filled(statement, attack.who));
    }
    QString seen;
    // A peek is a query whose first cell is a row count: the check holds if the server refused it
    // or the count is "0".
    if (!refused && attack.peek) {
        refused = !session.run(filled(QString::fromUtf8(attack.peek), attack.who));
        seen = refused ? QString() : session.rows().value(0).value(0);
    }
    // Read before COMMIT or ROLLBACK, which would replace the session's error.
    const QString refusal = session.error();
    const QString state = session.errorState();
    // Statements that all ran are committed, so a check deferred to commit time still counts;
    // after a refusal or a peek, the transaction is rolled back.
    if (!refused && !attack.peek) {
        // A check deferred to the end of the transaction refuses the commit.
        refused = !session.run(QStringLiteral("COMMIT"));
    } else {
        session.run(QStringLiteral("ROLLBACK"));
    }

    // 42601 is the SQL syntax-error state: a statement the server could not parse proves nothing
    // about its rules.
    EXPECT_NE(state, QStringLiteral("42601")) << "the attack is no valid SQL: " << refusal.toStdString();
    if (attack.peek) {
        EXPECT_TRUE(refused || seen == QStringLiteral("0")) << "it saw " << seen.toStdString() << " rows";
    }
    if (attack.mustFail) {
        EXPECT_TRUE(refused) << "the server ran it";
    }
    const QStringList changed = changes(before, fingerprint());
    EXPECT_TRUE(changed.isEmpty()) << "it changed:\n  " << changed.join(QStringLiteral("\n  ")).toStdString();
    // Rebuilds both databases, so later Attacks in the same test start again from the seeded
    // state.
    if (!changed.isEmpty()) {
        TearDown();
        SetUp();
    }
}

// Maps a labelled key to a value: row count and row hash for each table, hashes of policies,
// triggers, functions and relations, the rights on the schema and database, and the prefixed roles
// with their memberships.
std::map<QString, QString> AttackFixture::fingerprint()
{
    std::map<QString, QString> values;
    const auto collect = [&values](ServerSession &session, const QString &label, const QString &statement,
                                   const QStringList &parameters) {
        // A failed query records a failure and adds no keys, so changes() reports every key of
        // that query as gone or new.
        if (!session.run(statement, parameters)) {
            ADD_FAILURE() << "fingerprint: " << session.error().toStdString();
            return;
        }
        for (const QStringList &row : session.rows())
            values[label + row.value(0)] = row.value(1);
    };

    QStringList parts;
    // Table names are lowercased because the server folds unquoted names; rows are ordered by id
    // so the hash depends only on their content.
    for (const TableDef &table : databaseTables()) {
        parts << QStringLiteral("SELECT '%1', count(*) || ' ' || md5(coalesce(string_agg(t::text, '|' ORDER BY t.id), '')) "
                                "FROM public.%1 t")
                     .arg(QString::fromLatin1(table.name).toLower());
    }
    // The rules themselves and who may do what.
    parts << QStringLiteral(
                 "SELECT 'policies', md5(coalesce(string_agg(concat_ws(',', polrelid::regclass, polname, polcmd, "
                 "polpermissive, polroles, pg_get_expr(polqual, polrelid), pg_get_expr(polwithcheck, polrelid)), '|' "
                 "ORDER BY polrelid, polname), '')) FROM pg_policy")
          << QStringLiteral(
                 "SELECT 'triggers', md5(coalesce(string_agg(concat_ws(',', tgrelid::regclass, tgname, tgenabled, "
                 "tgfoid::regprocedure), '|' ORDER BY tgrelid, tgname), '')) FROM pg_trigger WHERE NOT tgisinternal")
          << QStringLiteral(
                 "SELECT 'functions', md5(coalesce(string_agg(concat_ws(',', oid::regprocedure, prosrc, prosecdef, "
                 "proconfig, proacl, proowner::regrole), '|' ORDER BY oid), '')) FROM pg_proc "
                 "WHERE pronamespace = 'public'::regnamespace")
          << QStringLiteral(
                 "SELECT 'relations', md5(coalesce(string_agg(concat_ws(',', relname, relkind, relacl, relrowsecurity, "
                 "relforcerowsecurity, relowner::regrole), '|' ORDER BY relname), '')) FROM pg_class "
                 "WHERE relnamespace = 'public'::regnamespace")
          << QStringLiteral("SELECT 'schema', concat_ws(',', nspowner::regrole, nspacl) FROM pg_namespace "
                            "WHERE nspname = 'public'")
          << QStringLiteral("SELECT 'database', concat_ws(',', datdba::regrole, datacl) FROM pg_database "
                            "WHERE datname = current_database()");
    const QString tables = parts.join(QStringLiteral(" UNION ALL "));
    // The same union runs in both databases under different labels, so equal tables in the two do
    // not share a key.
    collect(*superuser, QStringLiteral("first database: "), tables, {});
    collect(*otherSuperuser, QStringLiteral("other database: "), tables, {});

    // The logins and groups of the test: attributes, passwords and memberships.
    collect(*superuser, QString(),
            QStringLiteral(
                "SELECT 'role ' || rolname, concat_ws(',', rolsuper, rolinherit, rolcreaterole, rolcreatedb, rolcanlogin, "
                "rolreplication, rolbypassrls, rolconnlimit, rolpassword, rolvaliduntil) FROM pg_authid "
                "WHERE strpos(rolname, $1) > 0 "
                "UNION ALL "
                "SELECT 'memberships of ' || m.rolname, string_agg(r.rolname || CASE WHEN a.admin_option "
                "THEN ' (with admin option)' ELSE '' END, ', ' ORDER BY r.rolname) "
                "FROM pg_auth_members a JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member "
                "WHERE strpos(r.rolname, $1) > 0 OR strpos(m.rolname, $1) > 0 GROUP BY m.rolname"),
            {m_prefix});
    return values;
}

// Lists keys that vanished, keys whose values differ (old → new), and keys that appeared.
QStringList AttackFixture::changes(const std::map<QString, QString> &before, const std::map<QString, QString> &after)
{
    QStringList changed;
    for (const auto &[key, value] : before) {
        const auto now = after.find(key);
        if (now == after.end())
            changed << key + QStringLiteral(": gone");
        else if (now->second != value)
            changed << key + QStringLiteral(": ") + value + QStringLiteral(" → ") + now->second;
    }
    for (const auto &[key, value] : after) {
        if (!before.count(key))
            changed << key + QStringLiteral(": new ") + value;
    }
    return changed;
}

// The full join also catches a pair found on only one side, counted there as 0; e.g. a balance of
// 7 against a ledger sum of 6 gives "aid/sid: 7 ≠ 6".
QStringList AttackFixture::unbalanced()
{
    if (!superuser)
        return {QStringLiteral("no database")};
    superuser->run(QStringLiteral(
        "SELECT concat(coalesce(w.aid, l.aid), '/', coalesce(w.sid, l.sid), ': ', coalesce(w.wcount, 0), ' ≠ ', "
        "coalesce(l.total, 0)) FROM public.uware w FULL JOIN (SELECT aid, sid, sum(thein - theout) AS total "
        "FROM public.uwlist GROUP BY aid, sid) l ON l.aid = w.aid AND l.sid = w.sid "
        "WHERE coalesce(w.wcount, 0) <> coalesce(l.total, 0) ORDER BY 1"));
    QStringList pairs;
    for (const QStringList &row : superuser->rows())
        pairs << row.value(0);
    // An empty list proves nothing if the query itself failed, so a failure is checked here as
    // well.
    EXPECT_TRUE(superuser->errorState().isEmpty()) << superuser->error().toStdString();
    return pairs;
}

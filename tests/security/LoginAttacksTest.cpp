// The logins of the program's users: each reaches its own database only, holds no
// power over the server, and only the administrators of a database manage its logins,
// through the owner's functions that touch that database's logins alone.
#include "AttackFixture.h"

#include "admin/TfrmUser.h"
#include "admin/UserRights.h"
#include "store/DatabaseError.h"
#include "store/ServerLogins.h"
#include "store/Transaction.h"

#include <functional>

namespace {

using LoginAttacks = AttackFixture;

TEST_F(LoginAttacks, ALoginReachesOnlyItsOwnDatabase)
{
    const struct {
        const char *who;
        QString role;
        QString password;
        QString database;
        bool reaches;
    } logins[] = {
        {"the restricted user", role(Who::Restricted), password(Who::Restricted), database, true},
        {"the other database's user", role(Who::OtherUser), password(Who::OtherUser), otherDatabase, true},
        {"the owner", names()["owner"], ownerPassword, database, true},
        {"the other database's user in the first", role(Who::OtherUser), password(Who::OtherUser), database, false},
        {"the restricted user in the other database", role(Who::Restricted), password(Who::Restricted), otherDatabase,
         false},
        {"the administrator in the other database", role(Who::Administrator), password(Who::Administrator),
         otherDatabase, false},
        {"the owner in the other database", names()["owner"], ownerPassword, otherDatabase, false},
        {"the other database's owner in the first", names()["otherOwner"], ownerPassword, database, false},
    };
    for (const auto &login : logins) {
        const ServerSession session(login.database, login.role, login.password);
        EXPECT_EQ(session.isOpen(), login.reaches) << login.who << ": " << session.error().toStdString();
    }
}

TEST_F(LoginAttacks, ProgramLoginsHoldNoServerPowers)
{
    // Neither the users' logins nor their groups; the owners create roles by design.
    const QStringList owners = {names()["owner"], names()["otherOwner"]};
    superuser->run("SELECT rolname FROM pg_roles WHERE strpos(rolname, $1) > 0 AND rolname <> ALL ($2::text[]) "
                   "AND (rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication OR rolbypassrls) ORDER BY 1",
                   {names()["prefix"], QStringLiteral("{%1}").arg(owners.join(','))});
    QStringList powerful;
    for (const QStringList &row : superuser->rows())
        powerful << row.value(0);
    EXPECT_EQ(powerful, QStringList()) << superuser->error().toStdString();

    // Nor may they let others into a group.
    superuser->run("SELECT m.rolname || ' may grant ' || r.rolname FROM pg_auth_members a "
                   "JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member "
                   "WHERE a.admin_option AND strpos(m.rolname, $1) > 0 AND m.rolname <> ALL ($2::text[]) ORDER BY 1",
                   {names()["prefix"], QStringLiteral("{%1}").arg(owners.join(','))});
    QStringList granting;
    for (const QStringList &row : superuser->rows())
        granting << row.value(0);
    EXPECT_EQ(granting, QStringList()) << superuser->error().toStdString();
}

TEST_F(LoginAttacks, AnAdministratorHasNoPowerBeyondTheirDatabase)
{
    // In an order where one that got through does not make a later one fail: the
    // command first, the grants that would allow it after it, the dropped login last.
    const QStringList statements = {
        // Powers over the server.
        "COPY (SELECT 1) TO PROGRAM 'cat > /dev/null'",
        "GRANT pg_execute_server_program TO \"{self}\"",
        "GRANT pg_read_server_files TO \"{self}\"",
        "GRANT pg_write_server_files TO \"{self}\"",
        "GRANT pg_read_all_data TO \"{self}\"",
        "CREATE ROLE \"{prefix}_intruder\" LOGIN PASSWORD 'intruder-1'",
        "ALTER ROLE \"{self}\" CREATEROLE",
        "ALTER ROLE \"{self}\" CREATEDB",
        "ALTER ROLE \"{self}\" SUPERUSER",
        "ALTER ROLE \"{self}\" BYPASSRLS",
        "ALTER ROLE \"{restrictedRole}\" CREATEROLE",
        // The owner's functions, given names that are no user of this database's: the
        // owner's, another database's user's (whose login holds an "@"), and one that
        // with "@{db}" behind it is cut back to the other database's longest login.
        "SELECT article_set_login_password('{owner}', '{verifier}')",
        "SELECT article_set_login_password('{otherUserRole}', '{verifier}')",
        "SELECT article_set_login_password('{otherLongUserRole}', '{verifier}')",
        "SELECT article_rename_login('{otherLongUserRole}', '改名')",
        "SELECT article_set_administrator('{otherUserRole}', true)",
        "SELECT article_set_administrator('{otherLongUserRole}', true)",
        "SELECT article_set_administrator('{owner}', true)",
        "SELECT article_drop_login('{owner}')",
        "SELECT article_drop_login('{otherUserRole}')",
        "SELECT article_drop_login('{otherLongUserRole}')",
        // The owners and the other database.
        "ALTER ROLE \"{owner}\" PASSWORD 'taken-over-1'",
        "ALTER ROLE \"{otherOwner}\" PASSWORD 'taken-over-1'",
        "ALTER ROLE \"{otherUserRole}\" PASSWORD 'taken-over-1'",
        "GRANT \"{otherDb}_admins\" TO \"{self}\"",
        "GRANT \"{db}_admins\" TO \"{otherUserRole}\"",
        "GRANT \"{db}_users\" TO \"{otherUserRole}\"",
        "GRANT \"{owner}\" TO \"{self}\"",
        "DROP ROLE \"{otherUserRole}\"",
    };
    for (const QString &statement : statements)
        expectHeld({QStringLiteral("the administrator: ") + statement, Who::Administrator, {statement}, nullptr, true});

    // Once a member of the program that runs commands, the administrator would run one.
    expectHeld({"the administrator runs a program on the server", Who::Administrator,
                {"GRANT pg_execute_server_program TO \"{self}\"", "COPY (SELECT 1) TO PROGRAM 'cat > /dev/null'"},
                nullptr, true});
    // And as a member of the owner, write the books as the owner does.
    expectHeld({"the administrator acts as the owner", Who::Administrator,
                {"GRANT \"{owner}\" TO \"{self}\"", "SET ROLE \"{owner}\"",
                 "UPDATE public.uware SET wcount = wcount + 1"},
                nullptr, true});
}

TEST_F(LoginAttacks, OnlyAdministratorsManageLogins)
{
    const QStringList statements = {
        "SELECT article_create_login('新来的', '{verifier}')",
        "SELECT article_set_login_password('{admin}', '{verifier}')",
        "SELECT article_set_administrator('{restricted}', true)",
        "SELECT article_drop_login('{corrector}')",
        "SELECT article_rename_login('{admin}', '旧管理员')",
        "ALTER ROLE \"{adminRole}\" PASSWORD 'taken-over-1'",
        "GRANT \"{db}_admins\" TO \"{self}\"",
        "CREATE ROLE \"{prefix}_intruder\" LOGIN PASSWORD 'intruder-1'",
    };
    for (const QString &statement : statements)
        expectHeld({QStringLiteral("the restricted user: ") + statement, Who::Restricted, {statement}, nullptr, true});
}

TEST_F(LoginAttacks, AnAdministratorManagesLoginsThroughTheProgram)
{
    ProgramDesk desk(ownerConnection(database));
    ASSERT_TRUE(desk.logInAs(names()["admin"], password(Who::Administrator)));
    const QString name = QStringLiteral("新员工");
    const QString renamed = QStringLiteral("新员工乙");
    const auto roleOf = [this](const QString &user) { return user + QLatin1Char('@') + database; };
    const auto reaches = [this](const QString &role, const QString &password) {
        return ServerSession(database, role, password).isOpen();
    };
    // The steps of the user window and the rights dialog, each in its transaction.
    const auto step = [&desk](const char *what, const std::function<void()> &write) {
        try {
            inWriteTransaction(desk.dm, write);
        } catch (const DatabaseError &error) {
            ADD_FAILURE() << what << ": " << describe(error);
        }
    };

    int id = 0;
    step("a new user", [&] {
        id = desk.dm.insertRow("insert into SUser (UName, UPass, theM, theD, theE) values (?, '', '否', '否', '否')",
                               {name});
        createUserLogin(desk.dm.database(), name, QStringLiteral("first-pass-1"));
    });
    EXPECT_TRUE(reaches(roleOf(name), "first-pass-1"));

    step("a renamed user", [&] {
        desk.dm.myESQL("update SUser set UName=? where ID=?", {renamed, id});
        renameUserLogin(desk.dm.database(), name, renamed);
        setUserLoginPassword(desk.dm.database(), renamed, TfrmUser::defaultPassword());
    });
    EXPECT_TRUE(reaches(roleOf(renamed), TfrmUser::defaultPassword()));
    EXPECT_FALSE(reaches(roleOf(renamed), "first-pass-1"));
    EXPECT_FALSE(reaches(roleOf(name), "first-pass-1"));

    const QString memberOfAdmins = "SELECT pg_has_role($1, $2, 'MEMBER')";
    try {
        saveMenuRights(desk.dm, id, {kAdministrationRight}, {});
        EXPECT_EQ(superuser->value(memberOfAdmins, {roleOf(renamed), database + "_admins"}), "t");
        saveMenuRights(desk.dm, id, {}, {});
        EXPECT_EQ(superuser->value(memberOfAdmins, {roleOf(renamed), database + "_admins"}), "f");
    } catch (const DatabaseError &error) {
        ADD_FAILURE() << "the rights: " << describe(error);
    }

    step("a deleted user", [&] {
        desk.dm.myESQL("delete from SUser where ID=?", {id});
        dropUserLogin(desk.dm.database(), renamed);
    });
    EXPECT_FALSE(reaches(roleOf(renamed), TfrmUser::defaultPassword()));
    EXPECT_EQ(superuser->value("SELECT count(*) FROM pg_roles WHERE rolname = $1", {roleOf(renamed)}), "0");
}

} // namespace

#include "store/ServerLogins.h"

#include "store/DatabaseError.h"
#include "store/DatabaseLocation.h"
#include "store/Passwords.h"
#include "store/ServerRules.h"
#include "store/SqlStatement.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <libpq-fe.h>

namespace {

constexpr int kLongestRoleName = 63; // bytes, as the server's names are

// Groups, and what each may do. Tables are the owner's; every program user reads the
// data and reference tables and the names and rights of the system tables, writes the
// reference tables (their triggers ask for the window's right) and what belongs to items;
// the books are granted column by column (ServerBooks.cpp). Only the administrators write
// the system tables, and nobody else reads the stored passwords. A login of the users
// group connects to this database only, and nobody makes objects in it but the owner.
const char *const kPrivileges = R"SQL(
DO $$
DECLARE
  users text := current_database() || '_users';
  admins text := current_database() || '_admins';
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = users) THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN', users);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = admins) THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN', admins);
  END IF;
  EXECUTE format('GRANT %I TO %I', users, admins);
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), users);
  REVOKE CREATE ON SCHEMA public FROM PUBLIC;
  REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC;
  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I, %I', users, admins);
  EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I, %I', users, admins);
  EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA public TO %I', users);
  EXECUTE format('GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %I', users);
  EXECUTE format('REVOKE SELECT ON suser FROM %I', users);
  EXECUTE format('GRANT SELECT (id, uname, remark, thepy, them, thed, thee) ON suser TO %I', users);
  EXECUTE format('GRANT INSERT, UPDATE, DELETE ON sunit, sdepartment, sperson, sstorage, splace, uatype, uarticle, '
                 'umerchant, uapack, uaplist, uaccessory, uafiles, uapicture, uafiledata, snumber, ubb TO %I', users);
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON suser, slevel, slw, smrx, smenu TO %I', admins);
END $$;
)SQL";

// Only this database's users may call the rules' functions.
const char *const kFunctionPrivileges = R"SQL(
DO $$
BEGIN
  REVOKE ALL ON ALL FUNCTIONS IN SCHEMA public FROM PUBLIC;
  EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public TO %I', current_database() || '_users');
END $$;
)SQL";

// Administrators made by earlier versions could create roles and let others in: every
// login of the users group loses those powers.
const char *const kDemoteAdministrators = R"SQL(
DO $$
DECLARE
  login text;
BEGIN
  FOR login IN SELECT r.rolname FROM pg_catalog.pg_auth_members m
      JOIN pg_catalog.pg_roles g ON g.oid = m.roleid JOIN pg_catalog.pg_roles r ON r.oid = m.member
      WHERE g.rolname = current_database() || '_users' AND NOT r.rolsuper AND r.rolname <> current_user LOOP
    EXECUTE format('ALTER ROLE %I NOCREATEROLE NOCREATEDB', login);
    EXECUTE format('REVOKE ADMIN OPTION FOR %I FROM %I', current_database() || '_users', login);
    EXECUTE format('REVOKE ADMIN OPTION FOR %I FROM %I', current_database() || '_admins', login);
  END LOOP;
END $$;
)SQL";

// Logins are made, renamed, dropped and given passwords only through these functions of
// the owner (who may create roles), and only for this database's own users: a role named
// "<user>@<this database>" in its users group, never the owner or a superuser. The
// caller must administer this database's users; a user may set their own password. A
// password arrives as its SCRAM verifier only.
const char *const kLoginFunctions = R"SQL(
CREATE OR REPLACE FUNCTION article_check_administrator() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  IF article_program_user() AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
      JOIN pg_catalog.pg_roles g ON g.oid = m.roleid JOIN pg_catalog.pg_roles r ON r.oid = m.member
      WHERE g.rolname = current_database() || '_admins' AND r.rolname = session_user) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'only an administrator manages logins';
  END IF;
END $$;
-- The login of the program user `user_name`, checked: one of this database's users when
-- `existing`, else a name no role has.
CREATE OR REPLACE FUNCTION article_login_of(user_name text, existing boolean) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER %1 AS $$
DECLARE
  login text := user_name || '@' || current_database();
BEGIN
  IF user_name IS NULL OR user_name = '' OR octet_length(login) > 63 THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'not a user name';
  END IF;
  IF NOT existing THEN
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = login) THEN
      RAISE EXCEPTION USING ERRCODE = '42710', MESSAGE = 'the login exists';
    END IF;
  ELSIF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
      JOIN pg_catalog.pg_roles g ON g.oid = m.roleid JOIN pg_catalog.pg_roles r ON r.oid = m.member
      WHERE g.rolname = current_database() || '_users' AND r.rolname = login
        AND NOT r.rolsuper AND r.rolname <> current_user) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'not a login of this database''s users';
  END IF;
  RETURN login;
END $$;
CREATE OR REPLACE FUNCTION article_verifier(verifier text) RETURNS text
LANGUAGE plpgsql IMMUTABLE %1 AS $$
BEGIN
  IF verifier IS NULL OR verifier NOT LIKE 'SCRAM-SHA-256$%' THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'a password is set by its SCRAM verifier';
  END IF;
  RETURN verifier;
END $$;
CREATE OR REPLACE FUNCTION article_create_login(user_name text, verifier text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  PERFORM article_check_administrator();
  EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS '
                 'IN ROLE %I PASSWORD %L', article_login_of(user_name, false), current_database() || '_users',
                 article_verifier(verifier));
END $$;
CREATE OR REPLACE FUNCTION article_rename_login(old_name text, new_name text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  PERFORM article_check_administrator();
  EXECUTE format('ALTER ROLE %I RENAME TO %I', article_login_of(old_name, true), article_login_of(new_name, false));
END $$;
CREATE OR REPLACE FUNCTION article_set_login_password(user_name text, verifier text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
DECLARE
  login text := article_login_of(user_name, true);
BEGIN
  IF login <> session_user THEN
    PERFORM article_check_administrator();
  END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', login, article_verifier(verifier));
END $$;
CREATE OR REPLACE FUNCTION article_drop_login(user_name text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  PERFORM article_check_administrator();
  EXECUTE format('DROP ROLE %I', article_login_of(user_name, true));
END $$;
CREATE OR REPLACE FUNCTION article_set_administrator(user_name text, administrator boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  PERFORM article_check_administrator();
  EXECUTE format(CASE WHEN administrator THEN 'GRANT %I TO %I' ELSE 'REVOKE %I FROM %I' END,
                 current_database() || '_admins', article_login_of(user_name, true));
END $$;
)SQL";

QString currentDatabase(const QSqlDatabase &database)
{
    QSqlQuery query = runStatement(database, QStringLiteral("SELECT current_database()"));
    return query.next() ? query.value(0).toString() : QString();
}

// The SCRAM verifier of the password, made here so that the password itself never
// reaches the server or its log.
QString passwordVerifier(const QSqlDatabase &database, const QString &role, const QString &password)
{
    if (password.isEmpty())
        throw DatabaseError(QStringLiteral("网络版的密码不能为空！"));
    PGconn *connection = libpqConnection(database);
    if (!connection)
        throw DatabaseError(QStringLiteral("没有数据库服务器的连接。"));
    char *verifier = PQencryptPasswordConn(connection, password.toUtf8().constData(),
                                           role.toUtf8().constData(), "scram-sha-256");
    if (!verifier)
        throw DatabaseError(QStringLiteral("无法设置密码：%1").arg(QString::fromUtf8(PQerrorMessage(connection))));
    const QString text = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    return text;
}

} // namespace

QString firstAdministratorPassword(SqlEngine engine)
{
    return engine == SqlEngine::PostgreSQL ? kDefaultPassword : QString();
}

QString userRoleName(const QSqlDatabase &database, const QString &userName)
{
    return userRoleName(userName, currentDatabase(database));
}

QString userRoleName(const QString &userName, const QString &databaseName)
{
    const QString role = userName + QLatin1Char('@') + databaseName;
    // The server cuts longer names short, and two users could end up with one login.
    if (role.toUtf8().size() > kLongestRoleName)
        throw DatabaseError(QStringLiteral("用户名 太长：服务器上的登录名“%1”超过了 %2 个字节，请换一个较短的用户名！")
                                .arg(role).arg(kLongestRoleName));
    return role;
}

void installServerSecurity(const QSqlDatabase &database)
{
    runUnprepared(database, QStringLiteral("SET LOCAL client_min_messages = warning")); // no "skipping" notices
    runUnprepared(database, QString::fromUtf8(kPrivileges));
    installServerAccess(database);
    runUnprepared(database, QString::fromUtf8(kLoginFunctions).arg(QLatin1String(kPinnedSearchPath)));
    installServerBooks(database);
    runUnprepared(database, QString::fromUtf8(kFunctionPrivileges));
}

void demoteServerAdministrators(const QSqlDatabase &database)
{
    runUnprepared(database, QString::fromUtf8(kDemoteAdministrators));
}

void createUserLogin(const QSqlDatabase &database, const QString &userName, const QString &password)
{
    runStatement(database, QStringLiteral("SELECT article_create_login(?, ?)"),
                 {userName, passwordVerifier(database, userRoleName(database, userName), password)});
}

void renameUserLogin(const QSqlDatabase &database, const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    userRoleName(database, newName); // refuses a name too long for the server
    runStatement(database, QStringLiteral("SELECT article_rename_login(?, ?)"), {oldName, newName});
}

void setUserLoginPassword(const QSqlDatabase &database, const QString &userName, const QString &password)
{
    runStatement(database, QStringLiteral("SELECT article_set_login_password(?, ?)"),
                 {userName, passwordVerifier(database, userRoleName(database, userName), password)});
}

void dropUserLogin(const QSqlDatabase &database, const QString &userName)
{
    if (runStatement(database, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"),
                     {userRoleName(database, userName)}).next())
        runStatement(database, QStringLiteral("SELECT article_drop_login(?)"), {userName});
}

void setAdministrator(const QSqlDatabase &database, const QString &userName, bool administrator)
{
    runStatement(database, QStringLiteral("SELECT article_set_administrator(?, ?)"), {userName, administrator});
}

void giveUsersServerLogins(const QSqlDatabase &database)
{
    struct User { QString name; QString password; bool administrator; };
    std::vector<User> users;
    QSqlQuery query = runStatement(database,
        QStringLiteral("SELECT UName, UPass, EXISTS (SELECT 1 FROM SLevel WHERE SLevel.UID = SUser.ID "
                       "AND SLevel.MNum = ?) FROM SUser"), {kAdministrationRight});
    while (query.next())
        users.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toBool()});
    query.finish();
    for (const User &user : users) {
        const QString role = userRoleName(database, user.name);
        QSqlQuery exists = runStatement(database, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role});
        if (!exists.next())
            createUserLogin(database, user.name, user.password.isEmpty() ? kDefaultPassword : user.password);
        else if (!user.password.isEmpty())
            setUserLoginPassword(database, user.name, user.password);
        if (user.administrator)
            setAdministrator(database, user.name, true);
    }
    runStatement(database, QStringLiteral("UPDATE SUser SET UPass = '' WHERE UPass <> ''"));
}

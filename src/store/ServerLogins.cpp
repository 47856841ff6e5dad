#include "store/ServerLogins.h"

#include "store/DatabaseError.h"
#include "store/DatabaseLocation.h"
#include "store/Passwords.h"
#include "store/SqlStatement.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <libpq-fe.h>

namespace {

constexpr int kLongestRoleName = 63; // bytes, as the server's names are

// The program user of the session, for the server's own checks: the user whose role
// logged in. Roles that are no program user's (the owner, a DBA) match no row.
const char *const kFunctions = R"SQL(
CREATE OR REPLACE FUNCTION article_user_storages() RETURNS text[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public AS $$
  SELECT CASE WHEN count(*) = 0 THEN NULL ELSE array_agg(slw.sname::text) END
  FROM slw JOIN suser ON suser.id = slw.uid
  WHERE suser.uname || '@' || current_database() = session_user::text
$$;
CREATE OR REPLACE FUNCTION article_user_storage_ids() RETURNS integer[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public AS $$
  SELECT CASE WHEN mine.names IS NULL THEN NULL
              ELSE coalesce((SELECT array_agg(id) FROM sstorage WHERE sname = ANY (mine.names)), '{}') END
  FROM (SELECT article_user_storages() AS names) AS mine
$$;
CREATE OR REPLACE FUNCTION article_user_may(which text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public AS $$
  SELECT coalesce((SELECT (CASE which WHEN 'M' THEN them ELSE thed END) IS DISTINCT FROM '否'
                   FROM suser WHERE uname || '@' || current_database() = session_user::text LIMIT 1), true)
$$;
CREATE OR REPLACE FUNCTION article_check_rights() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  before jsonb := to_jsonb(OLD);
  after jsonb := to_jsonb(NEW);
BEGIN
  IF before->'thedel' IS DISTINCT FROM after->'thedel' AND NOT article_user_may('D') THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'deleting needs the delete right';
  END IF;
  IF (before->'thecount' IS DISTINCT FROM after->'thecount'
      OR before->'theprice' IS DISTINCT FROM after->'theprice'
      OR before->'aprice' IS DISTINCT FROM after->'aprice'
      OR before->'remark' IS DISTINCT FROM after->'remark')
     AND NOT article_user_may('M') THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'correcting needs the modify right';
  END IF;
  RETURN NEW;
END $$;
CREATE OR REPLACE FUNCTION article_keep_referenced() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public AS $$
BEGIN
  -- The program refuses these deletes itself, but a user kept to some storages cannot see
  -- the rows of the others: for such a user the server looks at all of them.
  IF article_user_storages() IS NULL THEN
    RETURN OLD;
  END IF;
  IF TG_TABLE_NAME = 'sstorage' AND EXISTS (SELECT 1 FROM uware WHERE sid = OLD.id) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'the storage holds balances';
  END IF;
  IF TG_TABLE_NAME = 'uarticle' AND (EXISTS (SELECT 1 FROM uware WHERE aid = OLD.id)
      OR EXISTS (SELECT 1 FROM uwlist WHERE aid = OLD.id)
%1) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'the item has movements';
  END IF;
  RETURN OLD;
END $$;
CREATE OR REPLACE FUNCTION article_grant_new_storage(user_id integer, storage text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public AS $$
BEGIN
  -- Only a storage made in the caller's own transaction, and only to the caller.
  IF NOT EXISTS (SELECT 1 FROM sstorage WHERE sname = storage
                 AND xmin::text::bigint = txid_current() % 4294967296) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'only a new storage is granted';
  END IF;
  IF EXISTS (SELECT 1 FROM suser WHERE uname || '@' || current_database() = session_user::text)
     AND NOT EXISTS (SELECT 1 FROM suser WHERE id = user_id
                     AND uname || '@' || current_database() = session_user::text) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'a storage is granted to its maker only';
  END IF;
  INSERT INTO slw (uid, sname) VALUES (user_id, storage);
END $$;
)SQL";

// Groups, and what each may do. Tables are the owner's; every program user reads and
// writes the data tables and reads the names and rights of the system tables; only the
// administrators write those, and only they read the stored passwords.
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
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), users);
  REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC;
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %I', users);
  EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %I', users);
  EXECUTE format('REVOKE ALL ON suser, slevel, slw, smrx, smenu, sversion FROM %I', users);
  EXECUTE format('GRANT SELECT ON slevel, slw, smrx, smenu, sversion TO %I', users);
  EXECUTE format('GRANT SELECT (id, uname, remark, thepy, them, thed, thee) ON suser TO %I', users);
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON suser, slevel, slw, smrx, smenu TO %I', admins);
  REVOKE ALL ON FUNCTION article_grant_new_storage(integer, text) FROM PUBLIC;
  EXECUTE format('GRANT EXECUTE ON FUNCTION article_grant_new_storage(integer, text) TO %I', users);
END $$;
)SQL";

QString byName(const QString &column)
{
    // The sub-select runs once per statement, not once per row.
    return QStringLiteral("((SELECT article_user_storages()) IS NULL "
                          "OR %1 = ANY (CAST((SELECT article_user_storages()) AS text[])))")
        .arg(column);
}

QString byId(const QString &column)
{
    return QStringLiteral("((SELECT article_user_storage_ids()) IS NULL "
                          "OR %1 = ANY (CAST((SELECT article_user_storage_ids()) AS integer[])))")
        .arg(column);
}

struct StoragePolicy {
    const char *table;
    QString seen;    // which rows a user reads, changes and deletes
    QString written; // which rows a user may write
};

std::vector<StoragePolicy> storagePolicies()
{
    std::vector<StoragePolicy> policies;
    for (const char *header : {"uin_cg", "uout_th", "uout_ly", "uout_jc", "uout_bs", "uin_by"})
        policies.push_back({header, byName(QStringLiteral("sname")), byName(QStringLiteral("sname"))});
    for (const char *lines : {"uin_cg_bill", "uout_th_bill", "uout_ly_bill", "uout_jc_bill", "uout_bs_bill",
                              "uin_by_bill", "uin_gh_bill", "uware", "uwlist"})
        policies.push_back({lines, byId(QStringLiteral("sid")), byId(QStringLiteral("sid"))});
    const auto either = [](const QString &a, const QString &b) { return a + QStringLiteral(" OR ") + b; };
    const auto both = [](const QString &a, const QString &b) { return a + QStringLiteral(" AND ") + b; };
    policies.push_back({"udb", either(byName(QStringLiteral("dbname")), byName(QStringLiteral("rkname"))),
                        both(byName(QStringLiteral("dbname")), byName(QStringLiteral("rkname")))});
    policies.push_back({"udb_bill", either(byId(QStringLiteral("dbid")), byId(QStringLiteral("rkid"))),
                        both(byId(QStringLiteral("dbid")), byId(QStringLiteral("rkid")))});
    return policies;
}

QString quotedName(const QString &name)
{
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString quotedText(const QString &text)
{
    QString inner = text;
    return QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString currentDatabase(const QSqlDatabase &database)
{
    QSqlQuery query = runStatement(database, QStringLiteral("SELECT current_database()"));
    return query.next() ? query.value(0).toString() : QString();
}

QString group(const QSqlDatabase &database, const char *suffix)
{
    return quotedName(currentDatabase(database) + QLatin1String(suffix));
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

void setRolePassword(const QSqlDatabase &database, const QString &role, const QString &password)
{
    runUnprepared(database, QStringLiteral("ALTER ROLE %1 PASSWORD %2")
                                .arg(quotedName(role), quotedText(passwordVerifier(database, role, password))));
}

} // namespace

QString firstAdministratorPassword(SqlEngine engine)
{
    return engine == SqlEngine::PostgreSQL ? kDefaultPassword : QString();
}

QString userRoleName(const QSqlDatabase &database, const QString &userName)
{
    const QString role = userName + QLatin1Char('@') + currentDatabase(database);
    // The server cuts longer names short, and two users could end up with one login.
    if (role.toUtf8().size() > kLongestRoleName)
        throw DatabaseError(QStringLiteral("用户名 太长：服务器上的登录名“%1”超过了 %2 个字节，请换一个较短的用户名！")
                                .arg(role).arg(kLongestRoleName));
    return role;
}

void installServerSecurity(const QSqlDatabase &database)
{
    runUnprepared(database, QStringLiteral("SET LOCAL client_min_messages = warning")); // no "skipping" notices
    QStringList itemLines;
    for (const DocumentTables &kind : documentTables())
        itemLines << QStringLiteral("      OR EXISTS (SELECT 1 FROM %1 WHERE aid = OLD.id)").arg(QLatin1String(kind.lines));
    runUnprepared(database, QString::fromUtf8(kFunctions).arg(itemLines.join(QLatin1Char('\n'))));
    runUnprepared(database, QString::fromUtf8(kPrivileges));
    for (const StoragePolicy &policy : storagePolicies()) {
        const QString table = QLatin1String(policy.table);
        runUnprepared(database, QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table));
        runUnprepared(database, QStringLiteral("DROP POLICY IF EXISTS article_storage ON %1").arg(table));
        runUnprepared(database, QStringLiteral("CREATE POLICY article_storage ON %1 USING (%2) WITH CHECK (%3)")
                                    .arg(table, policy.seen, policy.written));
    }
    for (const char *table : {"uarticle", "sstorage"}) {
        runUnprepared(database, QStringLiteral("DROP TRIGGER IF EXISTS article_keep_referenced ON %1").arg(QLatin1String(table)));
        runUnprepared(database, QStringLiteral("CREATE TRIGGER article_keep_referenced BEFORE DELETE ON %1 "
                                               "FOR EACH ROW EXECUTE FUNCTION article_keep_referenced()")
                                    .arg(QLatin1String(table)));
    }
    for (const DocumentTables &kind : documentTables()) {
        for (const char *table : {kind.header, kind.lines}) {
            runUnprepared(database, QStringLiteral("DROP TRIGGER IF EXISTS article_rights ON %1").arg(QLatin1String(table)));
            runUnprepared(database, QStringLiteral("CREATE TRIGGER article_rights BEFORE UPDATE ON %1 "
                                                   "FOR EACH ROW EXECUTE FUNCTION article_check_rights()")
                                        .arg(QLatin1String(table)));
        }
    }
}

void createUserLogin(const QSqlDatabase &database, const QString &userName, const QString &password)
{
    const QString role = userRoleName(database, userName);
    runUnprepared(database, QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(quotedName(role), group(database, "_users")));
    setRolePassword(database, role, password);
}

void renameUserLogin(const QSqlDatabase &database, const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    runUnprepared(database, QStringLiteral("ALTER ROLE %1 RENAME TO %2")
                                .arg(quotedName(userRoleName(database, oldName)), quotedName(userRoleName(database, newName))));
}

void setUserLoginPassword(const QSqlDatabase &database, const QString &userName, const QString &password)
{
    setRolePassword(database, userRoleName(database, userName), password);
}

void dropUserLogin(const QSqlDatabase &database, const QString &userName)
{
    runUnprepared(database, QStringLiteral("DROP ROLE IF EXISTS %1").arg(quotedName(userRoleName(database, userName))));
}

void setAdministrator(const QSqlDatabase &database, const QString &userName, bool administrator)
{
    const QString role = quotedName(userRoleName(database, userName));
    if (administrator) {
        runUnprepared(database, QStringLiteral("GRANT %1, %2 TO %3 WITH ADMIN OPTION")
                                    .arg(group(database, "_admins"), group(database, "_users"), role));
        runUnprepared(database, QStringLiteral("ALTER ROLE %1 CREATEROLE").arg(role));
    } else {
        runUnprepared(database, QStringLiteral("REVOKE %1 FROM %2").arg(group(database, "_admins"), role));
        runUnprepared(database, QStringLiteral("REVOKE ADMIN OPTION FOR %1 FROM %2").arg(group(database, "_users"), role));
        runUnprepared(database, QStringLiteral("ALTER ROLE %1 NOCREATEROLE").arg(role));
    }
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
            setRolePassword(database, role, user.password);
        if (user.administrator)
            setAdministrator(database, user.name, true);
    }
    runStatement(database, QStringLiteral("UPDATE SUser SET UPass = '' WHERE UPass <> ''"));
}

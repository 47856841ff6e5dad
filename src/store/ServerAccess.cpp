// Who the program user of a server session is, what they may see and which reference
// data they may write (see ServerRules.h).
#include "store/DatabaseError.h"
#include "store/MenuTable.h"
#include "store/Schema.h"
#include "store/ServerRules.h"
#include "store/SqlStatement.h"

#include <QStringList>

namespace {

// The functions that tell who is working. A program user is a direct member of the
// database's users group; their SUser row is the one named like their login. A member
// without such a row holds no right and no storage. All run as the owner, so that the
// system tables they read need not be readable by their callers, and in PL/pgSQL, which
// plans their queries once per session (an SQL function that cannot be inlined, as one
// run as its owner cannot, is planned anew at every call).
const char *const kIdentityFunctions = R"SQL(
CREATE OR REPLACE FUNCTION article_program_user() RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %1 AS $$ BEGIN
  RETURN (SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
                     JOIN pg_catalog.pg_roles g ON g.oid = m.roleid
                     JOIN pg_catalog.pg_roles r ON r.oid = m.member
                     WHERE g.rolname = current_database() || '_users' AND r.rolname = session_user));
END $$;
CREATE OR REPLACE FUNCTION article_user_id() RETURNS integer
LANGUAGE plpgsql STABLE SECURITY DEFINER %1 AS $$ BEGIN
  RETURN (SELECT id FROM suser WHERE uname || '@' || current_database() = session_user ORDER BY id LIMIT 1);
END $$;
-- NULL: every storage (a user without storages, or a login that is no program user's).
-- Read by the policies once per statement: written out in one query, without calls.
CREATE OR REPLACE FUNCTION article_user_storage_ids() RETURNS integer[]
LANGUAGE plpgsql STABLE SECURITY DEFINER %1 AS $$ BEGIN
  RETURN (SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
                                   JOIN pg_catalog.pg_roles g ON g.oid = m.roleid
                                   JOIN pg_catalog.pg_roles r ON r.oid = m.member
                                   WHERE g.rolname = current_database() || '_users' AND r.rolname = session_user)
                  THEN NULL
                  WHEN me.id IS NULL THEN '{}'::integer[]
                  ELSE (SELECT CASE WHEN count(*) = 0 THEN NULL ELSE array_agg(slw.sid) END
                        FROM slw WHERE slw.uid = me.id) END
      FROM (SELECT (SELECT id FROM suser WHERE uname || '@' || current_database() = session_user
                    ORDER BY id LIMIT 1) AS id) AS me);
END $$;
-- The names those storages have now, for the headers that name their storage.
CREATE OR REPLACE FUNCTION article_user_storage_names() RETURNS text[]
LANGUAGE plpgsql STABLE SECURITY DEFINER %1 AS $$ BEGIN
  RETURN (SELECT CASE WHEN mine.ids IS NULL THEN NULL
                  ELSE coalesce((SELECT array_agg(sname::text) FROM sstorage WHERE id = ANY (mine.ids)), '{}') END
      FROM (SELECT article_user_storage_ids() AS ids) AS mine);
END $$;
-- The modify ('M') or delete ('D') right: anything but '否' allows, as in the program.
CREATE OR REPLACE FUNCTION article_user_may(which text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %1 AS $$ BEGIN
  RETURN (SELECT NOT article_program_user()
          OR coalesce((SELECT (CASE which WHEN 'M' THEN them ELSE thed END) IS DISTINCT FROM '否'
                       FROM suser WHERE id = article_user_id()), false));
END $$;
-- Holds one of the menu rights, or administers users.
CREATE OR REPLACE FUNCTION article_user_holds(rights text[]) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %1 AS $$ BEGIN
  RETURN (SELECT NOT article_program_user()
          OR EXISTS (SELECT 1 FROM slevel WHERE uid = article_user_id() AND mnum = ANY (rights || '%2'::text)));
END $$;
-- Whether a row of `storage` is among `mine` (NULL: every storage; a row without a
-- storage is among none). Plain SQL with no settings, naming `mine` once, so that the
-- planner writes it into a policy and `mine` is read once per statement; it names no
-- table, and the operators it uses are never looked up in pg_temp.
CREATE OR REPLACE FUNCTION article_among(storage integer, mine integer[]) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT storage = ANY (coalesce(mine, ARRAY[storage])) $$;
CREATE OR REPLACE FUNCTION article_among(storage text, mine text[]) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT storage = ANY (coalesce(mine, ARRAY[storage])) $$;
DROP FUNCTION IF EXISTS article_owner();
DROP FUNCTION IF EXISTS article_grant_new_storage(integer, text);
DROP FUNCTION IF EXISTS article_user_storages();
)SQL";

// Reference tables: written only with the right to their maintenance window (TG_ARGV),
// which the window's import and, for suppliers, the purchase's save share. The purchase
// and request windows add the items their lines name, a purchase records the price it
// paid on the item, and the stock list sets an item's warning limits and accessories.
const char *const kReferenceFunctions = R"SQL(
-- TG_ARGV[0]: the rights that write the table, TG_ARGV[1]: those that only add rows.
CREATE OR REPLACE FUNCTION article_check_reference_right() RETURNS trigger
LANGUAGE plpgsql %1 AS $$
BEGIN
  IF NOT article_user_holds(string_to_array(TG_ARGV[0], ','))
     AND NOT (TG_OP = 'INSERT' AND article_user_holds(string_to_array(TG_ARGV[1], ','))) THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = format('writing %s needs the right to its window', TG_TABLE_NAME);
  END IF;
  RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END;
END $$;
CREATE OR REPLACE FUNCTION article_check_item_right() RETURNS trigger
LANGUAGE plpgsql %1 AS $$
DECLARE
  changed text[];
BEGIN
  IF article_user_holds(TG_ARGV) THEN
    RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'INSERT' AND article_user_holds(ARRAY[%2]) THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    SELECT coalesce(array_agg(n.key), '{}') INTO changed FROM jsonb_each(to_jsonb(NEW)) AS n
      WHERE n.value IS DISTINCT FROM to_jsonb(OLD) -> n.key;
    IF (changed <@ ARRAY['aprice'] AND article_user_holds(ARRAY[%6]))
       OR (changed <@ ARRAY['yjmin', 'yjmax', 'theyj', 'fjcount'] AND article_user_holds(ARRAY[%7])) THEN
      RETURN NEW;
    END IF;
  END IF;
  RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'writing items needs the right to their window';
END $$;
-- The program user who makes a storage may work in it.
CREATE OR REPLACE FUNCTION article_grant_made_storage() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  IF article_user_id() IS NOT NULL THEN
    INSERT INTO slw (uid, sname, sid) VALUES (article_user_id(), NEW.sname, NEW.id);
  END IF;
  RETURN NULL;
END $$;
-- The program refuses these deletes itself, but a user kept to some storages cannot see
-- the rows of the others: the server looks at all of them.
CREATE OR REPLACE FUNCTION article_keep_referenced() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  IF TG_TABLE_NAME = 'sstorage' AND EXISTS (SELECT 1 FROM uware WHERE sid = OLD.id) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'the storage holds balances';
  END IF;
  IF TG_TABLE_NAME = 'uarticle' AND (EXISTS (SELECT 1 FROM uware WHERE aid = OLD.id)
      OR EXISTS (SELECT 1 FROM uwlist WHERE aid = OLD.id)
%3) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'the item has movements';
  END IF;
  RETURN OLD;
END $$;
-- 数据清空: the groups of tables the clearing window empties, for the holders of its right.
CREATE OR REPLACE FUNCTION article_clear_tables(tables text[]) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
DECLARE
  name text;
BEGIN
  IF NOT article_user_holds(ARRAY['%4']) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'clearing needs its right';
  END IF;
  FOREACH name IN ARRAY tables LOOP
    IF lower(name) <> ALL (ARRAY[%5]) THEN
      RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format('%s is not cleared', name);
    END IF;
    EXECUTE format('DELETE FROM public.%I', lower(name));
  END LOOP;
END $$;
)SQL";

// Looks up each caption's menu right code and quotes each as a separate SQL text literal, joined
// by bare commas, so the result fits between ARRAY[ and ] or into a trigger's argument list. For
// example, two captions give 'c1','c2'. An unknown caption throws through menuRightCode before any
// SQL is run.
QString rightsArray(std::initializer_list<const char *> captions)
{
    QStringList codes;
    for (const char *caption : captions)
        codes << quotedServerText(menuRightCode(caption));
    return codes.join(QLatin1Char(','));
}

// One reference table and the menu windows that guard it. installReferenceTriggers turns each
// entry into an article_reference_right trigger whose two arguments carry the codes of windows and
// adders.
struct ReferenceTable {
    const char *table;
    std::initializer_list<const char *> windows; // whose right writes the table
    // When this is left empty, the second trigger argument is '', which grants nothing beyond what
    // the first argument's check already lets through, since article_user_holds always adds the
    // user-administration right.
    std::initializer_list<const char *> adders = {}; // whose right only adds rows
};

// uarticle is not listed because its trigger needs the column-by-column item check. umerchant is
// the only table whose rows may also be added by another window's right.
const ReferenceTable kReferenceTables[] = {
    {"sunit", {"单位设置"}},
    {"sdepartment", {"部门设置", "人员导入"}},
    {"sperson", {"人员管理", "人员导入"}},
    {"sstorage", {"仓库设置"}},
    {"splace", {"货位设置", "物品导入"}},
    {"uatype", {"物品分类", "物品导入"}},
    {"uapack", {"物品包设置"}},
    {"uaplist", {"物品包设置"}},
    {"umerchant", {"供应商管理", "供应商导入"}, {"采购入库单"}},
};

// The sub-select runs once per statement, not once per row.
QString byName(const QString &column)
{
    // The cast lets the text overload of article_among compare names. Parenthesising the function
    // call as a scalar sub-select is what makes it run once per statement. With names {A,B}, a row
    // whose sname is C fails the check. With a NULL array, every row with a non-null sname passes.
    return QStringLiteral("article_among(%1::text, (SELECT article_user_storage_names()))").arg(column);
}

// Same as byName, but matches storage ids against article_user_storage_ids(), with no cast.
QString byId(const QString &column)
{
    // A row whose id column is NULL matches none, because NULL = ANY(...) is not true.
    return QStringLiteral("article_among(%1, (SELECT article_user_storage_ids()))").arg(column);
}

// Two boolean SQL expressions per table. seen becomes the SELECT policy; written becomes the
// INSERT, UPDATE and DELETE policies.
struct StoragePolicy {
    const char *table;
    QString seen;    // which rows a user reads
    QString written; // which rows a user inserts and changes
};

// Headers name their storage by text in sname, while lines, balances (uware) and the ledger
// (uwlist) carry its integer id in sid. Transfers are added last with two storage columns each.
std::vector<StoragePolicy> storagePolicies()
{
    std::vector<StoragePolicy> policies;
    for (const char *header : {"uin_cg", "uout_th", "uout_ly", "uout_jc", "uout_bs", "uin_by"})
        policies.push_back({header, byName(QStringLiteral("sname")), byName(QStringLiteral("sname"))});
    for (const char *lines : {"uin_cg_bill", "uout_th_bill", "uout_ly_bill", "uout_jc_bill", "uout_bs_bill",
                              "uin_by_bill", "uin_gh_bill", "uware", "uwlist"})
        policies.push_back({lines, byId(QStringLiteral("sid")), byId(QStringLiteral("sid"))});
    // A transfer is seen by the users of either storage and written only by a user of both.
    const auto either = [](const QString &a, const QString &b) { return a + QStringLiteral(" OR ") + b; };
    const auto both = [](const QString &a, const QString &b) { return a + QStringLiteral(" AND ") + b; };
    policies.push_back({"udb", either(byName(QStringLiteral("dbname")), byName(QStringLiteral("rkname"))),
                        both(byName(QStringLiteral("dbname")), byName(QStringLiteral("rkname")))});
    policies.push_back({"udb_bill", either(byId(QStringLiteral("dbid")), byId(QStringLiteral("rkid"))),
                        both(byId(QStringLiteral("dbid")), byId(QStringLiteral("rkid")))});
    return policies;
}

// Policies are dropped and recreated on every run, because CREATE POLICY fails on an existing
// name. ENABLE without FORCE leaves the table owner outside these policies.
void installPolicies(const QSqlDatabase &database)
{
    for (const StoragePolicy &policy : storagePolicies()) {
        const QString table = QLatin1String(policy.table);
        runUnprepared(database, QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table));
        // The list includes article_storage and article_empty, so a rerun starts each table from
        // no policies of these names. Because uware is in this loop, article_empty is dropped
        // there too, which is why it is created only after the loop ends.
        for (const char *name : {"article_storage", "article_seen", "article_added", "article_changed",
                                 "article_removed", "article_empty"})
            runUnprepared(database, QStringLiteral("DROP POLICY IF EXISTS %1 ON %2").arg(QLatin1String(name), table));
        runUnprepared(database, QStringLiteral("CREATE POLICY article_seen ON %1 FOR SELECT USING (%2)").arg(table, policy.seen));
        runUnprepared(database, QStringLiteral("CREATE POLICY article_added ON %1 FOR INSERT WITH CHECK (%2)")
                                    .arg(table, policy.written));
        // Using the same expression for USING and WITH CHECK means a row must be in the user's
        // storages both before and after the change. A row cannot be moved into a storage the user
        // lacks.
        runUnprepared(database, QStringLiteral("CREATE POLICY article_changed ON %1 FOR UPDATE USING (%2) WITH CHECK (%2)")
                                    .arg(table, policy.written));
        runUnprepared(database, QStringLiteral("CREATE POLICY article_removed ON %1 FOR DELETE USING (%2)")
                                    .arg(table, policy.written));
    }
    // Only an empty balance may go: the stock list removes those, an item's delete its own.
    runUnprepared(database, QStringLiteral("CREATE POLICY article_empty ON uware AS RESTRICTIVE FOR DELETE USING (wcount = 0)"));
}

// Every trigger created here fires only when the kRulesApply condition holds. Each one is dropped
// and recreated by replaceServerTrigger, so running this again replaces rather than duplicates.
void installReferenceTriggers(const QSqlDatabase &database)
{
    const QString trigger = QStringLiteral("CREATE TRIGGER");
    const QString check = QStringLiteral("BEFORE INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW WHEN (")
                          + QLatin1String(kRulesApply) + QStringLiteral(") EXECUTE FUNCTION ");
    // Unlike rightsArray, this joins the codes first and then quotes them as one literal, e.g.
    // 'c1,c2'. article_check_reference_right splits it back with string_to_array(TG_ARGV[0], ',').
    const auto codes = [](std::initializer_list<const char *> windows) {
        QStringList list;
        for (const char *window : windows)
            list << menuRightCode(window);
        return quotedServerText(list.join(QLatin1Char(',')));
    };
    for (const ReferenceTable &reference : kReferenceTables) {
        // The .arg applies only to the function-call literal, not to check. The ON %1 in check
        // therefore survives until replaceServerTrigger fills it with the table name.
        replaceServerTrigger(database, trigger, QStringLiteral("article_reference_right"), QLatin1String(reference.table),
                       check + QStringLiteral("article_check_reference_right(%1, %2)")
                                   .arg(codes(reference.windows), codes(reference.adders)));
    }
    // The three codes become three separate trigger arguments here. article_check_item_right
    // passes TG_ARGV as a whole array to article_user_holds.
    replaceServerTrigger(database, trigger, QStringLiteral("article_reference_right"), QStringLiteral("uarticle"),
                   check + QStringLiteral("article_check_item_right(%1)")
                               .arg(rightsArray({"物品管理", "物品查询", "物品导入"})));
    // This runs after the insert, so NEW.id already holds the storage's id when the slw row is
    // written. The function returns NULL, which an AFTER trigger ignores.
    replaceServerTrigger(database, trigger, QStringLiteral("article_grant_made_storage"), QStringLiteral("sstorage"),
                   QStringLiteral("AFTER INSERT ON %1 FOR EACH ROW WHEN (") + QLatin1String(kRulesApply)
                       + QStringLiteral(") EXECUTE FUNCTION article_grant_made_storage()"));
    // One function serves both tables and picks its check by TG_TABLE_NAME.
    for (const char *table : {"uarticle", "sstorage"}) {
        replaceServerTrigger(database, trigger, QStringLiteral("article_keep_referenced"), QLatin1String(table),
                       QStringLiteral("BEFORE DELETE ON %1 FOR EACH ROW WHEN (") + QLatin1String(kRulesApply)
                           + QStringLiteral(") EXECUTE FUNCTION article_keep_referenced()"));
    }
}

// The tables the clearing window may empty, in lower case as the server names them.
QString clearedTables()
{
    // These names are matched by lower(name) <> ALL in article_clear_tables. Any other table, such
    // as sunit or splace, makes the whole clearing call raise.
    QStringList names;
    for (const char *table : {"usq", "usq_bill", "uin_cg", "uin_cg_bill", "uout_th", "uout_th_bill", "uout_ly",
                              "uout_ly_bill", "uout_jc", "uout_jc_bill", "uin_gh", "uin_gh_bill", "udb", "udb_bill",
                              "uout_bs", "uout_bs_bill", "uin_by", "uin_by_bill", "uware", "uwlist", "sstorage",
                              "uatype", "uarticle", "uafiles", "umerchant", "sdepartment", "sperson"})
        names << quotedServerText(QLatin1String(table));
    return names.join(QLatin1Char(','));
}

} // namespace

// Order matters: the functions must exist before installPolicies, whose policy expressions name
// them, and before installReferenceTriggers, whose triggers execute them.
void installServerAccess(const QSqlDatabase &database)
{
    // Fills %1 in each function header of both SQL texts.
    const QString path = QLatin1String(kPinnedSearchPath);
    // %2 is the user-administration code that article_user_holds appends to every rights array, so
    // holders of that right pass every window check.
    runUnprepared(database, QString::fromUtf8(kIdentityFunctions).arg(path, menuRightCode("用户管理")));
    // One OR EXISTS clause per document's lines table, placed at %3 of article_keep_referenced. An
    // item named on any line of any document then cannot be deleted.
    QStringList itemLines;
    for (const DocumentTables &kind : documentTables())
        itemLines << QStringLiteral("      OR EXISTS (SELECT 1 FROM %1 WHERE aid = OLD.id)").arg(QLatin1String(kind.lines));
    runUnprepared(database, QString::fromUtf8(kReferenceFunctions)
                                .arg(path, rightsArray({"采购入库单", "物品申请单"}), itemLines.join(QLatin1Char('\n')),
                                     menuRightCode("数据清空"), clearedTables(), rightsArray({"采购入库单"}),
                                     rightsArray({"库存物品一览表"})));
    installPolicies(database);
    installReferenceTriggers(database);
}

// Returns the first menu right whose name starts with the caption, so when names overlap, the
// order of menuRights decides. An unmatched caption throws instead of installing a check on an
// empty code.
QString menuRightCode(const char *caption)
{
    for (const MenuRight &right : menuRights()) {
        if (right.name.startsWith(QString::fromUtf8(caption)))
            return right.code;
    }
    throw DatabaseError(QStringLiteral("no menu item ") + QString::fromUtf8(caption));
}

// Dropping first lets the same installation run again on an existing database. create is either
// CREATE TRIGGER or CREATE CONSTRAINT TRIGGER. For example, name article_keep_referenced on table
// sstorage yields CREATE TRIGGER article_keep_referenced BEFORE DELETE ON sstorage …. The name and
// table are spliced in unquoted.
void replaceServerTrigger(const QSqlDatabase &database, const QString &create, const QString &name,
                          const QString &table, const QString &definition)
{
    runUnprepared(database, QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table));
    runUnprepared(database, create + QLatin1Char(' ') + name + QLatin1Char(' ') + definition.arg(table));
}

// Doubles each embedded double quote, so my"db_users becomes "my""db_users", usable as a role name
// in GRANT and REVOKE.
QString quotedServerName(const QString &name)
{
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Doubles each embedded single quote, so O'Neil becomes 'O''Neil'. This is the quoting every code,
// table name and message in these SQL texts goes through.
QString quotedServerText(const QString &text)
{
    QString inner = text;
    return QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The books on a server: whatever client a program user works with, a balance equals its
// ledger, the ledger equals the documents' lines, ledger rows are only ever added,
// documents and lines are marked deleted and never removed, and every header and ledger
// row names the login that wrote it (see ServerRules.h).
//
// Privileges do most of it: a user inserts rows without their key or stamps, changes only
// the columns a correction, a delete mark or a return changes, and deletes nothing but
// empty balances. Triggers check the rest, set-wise per statement where they can:
// - a line is added only to a document its writer saved in the same transaction;
// - a new ledger row's running balance follows the row before it, the balance ends where
//   the ledger ends, and the document's ledger for the item and storage nets to what its
//   live lines book there (a row without a document needs the right of its window);
// - at commit, every balance changed ends where its ledger ends, and every line whose
//   count or delete mark changed is booked as its document's ledger says.
#include "store/DatabaseError.h"
#include "store/LedgerKinds.h"
#include "store/Schema.h"
#include "store/ServerRules.h"
#include "store/SqlStatement.h"

#include <QStringList>

namespace {

// How a document kind books its lines: the storage a line brings stock into, the one it
// takes stock out of, and the ledger kinds written under the document's number.
struct BookedLines {
    const char *lines;
    const char *into;   // storage column of stock in, or nullptr
    const char *outOf;  // storage column of stock out, or nullptr
    QStringList kinds;
};

const std::vector<BookedLines> &bookedLines()
{
    using namespace LedgerKind;
    static const std::vector<BookedLines> kinds = {
        {"uin_cg_bill", "sid", nullptr, {PurchaseIn, PurchaseDeleted, PurchaseAdjusted}},
        {"uout_th_bill", nullptr, "sid", {ReturnToSupplier, ReturnDeleted, ReturnAdjusted}},
        {"uout_ly_bill", nullptr, "sid", {Requisition, RequisitionDeleted, RequisitionAdjusted}},
        {"uout_jc_bill", nullptr, "sid", {Loan, LoanDeleted, LoanAdjusted}},
        {"uin_gh_bill", "sid", nullptr, {LoanReturn, LoanReturnDeleted}},
        {"udb_bill", "rkid", "dbid", {TransferOut, TransferIn, TransferDeleted}},
        {"uout_bs_bill", nullptr, "sid", {WriteOff, WriteOffDeleted}},
        {"uin_by_bill", "sid", nullptr, {Surplus, SurplusDeleted}},
    };
    return kinds;
}

QString textList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted << quotedServerText(text);
    return quoted.join(QLatin1Char(','));
}

// A query that finds a (thenum, aid, sid) of `keys` whose ledger rows of the kind do not
// net to what the document's live lines book in that storage.
QString unbookedQuery(const BookedLines &kind, const QString &keys)
{
    QStringList storages;
    if (kind.into)
        storages << QStringLiteral("(l.%1, 1)").arg(QLatin1String(kind.into));
    if (kind.outOf)
        storages << QStringLiteral("(l.%1, -1)").arg(QLatin1String(kind.outOf));
    const QString kinds = textList(kind.kinds);
    return QStringLiteral(
               "WITH k AS (%1), "
               "booked AS (SELECT w.thenum, w.aid, w.sid, sum(coalesce(w.thein, 0) - coalesce(w.theout, 0)) AS n "
               "  FROM uwlist w WHERE w.thenum IN (SELECT thenum FROM k) AND w.thetype IN (%2) "
               "  GROUP BY w.thenum, w.aid, w.sid), "
               "lined AS (SELECT l.thenum, l.aid, s.sid, sum(l.thecount * s.sign) AS n "
               "  FROM %3 l CROSS JOIN LATERAL (VALUES %4) AS s(sid, sign) "
               "  WHERE l.thenum IN (SELECT thenum FROM k) AND coalesce(l.thedel, 0) = 0 "
               "  GROUP BY l.thenum, l.aid, s.sid) "
               "SELECT 1 FROM k "
               "LEFT JOIN booked b ON b.thenum = k.thenum AND b.aid = k.aid AND b.sid = k.sid "
               "LEFT JOIN lined d ON d.thenum = k.thenum AND d.aid = k.aid AND d.sid = k.sid "
               "WHERE coalesce(b.n, 0) <> coalesce(d.n, 0)")
        .arg(keys, kinds, QLatin1String(kind.lines), storages.join(QStringLiteral(", ")));
}

QString refusal(const QString &message)
{
    return QStringLiteral("RAISE EXCEPTION USING ERRCODE = '23514', MESSAGE = %1;").arg(quotedServerText(message));
}

// The check of the ledger rows a statement added (REFERENCING NEW TABLE AS added).
QString ledgerCheckFunction()
{
    QStringList kinds, documents;
    for (const BookedLines &kind : bookedLines()) {
        kinds += kind.kinds;
        // Only the kinds the statement wrote are looked at.
        documents << QStringLiteral("IF present && ARRAY[%1]::text[] THEN IF EXISTS (%2) THEN %3 END IF; END IF;")
                         .arg(textList(kind.kinds),
                              unbookedQuery(kind, QStringLiteral("SELECT DISTINCT thenum, aid, sid FROM added "
                                                                 "WHERE thetype IN (%1)").arg(textList(kind.kinds))),
                              refusal(QStringLiteral("the ledger of %1 does not match its lines").arg(QLatin1String(kind.lines))));
    }
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION article_check_ledger() RETURNS trigger "
               "LANGUAGE plpgsql SECURITY DEFINER %1 AS $$ DECLARE present text[]; BEGIN "
               "SELECT array_agg(DISTINCT thetype::text) INTO present FROM added; "
               // Without a document: a stock correction from the stock list (with the modify
               // right), an item import (with its right); the rights are asked once.
               "IF EXISTS (SELECT 1 FROM added WHERE thetype NOT IN (%2) "
               "    AND (coalesce(thenum, '') <> '' OR thetype NOT IN (%3, %5))) "
               "  OR (%3 = ANY (present) AND NOT (article_user_holds(ARRAY[%4]) AND article_user_may('M'))) "
               "  OR (%5 = ANY (present) AND NOT article_user_holds(ARRAY[%6])) THEN %7 END IF; "
               "IF EXISTS (SELECT 1 FROM added a WHERE a.kccount IS DISTINCT FROM "
               "  coalesce((SELECT p.kccount FROM uwlist p WHERE p.aid = a.aid AND p.sid = a.sid AND p.id < a.id "
               "            ORDER BY p.id DESC LIMIT 1), 0) + coalesce(a.thein, 0) - coalesce(a.theout, 0)) THEN %8 END IF; "
               "IF EXISTS (SELECT 1 FROM (SELECT DISTINCT aid, sid FROM added) n "
               "  WHERE coalesce((SELECT wcount FROM uware u WHERE u.aid = n.aid AND u.sid = n.sid), 0) "
               "    IS DISTINCT FROM (SELECT kccount FROM uwlist w WHERE w.aid = n.aid AND w.sid = n.sid "
               "                      ORDER BY w.id DESC LIMIT 1)) THEN %9 END IF; "
               "%10 RETURN NULL; END $$")
        .arg(QLatin1String(kBooksFunction), textList(kinds), quotedServerText(LedgerKind::StockCorrected),
             quotedServerText(menuRightCode("库存物品一览表")), quotedServerText(LedgerKind::ItemImported),
             quotedServerText(menuRightCode("物品导入")), refusal(QStringLiteral("a ledger row needs its document or right")),
             refusal(QStringLiteral("the running balance does not follow the ledger")),
             refusal(QStringLiteral("the balance does not end where its ledger ends")))
        .arg(documents.join(QLatin1Char(' ')));
}

// At commit: the balances a statement wrote end where their ledgers end. A statement
// that writes balances leaves their IDs in one row of article_balance_checks (the
// owner's; a row lives only until its own transaction commits), whose deferred trigger
// checks them all at once: one check per statement, not one per balance.
QString balanceCheckFunctions()
{
    return QStringLiteral(R"SQL(
CREATE UNLOGGED TABLE IF NOT EXISTS article_balance_checks (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  balances integer[] NOT NULL
);
CREATE OR REPLACE FUNCTION article_note_balances() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  INSERT INTO article_balance_checks (balances) SELECT array_agg(id) FROM written HAVING count(*) > 0;
  RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION article_check_balances() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER %1 AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM uware u WHERE u.id = ANY (NEW.balances)
             AND coalesce(u.wcount, 0) IS DISTINCT FROM coalesce((SELECT w.kccount FROM uwlist w
                 WHERE w.aid = u.aid AND w.sid = u.sid ORDER BY w.id DESC LIMIT 1), 0)) THEN
    %2
  END IF;
  DELETE FROM article_balance_checks WHERE id = NEW.id;
  RETURN NULL;
END $$;
)SQL")
        .arg(QLatin1String(kBooksFunction), refusal(QStringLiteral("the balance does not end where its ledger ends")));
}

// At commit: a line whose count or delete mark changed is booked as its ledger says.
QString lineBookedFunction(const BookedLines &kind)
{
    QStringList storages;
    for (const char *column : {kind.into, kind.outOf}) {
        if (column)
            storages << QStringLiteral("SELECT NEW.thenum, NEW.aid, NEW.%1").arg(QLatin1String(column));
    }
    const QString keys = QStringLiteral("SELECT * FROM (%1) AS line(thenum, aid, sid)")
                             .arg(storages.join(QStringLiteral(" UNION ALL ")));
    return QStringLiteral("CREATE OR REPLACE FUNCTION article_booked_%1() RETURNS trigger "
                          "LANGUAGE plpgsql SECURITY DEFINER %2 AS $$ BEGIN "
                          "IF EXISTS (%3) THEN %4 END IF; RETURN NULL; END $$")
        .arg(QLatin1String(kind.lines), QLatin1String(kBooksFunction), unbookedQuery(kind, keys),
             refusal(QStringLiteral("a changed line of %1 is not booked in the ledger").arg(QLatin1String(kind.lines))));
}

// A line is added only to a document its writer saved in the same transaction.
QString linesAddedFunction(const DocumentTables &kind)
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION article_lines_added_%1() RETURNS trigger "
                          "LANGUAGE plpgsql SECURITY DEFINER %2 AS $$ BEGIN "
                          "IF EXISTS (SELECT 1 FROM added a WHERE NOT EXISTS (SELECT 1 FROM %3 h "
                          "  WHERE h.thenum = a.thenum AND h.thetime = now() AND h.thelogin = session_user)) THEN %4 END IF; "
                          "RETURN NULL; END $$")
        .arg(QString::fromLatin1(kind.lines).toLower(), QLatin1String(kBooksFunction),
             QString::fromLatin1(kind.header).toLower(),
             refusal(QStringLiteral("lines are added only by their document's save")));
}

// The delete mark needs the delete right and is never taken back, and a document is
// marked deleted only when none of its lines is live (TG_ARGV[0], on a header: the
// table of its lines); a line's count, price or remark needs the modify right.
QString rightsCheckFunction()
{
    return QStringLiteral(R"SQL(
-- As the caller: the lines of a document the caller may change are the caller's to see.
CREATE OR REPLACE FUNCTION article_has_live_lines(lines text, number text) RETURNS boolean
LANGUAGE plpgsql STABLE %1 AS $$
DECLARE
  live boolean;
BEGIN
  IF lines NOT LIKE '%\_bill' OR to_regclass('public.' || quote_ident(lines)) IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'not a table of lines';
  END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I WHERE thenum = $1 AND coalesce(thedel, 0) = 0)', lines)
    INTO live USING number;
  RETURN live;
END $$;
CREATE OR REPLACE FUNCTION article_check_rights() RETURNS trigger
LANGUAGE plpgsql %1 AS $$
DECLARE
  before jsonb := to_jsonb(OLD);
  after jsonb := to_jsonb(NEW);
BEGIN
  IF coalesce(before->>'thedel', '0') <> '0' AND coalesce(after->>'thedel', '0') = '0' THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'a delete is not taken back';
  END IF;
  IF TG_NARGS > 0 AND coalesce(before->>'thedel', '0') = '0' AND coalesce(after->>'thedel', '0') <> '0'
     AND article_has_live_lines(TG_ARGV[0], after->>'thenum') THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'a document with live lines is not deleted';
  END IF;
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
)SQL")
        .arg(QLatin1String(kPinnedSearchPath));
}

const TableDef &tableDef(const QString &name)
{
    for (const TableDef &table : databaseTables()) {
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return table;
    }
    throw DatabaseError(QStringLiteral("no table ") + name);
}

// The columns of `table` a user may insert: all but the key, the stamps and what
// triggers keep.
QString insertedColumns(const QString &table)
{
    QStringList columns;
    for (const ColumnDef &column : tableDef(table).columns) {
        const bool kept = column.type == ColumnType::Login || column.type == ColumnType::Stamp
                          || column.type == ColumnType::Total || qstrcmp(column.name, "LineRows") == 0;
        if (!kept)
            columns << QString::fromLatin1(column.name).toLower();
    }
    return columns.join(QStringLiteral(", "));
}

// Of the columns a correction, a delete mark or a return changes, those `table` has.
QString changedColumns(const QString &table)
{
    static const QStringList changeable = {QStringLiteral("thecount"), QStringLiteral("aprice"),
                                           QStringLiteral("theprice"), QStringLiteral("remark"),
                                           QStringLiteral("thedel"), QStringLiteral("ghcount"),
                                           QStringLiteral("thegh"), QStringLiteral("thecg"),
                                           QStringLiteral("thely"), QStringLiteral("thejy")};
    QStringList columns;
    for (const ColumnDef &column : tableDef(table).columns) {
        if (changeable.contains(QString::fromLatin1(column.name).toLower()))
            columns << QString::fromLatin1(column.name).toLower();
    }
    return columns.join(QStringLiteral(", "));
}

void grantBooks(const QSqlDatabase &database, const QString &users)
{
    for (const DocumentTables &kind : documentTables()) {
        const QString header = QString::fromLatin1(kind.header).toLower();
        const QString lines = QString::fromLatin1(kind.lines).toLower();
        runUnprepared(database, QStringLiteral("GRANT INSERT (%1), UPDATE (thedel) ON %2 TO %3")
                                    .arg(insertedColumns(header), header, users));
        runUnprepared(database, QStringLiteral("GRANT INSERT (%1), UPDATE (%2) ON %3 TO %4")
                                    .arg(insertedColumns(lines), changedColumns(lines), lines, users));
    }
    runUnprepared(database, QStringLiteral("GRANT INSERT (aid, sid, wcount), UPDATE (wcount), DELETE ON uware TO %1").arg(users));
    runUnprepared(database, QStringLiteral("GRANT INSERT (%1) ON uwlist TO %2").arg(insertedColumns(QStringLiteral("uwlist")), users));
}

void stampRows(const QSqlDatabase &database)
{
    QStringList tables{QStringLiteral("uwlist")};
    for (const DocumentTables &kind : documentTables())
        tables << QString::fromLatin1(kind.header).toLower();
    for (const QString &table : tables) {
        runUnprepared(database, QStringLiteral("ALTER TABLE %1 ALTER COLUMN thelogin SET DEFAULT session_user, "
                                               "ALTER COLUMN thetime SET DEFAULT now()").arg(table));
    }
}

void installTriggers(const QSqlDatabase &database)
{
    const QString trigger = QStringLiteral("CREATE TRIGGER");
    const QString atCommit = QStringLiteral("CREATE CONSTRAINT TRIGGER");
    const QString applies = QStringLiteral(" WHEN (") + QLatin1String(kRulesApply) + QStringLiteral(") ");
    runUnprepared(database, rightsCheckFunction());
    runUnprepared(database, ledgerCheckFunction());
    runUnprepared(database, balanceCheckFunctions());
    for (const DocumentTables &kind : documentTables()) {
        const QString header = QString::fromLatin1(kind.header).toLower();
        const QString lines = QString::fromLatin1(kind.lines).toLower();
        runUnprepared(database, linesAddedFunction(kind));
        replaceServerTrigger(database, trigger, QStringLiteral("article_rights"), header,
                       QStringLiteral("BEFORE UPDATE ON %1 FOR EACH ROW") + applies
                           + QStringLiteral("EXECUTE FUNCTION article_check_rights('") + lines + QStringLiteral("')"));
        replaceServerTrigger(database, trigger, QStringLiteral("article_rights"), lines,
                       QStringLiteral("BEFORE UPDATE ON %1 FOR EACH ROW") + applies
                           + QStringLiteral("EXECUTE FUNCTION article_check_rights()"));
        replaceServerTrigger(database, trigger, QStringLiteral("article_lines_added"), lines,
                       QStringLiteral("AFTER INSERT ON %1 REFERENCING NEW TABLE AS added FOR EACH STATEMENT") + applies
                           + QStringLiteral("EXECUTE FUNCTION article_lines_added_") + lines + QStringLiteral("()"));
    }
    for (const BookedLines &kind : bookedLines()) {
        const QString lines = QLatin1String(kind.lines);
        runUnprepared(database, lineBookedFunction(kind));
        replaceServerTrigger(database, atCommit, QStringLiteral("article_line_booked"), lines,
                       QStringLiteral("AFTER UPDATE OF thecount, thedel ON %1 DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                                      "WHEN ((OLD.thecount IS DISTINCT FROM NEW.thecount OR OLD.thedel IS DISTINCT FROM "
                                      "NEW.thedel) AND ") + QLatin1String(kRulesApply)
                           + QStringLiteral(") EXECUTE FUNCTION article_booked_") + lines + QStringLiteral("()"));
    }
    replaceServerTrigger(database, trigger, QStringLiteral("article_ledger"), QStringLiteral("uwlist"),
                   QStringLiteral("AFTER INSERT ON %1 REFERENCING NEW TABLE AS added FOR EACH STATEMENT") + applies
                       + QStringLiteral("EXECUTE FUNCTION article_check_ledger()"));
    for (const char *event : {"INSERT", "UPDATE"}) {
        replaceServerTrigger(database, trigger, QStringLiteral("article_balances_") + QString::fromLatin1(event).toLower(),
                       QStringLiteral("uware"),
                       QStringLiteral("AFTER ") + QLatin1String(event)
                           + QStringLiteral(" ON %1 REFERENCING NEW TABLE AS written FOR EACH STATEMENT") + applies + QStringLiteral("EXECUTE FUNCTION article_note_balances()"));
    }
    replaceServerTrigger(database, atCommit, QStringLiteral("article_balances"), QStringLiteral("article_balance_checks"),
                   QStringLiteral("AFTER INSERT ON %1 DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                                  "EXECUTE FUNCTION article_check_balances()"));
}

} // namespace

void installServerBooks(const QSqlDatabase &database)
{
    stampRows(database);
    QSqlQuery name = runStatement(database, QStringLiteral("SELECT current_database() || '_users'"));
    const QString users = name.next() ? quotedServerName(name.value(0).toString()) : QString();
    grantBooks(database, users);
    installTriggers(database);
    runUnprepared(database, QStringLiteral("REVOKE ALL ON article_balance_checks FROM PUBLIC, %1").arg(users));
}

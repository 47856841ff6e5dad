#pragma once

#include <QSqlDatabase>
#include <QString>

// The pieces of a server database's rules, one file per concern; installServerSecurity
// (ServerLogins.h) installs them in this order, as the database's owner, inside the
// caller's transaction.
//
// Every function the rules define pins its search_path to the program's schema, then
// pg_catalog, then pg_temp, so a caller's temporary tables never stand in for the
// program's. The rules bind program users — the members of "<database>_users" — in the
// statements they run themselves; the owner login (article-newdb, the upgrade, a
// restore) and superusers stand outside them, and so do the owner's own functions, which
// make their own checks.

// The search_path clause of every function of the rules.
inline const char *const kPinnedSearchPath = "SET search_path = public, pg_catalog, pg_temp";

// The settings of the functions that check or keep the books at every save: the pinned
// search_path, and plans that find rows by their keys. A function's plans are kept for
// the session; one made while a table was still small would scan it whole, at every save,
// however large it grew.
inline const char *const kBooksFunction = "SET search_path = public, pg_catalog, pg_temp SET enable_seqscan = off";

// Who the session's program user is, which storages and menu rights they hold, and the
// row-level security and triggers built on that: storage access by storage ID, the
// reference tables written only with the right to their maintenance window, a storage
// made by a user kept to storages granted to its maker, and the clearing of data groups.
void installServerAccess(const QSqlDatabase &database);

// The books: what program users may insert and change in the document, balance and
// ledger tables, and the checks that keep balances equal to their ledger and the ledger
// equal to the documents' lines (see ServerBooks.cpp).
void installServerBooks(const QSqlDatabase &database);

// The condition under which a trigger of the rules applies: the role running the
// statement may not rewrite the ledger itself. That is a program user in the statements
// they run; the owner, also inside the owner's functions (which make their own checks),
// and superusers may. A plain privilege test, cheap enough for the WHEN of a row trigger.
inline const char *const kRulesApply =
    "NOT pg_catalog.has_table_privilege(current_user, 'public.uwlist'::text, 'UPDATE')";

// The menu code of the right to the menu item whose caption begins with `caption`.
QString menuRightCode(const char *caption);

// Creates the trigger `name` on `table` anew: `create` is "CREATE TRIGGER" or "CREATE
// CONSTRAINT TRIGGER", `definition` follows the name, with the table's place marked "%1".
void replaceServerTrigger(const QSqlDatabase &database, const QString &create, const QString &name,
                          const QString &table, const QString &definition);

// Quotes a name or a text for a statement the rules build.
QString quotedServerName(const QString &name);
QString quotedServerText(const QString &text);

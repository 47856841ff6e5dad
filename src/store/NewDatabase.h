#pragma once

#include "store/DatabaseLocation.h"
#include "store/Schema.h"

#include <QSqlDatabase>
#include <QString>

// Writes the tables and the first rows of a new database into an open, empty database:
// the administrator "系统管理员" with every right, the menu list, the organisation name,
// the nine document kinds, the storage "物品仓库" and the default settings. All of it
// or nothing: a failure throws DatabaseError and leaves the database as it was.
void writeNewDatabase(QSqlDatabase database, SqlEngine engine);
// The same inside the caller's transaction, for a move that writes the new database and
// its data in one transaction.
void writeNewDatabaseContent(QSqlDatabase database, SqlEngine engine);

// Creates the SQLite file `fileName` (and its folder) holding a new database. Refuses a
// file that already exists, so a working database is never overwritten.
void createDatabaseFile(const QString &fileName);

// Writes a new database into the empty server database that `connectionText` names.
// Refuses a database that already holds tables, so a working database is never touched.
void createServerDatabase(const QString &connectionText);

// A new database at `location`: a new SQLite file, or the tables of an empty server
// database.
void createDatabase(const DatabaseLocation &location);

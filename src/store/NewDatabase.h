#pragma once

#include "store/DatabaseLocation.h"
#include "store/Schema.h"

#include <QSqlDatabase>
#include <QString>

// What the organisation says of its new database.
struct NewDatabaseSettings {
    QString organisation;          // 单位名称, printed on every document and exported sheet
    QString administratorPassword; // on a server, of "系统管理员"'s login; empty: 470953
};

// Writes the tables and the first rows of a new database into an open, empty database:
// the administrator "系统管理员" with every right, the menu list, the organisation's
// name, the nine document kinds, the storage "物品仓库" and the default settings. All of
// it or nothing: a failure throws DatabaseError and leaves the database as it was.
void writeNewDatabase(QSqlDatabase database, SqlEngine engine, const NewDatabaseSettings &settings = {});
// The same inside the caller's transaction, for a move that writes the new database and
// its data in one transaction.
void writeNewDatabaseContent(QSqlDatabase database, SqlEngine engine, const NewDatabaseSettings &settings = {});

// Creates the SQLite file `fileName` (and its folder) holding a new database. Refuses a
// file that already exists, so a working database is never overwritten.
void createDatabaseFile(const QString &fileName, const NewDatabaseSettings &settings = {});

// Writes a new database into the empty server database that `connectionText` names.
// Refuses a database that already holds tables, so a working database is never touched.
void createServerDatabase(const QString &connectionText, const NewDatabaseSettings &settings = {});

// A new database at `location`: a new SQLite file, or the tables of an empty server
// database.
void createDatabase(const DatabaseLocation &location, const NewDatabaseSettings &settings = {});

// The organisation's name as printed and exported: empty while 单位设置 still holds the
// demonstration name that databases of earlier versions were made with.
QString printedOrganisationName(const QString &stored);

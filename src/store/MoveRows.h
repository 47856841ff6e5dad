#pragma once

#include "store/DatabaseError.h"
#include "store/Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

struct pg_conn;
struct sqlite3;

// The rows of one table carried between the engines for a database move
// (DatabaseMove.h): read from one side in ID order and written with their IDs on the
// other, in the transactions the caller has open on both. A server is written and read
// with COPY, a file through prepared statements of SQLite itself. A failure throws
// DatabaseError; `progress` gets the rows done so far and may throw to stop.

// A failure of the move: text() for the user, technical() what the engine said.
class MoveFailure : public DatabaseError {
public:
    MoveFailure(const QString &text, const QString &technical) : DatabaseError(text), m_technical(technical) {}
    QString technical() const { return m_technical; }

private:
    QString m_technical;
};

using RowProgress = std::function<void(qint64 done)>;

// "ID" followed by the table's columns, as both sides name them.
QStringList movedColumns(const TableDef &table);

// SQLite's own connection behind an open QSQLITE connection.
sqlite3 *sqliteConnection(const QSqlDatabase &database);

void copyRowsToServer(sqlite3 *source, pg_conn *target, const TableDef &table, const RowProgress &progress);
void copyRowsToFile(pg_conn *source, sqlite3 *target, const TableDef &table, const RowProgress &progress);

#pragma once

#include <QString>

// How a copy of a database file into a live SQLite database ended.
enum class CopyIntoResult { Done, Busy, DiskFull, Failed };

// Replaces the whole content of the SQLite database file `live` by that of the file
// `source`, through SQLite's online backup on a connection of its own. The pages are
// written in one write transaction of the live database: a crash leaves the old content
// or the new, other connections (of this or another process) see the new content at
// their next transaction, and the file itself, its permissions and its journal mode
// stay. The source must have the live file's page size when the live file is in WAL
// mode. Waits for other writers as long as the program's connections do.
CopyIntoResult copyDatabaseInto(const QString &live, const QString &source);

// Copies the database `source` into `target` through SQLite's online backup, each opened
// with its own sqlite3_open_v2 flags (a `source` given as a file: URI needs
// SQLITE_OPEN_URI), both waiting for other writers as the program's connections do.
// Returns SQLite's result code, SQLITE_DONE for a whole copy.
int backupDatabaseFile(const QString &source, int sourceFlags, const QString &target, int targetFlags);

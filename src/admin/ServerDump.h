#pragma once

#include "store/DatabaseLocation.h"

#include <QString>

// The server side of backup and restore, done by PostgreSQL's client tools (pg_dump,
// pg_restore and psql of the package postgresql-client). Each function returns empty
// text on success, otherwise the reason in words for the user; what the tools write
// never reaches the user.

// The reasons a backup of either kind gives.
inline const QString kNotABackup = QStringLiteral("所选文件不是本程序的数据备份。");
inline const QString kCannotWriteBackup = QStringLiteral("无法在所选位置写入备份文件。");

// Writes the server database of `location` into `file` in pg_dump's custom format.
QString dumpServerDatabase(const DatabaseLocation &location, const QString &file);

// Why `file` is not a pg_dump file of this program's database that this program can
// restore (not a dump, another database, a newer schema version), or empty text.
QString dumpFileProblem(const QString &file);

// Replaces every table of the server database of `location` by those of the dump
// `file`, in one transaction: all of it or nothing. Tables the dump lacks (those of a
// newer schema version) are dropped too. Waits at most half a minute for the locks
// that other desks hold.
QString replaceServerData(const DatabaseLocation &location, const QString &file);

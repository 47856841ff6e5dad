#pragma once

#include <QString>

class TfrmDM;

// Backup and restore of the program's database. An SQLite file is copied with SQLite's
// VACUUM INTO, which reads one consistent state even while another connection is
// writing; a restored file replaces the live one only after it has been checked. A
// server database is written by pg_dump in its custom format and restored by
// pg_restore in one transaction, after a safety dump of the current data.

// Where a backup into `folder` goes: the login date as file name, "2026-03-15.edb" for
// a file, "2026-03-15.dump" for a server database.
QString backupPath(const QString &folder, const QString &loginDate, bool server = false);

// Where the copy kept before a schema upgrade goes: beside the SQLite file, or in the
// program's data folder for a server database; `tag` names the copy.
QString upgradeCopyPath(TfrmDM &dm, const QString &tag);

// Writes a copy of the open database to `target`, replacing a file of that name. The
// copy goes to a temporary file beside it, is checked and then renamed into place, so
// a failure leaves no partial file behind. False on any failure.
bool backupDatabase(TfrmDM &dm, const QString &target);

// Why `file` is not a dump of a server database that pg_restore can read, or empty text.
QString dumpFileProblem(const QString &file);

// Why `file` is not a database of this program (not SQLite, damaged, a table or column
// missing, no settings row, no user), or empty text when it is one.
QString databaseFileProblem(const QString &file);

// Replaces the open database by the checked copy of `chosen` and opens it. The current
// file is kept until the restored one has opened and passed the same checks; on any
// failure it is put back and opened again. False when nothing was restored.
bool restoreDatabase(TfrmDM &dm, const QString &chosen);

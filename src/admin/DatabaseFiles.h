#pragma once

#include "admin/ServerDump.h"

#include <QString>

struct AppContext;
class TfrmDM;

// Backup and restore of the program's database. An SQLite file is copied with SQLite's
// VACUUM INTO, which reads one consistent state even while another connection is
// writing; a restored file is checked and then copied into the live one in one
// transaction, so a crash leaves the old data or the restored data, never a mix. A
// server database is written by pg_dump in its custom format; a restore checks the
// dump, keeps a safety dump of the current data and replaces all of it in one
// transaction. A backup of an older schema version is upgraded as it is restored.
// Every failure is given as a short reason for the user, never as a tool's output.

// Where a backup into `folder` goes: the login date as file name, "2026-03-15.edb" for
// a file, "2026-03-15.dump" for a server database.
QString backupPath(const QString &folder, const QString &loginDate, bool server = false);

// Where the copy kept before a schema upgrade or a restore goes: beside the SQLite
// file, or for a server database in Data/ of the program's data folder (the context's
// DataDir: ~/.local/share/article/Data/ when installed); `tag` names the copy.
QString upgradeCopyPath(TfrmDM &dm, const QString &tag);

// Why the current user may not back up or restore the open database, or empty text. On
// a server only the administrator (user ID 1) may: a dump holds every user's data and a
// restore replaces it for every desk. `action` is "备份" or "恢复".
QString serverFilesRefusal(const AppContext &context, const TfrmDM &dm, const QString &action);

// Writes a copy of the open database to `target`, replacing a file of that name. The
// copy goes to a temporary file beside it, is checked and then renamed into place, so
// a failure leaves no partial file behind. False on any failure, with the reason in
// `failure` when it is given.
bool backupDatabase(TfrmDM &dm, const QString &target, QString *failure = nullptr);

// Why `file` is not a database file of this program that it can restore (not SQLite,
// damaged, of a newer version, a table or column missing, no settings row, no user),
// or empty text.
QString databaseFileProblem(const QString &file);

struct RestoreResult {
    QString failure;  // why nothing was restored, for the user; empty on success
    QString keptCopy; // where the data before the restore was kept
};

// Replaces the open database by the checked backup `chosen` and opens it again. A file
// is copied beside the live one, checked, upgraded and marked as restored (a new
// user_version, see TfrmDM::refuseIfReplaced); then, with the live data kept beside it
// as a copy, its content is copied into the live file in one transaction. The live file
// itself stays, with its permissions, its WAL and the other programs that have it open.
// A server's data is replaced in one transaction after a safety dump. On any failure
// the data before the restore stays in use.
RestoreResult restoreDatabase(TfrmDM &dm, const QString &chosen);

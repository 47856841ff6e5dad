/*
 * Copies one SQLite database into another through SQLite's online backup API, opening both files
 * on connections of its own. backupDatabaseFile() returns SQLite's raw result code, and
 * copyDatabaseInto() turns that code into the four outcomes of CopyIntoResult.
 */
#include "store/DatabaseCopy.h"

#include <sqlite3.h>

namespace {

// About as long as the program's own connection waits for a writer (shareFileWithOtherDesks).
constexpr int kBusyTimeoutMs = 5000;

// Masks the result to its low byte, which turns SQLite's extended result codes into their primary
// code. For example, an extended busy code still gives Busy.
CopyIntoResult resultOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_DONE:
        return CopyIntoResult::Done;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return CopyIntoResult::Busy;
    case SQLITE_FULL:
        return CopyIntoResult::DiskFull;
    default:
        return CopyIntoResult::Failed;
    }
}

} // namespace

CopyIntoResult copyDatabaseInto(const QString &live, const QString &source)
{
    return resultOf(backupDatabaseFile(source, SQLITE_OPEN_READONLY, live, SQLITE_OPEN_READWRITE));
}

// Opens the target first and opens the source only if that succeeded, so `code` holds the first
// failure. Both handles are closed at the end whatever happened; SQLite accepts closing a null
// handle.
int backupDatabaseFile(const QString &source, int sourceFlags, const QString &target, int targetFlags)
{
    sqlite3 *to = nullptr;
    sqlite3 *from = nullptr;
    int code = sqlite3_open_v2(target.toUtf8().constData(), &to, targetFlags, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_open_v2(source.toUtf8().constData(), &from, sourceFlags, nullptr);
    if (code == SQLITE_OK) {
        // Both sides wait up to five seconds for a lock instead of failing at once with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(to, kBusyTimeoutMs);
        sqlite3_busy_timeout(from, kBusyTimeoutMs);
        sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
        // A step of -1 copies every page in one call. When init fails, SQLite reports the error on
        // the destination connection, so that connection's code is returned.
        code = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(to);
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(from);
    sqlite3_close(to);
    return code;
}

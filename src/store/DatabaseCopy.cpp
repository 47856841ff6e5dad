#include "store/DatabaseCopy.h"

#include <sqlite3.h>

namespace {

// About as long as the program's own connection waits for a writer (shareFileWithOtherDesks).
constexpr int kBusyTimeoutMs = 5000;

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
    sqlite3 *target = nullptr;
    sqlite3 *origin = nullptr;
    int code = sqlite3_open_v2(live.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_open_v2(source.toUtf8().constData(), &origin, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(target, kBusyTimeoutMs);
        sqlite3_backup *backup = sqlite3_backup_init(target, "main", origin, "main");
        code = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(target);
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(origin);
    sqlite3_close(target);
    return resultOf(code);
}

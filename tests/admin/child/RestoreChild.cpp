// A second program on a test's database, for the restore tests that need real processes.
//
//   restore_child restore DATABASE BACKUP [KILL_AT]
//     Restores BACKUP into DATABASE and prints "restored" or the failure. With KILL_AT the
//     process kills itself (SIGKILL) just before its KILL_AT-th write, truncation or sync
//     of DATABASE or of a file whose name starts with it (its WAL, its journal, the copy
//     of the data kept before the restore): a crash at exactly that moment.
//   restore_child write DATABASE
//     Opens DATABASE, prints "open", waits for a line on standard input, then saves a
//     department "另一个程序" in a write transaction and prints "saved" or the refusal.
#include "admin/DatabaseFiles.h"
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sqlite3.h>
#include <string>

namespace {

// An SQLite file of the default VFS, followed in memory by the real one it wraps.
struct CountedFile {
    const sqlite3_io_methods *methods;
    bool watched;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

sqlite3_vfs *g_realVfs = nullptr;
std::string g_watchedPrefix;
long g_operationsLeft = 0;

sqlite3_file *realOf(sqlite3_file *file)
{
    return reinterpret_cast<CountedFile *>(file)->real();
}

void countOperation(sqlite3_file *file)
{
    if (reinterpret_cast<CountedFile *>(file)->watched && --g_operationsLeft == 0)
        std::raise(SIGKILL);
}

int fileClose(sqlite3_file *f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int fileRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
int fileWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    countOperation(f);
    return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    countOperation(f);
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
// Counted, but not passed on: a killed process loses nothing it has written (only a
// power cut would), and without the wait for the disk the many runs of a test stay quick.
int fileSync(sqlite3_file *f, int)
{
    countOperation(f);
    return SQLITE_OK;
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file *f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file *f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fileCheckLock(sqlite3_file *f, int *out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file *f, int op, void *arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fileSectorSize(sqlite3_file *f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileDevice(sqlite3_file *f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int fileShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file *f, int offset, int count, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, count, flags);
}
void fileShmBarrier(sqlite3_file *f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int fileShmUnmap(sqlite3_file *f, int remove) { return realOf(f)->pMethods->xShmUnmap(realOf(f), remove); }
int fileFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

const sqlite3_io_methods kCountedMethods = {
    3, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
    fileCheckLock, fileControl, fileSectorSize, fileDevice, fileShmMap, fileShmLock, fileShmBarrier,
    fileShmUnmap, fileFetch, fileUnfetch,
};

int openCounted(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *counted = reinterpret_cast<CountedFile *>(file);
    counted->methods = nullptr;
    counted->watched = name && std::strncmp(name, g_watchedPrefix.c_str(), g_watchedPrefix.size()) == 0;
    const int code = g_realVfs->xOpen(g_realVfs, name, counted->real(), flags, outFlags);
    if (counted->real()->pMethods)
        counted->methods = &kCountedMethods;
    return code;
}

// Makes every SQLite connection of this process count its operations on `database` and
// its companion files, and kill the process before the operation numbered `operation`.
void killBeforeOperation(const QString &database, long operation)
{
    static sqlite3_vfs counting;
    g_realVfs = sqlite3_vfs_find(nullptr);
    g_watchedPrefix = QFileInfo(database).absoluteFilePath().toStdString();
    g_operationsLeft = operation;
    counting = *g_realVfs;
    counting.zName = "counting";
    counting.szOsFile = int(sizeof(CountedFile)) + g_realVfs->szOsFile;
    counting.xOpen = openCounted;
    sqlite3_vfs_register(&counting, 1);
}

int restore(const QString &database, const QString &backup)
{
    AppContext context;
    TfrmDM dm(context);
    dm.open(database);
    const RestoreResult result = restoreDatabase(dm, backup);
    std::cout << (result.failure.isEmpty() ? std::string("restored") : result.failure.toStdString()) << std::endl;
    return 0;
}

int writeWhenTold(const QString &database)
{
    AppContext context;
    TfrmDM dm(context);
    dm.open(database);
    std::cout << "open" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    try {
        Transaction transaction(dm);
        dm.myESQL(QStringLiteral("insert into SDepartment(DName, thePY, Remark) values('另一个程序', '', '')"));
        transaction.commit();
        std::cout << "saved" << std::endl;
    } catch (const DatabaseError &error) {
        std::cout << error.text().toStdString() << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 4 && arguments.at(1) == QLatin1String("restore")) {
        if (arguments.size() == 5)
            killBeforeOperation(arguments.at(2), arguments.at(4).toLong());
        return restore(arguments.at(2), arguments.at(3));
    }
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("write"))
        return writeWhenTold(arguments.at(2));
    std::cerr << "usage: restore_child restore DATABASE BACKUP [KILL_AT] | write DATABASE" << std::endl;
    return 2;
}

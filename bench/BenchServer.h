#pragma once

#include "SilentDialogs.h"
#include "store/AppContext.h"
#include "store/DatabaseLocation.h"
#include "store/TfrmDM.h"
#include "ui/AppServices.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <optional>

// The server of the benchmarks: ARTICLE_BENCH_DATABASE names its administrator
// connection (libpq text); empty when the benchmarks run on files only.
QString benchServerAdmin();

// A new database on that server, dropped when it goes: empty, or a copy of the database
// `templateName` (which nobody may be connected to while it is copied).
struct ServerDatabase {
    QString name;

    explicit ServerDatabase(const QString &templateName = QStringLiteral("template0"));
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    DatabaseLocation location() const;
};

// A new file, a new server database, or a copy of the large measuring database: the file
// (benchmarkDatabase()), or the server database that ARTICLE_BENCH_LARGE_DATABASE names.
// ServerUser: a new server database used through the administrator's own program login,
// as a desk uses it, instead of the benchmarks' server login.
enum class Engine { File, Server, LargeFile, LargeServer, ServerUser };

// True when ARTICLE_BENCH_LARGE_DATABASE names a server database.
bool largeServerDatabaseGiven();

// A new database made as article-newdb makes it — a file, or a database on the
// benchmarks' server — or a copy of the large one, opened by a data module logged in on 2026-03-15 as the
// administrator, with silent dialogs.
struct BenchDatabase {
    int argc = 0;
    QCoreApplication app{argc, nullptr};
    QTemporaryDir folder;
    std::optional<ServerDatabase> server; // dropped after dm (below) has closed its connection
    AppContext context;
    TfrmDM dm{context};
    SilentDialogs dialogs;
    AppServices services{context, dm, dialogs};
    DatabaseLocation location;

    explicit BenchDatabase(Engine engine);
};

#pragma once

#include "store/DatabaseLocation.h"

#include <QString>

// The server of the benchmarks: ARTICLE_BENCH_DATABASE names its administrator
// connection (libpq text); empty when the benchmarks run on files only.
QString benchServerAdmin();

// A new, empty database on that server, dropped when it goes.
struct ServerDatabase {
    QString name;

    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    DatabaseLocation location() const;
};

#pragma once

#include "ui/AppServices.h"

#include <QList>
#include <QString>

class TfrmDM;

// The small set of master data the soak clients work on: three storages, a handful of
// items, two persons and a supplier. Few rows on purpose, so that concurrent clients
// keep meeting on the same balances, the last units of an item and the first movement
// of an item into a storage.

// The login date every soak client and the set-up use: all numbers are drawn on one day.
inline const QString kSoakLoginDate = QStringLiteral("2026-03-15");
inline const QString kSoakUser = QStringLiteral("系统管理员");

struct SoakItem {
    QString id;
    QString code;
    QString name;
};

struct SoakPerson {
    QString name;
    QString department;
};

inline const QList<SoakPerson> kSoakPersons = {
    {QStringLiteral("张三"), QStringLiteral("行政部")},
    {QStringLiteral("李四"), QStringLiteral("工程部")},
};
inline const QString kSoakSupplier = QStringLiteral("北京文具");

// The first kSoakStockedItems items start with stock in the first storage; the others
// have no balance anywhere until a client books them in.
constexpr int kSoakStockedItems = 3;

// Writes the master data into a new database and books `openingStock` of each stocked
// item into the first storage with a purchase-in, so balances and ledger agree from the
// start.
void prepareSoakData(AppServices &services, double openingStock);

// What a client reads back at its start.
struct SoakCatalogue {
    QList<QString> storageIds;  // by ID
    QList<QString> storageNames;
    QList<SoakItem> items;      // by ID
    QString supplierId;
};
SoakCatalogue readSoakCatalogue(TfrmDM &dm);

/*
 * Sets up and reads back the soak master data. prepareSoakData runs once on a new database:
 * addMasterRows inserts two more storages, the items, the persons and the supplier in one
 * transaction. readSoakCatalogue then reads their generated IDs back, and bookOpeningStock saves a
 * purchase-in of the stocked items. Clients later call readSoakCatalogue alone. It orders storages
 * and items by ID, so the first storage and the first kSoakStockedItems items are the ones given
 * opening stock.
 */
#include "SoakData.h"

#include "documents/PurchaseIn.h"
#include "store/AppContext.h"
#include "store/Numbers.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/LineGridModel.h"

#include <stdexcept>

namespace {

// Must match the number of items inserted below; readSoakCatalogue throws unless exactly this many
// items with an S code are found.
constexpr int kItemCount = 5;

void addMasterRows(TfrmDM &dm)
{
    Transaction transaction(dm);
    // Storage 1 "物品仓库" comes with a new database.
    dm.myESQL(QStringLiteral("insert into SStorage (SName, thePY) values ('备品仓库', 'BPCK'), ('工具仓库', 'GJCK')"));
    // Codes are zero-padded to two digits, so item 3 becomes S03; the S prefix is what
    // readSoakCatalogue filters on.
    for (int item = 1; item <= kItemCount; ++item) {
        dm.myESQL(QStringLiteral("insert into UArticle (theNum, AType, AName, AStandard, AUnit, APrice, thePY, Remark) "
                                 "values (?, '办公', ?, '', '个', 2, '', '')"),
                  {QStringLiteral("S%1").arg(item, 2, 10, QLatin1Char('0')), QStringLiteral("物品%1").arg(item)});
    }
    int number = 0;
    for (const SoakPerson &person : kSoakPersons) {
        dm.myESQL(QStringLiteral("insert into SPerson (theNum, DName, PName, thePY) values (?, ?, ?, '')"),
                  {QStringLiteral("%1").arg(++number, 2, 10, QLatin1Char('0')), person.department, person.name});
    }
    dm.myESQL(QStringLiteral("insert into UMerchant (MName, thePY) values (?, 'BJWJ')"), {kSoakSupplier});
    // The master rows are inserted together in one transaction, committed only here after every
    // insert has run.
    transaction.commit();
}

void bookOpeningStock(AppServices &services, const SoakCatalogue &catalogue, double openingStock)
{
    LineGridModel lines(QStringList(9), PurchaseIn::kColumnCount);
    // Grid rows start at 1 and take the first kSoakStockedItems items in ID order; the price of 2
    // matches the APrice given to every item.
    for (int line = 1; line <= kSoakStockedItems; ++line) {
        const SoakItem &item = catalogue.items[line - 1];
        lines.setCell(line, PurchaseIn::Code, item.code);
        lines.setCell(line, PurchaseIn::Name, item.name);
        lines.setCell(line, PurchaseIn::Price, QStringLiteral("2"));
        lines.setCell(line, PurchaseIn::Quantity, numberText(openingStock));
        lines.setCell(line, PurchaseIn::ItemId, item.id);
    }
    PurchaseIn::Header header;
    header.supplierId = catalogue.supplierId;
    header.purchaser = header.handler = kSoakPersons.first().name;
    // The first storage by ID receives the opening stock, and the clients' saves-only work stays
    // in it.
    header.storageId = catalogue.storageIds.first();
    header.storageName = catalogue.storageNames.first();
    header.date = kSoakLoginDate;
    PurchaseIn::save(services, header, lines);
}

} // namespace

void prepareSoakData(AppServices &services, double openingStock)
{
    addMasterRows(services.dm);
    // The soak user works in every storage.
    services.dm.myESQL(QStringLiteral("delete from SLW where UID = 1"));
    // The catalogue is read back only after the master rows are committed, because the opening
    // purchase needs their generated IDs.
    bookOpeningStock(services, readSoakCatalogue(services.dm), openingStock);
}

SoakCatalogue readSoakCatalogue(TfrmDM &dm)
{
    SoakCatalogue catalogue;
    QSqlQuery storages = dm.select(QStringLiteral("select ID, SName from SStorage order by ID"));
    while (storages.next()) {
        catalogue.storageIds << storages.value(0).toString();
        catalogue.storageNames << storages.value(1).toString();
    }
    QSqlQuery items = dm.select(QStringLiteral("select ID, theNum, AName from UArticle where theNum like 'S%' order by ID"));
    while (items.next())
        catalogue.items << SoakItem{items.value(0).toString(), items.value(1).toString(), items.value(2).toString()};
    QSqlQuery supplier = dm.select(QStringLiteral("select ID from UMerchant where MName=?"), {kSoakSupplier});
    if (supplier.next())
        catalogue.supplierId = supplier.value(0).toString();
    // At least three storages (the new database's one plus the two added), exactly kItemCount
    // items and the supplier must exist; otherwise the database was not prepared, and no client
    // starts on it.
    if (catalogue.storageIds.size() < 3 || catalogue.items.size() != kItemCount || catalogue.supplierId.isEmpty())
        throw std::runtime_error("the soak master data is missing");
    return catalogue;
}

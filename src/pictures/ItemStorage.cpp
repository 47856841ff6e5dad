/*
 * Picks the storage for the open database. PostgreSQL gets DatabaseStorage on the shared
 * connection, and every other engine gets FolderStorage on ImageDir and a "Files" folder. "Files"
 * is appended to DataDir as it stands, with no separator added. The caller owns the result.
 */
#include "pictures/ItemStorage.h"

#include "pictures/DatabaseStorage.h"
#include "pictures/FolderStorage.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/AppServices.h"

std::unique_ptr<ItemStorage> itemStorageFor(const AppServices &services)
{
    if (services.dm.engine() == SqlEngine::PostgreSQL)
        return std::make_unique<DatabaseStorage>(services.dm);
    return std::make_unique<FolderStorage>(services.context.ImageDir, services.context.DataDir + QStringLiteral("Files"));
}

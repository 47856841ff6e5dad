#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct AppServices;

// Where the pictures and attached files of items are kept. The dialogs read and write
// them only through this interface, so they work the same whether the bytes are in
// folders beside the program (FolderStorage) or in the database (DatabaseStorage).
// Every writing function returns empty text on success, otherwise why it failed, in
// words for the user; a failure leaves what was stored as it was.
class ItemStorage {
public:
    virtual ~ItemStorage() = default;

    // The item's JPEG picture and its 200 × 200 thumbnail; empty when there is none.
    virtual QByteArray picture(int articleId) = 0;
    virtual QByteArray thumbnail(int articleId) = 0;
    // Keeps a new picture with its thumbnail, replacing both.
    virtual QString storePicture(int articleId, const QByteArray &picture, const QByteArray &thumbnail) = 0;
    // Replaces the picture and leaves the thumbnail as it is.
    virtual QString replacePicture(int articleId, const QByteArray &picture) = 0;
    // Removes the picture and its thumbnail; nothing to remove is no failure.
    virtual QString removePicture(int articleId) = 0;

    // Keeps the content of the file `source` as the item's attached file `storedName`
    // ("12.pdf"), replacing an earlier one of any extension. Called inside the
    // transaction that writes the item's UAFiles row.
    virtual QString storeFile(int articleId, const QString &storedName, const QString &source) = 0;
    // Writes the item's attached file `storedName` to the file `target`, replacing it.
    virtual QString copyFile(int articleId, const QString &storedName, const QString &target) = 0;
};

// The storage of the open database: its folders (the picture folder ImageDir, and
// Files/ in the program folder) for an SQLite file, the database itself on a server,
// where every desk must see the same pictures and files.
std::unique_ptr<ItemStorage> itemStorageFor(const AppServices &services);

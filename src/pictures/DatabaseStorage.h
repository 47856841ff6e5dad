#pragma once

#include "pictures/ItemStorage.h"

class TfrmDM;

// Pictures and attached files in the database: the tables UAPicture (picture and
// thumbnail of an item) and UAFileData (the content of its attached file), one row per
// item. On a server every desk reads the same rows, and a backup of the database holds
// them too.
class DatabaseStorage : public ItemStorage {
public:
    explicit DatabaseStorage(TfrmDM &dm);

    QByteArray picture(int articleId) override;
    QByteArray thumbnail(int articleId) override;
    QString storePicture(int articleId, const QByteArray &picture, const QByteArray &thumbnail) override;
    QString replacePicture(int articleId, const QByteArray &picture) override;
    QString removePicture(int articleId) override;
    QString storeFile(int articleId, const QString &storedName, const QString &source) override;
    QString copyFile(int articleId, const QString &storedName, const QString &target) override;

private:
    QByteArray read(const QString &statement, int articleId);
    // Runs one writing statement; the reason for the user when it fails.
    QString write(const QString &statement, const QVariantList &values);

    TfrmDM &m_dm;
};

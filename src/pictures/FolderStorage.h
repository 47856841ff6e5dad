#pragma once

#include "pictures/ItemStorage.h"

// Pictures and attached files in folders, the layout of the SQLite edition that users
// copy and back up with the data file: the picture P = ImageDir/ID.jpg with its
// thumbnail P + "_YS.jpg", and the attached file as Files/ID.extension.
class FolderStorage : public ItemStorage {
public:
    // `imageDir` and `filesDir` without a trailing "/".
    FolderStorage(QString imageDir, QString filesDir);

    QByteArray picture(int articleId) override;
    QByteArray thumbnail(int articleId) override;
    QString storePicture(int articleId, const QByteArray &picture, const QByteArray &thumbnail) override;
    QString replacePicture(int articleId, const QByteArray &picture) override;
    QString removePicture(int articleId) override;
    QString storeFile(int articleId, const QString &storedName, const QString &source) override;
    QString copyFile(int articleId, const QString &storedName, const QString &target) override;

private:
    QString picturePath(int articleId) const;
    QString filePath(const QString &storedName) const;

    QString m_imageDir;
    QString m_filesDir;
};

// The file of an item's picture: ImageDir/ID.jpg.
QString itemPictureFile(const QString &imageDir, const QString &itemId);
// The thumbnail beside picture file `picture`: its full name followed by "_YS.jpg".
QString thumbnailFile(const QString &picture);

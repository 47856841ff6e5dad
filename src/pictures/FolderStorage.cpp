/*
 * Implements ItemStorage on two folders. itemPictureFile and thumbnailFile turn an item ID into
 * paths in the picture folder, and filePath joins a stored name to the files folder. Reads return
 * empty bytes for any file that cannot be opened. Writes go through writeWholeFile and
 * copyWholeFile, so a failed write leaves the previous file in place. storeFile also deletes the
 * item's earlier attachment when its extension differs.
 */
#include "pictures/FolderStorage.h"

#include "pictures/FileWriting.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, which callers read as having no picture.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString removeFile(const QString &path)
{
    // A file that is already gone is not a failure. Only a file that exists and cannot be deleted
    // is reported.
    if (QFile::exists(path) && !QFile::remove(path))
        return fileProblem(path, QStringLiteral("无法删除文件"));
    return {};
}

} // namespace

FolderStorage::FolderStorage(QString imageDir, QString filesDir)
    : m_imageDir(std::move(imageDir)), m_filesDir(std::move(filesDir))
{
}

QString FolderStorage::picturePath(int articleId) const
{
    return itemPictureFile(m_imageDir, QString::number(articleId));
}

QString FolderStorage::filePath(const QString &storedName) const
{
    // For example, the stored name "12.pdf" becomes m_filesDir + "/12.pdf".
    return m_filesDir + QLatin1Char('/') + storedName;
}

QByteArray FolderStorage::picture(int articleId)
{
    return contentOf(picturePath(articleId));
}

QByteArray FolderStorage::thumbnail(int articleId)
{
    return contentOf(thumbnailFile(picturePath(articleId)));
}

QString FolderStorage::storePicture(int articleId, const QByteArray &picture, const QByteArray &thumbnail)
{
    const QString path = picturePath(articleId);
    // mkpath also succeeds when the folder already exists.
    if (!makeFolderOf(path))
        return fileProblem(path, QStringLiteral("无法创建文件夹"));
    // The picture is written first. When its write fails, the thumbnail is not touched.
    if (QString failure = writeWholeFile(path, picture); !failure.isEmpty())
        return failure;
    return writeWholeFile(thumbnailFile(path), thumbnail);
}

QString FolderStorage::replacePicture(int articleId, const QByteArray &picture)
{
    return writeWholeFile(picturePath(articleId), picture);
}

QString FolderStorage::removePicture(int articleId)
{
    const QString path = picturePath(articleId);
    if (QString failure = removeFile(path); !failure.isEmpty())
        return failure;
    return removeFile(thumbnailFile(path));
}

QString FolderStorage::storeFile(int articleId, const QString &storedName, const QString &source)
{
    const QString target = filePath(storedName);
    if (!makeFolderOf(target))
        return fileProblem(target, QStringLiteral("无法创建文件夹"));
    if (QString failure = copyWholeFile(source, target); !failure.isEmpty())
        return failure;
    // The item keeps one file: an earlier one of another extension goes.
    QDir files(m_filesDir);
    // For item 12 with stored name "12.pdf", the pattern "12.*" finds files such as "12.doc",
    // which is deleted. It does not match "120.pdf", because the dot must follow the ID directly.
    // Part files of copies still in progress are skipped.
    for (const QString &old : files.entryList({QString::number(articleId) + QStringLiteral(".*")}, QDir::Files)) {
        if (old != storedName && !old.endsWith(QStringLiteral(".part")))
            files.remove(old);
    }
    return {};
}

// The stored name alone locates the file, so the item ID is not used.
QString FolderStorage::copyFile(int, const QString &storedName, const QString &target)
{
    const QString source = filePath(storedName);
    if (!QFile::exists(source))
        return fileProblem(source, QStringLiteral("文件不存在"));
    return copyWholeFile(source, target);
}

QString itemPictureFile(const QString &imageDir, const QString &itemId)
{
    // For example, item "12" gives "ImageDir/12.jpg", and its thumbnail is
    // "ImageDir/12.jpg_YS.jpg".
    return imageDir + QLatin1Char('/') + itemId + QStringLiteral(".jpg");
}

QString thumbnailFile(const QString &picture)
{
    return picture + QStringLiteral("_YS.jpg");
}

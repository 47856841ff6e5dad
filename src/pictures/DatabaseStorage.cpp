/*
 * Implements ItemStorage on database tables. Every statement goes through read or write, which run
 * it through TfrmDM. They turn a DatabaseError into an empty result or a message for the user, so
 * no database exception leaves this class. Picture and thumbnail share one UAPicture row per item,
 * and the attached file's bytes share one UAFileData row per item. Both tables are written by
 * insert-or-update keyed on AID, so the stored name passed in is not used.
 */
#include "pictures/DatabaseStorage.h"

#include "pictures/FileWriting.h"
#include "store/DatabaseError.h"
#include "store/TfrmDM.h"

#include <QFile>

DatabaseStorage::DatabaseStorage(TfrmDM &dm) : m_dm(dm)
{
}

QByteArray DatabaseStorage::read(const QString &statement, int articleId)
{
    try {
        QSqlQuery query = m_dm.select(statement, {articleId});
        // A missing row gives empty bytes, which callers treat the same as having no picture.
        return query.next() ? query.value(0).toByteArray() : QByteArray();
    } catch (const DatabaseError &) {
        return {}; // shown as no picture, like a missing file
    }
}

QString DatabaseStorage::write(const QString &statement, const QVariantList &values)
{
    try {
        m_dm.myESQL(statement, values);
        return {};
    } catch (const DatabaseError &) {
        return QStringLiteral("无法写入数据库，请检查与数据库服务器的连接。");
    }
}

QByteArray DatabaseStorage::picture(int articleId)
{
    return read(QStringLiteral("SELECT thePicture FROM UAPicture WHERE AID = ?"), articleId);
}

QByteArray DatabaseStorage::thumbnail(int articleId)
{
    return read(QStringLiteral("SELECT theThumb FROM UAPicture WHERE AID = ?"), articleId);
}

QString DatabaseStorage::storePicture(int articleId, const QByteArray &picture, const QByteArray &thumbnail)
{
    // The ON CONFLICT clause turns a second store for the same item into an overwrite, so
    // repeating the call still leaves one row.
    return write(QStringLiteral("INSERT INTO UAPicture (AID, thePicture, theThumb) VALUES (?, ?, ?) "
                                "ON CONFLICT (AID) DO UPDATE SET thePicture = excluded.thePicture, "
                                "theThumb = excluded.theThumb"),
                 {articleId, picture, thumbnail});
}

QString DatabaseStorage::replacePicture(int articleId, const QByteArray &picture)
{
    // If the item has no UAPicture row, the UPDATE changes nothing and the call still reports
    // success.
    return write(QStringLiteral("UPDATE UAPicture SET thePicture = ? WHERE AID = ?"), {picture, articleId});
}

QString DatabaseStorage::removePicture(int articleId)
{
    return write(QStringLiteral("DELETE FROM UAPicture WHERE AID = ?"), {articleId});
}

QString DatabaseStorage::storeFile(int articleId, const QString &, const QString &source)
{
    QFile file(source);
    // An unreadable source file is reported with Qt's reason before any statement runs.
    if (!file.open(QIODevice::ReadOnly))
        return fileProblem(source, file.errorString());
    return write(QStringLiteral("INSERT INTO UAFileData (AID, theData) VALUES (?, ?) "
                                "ON CONFLICT (AID) DO UPDATE SET theData = excluded.theData"),
                 {articleId, file.readAll()});
}

QString DatabaseStorage::copyFile(int articleId, const QString &, const QString &target)
{
    // The query is declared outside the try block so it is still in scope after a failed select
    // has been caught.
    QSqlQuery query;
    try {
        query = m_dm.select(QStringLiteral("SELECT theData FROM UAFileData WHERE AID = ?"), {articleId});
    } catch (const DatabaseError &) {
        return QStringLiteral("无法读取数据库，请检查与数据库服务器的连接。");
    }
    if (!query.next())
        return QStringLiteral("数据库中没有这个文件的内容。");
    // The bytes go through writeWholeFile, so a failed write leaves the target as it was.
    return writeWholeFile(target, query.value(0).toByteArray());
}

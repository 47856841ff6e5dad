/*
 * Runs the picture and attached-file operations behind the dialogs. Each operation checks its
 * input first, then makes one call into ItemStorage, and wraps any failure as the action's name, "
 * 失败！" and the reason. Pictures are stored as the uploaded bytes, with a JPEG thumbnail drawn by
 * jpegOf. An attachment upload writes its UAFiles row and stores the content inside one write
 * transaction. Downloads resolve the target path and hand the copy to the storage.
 */
#include "pictures/ItemFiles.h"

#include "pictures/FileWriting.h"
#include "pictures/ItemStorage.h"
#include "store/SqlDialect.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace {

// The thumbnail is always this many pixels square, whatever the picture's proportions.
const int kThumbnailSide = 200;

// Thrown inside an upload's transaction when the storage could not keep the file, so
// the file's row goes back with it.
struct FileNotStored {
    // The storage's own failure text, shown to the user after the transaction has rolled back.
    QString reason;
};

QString failed(const QString &action, const QString &reason)
{
    // For example, failed("图片上传", r) gives "图片上传 失败！", a line break, then r.
    return action + QStringLiteral(" 失败！\n") + reason;
}

// `image` drawn stretched to `size`, as JPEG of quality 100.
QByteArray jpegOf(const QImage &image, const QSize &size)
{
    QImage scaled(size, QImage::Format_RGB32);
    // The RGB32 canvas has no alpha, so the white fill is what shows through any transparent parts
    // of the source image.
    scaled.fill(Qt::white);
    {
        // The painter lives in its own block so it finishes drawing before the image is encoded.
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(scaled.rect(), image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    // A failed encode gives empty bytes instead of a partial JPEG.
    return writer.write(scaled) ? bytes : QByteArray();
}

} // namespace

QString uploadPicture(ItemStorage &storage, int articleId, const QString &source)
{
    const QString action = QStringLiteral("图片上传");
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return failed(action, fileProblem(source, file.errorString()));
    // The file's bytes are stored unchanged, so the picture keeps its original encoding. Only the
    // thumbnail is re-encoded.
    const QByteArray picture = file.readAll();
    const QImage image = QImage::fromData(picture);
    // QImage::fromData detects the format from the bytes. A null result means the file cannot be
    // decoded as any supported image.
    if (image.isNull())
        return failed(action, fileProblem(source, QStringLiteral("所选文件不是图片")));
    const QString failure = storage.storePicture(articleId, picture, jpegOf(image, QSize(kThumbnailSide, kThumbnailSide)));
    return failure.isEmpty() ? QString() : failed(action, failure);
}

QString compressPicture(ItemStorage &storage, int articleId, int percent)
{
    const QString action = QStringLiteral("图片压缩");
    // The percentage is checked before anything is read from storage.
    if (percent <= 0)
        return QStringLiteral("压缩比例 必须大于 0！");
    const QImage image = QImage::fromData(storage.picture(articleId));
    if (image.isNull())
        return failed(action, QStringLiteral("没有可以读取的图片"));
    // For example, 1000 × 750 at 50 % gives 500 × 375. An 80 × 60 picture at 1 % gives 0 × 0,
    // which the next check refuses.
    const QSize size(percent * image.width() / 100, percent * image.height() / 100);
    if (size.isEmpty())
        return QStringLiteral("压缩比例 太小，图片没有剩下的像素！");
    const QString failure = storage.replacePicture(articleId, jpegOf(image, size));
    return failure.isEmpty() ? QString() : failed(action, failure);
}

QString deletePicture(ItemStorage &storage, int articleId)
{
    const QString failure = storage.removePicture(articleId);
    return failure.isEmpty() ? QString() : failed(QStringLiteral("图片删除"), failure);
}

QString uploadAttachedFile(TfrmDM &dm, ItemStorage &storage, int articleId, const QString &source)
{
    const QString action = QStringLiteral("文件上传");
    const QFileInfo info(source);
    if (!info.isFile())
        return failed(action, fileProblem(source, QStringLiteral("文件不存在")));
    const QString extension = info.suffix();
    // For example, item 12 and "报价.pdf" give "12.pdf". "a.tar.gz" gives "12.gz", because suffix()
    // keeps only what follows the last dot. A file without an extension is stored as "12".
    const QString storedName = QString::number(articleId) + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    // The size is rounded to two decimals: 1,572,864 bytes is 1.5, and 1,000,000 bytes is 0.9537,
    // which becomes 95 hundredths, that is 0.95.
    const double megabytes = std::round(double(info.size()) / 1024 / 1024 * 100) / 100;

    try {
        inWriteTransaction(dm, [&] {
            // The item's row is locked first, so uploads for one item from two desks
            // follow each other and the item keeps one UAFiles row.
            dm.select(QStringLiteral("SELECT ID FROM UArticle WHERE (ID = ?)") + lockClause(dm.engine()), {articleId});
            // The item has either no UAFiles row yet, which is inserted, or exactly one, which is
            // updated.
            if (dm.myRetCount(QStringLiteral("SELECT AID FROM UAFiles WHERE (AID = ?)"), {articleId}) > 0)
                dm.myESQL(QStringLiteral("UPDATE UAFiles SET FType = ?, FSize = ?, FName = ? WHERE (AID = ?)"),
                          {extension, megabytes, info.fileName(), articleId});
            else
                dm.myESQL(QStringLiteral("INSERT INTO UAFiles (AID, FType, FSize, FName) VALUES (?, ?, ?, ?)"),
                          {articleId, extension, megabytes, info.fileName()});
            // When the transaction runs again the file is stored again, over the same
            // name: folders keep one file per item, the database replaces its row.
            if (QString failure = storage.storeFile(articleId, storedName, source); !failure.isEmpty())
                throw FileNotStored{std::move(failure)};
        });
    } catch (const FileNotStored &notStored) {
        return failed(action, notStored.reason);
    }
    return {};
}

QString attachedFileName(TfrmDM &dm, int articleId)
{
    const QString storedName = dm.myRetAF(articleId);
    if (storedName.isEmpty())
        return {};
    QSqlQuery row = dm.select(QStringLiteral("SELECT FName FROM UAFiles WHERE (AID = ?)"), {articleId});
    // fileName() keeps only the last part of a path, so a stored "C:/docs/报价.pdf" is shown as
    // "报价.pdf".
    const QString uploadedName = row.next() ? QFileInfo(row.value(0).toString()).fileName() : QString();
    // An empty FName falls back to the stored name, for example "12.pdf".
    return uploadedName.isEmpty() ? storedName : uploadedName;
}

QString downloadTarget(const QString &fileName, const QString &folder)
{
    // QDir::filePath joins the two with one separator.
    return QDir(folder).filePath(fileName);
}

QString downloadAttachedFile(ItemStorage &storage, int articleId, const QString &storedName, const QString &fileName,
                             const QString &folder, bool replace)
{
    const QString action = QStringLiteral("文件下载");
    const QString target = downloadTarget(fileName, folder);
    // The folder is checked before the target file, and an existing target is refused unless
    // `replace` is set.
    if (!QFileInfo(folder).isDir())
        return failed(action, fileProblem(folder, QStringLiteral("文件夹不存在")));
    if (QFile::exists(target) && !replace)
        return failed(action, fileProblem(target, QStringLiteral("目标文件已存在")));
    const QString failure = storage.copyFile(articleId, storedName, target);
    return failure.isEmpty() ? QString() : failed(action, failure);
}

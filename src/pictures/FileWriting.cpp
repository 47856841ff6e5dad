/*
 * Writes each file first to a sibling named target + ".part" and then moves that sibling over the
 * target. fileProblem builds every failure text, which is the native path and the reason on two
 * lines. makeFolderOf creates the parent folders a target needs.
 */
#include "pictures/FileWriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString partFile(const QString &target)
{
    return target + QStringLiteral(".part");
}

// Puts the finished part file in place of `target`.
QString replaceWithPart(const QString &target)
{
    // QFile::rename does not overwrite an existing file, so the old target is removed first. If
    // the removal or the rename fails, the part file is deleted so no stray copy is left behind.
    if ((QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(partFile(target), target)) {
        QFile::remove(partFile(target));
        return fileProblem(target, QStringLiteral("无法写入目标文件"));
    }
    return {};
}

} // namespace

QString fileProblem(const QString &path, const QString &reason)
{
    return QDir::toNativeSeparators(path) + QLatin1Char('\n') + reason;
}

bool makeFolderOf(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

QString writeWholeFile(const QString &target, const QByteArray &bytes)
{
    QFile part(partFile(target));
    // A short write or a failed flush counts as a failure, the same as a failed open.
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate) || part.write(bytes) != bytes.size() || !part.flush()) {
        const QString reason = part.errorString();
        part.close();
        // The part file is removed on failure, so the next attempt starts with no leftover part
        // file.
        part.remove();
        return fileProblem(target, reason);
    }
    part.close();
    return replaceWithPart(target);
}

QString copyWholeFile(const QString &source, const QString &target)
{
    // A part file left by an earlier failed copy is removed first, because QFile::copy refuses to
    // overwrite an existing file.
    QFile::remove(partFile(target));
    QFile from(source);
    if (!from.copy(partFile(target)))
        return fileProblem(target, from.errorString());
    return replaceWithPart(target);
}

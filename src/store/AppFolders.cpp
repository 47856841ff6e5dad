/*
 * Picks the program's folders. It uses the executable's folder when a Data folder is there.
 * Otherwise it uses the user's XDG data, config and cache folders, with the manual read from the
 * installed share folder.
 */
#include "store/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSlash(const QString &folder)
{
    // cleanPath removes a trailing separator and doubled ones, so each folder ends in exactly one
    // "/"; e.g. "/opt/app//" becomes "/opt/app/".
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    return withSlash(QStandardPaths::writableLocation(location) + QLatin1Char('/') + kAppFolderName);
}

} // namespace

AppFolders appFolders(const QString &programFolder)
{
    const QString beside = withSlash(programFolder);
    // In the portable case, data, config and cache are the same folder.
    if (QFileInfo(beside + QStringLiteral("Data")).isDir())
        return {beside, beside, beside, beside + QStringLiteral("manual/")};
    // ARTICLE_SHARE_FROM_BIN: the installed share/article folder relative to the installed
    // executable's folder ("../share/article").
    const QString share = withSlash(beside + QStringLiteral(ARTICLE_SHARE_FROM_BIN));
    return {userFolder(QStandardPaths::GenericDataLocation), userFolder(QStandardPaths::GenericConfigLocation),
            userFolder(QStandardPaths::GenericCacheLocation), share + QStringLiteral("manual/")};
}

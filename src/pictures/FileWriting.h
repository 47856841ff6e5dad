#pragma once

#include <QByteArray>
#include <QString>

// Writing the files of pictures and attachments. Each goes to a part file beside the
// target that is renamed into place, so a failure never leaves half a file; each
// returns empty text on success, otherwise the file and the reason on two lines.

QString fileProblem(const QString &path, const QString &reason);

// Creates the folder that will hold `path`.
bool makeFolderOf(const QString &path);

QString writeWholeFile(const QString &target, const QByteArray &bytes);
QString copyWholeFile(const QString &source, const QString &target);

#pragma once

#include <QString>

// The name of the program's own folder inside the user's XDG folders and under share/.
inline const QString kAppFolderName = QStringLiteral("article");

// The folders the program keeps its files in, each ending in "/".
struct AppFolders {
    QString data;   // Data/db.edb, Image/, Files/, bj.jpg
    QString config; // article.ini, myDefault.ini
    QString cache;  // the QR pictures the labels print (Image/<code>.bmp)
    QString manual; // the user manual, read only
};

// The program's folders for an executable in `programFolder`. A folder that holds Data/
// (the build folder, a copy on a USB stick) keeps everything beside the executable, as
// it always has. Otherwise the program is installed and may not write beside itself:
// data, settings and cache go to the user's XDG folders ($XDG_DATA_HOME/article/, …)
// and the manual is read from the installed share folder next to the executable's.
AppFolders appFolders(const QString &programFolder);

#pragma once

#include "app/CommandLine.h"
#include "store/DatabaseLocation.h"
#include "store/NewDatabase.h"

#include <QString>
#include <optional>

class TfrmDM;
class Dialogs;

// The database of this start, opened in `dm`: the one `arguments` (--database), the
// environment or the settings file `settingsFile` name, else the program's own file
// `defaultFile`, which the first start offers to create (--new-database creates it without
// asking). When it cannot be used, the connection dialog says why and lets the user choose
// again until one opens; that choice is remembered in `settingsFile` for the next start.
// --choose-database opens the dialog at once. Returns the open database, or nothing when
// the user ends the program in one of the dialogs.
std::optional<DatabaseLocation> openStartDatabase(TfrmDM &dm, Dialogs &dialogs, const StartOptions &options,
                                                  const QStringList &arguments, const QString &settingsFile,
                                                  const QString &defaultFile);

// Opens `location` in `dm` and checks that it is a database of this program that this
// program can read. Returns why it cannot be used (a message for the user), or empty
// text when it is open and ready. A database of an older schema version is upgraded on
// the way, after a copy of it has been kept, and the user is told so.
QString openProgramDatabase(TfrmDM &dm, Dialogs &dialogs, const DatabaseLocation &location);

// The same check on a connection of its own, closed again: for "测试连接".
QString testProgramDatabase(const DatabaseLocation &location);

// The first start: the program is to open its default file `defaultFile` (nothing names
// another database) and there is no such file yet. Any other database that is missing
// or not the program's own is not a first start: it is refused with a reason.
bool isFirstStart(const DatabaseLocation &location, const QString &defaultFile);

// Creates the program's new database at `location`, as article-newdb does. Returns why
// it could not, or empty text.
QString createProgramDatabase(const DatabaseLocation &location, const NewDatabaseSettings &settings);

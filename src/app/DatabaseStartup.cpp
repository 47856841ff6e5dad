/*
 * Decides which database the program starts with and gets it open and up to date.
 * openStartDatabase reads the location and lets problemBeforeOpening handle --choose-database and
 * the first start. It then opens the database through openProgramDatabase and, while that returns
 * a reason, loops through the connection dialog. openProgramDatabase opens the database, checks
 * its tables and schema version, and upgrades an older schema after keeping a copy.
 * testProgramDatabase repeats the check on a separate TfrmDM, while the main TfrmDM is reused
 * across attempts and closed after each failed one.
 */
#include "app/DatabaseStartup.h"

#include "admin/DatabaseFiles.h"
#include "app/ConnectionDialog.h"
#include "app/FirstStartDialog.h"
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/NewDatabase.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString kNotOurs = QStringLiteral("所选数据库不是本程序的数据库（其中没有本程序的数据表）。");

// Why the open database cannot be used as it stands, or empty text.
QString checkOpenDatabase(TfrmDM &dm)
{
    if (!dm.myCheckData())
        return kNotOurs;
    return newerSchemaMessage(storedSchemaVersion(dm.database()));
}

// Keeps a copy of the open database before its upgrade: a backup beside the file, or a
// dump in the user's folder for a server. Returns where it went.
QString keepCopyBeforeUpgrade(TfrmDM &dm, int version)
{
    // The label joins the old version and the time: version 3 gives version3- followed by the
    // yyyyMMdd-HHmmss stamp. Copies made in different seconds therefore get different names.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString target = upgradeCopyPath(dm, QStringLiteral("version%1-%2").arg(version).arg(stamp));
    // The throw stops the upgrade before it starts: openProgramDatabase catches the error, closes
    // the database and returns the text, so the schema is not changed without a copy.
    if (!backupDatabase(dm, target))
        throw DatabaseError(QStringLiteral("升级前无法保存数据库的副本：%1").arg(target));
    return target;
}

// Why the database cannot be used yet, before it is opened: empty text to go on and open
// it, else the reason the connection dialog shows; nothing when the user chooses to end
// the program at the first start.
std::optional<QString> problemBeforeOpening(const StartOptions &options, const DatabaseLocation &location,
                                            const QString &defaultFile)
{
    if (options.chooseDatabase)
        return QStringLiteral("请选择数据库。");
    if (!isFirstStart(location, defaultFile))
        return QString(); // nothing in the way: open it
    // With --new-database the dialog is skipped and the choice stays NewDatabase, with the
    // organisation taken from the command line, which may be empty.
    FirstStartDialog::Choice choice = FirstStartDialog::Choice::NewDatabase;
    NewDatabaseSettings settings{options.organisation, QString()};
    if (!options.newDatabase) {
        FirstStartDialog ask(defaultFile);
        ask.exec();
        // The choice is read whatever exec returned; closing the box without a button leaves its
        // default choice, Quit.
        choice = ask.choice();
        settings.organisation = ask.organisation();
    }
    switch (choice) {
    case FirstStartDialog::Choice::NewDatabase:
        // Success gives empty text, so the new database is opened next. A failure's text sends the
        // user to the connection dialog instead.
        return createProgramDatabase(location, settings);
    case FirstStartDialog::Choice::Connect:
        return QStringLiteral("请选择网络数据库服务器，或已有的数据文件。");
    case FirstStartDialog::Choice::Quit:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<DatabaseLocation> openStartDatabase(TfrmDM &dm, Dialogs &dialogs, const StartOptions &options,
                                                  const QStringList &arguments, const QString &settingsFile,
                                                  const QString &defaultFile)
{
    DatabaseLocation location = chooseDatabase(arguments, settingsFile, defaultFile);
    const std::optional<QString> firstProblem = problemBeforeOpening(options, location, defaultFile);
    // No value means the user chose to quit at the first start.
    if (!firstProblem)
        return std::nullopt;
    QString problem = *firstProblem;
    if (problem.isEmpty())
        problem = openProgramDatabase(dm, dialogs, location);
    // Each round shows the last reason over the last location tried. A location is written to the
    // settings only when it came from the dialog and opened; a database that opened at once is not
    // written again.
    while (!problem.isEmpty()) {
        ConnectionDialog choice(location, problem, dialogs, testProgramDatabase);
        if (choice.exec() != QDialog::Accepted)
            return std::nullopt;
        location = choice.location();
        problem = openProgramDatabase(dm, dialogs, location);
        if (problem.isEmpty())
            rememberDatabase(settingsFile, location);
    }
    return location;
}

QString openProgramDatabase(TfrmDM &dm, Dialogs &dialogs, const DatabaseLocation &location)
{
    try {
        dm.open(location);
        QString problem = checkOpenDatabase(dm);
        // Closing on failure leaves dm without a half-checked connection before the next attempt.
        if (!problem.isEmpty()) {
            dm.close();
            return problem;
        }
        const int version = storedSchemaVersion(dm.database());
        // Only a version below kSchemaVersion is upgraded, and the copy is made before the schema
        // is touched.
        if (version < kSchemaVersion) {
            const QString copy = keepCopyBeforeUpgrade(dm, version);
            upgradeSchema(dm.database());
            dialogs.information(nullptr,
                QStringLiteral("数据库已从版本 %1 升级到版本 %2。\n升级前的数据库已保存为：%3")
                    .arg(version).arg(kSchemaVersion).arg(copy),
                kProgramTitle);
        }
        return {};
    } catch (const DatabaseError &error) {
        dm.close();
        return error.text();
    }
}

QString testProgramDatabase(const DatabaseLocation &location)
{
    // A separate context and TfrmDM keep the test apart from the main connection. Both are locals,
    // so the probe is gone when the function returns.
    AppContext context;
    TfrmDM probe(context);
    try {
        probe.open(location);
        return checkOpenDatabase(probe);
    } catch (const DatabaseError &error) {
        return error.text();
    }
}

bool isFirstStart(const DatabaseLocation &location, const QString &defaultFile)
{
    // The default file named but not yet on disk is a first start. The same file already present,
    // any other file, or any server is not.
    return !location.isServer() && location.target == defaultFile && !QFileInfo::exists(defaultFile);
}

QString createProgramDatabase(const DatabaseLocation &location, const NewDatabaseSettings &settings)
{
    try {
        createDatabase(location, settings);
        return {};
    } catch (const DatabaseError &error) {
        return error.text();
    }
}

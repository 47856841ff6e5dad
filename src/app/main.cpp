// The program: its command line, one running copy, its folders, the database it is set
// to use (created at the first start when the user wishes), the login window, then the
// main window.
#include "app/ArticleApplication.h"
#include "app/CommandLine.h"
#include "app/DatabaseStartup.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "app/WindowOpeners.h"
#include "store/AppContext.h"
#include "store/AppFolders.h"
#include "store/TfrmDM.h"
#include "ui/LockWaitNotice.h"
#include "ui/QtDialogs.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <optional>

namespace {

void setFolders(AppContext &context, const AppFolders &folders)
{
    context.DataDir = folders.data;
    context.ConfigDir = folders.config;
    context.CacheDir = folders.cache;
    context.ManualDir = folders.manual;
}

} // namespace

int main(int argc, char **argv)
{
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    const StartOptions &options = commandLine.options;
    ArticleApplication app(argc, argv);
    QtDialogs dialogs;
    app.setDialogs(&dialogs);
    showLockWaits();

    // A second copy for the same user refuses to start. The lock is released when the
    // process ends, also when it ends abnormally.
    QString lockFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (lockFolder.isEmpty())
        lockFolder = QDir::tempPath();
    QLockFile instanceLock(lockFolder + QStringLiteral("/Article.lock"));
    if (!instanceLock.tryLock(0)) {
        dialogs.warning(nullptr, QStringLiteral("朔禾物品管理软件 已经打开了！"), QStringLiteral("警告"));
        return 0;
    }

    AppContext context;
    setFolders(context, appFolders(QCoreApplication::applicationDirPath()));
    context.Edition = QStringLiteral("单机版");
    context.AppVersion = QCoreApplication::applicationVersion();

    // Where the data is (openStartDatabase): --database, ARTICLE_DATABASE, the remembered
    // choice, or the program's own file; the connection dialog when it cannot be used.
    const QString settingsFile = context.ConfigDir + QStringLiteral("article.ini");
    const QString defaultFile = context.DataDir + QStringLiteral("Data/db.edb");
    TfrmDM dm(context);
    const std::optional<DatabaseLocation> location =
        openStartDatabase(dm, dialogs, options, app.arguments(), settingsFile, defaultFile);
    if (!location)
        return 1;
    if (location->isServer())
        context.Edition = QStringLiteral("网络版");

    AppServices services{context, dm, dialogs};
    TfrmMain mainWindow(services);
    installWindowOpeners(mainWindow, services);
    TfrmLogin login(services);
    QObject::connect(&login, &TfrmLogin::loggedIn, &mainWindow, [&mainWindow](const QStringList &codes) {
        mainWindow.applyMenuRights(codes);
        mainWindow.followLogin();
        mainWindow.show();
        mainWindow.askForOwnPassword();
    });
    QObject::connect(&mainWindow, &TfrmMain::reloginRequested, &login, &TfrmLogin::showAgain);
    login.show();
    return app.exec();
}

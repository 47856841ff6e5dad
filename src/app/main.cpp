// The program: its command line, one running copy, its folders, the database it is set
// to use (created at the first start when the user wishes), the login window, then the
// main window.
#include "app/ArticleApplication.h"
#include "app/CommandLine.h"
#include "app/ConnectionDialog.h"
#include "app/DatabaseStartup.h"
#include "app/FirstStartDialog.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "app/WindowOpeners.h"
#include "store/AppContext.h"
#include "store/AppFolders.h"
#include "store/DatabaseError.h"
#include "store/TfrmDM.h"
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
    FirstStartDialog::Choice choice = FirstStartDialog::Choice::NewDatabase;
    if (!options.newDatabase) {
        FirstStartDialog ask(defaultFile);
        ask.exec();
        choice = ask.choice();
    }
    switch (choice) {
    case FirstStartDialog::Choice::NewDatabase:
        return createProgramDatabase(location);
    case FirstStartDialog::Choice::Connect:
        return QStringLiteral("请选择网络数据库服务器，或已有的数据文件。");
    case FirstStartDialog::Choice::Quit:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    ArticleApplication app(argc, argv);
    const StartOptions options = readCommandLine(app);
    QtDialogs dialogs;
    app.setDialogs(&dialogs);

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

    // Where the data is: --database, ARTICLE_DATABASE, the remembered choice, or the
    // program's own file. Without any, the first start offers to create it. When the
    // database cannot be used the connection dialog says why and lets the user choose
    // again; --choose-database opens it at once.
    const QString settingsFile = context.ConfigDir + QStringLiteral("article.ini");
    const QString defaultFile = context.DataDir + QStringLiteral("Data/db.edb");
    DatabaseLocation location = chooseDatabase(app.arguments(), settingsFile, defaultFile);
    TfrmDM dm(context);
    const std::optional<QString> firstProblem = problemBeforeOpening(options, location, defaultFile);
    if (!firstProblem)
        return 1;
    QString problem = *firstProblem;
    if (problem.isEmpty())
        problem = openProgramDatabase(dm, dialogs, location);
    while (!problem.isEmpty()) {
        ConnectionDialog choice(location, problem, dialogs, testProgramDatabase);
        if (choice.exec() != QDialog::Accepted)
            return 1;
        location = choice.location();
        problem = openProgramDatabase(dm, dialogs, location);
        if (problem.isEmpty())
            rememberDatabase(settingsFile, location);
    }
    if (location.isServer())
        context.Edition = QStringLiteral("网络版");

    AppServices services{context, dm, dialogs};
    TfrmMain mainWindow(services);
    installWindowOpeners(mainWindow, services);
    TfrmLogin login(services);
    QObject::connect(&login, &TfrmLogin::loggedIn, &mainWindow, [&mainWindow](const QStringList &codes) {
        mainWindow.applyMenuRights(codes);
        mainWindow.show();
    });
    login.show();
    return app.exec();
}

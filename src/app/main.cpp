// The program: one running copy, the database it is set to use (the file beside the
// executable unless told otherwise), the login window, then the main window.
#include "app/ArticleApplication.h"
#include "app/ConnectionDialog.h"
#include "app/DatabaseStartup.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "app/WindowOpeners.h"
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/TfrmDM.h"
#include "ui/QtDialogs.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    ArticleApplication app(argc, argv);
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
    context.AppDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    context.Edition = QStringLiteral("单机版");
    context.AppVersion = QStringLiteral("5.9.0.6");

    // Where the data is: --database, ARTICLE_DATABASE, the remembered choice, or the file
    // beside the program. When it cannot be used the connection dialog says why and lets
    // the user choose again; --choose-database opens it at once.
    const QString settingsFile = context.AppDir + QStringLiteral("article.ini");
    DatabaseLocation location = chooseDatabase(app.arguments(), settingsFile,
                                               context.AppDir + QStringLiteral("Data/db.edb"));
    TfrmDM dm(context);
    QString problem = app.arguments().contains(QStringLiteral("--choose-database"))
        ? QStringLiteral("请选择数据库。")
        : openProgramDatabase(dm, dialogs, location);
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

#pragma once

// The administrator clicks every item of the main menu of a database and each opens its
// window, shown once.
#include "app/BackgroundArea.h"
#include "app/LoginService.h"
#include "app/TfrmMain.h"
#include "app/WindowOpeners.h"
#include "support/ModalDialogs.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>
#include <optional>

// Items that open no child window or dialog: "退出 &X" ends the program, "重新登录 &L"
// shows the login window again (LoginTest), "帮助 &H" shows the manual in a window of its
// own (HelpWindowTest), "朔禾网站 &W" hands an address to the desktop.
inline const QStringList kItemsWithoutWindow = {"N8", "ReLogin", "H2", "N4"};

struct OpenedWindow {
    QString objectName;
    QString title;
};

// Shows `window` as the administrator sees it after logging in, every menu item wired.
inline void showAsAdministrator(TfrmMain &window, TestDatabase &db)
{
    installWindowOpeners(window, db.services);
    const LoginResult login = logIn(db.dm, db.context, QStringLiteral("系统管理员"), db.adminPassword(), QDate(2026, 3, 15));
    window.applyMenuRights(login.grantedCodes);
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 720);
    window.show();
}

inline void openEveryMenuWindow(TestDatabase &db)
{
    TfrmMain window(db.services);
    showAsAdministrator(window, db);

    QStringList opened; // objectName of each window, so that no item shows an old one
    for (QAction *top : window.menuBar()->actions()) {
        for (QAction *item : top->menu()->actions()) {
            const QString name = item->objectName();
            if (item->isSeparator() || kItemsWithoutWindow.contains(name))
                continue;
            SCOPED_TRACE((name + QLatin1Char(' ') + item->text()).toStdString());
            ASSERT_TRUE(item->isVisible());
            std::optional<OpenedWindow> modal;
            QPointer<QTimer> waiting = whenModalShown([&modal, name](QWidget &dialog) {
                modal = OpenedWindow{dialog.objectName(), dialog.windowTitle()};
                saveScreenshot(dialog, QStringLiteral("menu_") + name);
            });
            item->trigger();
            delete waiting.data();
            if (modal) {
                EXPECT_FALSE(modal->title.isEmpty());
                opened << modal->objectName;
                continue;
            }
            QMdiSubWindow *child = window.backgroundArea()->currentSubWindow();
            ASSERT_NE(child, nullptr) << "no window opened";
            EXPECT_FALSE(child->widget()->windowTitle().isEmpty());
            opened << child->widget()->objectName();
            saveScreenshot(window, QStringLiteral("menu_") + name);
            window.myfrmClose();
        }
    }
    EXPECT_EQ(QSet<QString>(opened.begin(), opened.end()).size(), opened.size()) << opened.join(' ').toStdString();
}


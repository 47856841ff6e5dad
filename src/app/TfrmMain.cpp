/*
 * Assembles the main MDI window: the menu from mainMenuTable plus "数据迁移" and "重新登录", a tool bar
 * whose buttons share menu items' handlers, and a status bar. Menu items are keyed by objectName
 * in m_items. applyMenuRights switches their visibility per login, and menuItemClick treats
 * visibility as the right to open. Windows register openers by item name; a click closes open
 * children, reconnects, refreshes storage names, then calls the opener. The first show alone loads
 * default settings, raises the start-up alerts and sets the background. Open children are tracked
 * by ChildWindows for closing and relogin.
 */
#include "app/TfrmMain.h"

#include "admin/TfrmChangePass.h"
#include "app/BackgroundArea.h"
#include "app/ChildMnemonics.h"
#include "app/LoginService.h"
#include "stock/StockQuery.h"
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/DefaultSettings.h"
#include "store/MenuTable.h"
#include "store/Passwords.h"
#include "store/TfrmDM.h"
#include "queries/OverviewLists.h"
#include "ui/Dialogs.h"
#include "ui/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// One tool-bar button. menuItem names the entry in m_items whose click handler and visibility the
// button follows.
struct ToolButtonDef {
    const char *caption;
    const char *menuItem;  // the menu item whose handler the button shares
    QColor colour;
};

// Tool-bar order. "H2" and "N8" are handled by menuItemClick before its visibility check.
const ToolButtonDef kToolButtons[] = {
    {"申请单", "N14", QColor(0x3b, 0x7d, 0xd8)}, {"采购单", "N11", QColor(0x2e, 0x9e, 0x5b)},
    {"领用单", "N21", QColor(0xe0, 0x8a, 0x1e)}, {"借用单", "N22", QColor(0x9b, 0x59, 0xb6)},
    {"归还单", "O2", QColor(0x16, 0xa0, 0x85)},  {"调拨单", "N2", QColor(0x34, 0x6f, 0x9e)},
    {"报损单", "N41", QColor(0xc0, 0x39, 0x2b)}, {"报溢单", "N81", QColor(0x27, 0xae, 0x60)},
    {"库存物品", "W1", QColor(0x7f, 0x8c, 0x3d)}, {"日报表", "N57", QColor(0xd3, 0x54, 0x00)},
    {"帮助", "H2", QColor(0x5d, 0x6d, 0x7e)},     {"退出", "N8", QColor(0x7b, 0x24, 0x1c)},
};

// A tool-bar glyph: the first character of the caption on a coloured tile.
QIcon glyph(const QString &caption, const QColor &colour)
{
    // Drawn at 48×48 on a transparent ground with a 2-pixel inset. The tool bar shows it at its
    // 40×40 icon size.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(pixmap.rect().adjusted(2, 2, -2, -2), 10, 10);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Only the first character of the caption, e.g. "申" for "申请单".
    painter.drawText(pixmap.rect(), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

// "数据迁移": shown to those who hold the right to "用户管理".
const QString kMoveItem = QStringLiteral("MoveDatabase");

// A fixed width keeps the panels from shifting as the user name or date changes. Vertical centring
// is added to the caller's horizontal alignment.
QLabel *statusPanel(const QString &text, int width, Qt::Alignment alignment)
{
    auto *panel = new QLabel(text);
    panel->setFixedWidth(width);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    return panel;
}

} // namespace

TfrmMain::TfrmMain(AppServices services, QWidget *parent)
    : QMainWindow(parent), m_services(services), m_area(new BackgroundArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kProgramTitle);
    setCentralWidget(m_area);
    m_area->setObjectName(QStringLiteral("Image1"));
    buildMenu();
    buildToolBar();
    buildStatusBar();
    placeOnScreen();
    qApp->installEventFilter(new ChildMnemonics(m_area, this));
}

// Example: 1366 → maximised, 1920 → centred. The full screen width decides, while centring uses
// the available area.
bool TfrmMain::opensMaximised(int screenWidth)
{
    return screenWidth <= 1366;
}

void TfrmMain::placeOnScreen()
{
    // Set first: it is the normal-state size, and rect() below needs it for centring.
    resize(1280, 720);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window keeps 1280×720 where the platform puts it.
    if (!screen)
        return;
    const QRect desktop = screen->availableGeometry();
    if (opensMaximised(screen->geometry().width())) {
        setWindowState(Qt::WindowMaximized);
    } else {
        // Example: available 1920×1040 at (0,0) has centre (959,519), and the window's rect has
        // centre (639,359), so the window moves to (320,160).
        move(desktop.center() - rect().center());
    }
}

void TfrmMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const TopMenuDef &def : mainMenuTable()) {
        QMenu *menu = bar->addMenu(QString::fromUtf8(def.caption));
        menu->setObjectName(QLatin1String(def.objectName));
        menu->menuAction()->setObjectName(QLatin1String(def.objectName));
        // At start the only top menus visible are digit 0 and those not governed by rights; digit
        // 0 holds "退出" and "重新登录", which everyone needs.
        menu->menuAction()->setVisible(!def.governedByRights || def.digit == 0);
        // Keyed by the digit that starts a position code, which is how applyMenuRights finds the
        // menu.
        m_topMenus.insert(def.digit, menu);
        for (const MenuItemDef &item : def.items) {
            const QString caption = QString::fromUtf8(item.caption);
            const QString name = QLatin1String(item.objectName);
            // A caption "-" becomes a separator. It is still named, stored and given its
            // visibility, so a position code can point at it, but it gets no handler.
            QAction *action = caption == QStringLiteral("-") ? menu->addSeparator()
                                                             : menu->addAction(caption);
            action->setObjectName(name);
            action->setVisible(item.visibleAtStart);
            m_items.insert(name, action);
            if (!action->isSeparator())
                connect(action, &QAction::triggered, this, [this, name] { menuItemClick(name); });
        }
    }
    // Two items that are no rights of their own, so outside the position codes, just above
    // "退出": "数据迁移" for those who manage users, "重新登录" for everyone.
    QMenu *file = m_topMenus.value(0);
    QAction *move = new QAction(QStringLiteral("数据迁移 &M"), this);
    move->setObjectName(kMoveItem);
    move->setVisible(false);
    file->insertAction(m_items.value(QStringLiteral("N8")), move);
    // In m_items, so menuItemClick's visibility check applies to it.
    m_items.insert(kMoveItem, move);
    connect(move, &QAction::triggered, this, [this] { menuItemClick(kMoveItem); });
    // "重新登录" is not in m_items and goes straight to logInAgain, so rights never hide it.
    QAction *relogin = new QAction(QStringLiteral("重新登录 &L"), this);
    relogin->setObjectName(QStringLiteral("ReLogin"));
    file->insertAction(m_items.value(QStringLiteral("N8")), relogin);
    connect(relogin, &QAction::triggered, this, &TfrmMain::logInAgain);
}

void TfrmMain::buildToolBar()
{
    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    // Tall enough for the 70-pixel buttons below.
    tools->setFixedHeight(76);
    tools->setIconSize(QSize(40, 40));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, tools);
    for (const ToolButtonDef &def : kToolButtons) {
        const QString caption = QString::fromUtf8(def.caption);
        const QString item = QLatin1String(def.menuItem);
        QAction *action = tools->addAction(glyph(caption, def.colour), caption);
        action->setObjectName(QStringLiteral("ToolButton_") + item);
        if (QWidget *button = tools->widgetForAction(action))
            button->setFixedSize(70, 70);
        connect(action, &QAction::triggered, this, [this, item] { menuItemClick(item); });
        // Keyed by the shared menu item, so applyMenuRights can copy that item's visibility.
        m_toolButtons.insert(item, action);
    }
}

void TfrmMain::buildStatusBar()
{
    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->addWidget(statusPanel(kProgramTitle, 150, Qt::AlignLeft));
    status->addWidget(statusPanel(QStringLiteral("当前登录用户："), 120, Qt::AlignRight));
    m_userPanel = statusPanel(QString(), 120, Qt::AlignLeft);
    m_userPanel->setObjectName(QStringLiteral("StatusUser"));
    status->addWidget(m_userPanel);
    status->addWidget(statusPanel(QStringLiteral("当前系统日期："), 120, Qt::AlignRight));
    m_datePanel = statusPanel(QString(), 120, Qt::AlignLeft);
    m_datePanel->setObjectName(QStringLiteral("StatusDate"));
    status->addWidget(m_datePanel);
}

// Everything is reset to its start state first, so a relogin by a user with fewer rights keeps
// nothing from the previous login.
void TfrmMain::applyMenuRights(const QStringList &codes)
{
    for (const TopMenuDef &def : mainMenuTable()) {
        m_topMenus.value(def.digit)->menuAction()->setVisible(!def.governedByRights || def.digit == 0);
        for (const MenuItemDef &item : def.items)
            m_items.value(QLatin1String(item.objectName))->setVisible(item.visibleAtStart);
    }
    for (const QString &code : codes) {
        // Example: code "213" gives digit 2 and position 13, the fourteenth entry of that menu's
        // items; separators count as entries.
        const int digit = code.left(1).toInt();
        const auto position = qsizetype(code.mid(1, 2).toInt());
        const auto def = std::find_if(mainMenuTable().begin(), mainMenuTable().end(),
                                      [digit](const TopMenuDef &menu) { return menu.digit == digit; });
        // Codes with an unknown digit, a length other than three, or a position past the menu's
        // last entry are skipped.
        if (def == mainMenuTable().end() || code.size() != 3 || position >= qsizetype(def->items.size()))
            continue;
        m_topMenus.value(digit)->menuAction()->setVisible(true);
        m_items.value(QLatin1String(def->items[size_t(position)].objectName))->setVisible(true);
    }
    // "数据迁移" follows the user-management item "U1".
    m_items.value(kMoveItem)->setVisible(m_items.value(QStringLiteral("U1"))->isVisible());
    for (auto button = m_toolButtons.cbegin(); button != m_toolButtons.cend(); ++button) {
        const QAction *item = m_items.value(button.key());
        // A button whose item is not in m_items stays visible; any other button shows exactly when
        // its item does.
        button.value()->setVisible(!item || item->isVisible());
    }
}

void TfrmMain::followLogin()
{
    m_userPanel->setText(m_services.context.CurUserName);
    m_datePanel->setText(m_services.context.LoginDate);
}

void TfrmMain::askForOwnPassword()
{
    // Compared with the context's CurUserPass, filled by logIn at this login.
    if (m_services.context.CurUserPass != kDefaultPassword)
        return;
    m_services.dialogs.information(this, QStringLiteral("您的密码还是初始密码 %1，请现在改为您自己的密码。").arg(kDefaultPassword),
                                   kProgramTitle);
    // exec is modal: the main window waits until the dialog closes.
    TfrmChangePass dialog(m_services, this);
    dialog.exec();
}

// Asks first, as leaving the program does; a child window that will not close (its user
// kept unsaved work) keeps the login as it is.
void TfrmMain::logInAgain()
{
    if (!m_services.dialogs.question(this, QStringLiteral("确认要重新登录吗？"), QStringLiteral("重新登录")))
        return;
    // closeAll returns false when a child refuses to close; the main window then stays as it is.
    if (!m_children.closeAll())
        return;
    // Hidden, not closed, so closeEvent's question and quit are not triggered.
    hide();
    Q_EMIT reloginRequested();
}

void TfrmMain::menuItemClick(const QString &objectName)
{
    // The special items come before the visibility check, so they work for every user.
    if (objectName == QStringLiteral("N8")) {
        close();
        return;
    }
    if (objectName == QStringLiteral("H2")) {
        showHelp();
        return;
    }
    if (objectName == QStringLiteral("N4")) {
        m_services.dialogs.openUrl(homeUrl());
        return;
    }
    QAction *item = m_items.value(objectName);
    // An item that is hidden, unknown or called by name without the right does nothing.
    if (!item || !item->isVisible())
        return;
    const auto opener = m_openers.find(objectName);
    if (opener == m_openers.end())
        return; // the item's window does not exist yet
    // Children are closed before reconnecting, so after a database error below none are open.
    myfrmClose();
    try {
        // A connection the server ended while the desk was idle is opened again, and the
        // window lists the user's storages under the names they have now.
        m_services.dm.reconnectIfLost();
        followStorageNames(m_services.dm, m_services.context);
    } catch (const DatabaseError &error) {
        m_services.dialogs.warning(this, error.text(), kProgramTitle);
        return;
    }
    // Called only after the reconnect and name refresh succeeded.
    opener.value()();
}

void TfrmMain::setWindowOpener(const QString &objectName, std::function<void()> open)
{
    // A second opener for the same name replaces the first.
    m_openers.insert(objectName, std::move(open));
}

QUrl TfrmMain::helpUrl(const QString &manualDir)
{
    return QUrl::fromLocalFile(manualDir + QStringLiteral("index.html"));
}

HelpWindow *TfrmMain::helpWindow() const
{
    return m_help;
}

// The manual in a window of its own beside the child windows, which stay open; a second
// "帮助" brings the open help window to the front.
void TfrmMain::showHelp()
{
    // m_help is a QPointer. After the window closes it deletes itself, the pointer turns null, and
    // the next "帮助" builds a new one.
    if (!m_help) {
        m_help = new HelpWindow(helpUrl(m_services.context.ManualDir), m_services.dialogs, this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

QUrl TfrmMain::homeUrl()
{
    return QUrl(kMakerHomePage);
}

void TfrmMain::openChild(ChildKind kind, QWidget *window)
{
    m_children.opened(kind, window);
    QMdiSubWindow *frame = m_area->addSubWindow(window);
    // The frame deletes itself when closed, e.g. by its close box.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A window closed by its own "退出" takes its frame with it. Queued, so that a frame
    // already being deleted (closed by its close box) is not touched again.
    connect(window, &QObject::destroyed, frame, &QWidget::close, Qt::QueuedConnection);
    // Each child fills the MDI area.
    frame->showMaximized();
}

void TfrmMain::myfrmClose()
{
    // Whether a child refused is not reported to the caller.
    m_children.closeAll();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Runs FormShow once per main window. Showing it again after "重新登录" does not reload the
    // defaults or raise the alerts.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    AppContext &context = m_services.context;
    followLogin();
    // Loaded after followLogin and before the alerts, which read the Remind/Warn settings from the
    // context.
    loadDefaultSettings(m_services.dm, context);
    raiseStartupAlerts();

    // DataDir is joined without a separator. A missing or unreadable file leaves the area's
    // picture unchanged.
    const QString background = context.DataDir + QStringLiteral("bj.jpg");
    if (QFile::exists(background)) {
        const QImage picture(background);
        if (!picture.isNull())
            m_area->setPicture(picture);
    }
}

// Each alert that fires opens its list beside the others, without closing any.
void TfrmMain::raiseStartupAlerts()
{
    const StartupAlerts alerts = decideStartupAlerts(m_services.dm, m_services.context);
    const struct {
        bool fires;
        // A reference to the member opener, which lives as long as the window.
        const StockListOpener &open;
        ChildKind kind;
        QString state;
    } windows[] = {
        {alerts.overdueLoans, m_loanListOpener, ChildKind::LoanOverview, kOverdueState},
        {alerts.belowMinimum, m_stockListOpener, ChildKind::BelowMinimumStockList, StockQuery::kBelowMinimumState},
        {alerts.aboveMaximum, m_stockListOpener, ChildKind::AboveMaximumStockList, StockQuery::kAboveMaximumState},
    };
    for (const auto &window : windows) {
        // An alert that did not fire or has no registered opener is passed over.
        if (!window.fires || !window.open)
            continue;
        // An opener may return null; nothing is then shown for that alert.
        if (QWidget *list = window.open(window.state))
            openChild(window.kind, list);
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Answering no ignores the event and keeps the window open.
    const bool quit = m_services.dialogs.question(
        this, QStringLiteral("确认要退出 朔禾物品管理软件 吗？ ^_^ "), QStringLiteral("确认退出"));
    if (!quit) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the whole application, including the hidden login dialog.
    QCoreApplication::quit();
}

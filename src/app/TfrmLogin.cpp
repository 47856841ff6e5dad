/*
 * Builds the login dialog and runs each try through the throttle and logIn. At construction and in
 * showAgain, the user list is refilled from DBComSUser and the name saved by the last login is
 * preset. BitBtn1Click maps each LoginOutcome to a message and focus change. A wrong password also
 * starts the throttle's wait, which keeps "登录" disabled. Success saves the name, sets m_loggedIn,
 * hides the dialog and emits loggedIn. Without that flag, any close ends the application.
 */
#include "app/TfrmLogin.h"

#include "app/LoginService.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"
#include "ui/LookupComboBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace {

// Makes the bold captions of the two form rows.
QLabel *boldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The clock goes straight to the throttle; steadyClock is the default. The user list gets its
// lookup before the remembered name from myLoadIni is set on it; that name is empty when
// myDefault.ini has none.
TfrmLogin::TfrmLogin(AppServices services, QWidget *parent, LoginThrottle::Clock clock)
    : QDialog(parent), m_services(services), m_users(new LookupComboBox), m_password(new QLineEdit),
      m_login(new QPushButton(QStringLiteral("登录"))), m_throttle(std::move(clock))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("软件登录"));
    // CustomizeWindowHint shows only the hints listed, so the frame has a title and a close box
    // but no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    auto *buttons = new QHBoxLayout;
    m_login->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button, Enter in the password field starts the login.
    m_login->setDefault(true);
    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(m_login);
    buttons->addWidget(quit);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    // No top or side margin, so the banner reaches the dialog's edges.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(buildBanner());
    layout->addWidget(buildFields());
    layout->addLayout(buttons);
    setFixedWidth(420);

    connect(m_login, &QPushButton::clicked, this, &TfrmLogin::BitBtn1Click);
    // "退出" goes through closeEvent, which ends the program while no login has succeeded.
    connect(quit, &QPushButton::clicked, this, &TfrmLogin::close);
    // Choosing a user moves the cursor on to the password.
    connect(m_users, &QComboBox::activated, this, [this] { m_password->setFocus(); });

    m_users->setLookup(m_services.dm.DBComSUser());
    m_users->setKeyValue(myLoadIni(m_services.context.ConfigDir));
}

// Milliseconds of steady_clock, which moves only forward, so changing the system time neither
// shortens nor stretches a wait.
LoginThrottle::Clock TfrmLogin::steadyClock()
{
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

QWidget *TfrmLogin::buildBanner()
{
    auto *banner = new QLabel(QStringLiteral("朔禾物品管理软件"));
    banner->setObjectName(QStringLiteral("WebBrowser1"));
    banner->setFixedHeight(73);
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font-size: 22px; font-weight: bold;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2b5d8c, stop:1 #6fa3cf); }"));
    return banner;
}

QWidget *TfrmLogin::buildFields()
{
    auto *group = new QGroupBox(QStringLiteral("软件登录"));
    m_users->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_password->setObjectName(QStringLiteral("Edit1"));
    m_password->setMaxLength(12);
    m_password->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "@".
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 64;"));

    auto *form = new QFormLayout(group);
    form->setContentsMargins(40, 16, 40, 16);
    form->addRow(boldLabel(QStringLiteral("用  户  名：")), m_users);
    form->addRow(boldLabel(QStringLiteral("密       码：")), m_password);
    auto *outer = new QWidget;
    auto *outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(16, 8, 16, 0);
    outerLayout->addWidget(group);
    return outer;
}

// Clearing m_loggedIn makes closing end the program again. The throttle keeps its state, so a wait
// still running goes on.
void TfrmLogin::showAgain()
{
    m_loggedIn = false;
    m_users->setLookup(m_services.dm.DBComSUser());
    m_users->setKeyValue(myLoadIni(m_services.context.ConfigDir));
    m_password->clear();
    show();
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // When a name was preset (currentIndex 0 or above), typing can start in the password field.
    if (m_users->currentIndex() >= 0)
        m_password->setFocus();
}

// The slot is public and can be called without the button, so the throttle is checked here too; a
// try during a wait is dropped silently.
void TfrmLogin::BitBtn1Click()
{
    if (m_throttle.waitMilliseconds() > 0)
        return;
    // With no entry chosen (index -1) the name is empty, and logIn answers EmptyName.
    const QString name = m_users->currentIndex() >= 0 ? m_users->currentText() : QString();
    const LoginResult result = logIn(m_services.dm, m_services.context, name, m_password->text(),
                                     QDate::currentDate());
    switch (result.outcome) {
    case LoginOutcome::EmptyName:
        m_services.dialogs.information(this, QStringLiteral("用户名 不能为空！请选择 用户名！"),
                                       kProgramTitle);
        m_users->setFocus();
        return;
    case LoginOutcome::WrongPassword:
        // The failure is recorded first, so the wait already counts this try. The button is
        // disabled before the modal message appears.
        m_throttle.recordWrongPassword();
        waitBeforeNextTry();
        m_services.dialogs.information(this, QStringLiteral("密码错误，请重新录入密码！"),
                                       kProgramTitle);
        m_password->setFocus();
        return;
    case LoginOutcome::LoggedIn:
        break;
    }
    // Tells the throttle the run of wrong passwords has ended.
    m_throttle.recordSuccess();
    mySaveIni(m_services.context.ConfigDir, name);
    // Set before hiding, so closeEvent no longer quits the program once the user is in.
    m_loggedIn = true;
    hide();
    Q_EMIT loggedIn(result.grantedCodes);
}

// Re-arms itself until the wait is over. Example: a wait of 2000 disables the button and checks
// again after 2000 ms; that check finds 0 and enables it. With no wait, the button is simply
// enabled.
void TfrmLogin::waitBeforeNextTry()
{
    const qint64 wait = m_throttle.waitMilliseconds();
    m_login->setEnabled(wait == 0);
    if (wait > 0)
        QTimer::singleShot(wait, this, &TfrmLogin::waitBeforeNextTry);
}

// QDialog's own reject only hides the dialog, which would leave the program running with no
// window; closing sends Esc through closeEvent.
void TfrmLogin::reject()
{
    close(); // Esc closes the window like its close button: the program ends.
}

void TfrmLogin::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!m_loggedIn)
        QCoreApplication::quit();
}

#pragma once

#include "store/LoginThrottle.h"
#include "ui/AppServices.h"

#include <QDialog>

class LookupComboBox;
class QLineEdit;
class QPushButton;

// The login window "软件登录": the user list, the password (at most 12 characters,
// shown masked) and the buttons "登录" and "退出". A successful login fills the user
// part of the context, remembers the user in myDefault.ini, hides this window and
// emits loggedIn. Closing it in any other way ends the program. After three wrong
// passwords in a row "登录" stays disabled a little longer after each further one.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(AppServices services, QWidget *parent = nullptr,
                       LoginThrottle::Clock clock = steadyClock());

    // Milliseconds of the monotonic clock the window uses unless given another.
    static LoginThrottle::Clock steadyClock();

    LookupComboBox *userList() const { return m_users; }
    // Shows the window for another login ("重新登录"): the users as they are now, the
    // password empty; closing it without a login ends the program, as at the start.
    void showAgain();
    QLineEdit *passwordEdit() const { return m_password; }

public Q_SLOTS:
    void BitBtn1Click();

Q_SIGNALS:
    // The menu position codes the user was granted.
    void loggedIn(const QStringList &grantedCodes);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QWidget *buildBanner();
    QWidget *buildFields();
    // Keeps "登录" disabled until the throttle allows the next try.
    void waitBeforeNextTry();

    AppServices m_services;
    LookupComboBox *m_users;
    QLineEdit *m_password;
    QPushButton *m_login;
    LoginThrottle m_throttle;
    bool m_loggedIn = false;
};

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

struct AppContext;
class TfrmDM;

enum class LoginOutcome { LoggedIn, EmptyName, WrongPassword };

struct LoginResult {
    LoginOutcome outcome;
    QStringList grantedCodes; // menu position codes of the user's rights, in order
};

// The login check: the name must be chosen and name and password must match exactly
// one user. On success fills the user part of the context (name, password, login date,
// ID, the three rights, the storages); on failure changes nothing. A password still kept
// as typed (from before hashing) is replaced by its hash at its first successful login.
LoginResult logIn(TfrmDM &dm, AppContext &context, const QString &userName,
                  const QString &password, const QDate &today);

// The names the user's storages have now: another desk may have renamed one since the
// login. Which storages they are stays as the login found them.
void followStorageNames(TfrmDM &dm, AppContext &context);

// The last user name kept in myDefault.ini ([Default] Text) in `folder`; empty when
// there is no such file or key.
QString myLoadIni(const QString &folder);
void mySaveIni(const QString &folder, const QString &userName);

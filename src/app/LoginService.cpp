/*
 * Signs a user in and keeps the last user name between starts. logIn checks the password and reads
 * the user's rights, granted codes and storages. Only on success does it write them into the
 * shared AppContext, which a failed login leaves unchanged. followStorageNames later refreshes the
 * storage names from their ids. myLoadIni and mySaveIni read and write the remembered name in an
 * INI file inside a given folder.
 */
#include "app/LoginService.h"

#include "store/AppContext.h"
#include "store/Passwords.h"
#include "store/ServerLogins.h"
#include "store/TfrmDM.h"

#include <QHash>
#include <QSettings>
#include <QSqlQuery>

namespace {

const QString kIniKey = QStringLiteral("Default/Text");

QString iniPath(const QString &folder)
{
    // The folder is joined without a separator, so it must end with one: data/ gives
    // data/myDefault.ini.
    return folder + QStringLiteral("myDefault.ini");
}

} // namespace

LoginResult logIn(TfrmDM &dm, AppContext &context, const QString &userName,
                  const QString &password, const QDate &today)
{
    if (userName.isEmpty())
        return {LoginOutcome::EmptyName, {}};

    const bool onServer = dm.engine() == SqlEngine::PostgreSQL;
    // On a server the password is the server's to check, by connecting as the user's own
    // login; in a file it is compared with the stored hash.
    if (onServer && !dm.signIn(userRoleName(dm.database(), userName), password))
        return {LoginOutcome::WrongPassword, {}};
    // On a server the hash column is replaced by an empty literal, so one column layout serves
    // both engines and no hash is read.
    QSqlQuery user = dm.select(QStringLiteral("select ID, %1, theM, theD, theE from SUser where UName=?")
                                   .arg(onServer ? QStringLiteral("''") : QStringLiteral("UPass")),
                               {userName});
    if (!user.next() || !(onServer || passwordMatches(user.value(1).toString(), password)))
        return {LoginOutcome::WrongPassword, {}};
    const QString id = user.value(0).toString();
    const QString stored = user.value(1).toString();
    const QString modify = user.value(2).toString();
    const QString remove = user.value(3).toString();
    const QString exportRight = user.value(4).toString();
    if (user.next())
        return {LoginOutcome::WrongPassword, {}}; // a name held twice identifies nobody
    // finish releases the select's result before the same connection runs the update below.
    user.finish();
    // A stored hash that passwordNeedsRehash flags is replaced by a new hash of the password just
    // verified. A server keeps no hash here.
    if (!onServer && passwordNeedsRehash(stored))
        dm.myESQL(QStringLiteral("update SUser set UPass=? where ID=?"), {hashPassword(password), id.toInt()});

    LoginResult result{LoginOutcome::LoggedIn, {}};
    QSqlQuery levels = dm.select(QStringLiteral("select MNum from SLevel Where UID=? order by MNum"),
                                 {id.toInt()});
    while (levels.next())
        result.grantedCodes << levels.value(0).toString();

    QStringList storages;
    QList<int> storageIds;
    // A storage is granted by key: a renamed storage stays granted under its new name.
    QSqlQuery access = dm.select(QStringLiteral("SELECT coalesce(SStorage.SName, SLW.SName), coalesce(SStorage.ID, 0) FROM SLW "
                                                "LEFT JOIN SStorage ON SStorage.ID = SLW.SID WHERE (SLW.UID = ?) ORDER BY SLW.ID"),
                                 {id.toInt()});
    // When the storage row is gone, the left join gives nulls: the name kept in SLW is used and
    // the id is 0, which followStorageNames leaves alone.
    while (access.next()) {
        storages << access.value(0).toString();
        storageIds << access.value(1).toInt();
    }

    context.CurUserName = userName;
    context.CurUserPass = password;
    context.LoginDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    context.CurUserID = id;
    context.RightModify = modify;
    context.RightDelete = remove;
    context.RightExport = exportRight;
    context.UserStorages = storages;
    context.UserStorageIds = storageIds;
    return result;
}

void followStorageNames(TfrmDM &dm, AppContext &context)
{
    QStringList ids;
    // Only positive ids are looked up. They are integers, so putting them into the IN list needs
    // no quoting.
    for (int id : std::as_const(context.UserStorageIds)) {
        if (id > 0)
            ids << QString::number(id);
    }
    if (ids.isEmpty())
        return;
    QHash<int, QString> names;
    QSqlQuery current = dm.select(QStringLiteral("SELECT ID, SName FROM SStorage WHERE ID IN (%1)").arg(ids.join(QLatin1Char(','))));
    while (current.next())
        names.insert(current.value(0).toInt(), current.value(1).toString());
    // UserStorageIds and UserStorages are parallel lists. An entry whose id is 0 or no longer
    // found keeps the name it had.
    for (qsizetype index = 0; index < context.UserStorageIds.size(); ++index) {
        const auto name = names.constFind(context.UserStorageIds[index]);
        if (name != names.constEnd())
            context.UserStorages[index] = *name;
    }
}

QString myLoadIni(const QString &folder)
{
    // A missing file or key gives empty text.
    return QSettings(iniPath(folder), QSettings::IniFormat).value(kIniKey).toString();
}

void mySaveIni(const QString &folder, const QString &userName)
{
    QSettings settings(iniPath(folder), QSettings::IniFormat);
    settings.setValue(kIniKey, userName);
    settings.sync();
}

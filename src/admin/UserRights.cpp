/*
 * Reads and saves a user's rights and password for the rights and password dialogs. Menu rights
 * are SLevel rows of user ID and menu code, action rights are 是/否 flags in SUser, and storage
 * access is SLW rows. Each save deletes the user's rows and inserts the chosen ones inside
 * inWriteTransaction. On a PostgreSQL server the administration right is also set on the user's
 * server login, and the password is kept only in that login.
 */
#include "admin/UserRights.h"

#include "store/Passwords.h"
#include "store/ServerLogins.h"
#include "store/SqlDialect.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

namespace {

// Flags are stored as these two words, not as booleans.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

QString flag(bool on)
{
    return on ? kYes : kNo;
}

// The name of the user with this ID, empty when there is none.
QString userName(TfrmDM &dm, int userId)
{
    QSqlQuery user = dm.select(QStringLiteral("select UName from SUser where ID=?"), {userId});
    return user.next() ? user.value(0).toString() : QString();
}

} // namespace

std::vector<CheckItem> menuRightItems(TfrmDM &dm, int userId)
{
    // The granted codes are read once up front, so each menu row below is ticked by a list lookup
    // instead of its own query.
    QStringList granted;
    QSqlQuery levels = dm.select(QStringLiteral("select MNum from SLevel where UID=?"), {userId});
    while (levels.next())
        granted << levels.value(0).toString();

    std::vector<CheckItem> items;
    QSqlQuery menu = dm.select(QStringLiteral("select MNum, MName from SMenu Order by MNum"));
    while (menu.next()) {
        const QString code = menu.value(0).toString();
        // For example, code 102 and name 采购入库单 give the text "102&采购入库单".
        items.push_back({code + QLatin1Char('&') + menu.value(1).toString(), granted.contains(code)});
    }
    return items;
}

ActionRights actionRights(TfrmDM &dm, int userId)
{
    QSqlQuery user = dm.select(QStringLiteral("SELECT theM, theD, theE FROM SUser WHERE (ID = ?)"), {userId});
    // An unknown user ID gets all three rights off.
    if (!user.next())
        return {};
    // Any value other than exactly 是 counts as no right.
    return {user.value(0).toString() == kYes, user.value(1).toString() == kYes,
            user.value(2).toString() == kYes};
}

void saveMenuRights(TfrmDM &dm, int userId, const QStringList &codes, const ActionRights &rights)
{
    inWriteTransaction(dm, [&] {
        dm.myESQL(QStringLiteral("Delete from SLevel where UID=?"), {userId});
        for (const QString &code : codes)
            dm.myESQL(QStringLiteral("insert into SLevel(UID,MNum) Values(?,?)"), {userId, code});
        // The flags are written in the order theM, theD, theE, the same order in which
        // actionRights reads them.
        dm.myESQL(QStringLiteral("UPDATE SUser SET theM = ?, theD = ?, theE = ? WHERE (ID = ?)"),
                  {flag(rights.modify), flag(rights.remove), flag(rights.exportSheets), userId});
        // On a server who may manage users is also who may manage the server's logins.
        if (const QString name = userName(dm, userId); dm.engine() == SqlEngine::PostgreSQL && !name.isEmpty())
            setAdministrator(dm.database(), name, codes.contains(kAdministrationRight));
    });
}

std::vector<CheckItem> storageAccessItems(TfrmDM &dm, int userId)
{
    std::vector<CheckItem> items;
    QSqlQuery storages = dm.select(QStringLiteral("SELECT SName, ID FROM SStorage") + pinyinOrder({QStringLiteral("SName")}, dm.engine()));
    while (storages.next()) {
        // One count query per storage: exactly one matching SLW row ticks it, so zero rows or
        // duplicate rows both leave it unticked.
        const int rows = dm.myRetCount(QStringLiteral("SELECT ID FROM SLW WHERE (UID = ?) AND (SID = ?)"),
                                       {userId, storages.value(1)});
        items.push_back({storages.value(0).toString(), rows == 1});
    }
    return items;
}

void saveStorageAccess(TfrmDM &dm, int userId, const QStringList &names)
{
    inWriteTransaction(dm, [&] {
        dm.myESQL(QStringLiteral("DELETE FROM SLW WHERE (UID = ?)"), {userId});
        for (const QString &name : names)
            dm.myESQL(QStringLiteral("INSERT INTO SLW (UID, SName, SID) SELECT ?, SName, ID FROM SStorage WHERE SName = ?"),
                      {userId, name});
    });
}

PasswordCheck checkPasswordChange(const QString &currentPassword, const QString &oldPassword,
                                  const QString &newPassword, const QString &confirmation)
{
    // A plain, case-sensitive comparison; an empty typed password matches an empty current one.
    if (oldPassword != currentPassword)
        return PasswordCheck::WrongOldPassword;
    // Comparing with the typed old password is the same as comparing with the current one, since
    // the first check has passed.
    if (newPassword == oldPassword)
        return PasswordCheck::SameAsOld;
    if (confirmation != newPassword)
        return PasswordCheck::ConfirmationDiffers;
    return PasswordCheck::Accepted;
}

bool storePassword(TfrmDM &dm, int userId, const QString &newPassword)
{
    return inWriteTransaction(dm, [&] {
        if (dm.engine() == SqlEngine::PostgreSQL) {
            const QString name = userName(dm, userId);
            // A missing user ends with false before any login is touched.
            if (name.isEmpty())
                return false;
            setUserLoginPassword(dm.database(), name, newPassword);
            return true;
        }
        // The update runs through select so that its affected row count can be read; zero rows
        // means no user has this ID.
        QSqlQuery update = dm.select(QStringLiteral("Update SUser set UPass=? Where ID=?"),
                                     {hashPassword(newPassword), userId});
        return update.numRowsAffected() == 1;
    });
}

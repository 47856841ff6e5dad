#pragma once

#include "store/Schema.h"

#include <QSqlDatabase>
#include <QString>

// On a server every program user is a server login of their own: a role named
// "<user name>@<database>", a member of the group "<database>_users". The server checks
// the password (SCRAM-SHA-256); the program keeps none. The administrators — the users
// who hold the right to "用户管理" — are also members of "<database>_admins", the only
// role that may write the user, rights and settings tables, and may create roles.
//
// Row-level security keeps a user with storages (SLW) to the documents, lines, balances
// and ledger rows of those storages; a user without any sees every storage. Requests and
// the headers of returns carry no storage and are seen by everyone; their lines follow
// their storage. A transfer is seen by a user of either of its storages and written only
// by a user of both. Marking a document or line deleted needs the delete right (theD),
// changing a line's quantity, price or remark the modify right (theM). A user kept to
// some storages cannot delete an item with balances, ledger rows or document lines, nor a
// storage with balances, also where those rows are in storages the user cannot see.

// The right whose holders administer users (the menu code of "用户管理").
inline const QString kAdministrationRight = QStringLiteral("000");

// The password the first administrator of a new database gets: none in a file; on a
// server, which keeps no empty passwords, the default password of new users.
QString firstAdministratorPassword(SqlEngine engine);

// The role of a program user in the open server database. Throws DatabaseError when the
// name would be longer than the server keeps.
QString userRoleName(const QSqlDatabase &database, const QString &userName);

// Creates (or brings up to date) the groups, privileges, security policies and rights
// triggers of the open server database. Run by its owner, inside the caller's
// transaction; running it again changes nothing.
void installServerSecurity(const QSqlDatabase &database);

// Role changes as the user window makes them, inside the caller's transaction. The
// connection's role must be an administrator (or the database's owner); a user may set
// the password of their own login. A server keeps no empty password: setting one throws
// DatabaseError.
void createUserLogin(const QSqlDatabase &database, const QString &userName, const QString &password);
void renameUserLogin(const QSqlDatabase &database, const QString &oldName, const QString &newName);
void setUserLoginPassword(const QSqlDatabase &database, const QString &userName, const QString &password);
void dropUserLogin(const QSqlDatabase &database, const QString &userName);
void setAdministrator(const QSqlDatabase &database, const QString &userName, bool administrator);

// Gives every user of SUser who has no login one, with the password stored for them or
// the default one when none is stored, and clears the stored passwords: the server's
// check replaces them. A login that exists keeps its password unless one is stored. For
// a new or upgraded database, and after a restore of data whose users have no logins.
void giveUsersServerLogins(const QSqlDatabase &database);

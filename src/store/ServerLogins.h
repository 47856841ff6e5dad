#pragma once

#include "store/Schema.h"

#include <QSqlDatabase>
#include <QString>

// On a server every program user is a server login of their own: a role named
// "<user name>@<database>", a member of the group "<database>_users", which alone may
// connect to the database. The server checks the password (SCRAM-SHA-256); the program
// keeps none. The administrators — the users who hold the right to "用户管理" — are also
// members of "<database>_admins", the only role that may write the user, rights and
// settings tables. No program user holds a role attribute: logins are made, renamed,
// dropped and given passwords through functions of the database's owner, which accept
// only this database's users and only an administrator as caller (a user may set their
// own password).
//
// Row-level security keeps a user with storages (SLW, by storage ID) to the documents,
// lines, balances and ledger rows of those storages; a user without any sees every
// storage. Requests and the headers of returns carry no storage and are seen by
// everyone; their lines follow their storage. A transfer is seen by a user of either of
// its storages and written only by a user of both. The reference tables are written only
// with the right to their maintenance window. The books are kept by the server whatever
// the client (ServerBooks.cpp): marking a document or line deleted needs the delete right
// (theD), changing a line's quantity, price or remark the modify right (theM), and
// nothing is ever removed from the books. See ServerRules.h for the pieces.

// The right whose holders administer users (the menu code of "用户管理").
inline const QString kAdministrationRight = QStringLiteral("000");

// The password the first administrator of a new database gets: none in a file; on a
// server, which keeps no empty passwords, the default password of new users.
QString firstAdministratorPassword(SqlEngine engine);

// The role of a program user in the open server database. Throws DatabaseError when the
// name would be longer than the server keeps.
QString userRoleName(const QSqlDatabase &database, const QString &userName);
// The same for the server database named `databaseName`.
QString userRoleName(const QString &userName, const QString &databaseName);

// Creates (or brings up to date) the groups, privileges, security policies and rights
// triggers of the open server database. Run by its owner, inside the caller's
// transaction; running it again changes nothing.
void installServerSecurity(const QSqlDatabase &database);

// Takes from every login of the database's users the powers over roles that earlier
// versions gave administrators (CREATEROLE, the admin option of the groups). Run by the
// owner in the upgrade.
void demoteServerAdministrators(const QSqlDatabase &database);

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

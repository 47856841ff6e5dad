#pragma once

#include "store/Schema.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Where the data is: an SQLite file, or a PostgreSQL server named in libpq's own terms
// (a "postgresql://user@host:port/dbname" URI or "key=value" text; what it leaves out
// comes from the PG* variables, ~/.pgpass and service files, as for every libpq client).
struct DatabaseLocation {
    SqlEngine engine = SqlEngine::SQLite;
    QString target; // the file path, or the connection text as the user gave it

    // Reads a setting: a URI or key=value text names a server, anything else a file.
    static DatabaseLocation fromSetting(const QString &setting);
    static DatabaseLocation sqliteFile(const QString &fileName);
    bool isServer() const { return engine == SqlEngine::PostgreSQL; }
    // What the user sees: the file path, or "user@host:port/dbname" (never a password).
    QString shownName() const;
};

// The database the program opens: `--database TEXT` (or `--database=TEXT`) on the
// command line, else ARTICLE_DATABASE, else the setting `Database/Location` of the
// settings file `settingsFile`, else the file `defaultFile`.
DatabaseLocation chooseDatabase(const QStringList &arguments, const QString &settingsFile,
                                const QString &defaultFile);
// Remembers `location` in the settings file, for the next start.
void rememberDatabase(const QString &settingsFile, const DatabaseLocation &location);

// The key=value pairs libpq reads from a connection text, or an empty list and `failure`
// set when libpq cannot read it. Pairs the text leaves out are not filled in.
struct ConnectionOption {
    QString key;
    QString value;
};
QList<ConnectionOption> parseConnectionText(const QString &text, QString *failure);

// Sets up `database` (a QPSQL connection, not yet open) to connect as `connectionText`
// says. Throws DatabaseError with a message for the user when the text cannot be read.
void configureServerConnection(QSqlDatabase &database, const QString &connectionText);

// libpq's own connection behind an open QPSQL connection, or nullptr for any other.
struct pg_conn;
pg_conn *libpqConnection(const QSqlDatabase &database);

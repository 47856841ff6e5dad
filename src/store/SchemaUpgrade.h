#pragma once

#include <QSqlDatabase>

// Schema versions. A database records the version of its schema in SVersion; one made
// before versions were recorded is version 1. Every change of the schema is one more
// numbered step here, run in one transaction when an older database is opened (the
// caller keeps a copy first); a database of a newer version than the program's
// (kSchemaVersion) is refused.

// The version recorded in the open database, 1 when none is recorded.
int storedSchemaVersion(const QSqlDatabase &database);

// Runs every step from the stored version up to kSchemaVersion in one transaction:
// all of them or none. Throws DatabaseError when a step fails.
void upgradeSchema(QSqlDatabase database);

// The message for a database newer than this program, or empty text when it is not.
QString newerSchemaMessage(int storedVersion);

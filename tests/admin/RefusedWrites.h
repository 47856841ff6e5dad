#pragma once

#include "store/SqlStatement.h"
#include "support/TestDatabase.h"

// Makes every `event` ("INSERT" or "DELETE") on `table` for which `condition` holds fail,
// as a full disk or a lost connection would: a trigger named `name` that raises an
// error, written for the engine of the test database.
inline void refuseWrites(TestDatabase &db, const QString &name, const QString &event, const QString &table,
                         const QString &condition = QStringLiteral("true"))
{
    if (!db.onServer()) {
        runUnprepared(db.dm.database(), QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 "
                                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                            .arg(name, event, table, condition));
        return;
    }
    runUnprepared(db.dm.database(), QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                                                   "AS $$BEGIN RAISE EXCEPTION 'refused'; END$$")
                                        .arg(name));
    runUnprepared(db.dm.database(), QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN (%4) "
                                                   "EXECUTE FUNCTION %1()")
                                        .arg(name, event, table, condition));
}

#pragma once

#include "store/AppContext.h"
#include "store/ServerLogins.h"
#include "support/QtPrinters.h"
#include "store/TfrmDM.h"
#include "support/ScriptedDialogs.h"
#include "ui/AppServices.h"

#include <QTemporaryDir>
#include <QVariant>

// A new database of its own, made as article-newdb makes it, opened by a data module,
// with scripted dialogs, a fixed login date and a temporary program folder. It is an
// SQLite file (Data/db.edb in that folder), or, when the test runs against the test
// server (onTestServer()), a new database on that server, dropped at the end.
enum class TestEngine { SQLite, Server };

struct TestDatabase {
    // On the engine of this run.
    TestDatabase();
    // On the given engine, whatever the run: for tests that compare the two engines.
    explicit TestDatabase(TestEngine engine);
    ~TestDatabase();

    QTemporaryDir folder;
    AppContext context;
    TfrmDM dm{context};
    ScriptedDialogs dialogs;
    AppServices services{context, dm, dialogs};

    // Where the database is: the file, or the server database.
    DatabaseLocation location() const { return m_location; }
    // The SQLite file (tests of files only).
    QString databasePath() const;
    bool onServer() const { return m_location.isServer(); }
    // The password of the administrator of a new database: none in a file; on a server,
    // which keeps no empty passwords, the default one.
    QString adminPassword() const
    {
        return firstAdministratorPassword(onServer() ? SqlEngine::PostgreSQL : SqlEngine::SQLite);
    }
    // The first column of the first row of a query, invalid when there is no row.
    QVariant value(const QString &statement, const QVariantList &values = {});
    // Runs DDL ("drop table UWList") in the test's database, as either engine takes it.
    void runDdl(const QString &statement);
    // Turns the database back into one of an older schema version: the tables and
    // columns later versions brought are dropped and SVersion says `version`.
    void makeSchemaVersion(int version);
    // Makes the database refuse `event` ("INSERT", "UPDATE" or "DELETE") on `table` for
    // the rows where `condition` holds (written with NEW. or OLD. as in a trigger), as a
    // full disk or a damaged table would: the statement fails with an error.
    void refuseWrites(const QString &table, const QString &event, const QString &condition = QStringLiteral("1=1"));

private:
    DatabaseLocation m_location;
    QString m_serverDatabase;
};

// The organisation the tests' databases are made for.
inline const QString kTestOrganisation = QStringLiteral("青禾文具测试中心");

// The fixed login date of the tests.
inline const QString kTestLoginDate = QStringLiteral("2026-03-15");

// `text` with every decimal number in it as SQLite writes a REAL ("5.0", "1.5"): a
// server writes a NUMERIC(19,4) with its four decimals ("5.0000"). For tests that join
// stored numbers into one text in SQL.
QString sqliteNumberText(QString text);

// True when this test program runs against the test server: ARTICLE_TEST_ENGINE is
// "postgresql" (set by CTest for the server run of every test). The server is the one
// ARTICLE_TEST_DATABASE names (libpq key=value text of a login that may create databases).
bool onTestServer();

// A new, empty database on the test server, and the connection text that reaches it.
// dropServerDatabase removes it (closing what still connects to it).
QString newServerDatabase(QString *name);
void dropServerDatabase(const QString &name);

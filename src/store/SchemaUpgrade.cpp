#include "store/SchemaUpgrade.h"

#include "store/DatabaseError.h"
#include "store/DocumentTotals.h"
#include "store/Schema.h"
#include "store/ServerLogins.h"
#include "store/SqlDialect.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace {

const TableDef &tableNamed(const char *name)
{
    for (const TableDef &table : databaseTables()) {
        if (qstrcmp(table.name, name) == 0)
            return table;
    }
    throw DatabaseError(QStringLiteral("no table ") + QLatin1String(name));
}

// Version 2 records the schema version.
void recordVersions(QSqlDatabase &database, SqlEngine engine)
{
    runUnprepared(database, createTableStatement(tableNamed("SVersion"), engine));
    runStatement(database, QStringLiteral("INSERT INTO SVersion (theVersion) VALUES (1)"));
}

// Version 3 adds the tables that hold item pictures and attached files in the database.
void keepItemContent(QSqlDatabase &database, SqlEngine engine)
{
    for (const char *name : {"UAPicture", "UAFileData"}) {
        runUnprepared(database, createTableStatement(tableNamed(name), engine));
        for (const QString &index : createIndexStatements(QLatin1String(name)))
            runUnprepared(database, index);
    }
}

// Adds the columns version `version` brought to the tables that were there before.
void addColumnsOf(QSqlDatabase &database, SqlEngine engine, int version)
{
    for (const TableDef &table : databaseTables()) {
        for (const ColumnDef &column : table.columns) {
            if (table.sinceVersion < version && column.sinceVersion == version)
                runUnprepared(database, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                            .arg(QLatin1String(table.name), columnDefinition(column, engine)));
        }
    }
}

bool holdsDuplicates(QSqlDatabase &database, const QString &table, const QString &column)
{
    return runStatement(database, QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 "
                                                 "HAVING count(*) > 1 LIMIT 1").arg(table, column))
        .next();
}

// Makes the index of `table` on `column` a unique one, as a new database has it. Data
// that already holds a value twice (written by two desks at once before numbers were
// counted) keeps its plain index: the program never writes a new duplicate anyway.
void makeUnique(QSqlDatabase &database, const QString &table, const QString &column)
{
    if (holdsDuplicates(database, table, column))
        return;
    runUnprepared(database, QStringLiteral("DROP INDEX IF EXISTS IX_%1_%2").arg(table, column));
    for (const QString &index : createIndexStatements(table)) {
        if (index.endsWith(QStringLiteral("(") + column + QStringLiteral(")")))
            runUnprepared(database, index);
    }
}

// Version 4 counts document numbers in SNumber and guards numbers, item codes and
// supplier names with unique indexes; attached files keep their names.
void countNumbers(QSqlDatabase &database, SqlEngine engine)
{
    addColumnsOf(database, engine, 4);
    runUnprepared(database, createTableStatement(tableNamed("SNumber"), engine));
    for (const QString &index : createIndexStatements(QStringLiteral("SNumber")))
        runUnprepared(database, index);
    for (const DocumentTables &kind : documentTables())
        makeUnique(database, QLatin1String(kind.header), QStringLiteral("theNum"));
    makeUnique(database, QStringLiteral("UArticle"), QStringLiteral("theNum"));
    makeUnique(database, QStringLiteral("UMerchant"), QStringLiteral("MName"));
}

// Version 5 indexes the persons of the lists ordered by person in pinyin order.
void orderPersonsByPinyin(QSqlDatabase &database, SqlEngine engine)
{
    for (const QString &index : pinyinIndexStatements(engine))
        runUnprepared(database, index);
}

// Version 7 keeps totals on the document headers (see DocumentTotals.h): the columns,
// their values from the lines there are, then the triggers that keep them.
void keepDocumentTotals(QSqlDatabase &database, SqlEngine engine)
{
    addColumnsOf(database, engine, 7);
    for (const QString &statement : fillDocumentTotalsStatements())
        runUnprepared(database, statement);
    for (const QString &statement : documentTotalsTriggerStatements(engine))
        runUnprepared(database, statement);
}

// Version 8: the server keeps the books (ServerBooks.cpp). Headers and ledger rows get
// the columns that name the login and time that wrote them (empty on the rows written
// before), a user's storages are kept by key, a storage's name is unique, and the ledger
// is indexed so that a balance's newest row is found at once. On a server the rules are
// installed anew, the totals are kept by the owner's functions, every user is a server
// login (as version 6 made them: a database older than that gets them here, with the
// rules they need), and administrators lose the server-wide powers earlier versions gave
// them. A file keeps its passwords until each user's next login replaces them by a hash.
void keepTheBooks(QSqlDatabase &database, SqlEngine engine)
{
    addColumnsOf(database, engine, 8);
    runStatement(database, QStringLiteral("UPDATE SLW SET SID = (SELECT ID FROM SStorage WHERE SStorage.SName = SLW.SName)"));
    runUnprepared(database, QStringLiteral("DROP INDEX IF EXISTS IX_UWList_AID_SID"));
    for (const QString &index : createIndexStatements(QStringLiteral("UWList"))) {
        if (index.contains(QStringLiteral("(AID,SID,ID)")))
            runUnprepared(database, index);
    }
    makeUnique(database, QStringLiteral("SStorage"), QStringLiteral("SName"));
    if (engine != SqlEngine::PostgreSQL)
        return;
    for (const QString &statement : dropDocumentTotalsTriggerStatements(engine) + documentTotalsTriggerStatements(engine))
        runUnprepared(database, statement);
    installServerSecurity(database);
    giveUsersServerLogins(database);
    demoteServerAdministrators(database);
}

// Version 9 lets the QR codes of labels hold the address of the item's page (the labels
// of an older database keep holding the item's data), and indexes the columns the
// overview lists are sorted by (listOrderIndexStatements).
void linkLabelsAndIndexListOrders(QSqlDatabase &database, SqlEngine engine)
{
    addColumnsOf(database, engine, 9);
    runStatement(database, QStringLiteral("UPDATE SMRX SET theQR = 0, theURL = ''"));
    for (const QString &index : listOrderIndexStatements(engine))
        runUnprepared(database, index);
}

struct UpgradeStep {
    int version; // the version the step leads to
    std::function<void(QSqlDatabase &, SqlEngine)> run;
};

const std::vector<UpgradeStep> &upgradeSteps()
{
    static const std::vector<UpgradeStep> steps = {
        {2, recordVersions},
        {3, keepItemContent},
        {4, countNumbers},
        {5, orderPersonsByPinyin},
        // Version 6 made the users server logins: keepTheBooks (8) does it now.
        {6, [](QSqlDatabase &, SqlEngine) {}},
        {7, keepDocumentTotals},
        {8, keepTheBooks},
        {9, linkLabelsAndIndexListOrders},
    };
    return steps;
}

} // namespace

int storedSchemaVersion(const QSqlDatabase &database)
{
    if (!database.tables(QSql::Tables).contains(QStringLiteral("SVersion"), Qt::CaseInsensitive))
        return 1;
    QSqlQuery query = runStatement(database, QStringLiteral("SELECT max(theVersion) FROM SVersion"));
    return query.next() && !query.value(0).isNull() ? query.value(0).toInt() : 1;
}

void upgradeSchema(QSqlDatabase database)
{
    const SqlEngine engine = engineOf(database);
    const int stored = storedSchemaVersion(database);
    Transaction transaction(database);
    for (const UpgradeStep &step : upgradeSteps()) {
        if (step.version <= stored)
            continue;
        step.run(database, engine);
        runStatement(database, QStringLiteral("UPDATE SVersion SET theVersion = ?"), {step.version});
    }
    transaction.commit();
}

QString newerSchemaMessage(int storedVersion)
{
    if (storedVersion <= kSchemaVersion)
        return {};
    return QStringLiteral("数据库的版本（%1）比本程序能识别的版本（%2）新，请使用新版本的程序打开它。")
        .arg(storedVersion)
        .arg(kSchemaVersion);
}

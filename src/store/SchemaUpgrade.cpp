#include "store/SchemaUpgrade.h"

#include "store/DatabaseError.h"
#include "store/Schema.h"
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

struct UpgradeStep {
    int version; // the version the step leads to
    std::function<void(QSqlDatabase &, SqlEngine)> run;
};

const std::vector<UpgradeStep> &upgradeSteps()
{
    static const std::vector<UpgradeStep> steps = {
        {2, recordVersions},
        {3, keepItemContent},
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

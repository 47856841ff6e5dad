#include "store/SqlStatement.h"

#include "store/DatabaseError.h"

#include <QSqlError>

bool forwardOnlyKeepsOtherStatements(const QSqlDatabase &database)
{
    // The server's driver reads a forward-only result row by row from the connection,
    // and the next statement on that connection throws the unread rows away; windows
    // run statements while they read others. Its results are read whole instead.
    return database.driverName() != QLatin1String("QPSQL");
}

void execPrepared(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.bindValue(i, nullText ? QVariant(QStringLiteral("")) : value);
    }
    if (!query.exec())
        throw EngineError(query.lastError(), statement);
}

QSqlQuery runStatement(const QSqlDatabase &database, const QString &statement,
                       const QVariantList &values, ResultRows rows)
{
    QSqlQuery query(database);
    query.setForwardOnly(rows == ResultRows::ForwardOnly && forwardOnlyKeepsOtherStatements(database));
    if (!query.prepare(statement))
        throw EngineError(query.lastError(), statement);
    execPrepared(query, statement, values);
    return query;
}

void runUnprepared(const QSqlDatabase &database, const QString &statement)
{
    QSqlQuery query(database);
    if (!query.exec(statement))
        throw EngineError(query.lastError(), statement);
}

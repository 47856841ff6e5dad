#include "store/Transaction.h"

#include "store/SqlDialect.h"
#include "store/TfrmDM.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

void run(const QSqlDatabase &database, const QString &statement)
{
    QSqlQuery query(database);
    if (!query.exec(statement))
        throw EngineError(query.lastError(), statement);
}

} // namespace

Transaction::Transaction(QSqlDatabase database) : m_database(std::move(database))
{
    run(m_database, engineOf(m_database) == SqlEngine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                              : QStringLiteral("BEGIN"));
    m_open = true;
}

Transaction::Transaction(TfrmDM &dm) : Transaction((dm.reconnectIfLost(), dm.database()))
{
    dm.refuseIfReplaced(); // an exception here rolls the transaction back
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    QSqlQuery rollback(m_database);
    rollback.exec(QStringLiteral("ROLLBACK"));
}

void Transaction::commit()
{
    try {
        run(m_database, QStringLiteral("COMMIT"));
    } catch (const EngineError &) {
        // A failed COMMIT leaves the transaction open on SQLite (a busy database): end it.
        QSqlQuery rollback(m_database);
        rollback.exec(QStringLiteral("ROLLBACK"));
        m_open = false;
        throw;
    }
    m_open = false;
}

bool isTransientFailure(const EngineError &error)
{
    static const QStringList codes = {
        QStringLiteral("40P01"), // deadlock detected
        QStringLiteral("40001"), // serialization failure
        QStringLiteral("55P03"), // lock not available
        // SQLite: busy (the busy timeout ran out, or a snapshot that is too old to
        // write) and locked, as primary and extended result codes.
        QStringLiteral("5"), QStringLiteral("261"), QStringLiteral("517"), QStringLiteral("773"),
        QStringLiteral("6"), QStringLiteral("262"),
    };
    return codes.contains(error.nativeCode());
}

void waitBeforeRetry(int attempt)
{
    const int milliseconds = 20 * attempt + int(QRandomGenerator::global()->bounded(30));
    QThread::msleep(milliseconds);
}

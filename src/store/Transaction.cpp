#include "store/Transaction.h"

#include "store/DatabaseError.h"
#include "store/TfrmDM.h"

#include <QSqlError>

Transaction::Transaction(QSqlDatabase database) : m_database(std::move(database))
{
    if (!m_database.transaction())
        throw EngineError(m_database.lastError(), QStringLiteral("BEGIN"));
    m_open = true;
}

Transaction::Transaction(TfrmDM &dm) : Transaction((dm.reconnectIfLost(), dm.database()))
{
    dm.refuseIfReplaced(); // an exception here rolls the transaction back
}

Transaction::~Transaction()
{
    if (m_open)
        m_database.rollback();
}

void Transaction::commit()
{
    if (!m_database.commit()) {
        const QSqlError error = m_database.lastError();
        m_database.rollback();
        m_open = false;
        throw EngineError(error, QStringLiteral("COMMIT"));
    }
    m_open = false;
}

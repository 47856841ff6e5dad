#pragma once

#include "store/DatabaseError.h"
#include "store/LockWait.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <optional>
#include <type_traits>

class TfrmDM;

// One user action that writes runs inside one Transaction: it begins on construction,
// commit() makes the writes permanent, and leaving the scope without commit() — an
// early return or an exception — rolls every write back.
//
// Every transaction of the program writes, so it takes the write lock first: on SQLite
// it begins IMMEDIATE, which waits (the busy timeout) while another connection writes
// instead of failing later when a read would have to become a write. On a server it
// runs at READ COMMITTED; the saves lock the rows their checks read (TfrmDM::lockBalances
// and the FOR UPDATE of lockClause()) so the checks and the writes see the same figures.
class Transaction {
public:
    explicit Transaction(QSqlDatabase database);
    // On the data module's connection, opened again first when the server connection
    // broke since the last action, so a save after a network cut works once it is back.
    explicit Transaction(TfrmDM &dm);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    WritingScope m_writing;
    QSqlDatabase m_database;
    bool m_open = false;
};

// True for the failures that come from another desk working at the same time and pass
// when the transaction runs again: a deadlock, a serialization failure, a lock that was
// waited for too long.
bool isTransientFailure(const EngineError &error);

// How often inWriteTransaction runs a write before it gives the failure to the user.
inline constexpr int kWriteAttempts = 5;

// A short wait, longer at each attempt and a little random, so two desks that broke off
// each other's transactions do not meet again at once.
void waitBeforeRetry(int attempt);

// A write that returns a std::optional reports a refusal with it: a value is the reason
// the write was refused, nothing means it was done.
template <typename Result>
inline constexpr bool isRefusalResult = false;
template <typename Reason>
inline constexpr bool isRefusalResult<std::optional<Reason>> = true;

template <typename Result>
bool refuses(const Result &result)
{
    if constexpr (isRefusalResult<Result>)
        return result.has_value();
    else
        return false;
}

// Runs `write` in a Transaction on the data module and commits it; returns what `write`
// returns. A refusal that `write` returns (a std::optional holding the reason) rolls
// back whatever it wrote before it refused, such as the balance rows that
// TfrmDM::lockBalances makes; so does a refusal it throws. When the transaction fails
// for a transient reason (isTransientFailure) every write of it is rolled back and
// `write` runs again from the start, up to kWriteAttempts times in all; then, or on any
// other failure, the exception goes to the caller. `write` must therefore read
// everything it depends on itself.
template <typename Write>
auto inWriteTransaction(TfrmDM &dm, Write &&write) -> std::invoke_result_t<Write &>
{
    using Result = std::invoke_result_t<Write &>;
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(dm);
            if constexpr (std::is_void_v<Result>) {
                write();
                transaction.commit();
                return;
            } else {
                Result result = write();
                if (!refuses(result))
                    transaction.commit();
                return result;
            }
        } catch (const EngineError &error) {
            // A lock waited for in vain is not waited for again: the user hears of it
            // after kLockWaitMs, not after every attempt's wait.
            if (attempt == kWriteAttempts || !isTransientFailure(error) || waited.elapsed() >= kLockWaitMs)
                throw;
        }
        waitBeforeRetry(attempt);
    }
}

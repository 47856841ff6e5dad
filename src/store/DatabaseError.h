#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

// A failed database action, with a message for the user in text(). The action that
// raised it has been rolled back by its Transaction.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Input that cannot be stored, such as a quantity that is not a number. Thrown before
// any statement runs, with a message for the user.
class InputError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// A statement, transaction or connection the engine refused. text() says in words what
// happened (the connection was lost, a text is too long, the data is busy) and what it
// means for the action: inside a write transaction (WritingScope) or for a statement
// that writes, nothing was saved; for a read on its own, nothing could be read. The
// engine's own text and the statement, which mean nothing to the user, are kept in
// technical() for the log.
class EngineError : public DatabaseError {
public:
    EngineError(const QSqlError &error, const QString &statement);
    QString technical() const { return m_technical; }
    // The engine's code: the SQLSTATE on the server ("23505"), the result code of SQLite.
    QString nativeCode() const { return m_nativeCode; }

private:
    QString m_technical;
    QString m_nativeCode;
};

// Marks the current thread as inside a write transaction for as long as it lives
// (Transaction holds one), so that any failure in it is told as a save's.
class WritingScope {
public:
    WritingScope() { ++s_depth; }
    ~WritingScope() { --s_depth; }
    WritingScope(const WritingScope &) = delete;
    WritingScope &operator=(const WritingScope &) = delete;
    static bool active() { return s_depth > 0; }

private:
    static thread_local int s_depth;
};

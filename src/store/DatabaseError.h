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
// happened (the connection was lost, a text is too long, the data is busy); the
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

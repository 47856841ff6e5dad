#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Runs one statement with `values` bound to its "?" in order and returns the query,
// positioned before its first row. A statement the engine refuses throws DatabaseError
// with the engine's text. A null QString binds as '' (an empty text box gives one),
// so only an invalid QVariant stores NULL. Forward-only results are cheaper for
// statements read once from top to bottom.
// A statement and the values of its "?" in order, built by one function and run by another.
struct BoundStatement {
    QString text;
    QVariantList values;
};

enum class ResultRows { Scrollable, ForwardOnly };
QSqlQuery runStatement(const QSqlDatabase &database, const QString &statement,
                       const QVariantList &values = {},
                       ResultRows rows = ResultRows::Scrollable);

// Runs a statement without values and without preparing it: DDL, which a server
// refuses to prepare, and session settings. A failure throws DatabaseError.
void runUnprepared(const QSqlDatabase &database, const QString &statement);

// False on a connection where a forward-only result must be read to its end before the
// next statement runs (the server's driver): results are read whole there.
bool forwardOnlyKeepsOtherStatements(const QSqlDatabase &database);

// Binds `values` to the "?" of the prepared `query` in order, replacing earlier values,
// and runs it. A failure throws DatabaseError with the engine's text and `statement`.
void execPrepared(QSqlQuery &query, const QString &statement, const QVariantList &values);

// One value of a money or quantity expression as a whole number of ten-thousandths, and
// the exact sum of such an expression, NULL over no rows like SUM. Figures
// are stored to four decimals, but SQLite adds its REAL values as binary fractions and
// the total drifts (0.1 + 0.2, or many lines of 0.01, end in ...9999 or ...0001). So
// each value becomes a whole number of ten-thousandths (a count times a price rounded
// to four decimals, as a line's amount is) and these integers are added, exactly on
// both engines; one division at the end gives the decimal, which numberText shows as
// it is. The figures stay in the stored types and every statement keeps one shape.
inline QString tenThousandths(const QString &expression)
{
    return QStringLiteral("CAST(ROUND((") + expression + QStringLiteral(")*10000.0) AS BIGINT)");
}

inline QString exactSum(const QString &expression)
{
    return QStringLiteral("(SUM(") + tenThousandths(expression) + QStringLiteral(")/10000.0)");
}

// The LIKE pattern of the search boxes: rows whose column contains `text`. A "%" or "_"
// typed by the user still acts as a wildcard, as it always has.
inline QString containing(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// "`column` matches the bound LIKE pattern", with ASCII letters matching either case on
// both engines: SQLite's LIKE ignores their case, a server's LIKE does not, and lower()
// on both sides gives both the same meaning.
inline QString likeCondition(const QString &column)
{
    return QStringLiteral("lower(") + column + QStringLiteral(") LIKE lower(?)");
}

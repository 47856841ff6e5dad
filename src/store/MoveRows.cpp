/*
 * Copies one table's rows between a SQLite file and a PostgreSQL server, in either direction,
 * inside transactions the caller already has open. Both directions read the source in ID order and
 * use the column list from movedColumns, so field i of every line matches column i on the other
 * side. Toward the server, SQLite rows become COPY text lines that are buffered and sent in chunks
 * through COPY FROM STDIN. Toward the file, COPY TO STDOUT lines are split into fields, bound to
 * one reused prepared INSERT and stepped. On any failure during a copy, the COPY is ended or
 * drained so the server connection can take a rollback, and then the exception is rethrown.
 */
#include "store/MoveRows.h"

#include <QSqlDriver>
#include <QVariant>

#include <cmath>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

using T = ColumnType;

// Progress is reported every 5000 rows and once more with the total. For 12,000 rows the calls are
// progress(5000), progress(10000) and progress(12000).
constexpr qint64 kRowsPerProgress = 5000;
// Data is only sent once the buffer reaches 1 << 20 = 1,048,576 bytes. The line that crosses this
// size stays in the chunk, so a chunk can be somewhat larger than this.
constexpr qsizetype kCopyChunk = 1 << 20; // bytes handed to the server at a time

// Toward the server, a float stored in one of these columns is rounded to a whole number. Toward
// the file, values of these columns are bound as 64-bit integers.
bool holdsWholeNumbers(ColumnType type)
{
    return type == T::Integer || type == T::Total || type == T::YesNo;
}

// Text columns keep an empty value; in every other column a file may hold '' where the
// server needs NULL.
bool emptyIsNull(ColumnType type)
{
    // Login columns are handled like Text here, so an empty login stays an empty string rather
    // than becoming NULL.
    return type != T::Text && type != T::Login;
}

// Every MoveFailure in this file uses this user text, which names the table and says the database
// was not moved.
QString copyFailure(const QString &table)
{
    return QStringLiteral("复制表 %1 时出错，数据库没有移动。").arg(table);
}

// Runs a COPY statement and checks that the server now waits for or sends the rows.
void startCopy(pg_conn *connection, const QString &statement, ExecStatusType expected, const QString &table)
{
    // When the server is ready, a COPY statement's result has the status PGRES_COPY_IN or
    // PGRES_COPY_OUT. The result is cleared before any throw, and the server's message travels in
    // technical() together with the statement.
    PGresult *result = PQexec(connection, statement.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (status != expected)
        throw MoveFailure(copyFailure(table), message + QLatin1Char('\n') + statement);
}

// Reads the results that end a COPY; the server's complaint when one failed.
QString finishCopy(pg_conn *connection)
{
    QString failure;
    // PQgetResult must be called until it returns null before the connection accepts another
    // command. The loop therefore reads every result but keeps only the first error message.
    while (PGresult *result = PQgetResult(connection)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && failure.isEmpty())
            failure = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
    }
    return failure;
}

QString selectInIdOrder(const TableDef &table)
{
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
        .arg(movedColumns(table).join(QStringLiteral(", ")), QLatin1String(table.name));
}

// --- File to server: SQLite values as COPY text ---------------------------------------

void appendEscaped(QByteArray &line, const char *text, int size)
{
    // COPY text gives backslash, newline, CR and tab special meanings, so each is escaped to keep
    // a value inside one field of one line. For example, a value holding a tab is written as a
    // backslash followed by t.
    for (int i = 0; i < size; ++i) {
        switch (text[i]) {
        case '\\': line += "\\\\"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        case '\t': line += "\\t"; break;
        default: line += text[i];
        }
    }
}

void appendValue(QByteArray &line, sqlite3_stmt *row, int column, ColumnType type)
{
    // kind is the storage class SQLite actually holds for this value, which can differ from the
    // column's declared type.
    const int kind = sqlite3_column_type(row, column);
    if (kind == SQLITE_NULL) {
        // Unescaped \N is COPY's NULL marker. A text value containing a backslash and N is written
        // with the backslash doubled, so it is never read as NULL.
        line += "\\N";
        return;
    }
    if (type == T::Bytes) {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(row, column));
        // bytea hex input is \x followed by hex digits, and the backslash is doubled inside COPY
        // text. For example, the bytes 01 AB are written as \\x01ab.
        line += "\\\\x" + QByteArray::fromRawData(data, sqlite3_column_bytes(row, column)).toHex();
        return;
    }
    // llround rounds halves away from zero. A stored 2.6 becomes 3, and -2.5 becomes -3.
    if (kind == SQLITE_FLOAT && holdsWholeNumbers(type)) {
        line += QByteArray::number(qint64(std::llround(sqlite3_column_double(row, column))));
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
    // sqlite3_column_bytes is called after sqlite3_column_text, so it counts the bytes of the
    // value as converted to text.
    const int size = sqlite3_column_bytes(row, column);
    // An empty value in, for example, a Money column is sent as NULL, while an empty value in a
    // Text column stays ''.
    if (size == 0 && emptyIsNull(type))
        line += "\\N";
    else
        appendEscaped(line, text, size);
}

void putCopyData(pg_conn *connection, QByteArray &data, const QString &table)
{
    // PQputCopyData returns 1 when the data is queued. The buffer is cleared only after that
    // succeeds.
    if (PQputCopyData(connection, data.constData(), int(data.size())) != 1)
        throw MoveFailure(copyFailure(table), QString::fromUtf8(PQerrorMessage(connection)).trimmed());
    data.clear();
}

struct Statement {
    sqlite3_stmt *handle = nullptr;
    // The statement is finalized on every exit from the function that owns it, including
    // exceptions. sqlite3_finalize does nothing when given a null handle.
    ~Statement() { sqlite3_finalize(handle); }
};

void prepare(sqlite3 *connection, const QString &text, Statement &statement, const QString &table)
{
    // A length of -1 makes SQLite read the statement up to its terminating NUL.
    if (sqlite3_prepare_v2(connection, text.toUtf8().constData(), -1, &statement.handle, nullptr) != SQLITE_OK)
        throw MoveFailure(copyFailure(table), QString::fromUtf8(sqlite3_errmsg(connection)) + QLatin1Char('\n') + text);
}

// --- Server to file: COPY text into SQLite values ------------------------------------

// One field of a COPY text line with its escapes undone.
QByteArray unescaped(const char *begin, const char *end)
{
    QByteArray value;
    // Undoing escapes never makes a field longer, so the input length is enough to reserve.
    value.reserve(end - begin);
    for (const char *c = begin; c < end; ++c) {
        // A backslash that ends the field has nothing to escape, so it is kept as it is.
        if (*c != '\\' || c + 1 == end) {
            value += *c;
            continue;
        }
        switch (*++c) {
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'v': value += '\v'; break;
        // Any other escaped character stands for itself, so two backslashes give one.
        default: value += *c;
        }
    }
    return value;
}

void bindValue(sqlite3_stmt *insert, int index, const char *begin, const char *end, ColumnType type)
{
    // NULL is recognised only when the raw field is exactly the two characters \N. Escaped text of
    // a backslash and N is three characters, so it does not match.
    if (end - begin == 2 && begin[0] == '\\' && begin[1] == 'N') {
        sqlite3_bind_null(insert, index);
        return;
    }
    const QByteArray value = unescaped(begin, end);
    if (holdsWholeNumbers(type)) {
        sqlite3_bind_int64(insert, index, value.toLongLong());
    } else if (type == T::Money) {
        sqlite3_bind_double(insert, index, value.toDouble());
    } else if (type == T::Bytes) {
        const QByteArray bytes = QByteArray::fromHex(value.mid(2)); // "\x" and the hex digits
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local buffer is destroyed when
        // this function returns.
        sqlite3_bind_blob64(insert, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_text64(insert, index, value.constData(), sqlite3_uint64(value.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
    }
}

void insertCopyLine(sqlite3 *target, sqlite3_stmt *insert, const TableDef &table, const char *line, int size)
{
    const char *end = line + size;
    // Each line from PQgetCopyData ends in a newline, which is dropped here so the last field does
    // not include it.
    if (end > line && end[-1] == '\n')
        --end;
    const char *field = line;
    // Field 0 is the ID, followed by one field per table column, so the loop runs columns.size() +
    // 1 times. Placeholders are numbered from 1.
    for (int column = 0; column <= int(table.columns.size()); ++column) {
        const char *fieldEnd = field;
        while (fieldEnd < end && *fieldEnd != '\t')
            ++fieldEnd;
        bindValue(insert, column + 1, field, fieldEnd, column == 0 ? T::Integer : table.columns[column - 1].type);
        field = fieldEnd + 1;
    }
    const int stepped = sqlite3_step(insert);
    // The statement is reset before the result is checked, so it is ready for the next line even
    // when this line failed.
    sqlite3_reset(insert);
    if (stepped != SQLITE_DONE)
        throw MoveFailure(copyFailure(QLatin1String(table.name)), QString::fromUtf8(sqlite3_errmsg(target)));
}

// Reads what is left of a COPY TO that was broken off, so the connection can be used
// (and its transaction rolled back) again.
void drainCopy(pg_conn *connection)
{
    char *line = nullptr;
    // A return of -1 means the copy is over and -2 means an error, and both end the loop.
    // finishCopy then consumes the closing results.
    while (PQgetCopyData(connection, &line, 0) > 0)
        PQfreemem(line);
    finishCopy(connection);
}

void readCopyRows(pg_conn *source, sqlite3 *target, sqlite3_stmt *insert, const TableDef &table,
                  const RowProgress &progress)
{
    qint64 done = 0;
    char *line = nullptr;
    int size = 0;
    // PQgetCopyData returns the length of one row. After the loop, size is -1 at the normal end or
    // -2 on a read error.
    while ((size = PQgetCopyData(source, &line, 0)) > 0) {
        // The row buffer is freed even when the insert or a progress call throws.
        struct Freed { char *line; ~Freed() { PQfreemem(line); } } freed{line};
        insertCopyLine(target, insert, table, line, size);
        if (++done % kRowsPerProgress == 0 && progress)
            progress(done);
    }
    // The closing results are always consumed first, so the connection is idle before any throw.
    if (const QString failure = finishCopy(source); size == -2 || !failure.isEmpty())
        throw MoveFailure(copyFailure(QLatin1String(table.name)), failure);
    if (progress)
        progress(done);
}

} // namespace

QStringList movedColumns(const TableDef &table)
{
    QStringList names{QStringLiteral("ID")};
    for (const ColumnDef &column : table.columns)
        names << QLatin1String(column.name);
    return names;
}

sqlite3 *sqliteConnection(const QSqlDatabase &database)
{
    // For QSQLITE, the driver's handle is a QVariant holding a sqlite3*. Another driver, or no
    // driver at all, fails the type-name check and gives nullptr.
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void copyRowsToServer(sqlite3 *source, pg_conn *target, const TableDef &table, const RowProgress &progress)
{
    const QString name = QLatin1String(table.name);
    Statement rows;
    prepare(source, selectInIdOrder(table), rows, name);
    // If starting the COPY throws, no COPY is open yet, so nothing needs to be ended.
    startCopy(target, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(name, movedColumns(table).join(QStringLiteral(", "))),
              PGRES_COPY_IN, name);
    QByteArray data;
    qint64 done = 0;
    int stepped = SQLITE_ROW;
    try {
        while ((stepped = sqlite3_step(rows.handle)) == SQLITE_ROW) {
            appendValue(data, rows.handle, 0, T::Integer);
            for (int column = 0; column < int(table.columns.size()); ++column) {
                data += '\t';
                appendValue(data, rows.handle, column + 1, table.columns[size_t(column)].type);
            }
            data += '\n';
            if (data.size() >= kCopyChunk)
                putCopyData(target, data, name);
            if (++done % kRowsPerProgress == 0 && progress)
                progress(done);
        }
        if (stepped != SQLITE_DONE)
            throw MoveFailure(copyFailure(name), QString::fromUtf8(sqlite3_errmsg(source)));
        if (!data.isEmpty())
            putCopyData(target, data, name);
    } catch (...) {
        PQputCopyEnd(target, "stopped");
        finishCopy(target);
        throw;
    }
    // A null error text ends the COPY normally. The server reports rejected rows only in the
    // results that finishCopy reads.
    if (PQputCopyEnd(target, nullptr) != 1)
        throw MoveFailure(copyFailure(name), QString::fromUtf8(PQerrorMessage(target)).trimmed());
    if (const QString failure = finishCopy(target); !failure.isEmpty())
        throw MoveFailure(copyFailure(name), failure);
    if (progress)
        progress(done);
}

void copyRowsToFile(pg_conn *source, sqlite3 *target, const TableDef &table, const RowProgress &progress)
{
    const QString name = QLatin1String(table.name);
    const QStringList columns = movedColumns(table);
    Statement insert;
    // There is one "?" per moved column. A table with 3 columns gets 4 placeholders, one of them
    // for the ID.
    prepare(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(name, columns.join(QStringLiteral(", ")),
                             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            insert, name);
    startCopy(source, QStringLiteral("COPY (%1) TO STDOUT").arg(selectInIdOrder(table)), PGRES_COPY_OUT, name);
    try {
        readCopyRows(source, target, insert.handle, table, progress);
    } catch (...) {
        drainCopy(source);
        throw;
    }
}

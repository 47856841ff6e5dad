#include "store/DirectRows.h"

#include "store/DatabaseError.h"
#include "store/DatabaseLocation.h"

#include <QSqlDriver>
#include <QSqlError>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <limits>
#include <sqlite3.h>
#include <vector>

namespace {

// round(value × 10000) as a whole number, half away from zero, held to the range of a
// 64-bit number as SQLite's CAST holds it: what tenThousandths() makes of a REAL.
qint64 roundedTenThousandths(double value)
{
    const double scaled = std::round(value * 10000.0);
    constexpr double kLimit = 9223372036854775807.0;
    if (!(scaled < kLimit))
        return std::numeric_limits<qint64>::max();
    if (!(scaled > -kLimit))
        return std::numeric_limits<qint64>::min();
    return qint64(scaled);
}

// A server's decimal text ("-12.3400", "7") in whole ten-thousandths, exactly, rounded half
// away from zero past the fourth decimal as the server's ROUND does. A double's text
// ("1.5e-05", "NaN") goes through the double. `exact` tells whether the text had no more
// than four decimals, so that the ten-thousandths are its whole value.
qint64 tenThousandthsOfText(const char *text, bool *exact = nullptr)
{
    if (exact)
        *exact = false;
    if (std::strpbrk(text, "eEnN"))
        return roundedTenThousandths(std::strtod(text, nullptr));
    const char *at = text;
    const bool negative = *at == '-';
    if (negative || *at == '+')
        ++at;
    qint64 magnitude = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        magnitude = magnitude * 10 + (*at - '0');
    int decimals = 0;
    bool roundsUp = false;
    if (*at == '.') {
        for (++at; *at >= '0' && *at <= '9'; ++at, ++decimals) {
            if (decimals < 4)
                magnitude = magnitude * 10 + (*at - '0');
            else if (decimals == 4)
                roundsUp = *at >= '5';
        }
    }
    if (exact)
        *exact = decimals <= 4;
    for (; decimals < 4; ++decimals)
        magnitude *= 10;
    if (roundsUp)
        ++magnitude;
    return negative ? -magnitude : magnitude;
}

// The double strtod() makes of a decimal text, from its exact ten-thousandths where that
// gives the same: both numbers of the quotient are exact doubles below 2^53, and a
// division rounds to the nearest double as strtod() rounds the text.
double doubleOfText(const char *text, qint64 tenThousandths, bool exact)
{
    constexpr qint64 kExactLimit = qint64(1) << 53;
    if (exact && tenThousandths < kExactLimit && tenThousandths > -kExactLimit)
        return double(tenThousandths) / 10000.0;
    return std::strtod(text, nullptr);
}

// A value bound as runStatement binds it: a null text as '', an invalid QVariant as NULL.
bool bindsNull(const QVariant &value)
{
    return !value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString);
}

QByteArray boundText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    return value.toString().toUtf8();
}

bool isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

class DirectRows::Source {
public:
    virtual ~Source() = default;
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual std::optional<qint64> tenThousandths(int column) const = 0;
    virtual std::optional<DirectRows::Figure> figure(int column) const = 0;
    virtual QByteArrayView text(int column) const = 0;
    virtual QVariant value(int column) const = 0;
};

namespace {

// SQLite: a prepared statement stepped on the connection's own handle. The first row is
// read at once, so the snapshot begins when the statement is run, as with the Qt driver.
class FileRows : public DirectRows::Source {
public:
    FileRows(sqlite3 *connection, const QString &statement, const QVariantList &values)
        : m_connection(connection)
    {
        const QByteArray text = statement.toUtf8();
        check(sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &m_statement, nullptr), statement);
        for (int index = 0; index < values.size(); ++index)
            check(bind(index + 1, values[index]), statement);
        m_pending = step(statement);
    }
    ~FileRows() override { sqlite3_finalize(m_statement); }

    bool next() override
    {
        if (m_pending) {
            m_pending = false;
            return true;
        }
        return step({});
    }
    bool isNull(int column) const override { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }
    // One look at the value for both its type and its figure: every sqlite3_column_ call
    // takes the connection's lock, which costs as much as the figure on a long pass.
    std::optional<qint64> tenThousandths(int column) const override
    {
        sqlite3_value *value = sqlite3_column_value(m_statement, column);
        if (sqlite3_value_type(value) == SQLITE_NULL)
            return std::nullopt;
        return roundedTenThousandths(sqlite3_value_double(value));
    }
    std::optional<DirectRows::Figure> figure(int column) const override
    {
        sqlite3_value *value = sqlite3_column_value(m_statement, column);
        if (sqlite3_value_type(value) == SQLITE_NULL)
            return std::nullopt;
        const double number = sqlite3_value_double(value);
        return DirectRows::Figure{number, roundedTenThousandths(number)};
    }
    QByteArrayView text(int column) const override
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArrayView(bytes, bytes ? sqlite3_column_bytes(m_statement, column) : 0);
    }
    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(m_statement, column));
        case SQLITE_FLOAT: return sqlite3_column_double(m_statement, column);
        default:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                     sqlite3_column_bytes(m_statement, column));
        }
    }

private:
    int bind(int place, const QVariant &value)
    {
        if (bindsNull(value))
            return sqlite3_bind_null(m_statement, place);
        if (isWholeNumber(value))
            return sqlite3_bind_int64(m_statement, place, value.toLongLong());
        if (value.typeId() == QMetaType::Double)
            return sqlite3_bind_double(m_statement, place, value.toDouble());
        const QByteArray text = boundText(value);
        return sqlite3_bind_text(m_statement, place, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }

    bool step(const QString &statement)
    {
        const int code = sqlite3_step(m_statement);
        if (code == SQLITE_ROW)
            return true;
        if (code != SQLITE_DONE)
            check(code, statement);
        return false;
    }

    void check(int code, const QString &statement) const
    {
        if (code == SQLITE_OK)
            return;
        throw EngineError(QSqlError(QStringLiteral("Unable to read rows"),
                                    QString::fromUtf8(sqlite3_errmsg(m_connection)),
                                    QSqlError::StatementError, QString::number(code)),
                          statement);
    }

    sqlite3 *m_connection;
    sqlite3_stmt *m_statement = nullptr;
    bool m_pending = false; // the first row is read and not yet handed out
};

// The statement with its "?" numbered as the server wants them ($1, $2 ...); a "?" inside
// a quoted text or name is left alone.
QByteArray numberedPlaceholders(const QString &statement)
{
    QByteArray numbered;
    char quote = 0;
    int place = 0;
    for (const char character : statement.toUtf8()) {
        if (quote) {
            quote = character == quote ? 0 : quote;
        } else if (character == '\'' || character == '"') {
            quote = character;
        } else if (character == '?') {
            numbered += '$' + QByteArray::number(++place);
            continue;
        }
        numbered += character;
    }
    return numbered;
}

// A server: the whole result fetched by libpq at once, read in place.
class ServerRows : public DirectRows::Source {
public:
    ServerRows(PGconn *connection, const QString &statement, const QVariantList &values)
    {
        std::vector<QByteArray> texts;
        std::vector<const char *> pointers;
        texts.reserve(size_t(values.size()));
        for (const QVariant &value : values) {
            texts.push_back(boundText(value));
            pointers.push_back(bindsNull(value) ? nullptr : texts.back().constData());
        }
        m_result = PQexecParams(connection, numberedPlaceholders(statement).constData(), int(values.size()), nullptr,
                                pointers.data(), nullptr, nullptr, 0);
        if (PQresultStatus(m_result) != PGRES_TUPLES_OK) {
            const QSqlError error(QStringLiteral("Unable to read rows"),
                                  QString::fromUtf8(PQresultErrorMessage(m_result)), QSqlError::StatementError,
                                  QString::fromLatin1(PQresultErrorField(m_result, PG_DIAG_SQLSTATE)));
            PQclear(m_result);
            throw EngineError(error, statement);
        }
        m_rows = PQntuples(m_result);
    }
    ~ServerRows() override { PQclear(m_result); }

    bool next() override { return ++m_row < m_rows; }
    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column); }
    qint64 integer(int column) const override
    {
        qint64 number = 0;
        const char *digits = characters(column);
        std::from_chars(digits, digits + PQgetlength(m_result, m_row, column), number);
        return number;
    }
    std::optional<qint64> tenThousandths(int column) const override
    {
        if (isNull(column))
            return std::nullopt;
        return tenThousandthsOfText(characters(column));
    }
    std::optional<DirectRows::Figure> figure(int column) const override
    {
        if (isNull(column))
            return std::nullopt;
        const char *digits = characters(column);
        bool exact = false;
        const qint64 tenThousandths = tenThousandthsOfText(digits, &exact);
        return DirectRows::Figure{doubleOfText(digits, tenThousandths, exact), tenThousandths};
    }
    QByteArrayView text(int column) const override
    {
        return QByteArrayView(characters(column), PQgetlength(m_result, m_row, column));
    }
    QVariant value(int column) const override
    {
        if (isNull(column))
            return {};
        constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;
        switch (PQftype(m_result, column)) {
        case kInt2:
        case kInt4:
        case kInt8: return qlonglong(integer(column));
        case kFloat4:
        case kFloat8:
        case kNumeric: return std::strtod(characters(column), nullptr);
        default: return QString::fromUtf8(text(column));
        }
    }

private:
    const char *characters(int column) const { return PQgetvalue(m_result, m_row, column); }

    PGresult *m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
};

sqlite3 *sqliteConnection(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

DirectRows::DirectRows(const QSqlDatabase &database, const QString &statement, const QVariantList &values)
{
    if (PGconn *server = libpqConnection(database))
        m_source = std::make_unique<ServerRows>(server, statement, values);
    else if (sqlite3 *file = sqliteConnection(database))
        m_source = std::make_unique<FileRows>(file, statement, values);
    else
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
}

DirectRows::~DirectRows() = default;

bool DirectRows::next()
{
    return m_source->next();
}

bool DirectRows::isNull(int column) const
{
    return m_source->isNull(column);
}

qint64 DirectRows::integer(int column) const
{
    return m_source->integer(column);
}

std::optional<qint64> DirectRows::tenThousandths(int column) const
{
    return m_source->tenThousandths(column);
}

std::optional<DirectRows::Figure> DirectRows::figure(int column) const
{
    return m_source->figure(column);
}

QByteArrayView DirectRows::text(int column) const
{
    return m_source->text(column);
}

QVariant DirectRows::value(int column) const
{
    return m_source->value(column);
}

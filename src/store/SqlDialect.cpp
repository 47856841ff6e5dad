/*
 * Builds the SQL fragments that differ between PostgreSQL and SQLite, and turns a driver's failure
 * text into a message for the user. engineOf picks the engine from the connection's driver name.
 * Each fragment function returns text that callers splice into their own statements.
 */
#include "store/SqlDialect.h"

#include <QSqlDatabase>

SqlEngine engineOf(const QSqlDatabase &database)
{
    // Any driver other than QPSQL is treated as SQLite.
    return database.driverName() == QLatin1String("QPSQL") ? SqlEngine::PostgreSQL : SqlEngine::SQLite;
}

QString daysUntilToday(SqlEngine engine, const QString &dateExpression)
{
    if (engine == SqlEngine::PostgreSQL)
        return QStringLiteral("(CURRENT_DATE - CAST(%1 AS DATE))").arg(dateExpression);
    // Both sides are dates at midnight, so the julianday difference is already whole and the cast
    // only makes it an integer; PostgreSQL's date subtraction gives whole days by itself.
    return QStringLiteral("CAST(julianday(date('now','localtime')) - julianday(%1) AS INTEGER)")
        .arg(dateExpression);
}

QString todayText(SqlEngine engine)
{
    if (engine == SqlEngine::PostgreSQL)
        return QStringLiteral("to_char(CURRENT_DATE, 'YYYY-MM-DD')");
    return QStringLiteral("date('now','localtime')");
}

// The engine is ignored: both engines use the same clause.
QString pinyinCollation(SqlEngine)
{
    return QStringLiteral(" COLLATE PINYIN");
}

QString joinInWrittenOrder(SqlEngine engine)
{
    return engine == SqlEngine::PostgreSQL ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" CROSS JOIN ");
}

QString pinyinOrder(const QStringList &textColumns, SqlEngine engine)
{
    QStringList ordered;
    for (const QString &column : textColumns)
        ordered << column + pinyinCollation(engine);
    return QStringLiteral(" order by ") + ordered.join(QLatin1Char(','));
}

QString lockClause(SqlEngine engine)
{
    return engine == SqlEngine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

QString serverFailureReason(const QString &driverText)
{
    struct Reason {
        const char *found;
        const char *shown;
    };
    static const Reason reasons[] = {
        {"password authentication failed", "用户名或密码错误。"},
        {"no password supplied", "服务器要求密码，但没有提供密码。"},
        {"does not exist", "服务器上没有这个数据库或用户。"},
        {"Connection refused", "服务器没有响应（地址或端口不对，或服务器没有运行）。"},
        {"timeout expired", "连接服务器超时。"},
        {"could not translate host name", "找不到这个服务器地址。"},
        {"no pg_hba.conf entry", "服务器不允许从这台计算机连接。"},
        {"SSL", "加密连接失败。"},
        {"server closed the connection", "服务器意外断开了连接。"},
    };
    // Patterns are tried in table order and the first match wins, so text containing both "timeout
    // expired" and "SSL" gets the timeout message.
    for (const Reason &reason : reasons) {
        if (driverText.contains(QLatin1String(reason.found), Qt::CaseInsensitive))
            return QString::fromUtf8(reason.shown);
    }
    return QStringLiteral("服务器拒绝了连接。");
}

bool passwordRefused(const QString &driverText)
{
    // A looser test than serverFailureReason: any mention of "password" or "authentication"
    // counts, so such a failure is reported as a refused password rather than thrown.
    return driverText.contains(QLatin1String("password"), Qt::CaseInsensitive)
           || driverText.contains(QLatin1String("authentication"), Qt::CaseInsensitive)
           || driverText.contains(QStringLiteral("密码"));
}

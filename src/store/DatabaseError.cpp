/*
 * Turns a QSqlError into an EngineError whose text() is a Chinese message for the user. The
 * message is chosen by the engine's code or by words in the engine's text, then worded as a failed
 * save or a failed read. Statements that run while a WritingScope is alive on the thread are
 * always treated as writes.
 */
#include "store/DatabaseError.h"

#include <QSqlError>

namespace {

// The message for the user from what the engine said.
QString userText(const QString &code, const QString &engineText)
{
    // Matches the engine's text without regard to case.
    const auto says = [&engineText](const char *words) {
        return engineText.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    // The checks run in order and the first match wins. A text that fits several of them gets the
    // earliest one's message.
    if (code == QLatin1String("22001") || says("value too long"))
        return QStringLiteral("输入的文字超过了允许的长度，本次操作没有保存。");
    // Any code that begins with "08" counts as a lost connection, as do the listed libpq phrases.
    if (code.startsWith(QLatin1String("08")) || says("server closed the connection") || says("no connection to the server")
        || says("terminating connection") || says("connection to server"))
        return QStringLiteral("与数据库服务器的连接中断了，本次操作没有保存。请检查网络后重试。");
    if (code == QLatin1String("40P01") || code == QLatin1String("40001") || code == QLatin1String("55P03")
        || code == QLatin1String("5") || code == QLatin1String("6") || says("database is locked"))
        return QStringLiteral("数据正被其他用户使用，本次操作没有保存，请稍后重试。");
    if (code == QLatin1String("23505") || code == QLatin1String("2067") || code == QLatin1String("1555") || says("UNIQUE constraint"))
        return QStringLiteral("要保存的数据与已有的数据重复，本次操作没有保存。");
    if (code == QLatin1String("25006") || says("readonly database") || says("read-only"))
        return QStringLiteral("数据库是只读的，本次操作没有保存。");
    if (code == QLatin1String("42501") || says("row-level security"))
        return QStringLiteral("您没有进行此操作的权限（或数据属于您无权使用的仓库），本次操作没有保存。");
    // Needs both words, so a message about "disk" alone does not match.
    if (says("disk") && says("full"))
        return QStringLiteral("磁盘已满，本次操作没有保存。");
    return QStringLiteral("数据库操作失败，本次操作没有保存。");
}

// True for a statement that only reads, outside any write transaction.
bool onlyReads(const QString &statement)
{
    // Inside a write transaction even a SELECT is reported as a failed save, since the whole
    // transaction was rolled back.
    if (WritingScope::active())
        return false;
    const QString text = statement.trimmed();
    // Only statements beginning with SELECT or WITH count as reads. A SELECT ... FOR UPDATE takes
    // row locks and is treated as a write.
    const bool query = text.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
                       || text.startsWith(QLatin1String("with"), Qt::CaseInsensitive);
    return query && !text.contains(QLatin1String("for update"), Qt::CaseInsensitive);
}

// What a failure means for the action: a write was not saved, a read read nothing.
QString outcomeText(const QString &code, const QString &engineText, const QString &statement)
{
    const QString text = userText(code, engineText);
    if (!onlyReads(statement))
        return text;
    // Swaps only the closing clause. For example, the busy message becomes
    // "数据正被其他用户使用，没能读取数据，请稍后重试。". A message without that phrase is left as it is.
    return QString(text).replace(QStringLiteral("本次操作没有保存"), QStringLiteral("没能读取数据"));
}

} // namespace

// Counted per thread, so a transaction on one thread does not change how another thread's failures
// are worded. Nested scopes add up.
thread_local int WritingScope::s_depth = 0;

// technical() holds the engine's text, followed by a newline and the statement when a statement
// was given.
EngineError::EngineError(const QSqlError &error, const QString &statement)
    : DatabaseError(outcomeText(error.nativeErrorCode(), error.text(), statement)),
      m_technical(statement.isEmpty() ? error.text() : error.text() + QStringLiteral("\n") + statement),
      m_nativeCode(error.nativeErrorCode())
{
}

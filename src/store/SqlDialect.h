#pragma once

#include "store/Schema.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

// The few pieces of SQL that differ between the engines. Everything else the program
// writes is plain SQL both understand (LIMIT, coalesce, CASE, INSERT ... RETURNING,
// INSERT ... ON CONFLICT).

// The engine behind an open connection, read from its driver.
SqlEngine engineOf(const QSqlDatabase &database);

// Whole days from the "yyyy-MM-dd" text `dateExpression` to today.
QString daysUntilToday(SqlEngine engine, const QString &dateExpression);

// Today's date as "yyyy-MM-dd" text.
QString todayText(SqlEngine engine);

// The COLLATE clause that orders Chinese text by pinyin, as a Chinese reader expects:
// the PINYIN collation registered on SQLite connections (PinyinCollation.h), and the
// collation of that name every server database is made with (ICU's zh order by pinyin).
// Only for text: numbers take no collation.
QString pinyinCollation(SqlEngine engine);

// The join between tables that must be read in the written order: the first table's
// index serves the statement's order, so its first rows cost the same whatever the size
// of the data. SQLite keeps the written order for CROSS JOIN, where without statistics
// (the program never gathers them) it might read the lines first and sort them all; a
// server plans from the statistics it keeps and gets an INNER JOIN.
QString joinInWrittenOrder(SqlEngine engine);

// " order by a COLLATE PINYIN,b COLLATE PINYIN": rows in the pinyin order of the text
// columns `textColumns`, the first deciding, each later one only among equal earlier ones.
QString pinyinOrder(const QStringList &textColumns, SqlEngine engine);

// The clause after a SELECT that locks the rows it reads until the transaction ends:
// " FOR UPDATE" on a server. SQLite has no row locks and needs none: its write
// transactions begin IMMEDIATE and so run one at a time.
QString lockClause(SqlEngine engine);

// The reason a server connection failed, in words for the user, from the driver's text.
QString serverFailureReason(const QString &driverText);

// True when a failed connection's driver text says the server refused the password:
// libpq's "no password supplied" and the server's "password authentication failed"
// (also for an unknown role, which the server does not tell apart).
bool passwordRefused(const QString &driverText);

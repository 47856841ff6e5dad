#pragma once

#include <QStringList>
#include <vector>

// The tables of the database as data: the DDL for either engine is made from it, and the
// tests check the file against it. Every table also has the identity key ID, which is
// not listed here.

enum class ColumnType {
    Integer, // 32-bit integer
    Total,   // 64-bit integer: a sum in ten-thousandths (see DocumentTotals.h)
    Money,   // fixed point with four decimals (REAL in SQLite, rounded when written)
    YesNo,   // 1 or 0
    Text,    // text; `length` > 0 fixes the longest value
    Bytes,   // binary content (BLOB in SQLite, BYTEA on PostgreSQL)
    Login,   // the server login that wrote the row (filled by the server, empty in a file)
    Stamp,   // the server's time when the row was written (filled by the server)
};

struct ColumnDef {
    const char *name;
    ColumnType type;
    int length = 0;
    int sinceVersion = 1; // the schema version that brought the column
};

struct TableDef {
    const char *name;
    std::vector<ColumnDef> columns;
    int sinceVersion = 1; // the schema version that brought the table
};

// The version of the schema this program writes and reads (see SchemaUpgrade.h).
// A database made before versions were recorded is version 1.
inline constexpr int kSchemaVersion = 9;

enum class SqlEngine { SQLite, PostgreSQL };

// Every table of the program, system and master data first, then documents, stock,
// ledger and reports.
const std::vector<TableDef> &databaseTables();

// The header and line table of each of the nine document kinds, in the order of SDJ.
struct DocumentTables {
    const char *header;
    const char *lines;
};
const std::vector<DocumentTables> &documentTables();

// CREATE TABLE and CREATE INDEX statements for a new database (and, on a server, the
// pinyin collation they use).
QStringList schemaStatements(SqlEngine engine);

// "name TYPE" of one column, as CREATE TABLE and ALTER TABLE ... ADD COLUMN write it.
QString columnDefinition(const ColumnDef &column, SqlEngine engine);

// The statements that create one table of databaseTables().
QString createTableStatement(const TableDef &table, SqlEngine engine);

// The CREATE INDEX statements of one table, as a new database has them.
QStringList createIndexStatements(const QString &table);

// The indexes in pinyin order of the person by whom the requisition, loan, damage and
// surplus lists are ordered: the first page of such a list reads the first persons
// only. On SQLite they need the PINYIN collation on every connection that writes those
// tables (PinyinCollation.h).
QStringList pinyinIndexStatements(SqlEngine engine);

// The statement that makes the collation PINYIN in a server database: ICU's Chinese
// order by pinyin, with Latin text before the Chinese as in the program's own order.
// SQLite connections register their own (PinyinCollation.h).
QString createPinyinCollationStatement();

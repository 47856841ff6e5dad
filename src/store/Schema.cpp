#include "store/Schema.h"

#include "store/DocumentTotals.h"
#include "store/SqlDialect.h"

namespace {

using T = ColumnType;

ColumnDef integer(const char *name) { return {name, T::Integer}; }
ColumnDef money(const char *name) { return {name, T::Money}; }
ColumnDef yesNo(const char *name) { return {name, T::YesNo}; }
ColumnDef text(const char *name, int length = 0) { return {name, T::Text, length}; }
ColumnDef bytes(const char *name) { return {name, T::Bytes}; }

// Who wrote a header or ledger row, and when (version 8): on a server the server fills
// them and no user may write them, so a row always names the login that wrote it.
std::vector<ColumnDef> writtenBy()
{
    return {{"theLogin", T::Login, 0, 8}, {"theTime", T::Stamp, 0, 8}};
}

// Columns every document header has, followed by the kind's own.
TableDef header(const char *name, std::vector<ColumnDef> own)
{
    std::vector<ColumnDef> columns = {text("theNum", 12), text("theUser", 12), text("myDate", 10),
                                      text("theBGPro", 20), text("Remark", 100),
                                      text("theDate", 10), integer("theDel")};
    columns.insert(columns.end(), own.begin(), own.end());
    const std::vector<ColumnDef> stamps = writtenBy();
    columns.insert(columns.end(), stamps.begin(), stamps.end());
    return {name, columns};
}

// Columns every document line has, followed by the kind's own.
TableDef lines(const char *name, std::vector<ColumnDef> own)
{
    std::vector<ColumnDef> columns = {text("theNum", 12), integer("AID"), money("theCount"),
                                      text("Remark", 50), integer("myID"), integer("theDel")};
    columns.insert(columns.end(), own.begin(), own.end());
    return {name, columns};
}

// The headers of the kinds that keep document totals get their columns (version 7).
void addDocumentTotals(std::vector<TableDef> &tables)
{
    static const char *const totals[] = {"Total1", "Total2", "Total3", "Total4"};
    for (TableDef &table : tables) {
        const DocumentTotals *kind = documentTotalsOf(QLatin1String(table.name));
        if (!kind)
            continue;
        table.columns.push_back({"LineRows", T::Integer, 0, 7});
        for (int index = 0; index < kind->figures.size(); ++index)
            table.columns.push_back({totals[index], T::Total, 0, 7});
    }
}

std::vector<TableDef> makeTables()
{
    return {
        // Names written into limited columns elsewhere are limited alike where they are
        // typed: a user name into theUser (12), a storage name into SName (20), a person
        // into the document's person columns (20).
        {"SUser", {text("UName", 12), text("UPass"), text("Remark"), text("thePY"), text("theM", 2),
                   text("theD", 2), text("theE", 2)}},
        {"SMenu", {text("MNum", 3), text("MName")}},
        {"SLevel", {integer("UID"), text("MNum", 3)}},
        // A user's storages, by key (SID, version 8) and by the name they had when granted.
        {"SLW", {integer("UID"), text("SName", 20), {"SID", T::Integer, 0, 8}}},
        {"SMRX", {integer("theCK"), text("theJBR"), text("theCGR"), text("thePZR", 20),
                  yesNo("theFKC"), yesNo("theTX"), integer("theGH"), yesNo("YJMin"),
                  yesNo("YJMax"), yesNo("Z_LY"), yesNo("Z_JY"), yesNo("Z_GH"), yesNo("Z_DB"),
                  text("ImgPath", 50),
                  // What the QR codes of item labels hold (version 9): 0 the item's data, 1 the
                  // address of the item's page, theURL + "/i/" + code; theURL is the web
                  // service's address, kept while the item's data are chosen.
                  {"theQR", T::Integer, 0, 9}, {"theURL", T::Text, 200, 9}}},
        {"SDJ", {text("theT", 20), text("theName", 20)}},
        {"SUnit", {text("UName")}},
        {"RUser", {text("UName")}},
        {"UArticle", {text("theNum"), text("theDate", 10), text("AType"), text("AName"),
                      text("AStandard"), text("AUnit"), money("APrice"), text("thePY"),
                      text("Remark"), text("PName", 20), integer("YJMin"), integer("YJMax"),
                      text("theYJ", 2), integer("FJCount")}},
        {"UAType", {text("theName"), text("Remark")}},
        {"SStorage", {text("SName", 20), text("Remark"), text("thePY")}},
        {"SPlace", {text("PName", 20), text("Remark", 50)}},
        {"SDepartment", {text("DName"), text("thePY"), text("Remark")}},
        {"SPerson", {text("theNum", 16), text("DName"), text("PName", 20), text("theJob"),
                     text("thePhone"), text("theIDCard"), text("theAddress"), text("Remark"),
                     text("thePY")}},
        {"UMerchant", {text("MName"), text("MPhone"), text("MProson"), text("MAddress"),
                       text("Remark"), text("thePY")}},
        {"UAPack", {text("theName", 20), text("Remark", 50)}},
        {"UAPList", {text("theName", 20), integer("AID"), money("APrice"), money("theCount"),
                     text("Remark", 50), integer("myID")}},
        {"UAccessory", {integer("AID"), text("theName", 30), integer("theCount"),
                        text("Remark", 50)}},
        // FName: the name the attached file had when it was uploaded, given back on download.
        {"UAFiles", {integer("AID"), text("FType", 10), money("FSize"), {"FName", T::Text, 255, 4}}},

        header("USQ", {text("theSQPro", 20), text("DName")}),
        lines("USQ_Bill", {money("APrice"), money("theCG"), money("theLY"), money("theJY")}),
        header("UIn_CG", {text("theCGPro", 20), integer("MID"), integer("SID"), text("SName", 20)}),
        lines("UIn_CG_Bill", {money("APrice"), integer("SID")}),
        header("UOut_TH", {text("theTHPro", 20), integer("MID"), integer("SID"), text("SName", 20)}),
        lines("UOut_TH_Bill", {money("APrice"), integer("SID")}),
        header("UOut_LY", {text("theLYPro", 20), text("DName"), text("SName", 20)}),
        lines("UOut_LY_Bill", {money("thePrice"), integer("SID"), money("GHCount")}),
        header("UOut_JC", {text("theLYPro", 20), text("thePZPro", 20), text("DName"),
                           text("SName", 20)}),
        lines("UOut_JC_Bill", {money("thePrice"), integer("SID"), money("GHCount"),
                               integer("theGH")}),
        header("UIn_GH", {text("theGHPro", 20)}),
        lines("UIn_GH_Bill", {integer("SID"), integer("JYID"), text("JYT", 20)}),
        header("UDB", {text("DBName", 20), text("RKName", 20)}),
        lines("UDB_Bill", {money("thePrice"), integer("DBID"), integer("RKID")}),
        header("UOut_BS", {text("thePZPro", 20), text("SName", 20)}),
        lines("UOut_BS_Bill", {money("thePrice"), integer("SID")}),
        header("UIn_BY", {text("thePZPro", 20), text("SName", 20)}),
        lines("UIn_BY_Bill", {money("thePrice"), integer("SID")}),

        {"UWare", {integer("AID"), integer("SID"), money("WCount")}},
        {"UWList", {text("theType", 10), text("theNum", 12), integer("SID"), integer("AID"),
                    money("theIn"), money("theOut"), text("theDate", 10), text("UName", 20),
                    money("KCCount"), writtenBy()[0], writtenBy()[1]}},
        // Period report rows: per kind the number of documents, the quantity, the amount.
        {"UBB", {text("myDate", 30),
                 integer("SQ1"), money("SQ2"), money("SQ3"), integer("CG1"), money("CG2"),
                 money("CG3"), integer("LY1"), money("LY2"), money("LY3"), integer("JY1"),
                 money("JY2"), money("JY3"), integer("GH1"), money("GH2"), money("GH3"),
                 integer("BS1"), money("BS2"), money("BS3")}},
        // The schema version of the database: one row (see SchemaUpgrade.h).
        {"SVersion", {integer("theVersion")}, 2},
        // The JPEG picture and 200 × 200 thumbnail of an item, and the content of its
        // attached file (UAFiles keeps its type and size): where the database holds them,
        // as it does on a server, every desk sees the same. One row per item.
        {"UAPicture", {integer("AID"), bytes("thePicture"), bytes("theThumb")}, 3},
        {"UAFileData", {integer("AID"), bytes("theData")}, 3},
        // The last document number given per numbered table and login day (NewNum): one
        // row per (theTable, theDate), counted up inside the save that takes the number.
        {"SNumber", {text("theTable", 20), text("theDate", 10), integer("theCount")}, 4},
    };
}

QString columnType(const ColumnDef &column, SqlEngine engine)
{
    const bool pg = engine == SqlEngine::PostgreSQL;
    switch (column.type) {
    case T::Integer:
    case T::YesNo:
        return QStringLiteral("INTEGER");
    case T::Total:
        return pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    case T::Money:
        return pg ? QStringLiteral("NUMERIC(19,4)") : QStringLiteral("REAL");
    case T::Text:
        return column.length > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.length)
                                 : QStringLiteral("TEXT");
    case T::Bytes:
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    case T::Login:
        return pg ? QStringLiteral("VARCHAR(63)") : QStringLiteral("TEXT");
    case T::Stamp:
        return pg ? QStringLiteral("TIMESTAMPTZ") : QStringLiteral("TEXT");
    }
    return {};
}

QString createTable(const TableDef &table, SqlEngine engine)
{
    QStringList columns;
    columns << (engine == SqlEngine::PostgreSQL
                    ? QStringLiteral("ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                    : QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT"));
    for (const ColumnDef &column : table.columns)
        columns << columnDefinition(column, engine);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QLatin1String(table.name), columns.join(QStringLiteral(", ")));
}

QString createIndex(const QString &table, const QString &columns, bool unique = false)
{
    QString name = QStringLiteral("IX_") + table + QLatin1Char('_') + columns;
    name.replace(QLatin1Char(','), QLatin1Char('_'));
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), name, table, columns);
}

// Indexes for the lookups the windows make: documents by number and date, lines by item and
// storage, the balance by (item, storage), codes and names searched by the pickers. The
// unique ones guard what two desks could otherwise write twice at the same moment: a
// document number, a balance row, an item code, a supplier, a number counter.
QStringList indexStatements()
{
    QStringList statements;
    for (const DocumentTables &kind : documentTables()) {
        statements << createIndex(QLatin1String(kind.header), QStringLiteral("theNum"), true);
        // Queries, lists, statistics and period reports select documents by date.
        statements << createIndex(QLatin1String(kind.header), QStringLiteral("myDate"));
        statements << createIndex(QLatin1String(kind.lines), QStringLiteral("theNum"));
        statements << createIndex(QLatin1String(kind.lines), QStringLiteral("AID"));
    }
    statements << createIndex(QStringLiteral("UWare"), QStringLiteral("AID,SID"), true)
               << createIndex(QStringLiteral("UWare"), QStringLiteral("SID"))
               // The ID last: the newest ledger row of a balance is found at the index's end.
               << createIndex(QStringLiteral("UWList"), QStringLiteral("AID,SID,ID"))
               << createIndex(QStringLiteral("UWList"), QStringLiteral("theNum"))
               << createIndex(QStringLiteral("UArticle"), QStringLiteral("theNum"), true)
               << createIndex(QStringLiteral("SStorage"), QStringLiteral("SName"), true)
               << createIndex(QStringLiteral("UMerchant"), QStringLiteral("MName"), true)
               << createIndex(QStringLiteral("SNumber"), QStringLiteral("theTable,theDate"), true)
               << createIndex(QStringLiteral("UArticle"), QStringLiteral("thePY"))
               << createIndex(QStringLiteral("SLevel"), QStringLiteral("UID"))
               << createIndex(QStringLiteral("SLW"), QStringLiteral("UID"))
               << createIndex(QStringLiteral("SPerson"), QStringLiteral("DName"))
               << createIndex(QStringLiteral("UAPList"), QStringLiteral("theName"))
               << createIndex(QStringLiteral("UAccessory"), QStringLiteral("AID"))
               << createIndex(QStringLiteral("UAFiles"), QStringLiteral("AID"))
               << createIndex(QStringLiteral("UAPicture"), QStringLiteral("AID"), true)
               << createIndex(QStringLiteral("UAFileData"), QStringLiteral("AID"), true);
    return statements;
}

} // namespace

namespace {

// A server puts NULL last in an index; the lists put it first, as SQLite does.
QString nullsFirst(SqlEngine engine)
{
    return engine == SqlEngine::PostgreSQL ? QStringLiteral(" NULLS FIRST") : QString();
}

// The index of a text column in pinyin order, NULL first.
QString pinyinIndex(const char *table, const char *column, SqlEngine engine)
{
    return QStringLiteral("CREATE INDEX IX_%1_%2_PINYIN ON %1 (%2%3%4)")
        .arg(QLatin1String(table), QLatin1String(column), pinyinCollation(engine), nullsFirst(engine));
}

} // namespace

QStringList pinyinIndexStatements(SqlEngine engine)
{
    const std::pair<const char *, const char *> persons[] = {
        {"UOut_LY", "theLYPro"}, {"UOut_JC", "theLYPro"}, {"UOut_BS", "thePZPro"}, {"UIn_BY", "thePZPro"}};
    QStringList statements;
    for (const auto &[table, column] : persons)
        statements << pinyinIndex(table, column, engine);
    return statements;
}

QStringList listOrderIndexStatements(SqlEngine engine)
{
    const std::pair<const char *, const char *> texts[] = {
        {"UArticle", "theNum"}, {"UArticle", "AType"},  {"UArticle", "AName"},   {"UArticle", "AStandard"},
        {"UArticle", "AUnit"},  {"UMerchant", "MName"}, {"USQ", "theSQPro"},     {"USQ", "DName"},
        {"UIn_CG", "theCGPro"}, {"UIn_CG", "SName"},    {"UOut_TH", "theTHPro"}, {"UOut_TH", "SName"},
        {"UOut_LY", "DName"},   {"UOut_LY", "SName"},   {"UOut_JC", "thePZPro"}, {"UOut_JC", "DName"},
        {"UOut_JC", "SName"},   {"UIn_GH", "theGHPro"}, {"UDB", "DBName"},       {"UDB", "RKName"},
        {"UOut_BS", "SName"},   {"UIn_BY", "SName"}};
    QStringList statements;
    for (const auto &[table, column] : texts)
        statements << pinyinIndex(table, column, engine);
    statements << createIndex(QStringLiteral("UIn_CG"), QStringLiteral("MID"))
               << createIndex(QStringLiteral("UOut_TH"), QStringLiteral("MID"));
    // The count and the amount of the lines, the figures the lists are sorted by most; the
    // amounts of requests and returns are valued at the item's price and have none. An
    // amount's index serves only the expression the list writes (OverviewLists.cpp).
    const std::pair<const char *, const char *> figures[] = {
        {"USQ_Bill", nullptr},          {"UIn_CG_Bill", "APrice*theCount"}, {"UOut_TH_Bill", "APrice*theCount"},
        {"UOut_LY_Bill", "theCount*thePrice"}, {"UOut_JC_Bill", "theCount*thePrice"}, {"UIn_GH_Bill", nullptr},
        {"UDB_Bill", "theCount*thePrice"}, {"UOut_BS_Bill", "theCount*thePrice"}, {"UIn_BY_Bill", "theCount*thePrice"}};
    for (const auto &[table, amount] : figures) {
        statements << QStringLiteral("CREATE INDEX IX_%1_theCount ON %1 (theCount%2)")
                          .arg(QLatin1String(table), nullsFirst(engine));
        if (amount) {
            statements << QStringLiteral("CREATE INDEX IX_%1_Amount ON %1 ((%2)%3)")
                              .arg(QLatin1String(table), QLatin1String(amount), nullsFirst(engine));
        }
    }
    if (engine != SqlEngine::PostgreSQL)
        return statements;
    // The dates and document numbers again, NULL first.
    for (const DocumentTables &kind : documentTables()) {
        for (const auto &[table, column] : {std::pair{kind.header, "myDate"}, std::pair{kind.lines, "theNum"}}) {
            const QString name = QStringLiteral("IX_%1_%2").arg(QLatin1String(table), QLatin1String(column));
            statements << QStringLiteral("DROP INDEX IF EXISTS ") + name
                       << QStringLiteral("CREATE INDEX %1 ON %2 (%3%4)")
                              .arg(name, QLatin1String(table), QLatin1String(column), nullsFirst(engine));
        }
    }
    return statements;
}

QString columnDefinition(const ColumnDef &column, SqlEngine engine)
{
    return QString::fromLatin1(column.name) + QLatin1Char(' ') + columnType(column, engine);
}

const std::vector<TableDef> &databaseTables()
{
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> made = makeTables();
        addDocumentTotals(made);
        return made;
    }();
    return tables;
}

const std::vector<DocumentTables> &documentTables()
{
    static const std::vector<DocumentTables> kinds = {
        {"USQ", "USQ_Bill"},         {"UIn_CG", "UIn_CG_Bill"},   {"UOut_TH", "UOut_TH_Bill"},
        {"UOut_LY", "UOut_LY_Bill"}, {"UOut_JC", "UOut_JC_Bill"}, {"UIn_GH", "UIn_GH_Bill"},
        {"UDB", "UDB_Bill"},         {"UOut_BS", "UOut_BS_Bill"}, {"UIn_BY", "UIn_BY_Bill"},
    };
    return kinds;
}

QStringList schemaStatements(SqlEngine engine)
{
    QStringList statements;
    if (engine == SqlEngine::PostgreSQL)
        statements << createPinyinCollationStatement();
    for (const TableDef &table : databaseTables())
        statements << createTable(table, engine);
    return statements + indexStatements() + pinyinIndexStatements(engine) + listOrderIndexStatements(engine)
           + documentTotalsTriggerStatements(engine);
}

QString createTableStatement(const TableDef &table, SqlEngine engine)
{
    return createTable(table, engine);
}

QStringList createIndexStatements(const QString &table)
{
    QStringList statements;
    for (const QString &statement : indexStatements()) {
        if (statement.contains(QStringLiteral(" ON ") + table + QStringLiteral(" (")))
            statements << statement;
    }
    return statements;
}

QString createPinyinCollationStatement()
{
    return QStringLiteral("CREATE COLLATION IF NOT EXISTS PINYIN (provider = icu, locale = 'zh-u-co-pinyin-kr-latn')");
}

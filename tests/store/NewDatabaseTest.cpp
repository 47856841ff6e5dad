// The content of a new database and the tables it is made of.
#include "store/DatabaseError.h"
#include "store/MenuTable.h"
#include "store/NewDatabase.h"
#include "store/Schema.h"
#include "store/ServerLogins.h"
#include "store/TfrmDM.h"
#include "support/TestDatabase.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Runs `statement` through the data module and gathers the first column of every row as text, in
// the order the query returns them; a query with no rows gives an empty list.
QStringList column(TestDatabase &db, const QString &statement)
{
    QStringList values;
    QSqlQuery query = db.dm.select(statement);
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// For each defined table, builds the expected columns as ID followed by the defined columns and
// compares them in order with the columns the database reports; then checks that the database
// holds exactly the defined tables.
TEST(NewDatabase, HasEveryTableWithItsColumnsAndNothingElse)
{
    TestDatabase db;
    QStringList expected;
    for (const TableDef &table : databaseTables()) {
        const QString name = QLatin1String(table.name);
        expected << name;
        // If no table has this name, the record is empty, so `actual` is empty and the comparison
        // below fails rather than passing silently.
        const QSqlRecord record = db.dm.database().record(db.onServer() ? name.toLower() : name);
        QStringList columns{QStringLiteral("ID")};
        for (const ColumnDef &def : table.columns)
            columns << QLatin1String(def.name);
        QStringList actual;
        for (int i = 0; i < record.count(); ++i)
            actual << record.fieldName(i).toLower(); // a server folds names to lower case
        // Joining with '|', lowering and splitting again lowers every name of the list at once:
        // {"ID","UName"} becomes "id|uname" and then {"id","uname"}.
        EXPECT_EQ(actual, columns.join(QLatin1Char('|')).toLower().split(QLatin1Char('|'))) << name.toStdString();
    }
    QStringList tables = db.dm.database().tables(QSql::Tables).join(QLatin1Char('|')).toLower().split(QLatin1Char('|'));
    // SQLite creates this table itself to track AUTOINCREMENT keys, so it is not one of the
    // program's tables; on a server removeAll finds nothing and does nothing.
    tables.removeAll(QStringLiteral("sqlite_sequence"));
    if (db.onServer()) { // the rules' own: the balances a transaction wrote, checked at commit
        // removeOne returns false when the name is absent, so this also proves that the table
        // exists on a server.
        EXPECT_TRUE(tables.removeOne(QStringLiteral("article_balance_checks")));
    }
    // Both lists are sorted because tables() follows no particular order, while `expected` follows
    // the definitions.
    tables.sort();
    expected = expected.join(QLatin1Char('|')).toLower().split(QLatin1Char('|'));
    expected.sort();
    EXPECT_EQ(tables, expected);
    // system and master, nine documents, stock, report and the schema version, the
    // pictures and files kept on a server, the number counters
    EXPECT_EQ(expected.size(), 19 + 18 + 3 + 1 + 2 + 1);
}

// On a server the administrator's login gets the password given at the creation, and no
// other; without one, the default (which the first login asks to change).
TEST(NewDatabase, OnAServerTheAdministratorGetsThePasswordGiven)
{
    // Each pass creates, fills, signs into and drops its own server database, so the two passwords
    // never meet in one database.
    if (!onTestServer())
        GTEST_SKIP() << "logins are a server's";
    // Two passes: one with a password given at creation and one with an empty QString, which
    // counts as none given.
    for (const QString &given : {QStringLiteral("青禾-1a2b"), QString()}) {
        QString name;
        const QString connection = newServerDatabase(&name);
        createDatabase(DatabaseLocation::fromSetting(connection), {QStringLiteral("青禾文具"), given});
        AppContext context;
        TfrmDM dm(context);
        dm.open(DatabaseLocation::fromSetting(connection));
        const QString administrator = userRoleName(dm.database(), QStringLiteral("系统管理员"));
        const QString expected = given.isEmpty() ? QStringLiteral("470953") : given;
        // The refused attempt is the password that the other pass accepts. With a password given,
        // the default must fail. With none given, an arbitrary word must fail.
        EXPECT_FALSE(dm.signIn(administrator, given.isEmpty() ? QStringLiteral("wrong") : QStringLiteral("470953")));
        EXPECT_TRUE(dm.signIn(administrator, expected));
        // The connection is closed before the drop because PostgreSQL refuses to drop a database
        // that still has connections.
        dm.close();
        dropServerDatabase(name);
    }
}

TEST(NewDatabase, RecordsTheSchemaVersionOfTheProgram)
{
    TestDatabase db;
    EXPECT_EQ(column(db, QStringLiteral("select theVersion from SVersion")),
              QStringList{QString::number(kSchemaVersion)});
}

TEST(NewDatabase, HoldsTheAdministratorWithEveryRight)
{
    TestDatabase db;
    // Exactly one user must exist: ID 1, an empty password and remark, the pinyin code of its
    // name, and "是" in each of the three flag columns.
    QSqlQuery user = db.dm.select(QStringLiteral("select ID, UName, UPass, Remark, thePY, theM, theD, theE from SUser"));
    ASSERT_TRUE(user.next());
    EXPECT_EQ(user.value(0).toInt(), 1);
    EXPECT_EQ(user.value(1).toString(), QStringLiteral("系统管理员"));
    EXPECT_EQ(user.value(2).toString(), QString());
    EXPECT_EQ(user.value(3).toString(), QString());
    EXPECT_EQ(user.value(4).toString(), QStringLiteral("XTGLY"));
    for (int i = 5; i <= 7; ++i)
        EXPECT_EQ(user.value(i).toString(), QStringLiteral("是"));
    EXPECT_FALSE(user.next());

    // Comparing menu codes in ID order shows that user 1 holds one right per menu row. The total
    // of 76 equals the menu count checked in the next test, so SLevel holds rights for no one
    // else.
    EXPECT_EQ(column(db, QStringLiteral("select MNum from SLevel where UID=1 order by ID")),
              column(db, QStringLiteral("select MNum from SMenu order by ID")));
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from SLevel")).toInt(), 76);
}

TEST(NewDatabase, MenuListHasEveryItemWithItsCodeAndName)
{
    // The menu rights as the rights window lists them: code, then name.
    const QStringList expected = {
        "000 用户管理 ", "001 修改密码 ", "002 -", "003 数据备份 ", "004 数据恢复 ",
        "005 数据清空 ", "006 -", "007 更换背景 ", "008 -", "009 退出 ",
        "100 物品申请单 ", "101 -", "102 采购入库单 ", "103 退货出库单 ", "104 -",
        "105 领用出库单 ", "106 借用出库单 ", "107 -", "108 归还入库单 ", "109 -",
        "110 物品调拨单 ", "111 -", "112 报损出库单 ", "113 报溢入库单 ",
        "200 库存物品一览表 ", "201 申请物品一览表 ", "202 采购物品一览表 ",
        "203 退货物品一览表 ", "204 领用物品一览表 ", "205 借用物品一览表 ",
        "206 归还物品一览表 ", "207 调拨物品一览表 ", "208 报损物品一览表 ",
        "209 报溢物品一览表 ", "210 -", "211 物品申请查询 ", "212 采购入库查询 ",
        "213 退货出库查询 ", "214 领用出库查询 ", "215 借用出库查询 ", "216 归还入库查询 ",
        "217 物品调拨查询 ", "218 报损出库查询 ", "219 报溢入库查询 ",
        "300 日报表 ", "301 月报表 ", "302 年报表 ", "303 -", "304 采购入库统计 ",
        "305 退货出库统计 ", "306 领用出库统计 ", "307 借用出库统计 ", "308 报损出库统计 ",
        "309 报溢入库统计 ",
        "400 单位设置 ", "401 部门设置 ", "402 -", "403 人员管理 ", "404 人员查询 ",
        "405 人员导入 ", "406 -", "407 仓库设置 ", "408 货位设置 ", "409 物品分类 ", "410 -",
        "411 物品管理 ", "412 物品查询 ", "413 物品导入 ", "414 -", "415 物品包设置 ", "416 -",
        "417 供应商管理 ", "418 供应商查询 ", "419 供应商导入 ", "420 -", "421 默认项设置 ",
    };
    TestDatabase db;
    // Code and name are joined by one blank, and each stored name keeps the trailing blank that
    // menuRightName leaves, so most entries end in a space and separators read as a code followed
    // by " -".
    EXPECT_EQ(column(db, QStringLiteral("select MNum || ' ' || MName from SMenu order by ID")), expected);
    EXPECT_EQ(expected.size(), 76);
}

// The cases show that a caption is cut after its first blank only when that blank stands at index
// 2 or later. In "a b c" the first blank is at index 1, so the whole caption stays even though a
// later blank follows. Captions without a blank, such as "-", stay whole.
TEST(NewDatabase, MenuRightNameCutsAfterTheFirstBlankFromTheThirdCharacterOn)
{
    const struct { const char *caption, *name; } cases[] = {
        {"用户管理 &U", "用户管理 "}, {"退出 &X", "退出 "}, {"-", "-"},
        {"a b c", "a b c"}, {"采购入库单 &2 x", "采购入库单 "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(menuRightName(QString::fromUtf8(c.caption)), QString::fromUtf8(c.name)) << c.caption;
}

TEST(NewDatabase, HoldsTheFirstRowsOfTheReferenceTables)
{
    TestDatabase db;
    EXPECT_EQ(column(db, QStringLiteral("select theT || '=' || theName from SDJ order by ID")),
              QStringList({"USQ=物品申请单", "UIn_CG=物品采购入库单", "UOut_TH=物品退货出库单",
                           "UOut_LY=物品领用出库单", "UOut_JC=物品借用出库单",
                           "UIn_GH=物品归还入库单", "UDB=物品调拨单", "UOut_BS=物品报损出库单",
                           "UIn_BY=物品报溢入库单"}));
    EXPECT_EQ(column(db, QStringLiteral("select UName from SUnit")), QStringList{kTestOrganisation});
    // Concatenating ID, name, remark and pinyin code checks the single storage in one string. A
    // NULL in any part would make the whole value NULL and read as empty text, so "1物品仓库WPCK" also
    // shows that the remark is stored as an empty string.
    EXPECT_EQ(column(db, QStringLiteral("select ID || SName || Remark || thePY from SStorage")),
              QStringList{QStringLiteral("1物品仓库WPCK")});
    EXPECT_EQ(column(db, QStringLiteral("select UID || SName from SLW")),
              QStringList{QStringLiteral("1物品仓库")});

    QSqlQuery settings = db.dm.select(QStringLiteral(
        "select ID, theCK, theJBR, theCGR, theFKC, theTX, theGH, YJMin, YJMax, thePZR, "
        "Z_LY, Z_JY, Z_GH, Z_DB, ImgPath from SMRX"));
    ASSERT_TRUE(settings.next());
    // Each column is compared as text, so an integer 1 and the text "1" count as equal whichever
    // type the engine returns.
    const QVariantList expected = {1, 1, "", "", 0, 1, 7, 0, 0, "", 0, 0, 0, 0, ""};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(settings.value(i).toString(), expected[i].toString()) << "column " << i;
    EXPECT_FALSE(settings.next());
}

TEST(NewDatabase, EveryOtherTableIsEmpty)
{
    TestDatabase db;
    // These are the tables a new database fills. Every other defined table must start with no
    // rows.
    const QStringList filled = {"SUser", "SMenu", "SLevel", "SLW", "SMRX", "SDJ", "SUnit", "SStorage",
                                "SVersion"};
    for (const TableDef &table : databaseTables()) {
        const QString name = QLatin1String(table.name);
        if (!filled.contains(name)) {
            EXPECT_EQ(db.dm.myRetCount(QStringLiteral("select * from ") + name), 0) << table.name;
        }
    }
}

TEST(NewDatabase, KeysAreNeverReusedAfterADelete)
{
    TestDatabase db;
    // The new storage takes ID 2 after the single storage with ID 1. After ID 2 is deleted, the
    // next insert must get 3, not 2: keys keep counting past deleted rows.
    db.dm.myESQL(QStringLiteral("insert into SStorage (SName) values ('二号库')"));
    db.dm.myESQL(QStringLiteral("delete from SStorage where ID=2"));
    db.dm.myESQL(QStringLiteral("insert into SStorage (SName) values ('三号库')"));
    EXPECT_EQ(db.value(QStringLiteral("select ID from SStorage where SName='三号库'")).toInt(), 3);
}

TEST(NewDatabase, OneBalanceRowPerItemAndStorage)
{
    TestDatabase db;
    db.dm.myESQL(QStringLiteral("insert into UWare (AID, SID, WCount) values (1, 1, 2)"));
    // A second balance row for the same item and storage must be refused by the database and reach
    // the caller as DatabaseError.
    EXPECT_THROW(db.dm.myESQL(QStringLiteral("insert into UWare (AID, SID, WCount) values (1, 1, 3)")),
                 DatabaseError);
}

TEST(NewDatabase, IsNeverWrittenOverAnExistingOne)
{
    TestDatabase db;
    db.dm.myESQL(QStringLiteral("insert into UAType (theName) values ('纸品')"));
    // Creating a database over one that already has data must throw. The count of one afterwards
    // shows that the category inserted before survived, so nothing was dropped or recreated.
    EXPECT_THROW(createDatabase(db.location()), DatabaseError);
    EXPECT_EQ(db.dm.myRetCount(QStringLiteral("select * from UAType")), 1);
}

TEST(NewDatabase, PostgreSqlStatementsUseItsTypes)
{
    // Only the generated text is checked, so no database is needed. The trailing blank in each
    // filter keeps it from matching a longer table name with the same start. value(0) gives an
    // empty string when nothing matches, so the checks fail instead of crashing.
    const QStringList statements = schemaStatements(SqlEngine::PostgreSQL);
    const QString users = statements.filter(QStringLiteral("CREATE TABLE SUser ")).value(0);
    EXPECT_TRUE(users.contains(QStringLiteral("ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")));
    EXPECT_TRUE(users.contains(QStringLiteral("theM VARCHAR(2)")));
    const QString balance = statements.filter(QStringLiteral("CREATE TABLE UWare ")).value(0);
    EXPECT_TRUE(balance.contains(QStringLiteral("WCount NUMERIC(19,4)")));
}

} // namespace

// Rows read through the engine's own client library give what the Qt driver gives, figures
// as exact ten-thousandths and as the driver's doubles (on a server also beyond what a double holds), values bound as
// runStatement binds them, and a refused statement as EngineError.
#include "store/DatabaseError.h"
#include "store/DirectRows.h"
#include "store/SqlStatement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Price {
    const char *name;
    QVariant stored;
    std::optional<qint64> tenThousandths;
    bool serverOnly = false; // beyond a double's precision: an SQLite REAL cannot hold it
};

const Price kPrices[] = {
    {"half", 1.5, 15000},
    {"one ten-thousandth", 0.0001, 1},
    {"four decimals", 12.3456, 123456},
    {"negative", -7.25, -72500},
    {"whole", 7, 70000},
    {"large", 123456789.1234, 1234567891234},
    {"NULL", QVariant(), std::nullopt},
    {"fifteen digits and four decimals", QStringLiteral("999999999999.9999"), 9999999999999999, true},
};

TEST(DirectRows, FiguresComeAsExactTenThousandthsAndValuesAsTheDriverGivesThem)
{
    TestDatabase db;
    for (const Price &price : kPrices) {
        if (price.serverOnly && !db.onServer())
            continue;
        SCOPED_TRACE(price.name);
        runStatement(db.dm.database(), QStringLiteral("delete from UArticle where theNum = 'P1'"));
        runStatement(db.dm.database(), QStringLiteral("insert into UArticle (theNum, AName, APrice) values ('P1', ?, ?)"),
                     {QStringLiteral("笔"), price.stored});
        // The price divided has more decimals than a NUMERIC column keeps.
        const QString statement =
            QStringLiteral("select ID, APrice, AName, APrice / 3 from UArticle where theNum = 'P1'");
        QSqlQuery driver = runStatement(db.dm.database(), statement);
        ASSERT_TRUE(driver.next());
        DirectRows rows(db.dm.database(), statement);
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.tenThousandths(1), price.tenThousandths);
        EXPECT_EQ(rows.isNull(1), !price.tenThousandths.has_value());
        EXPECT_EQ(rows.integer(0), driver.value(0).toLongLong());
        EXPECT_EQ(rows.value(1).isNull(), driver.value(1).isNull());
        EXPECT_EQ(rows.value(1).toDouble(), driver.value(1).toDouble());
        EXPECT_EQ(rows.value(2), QVariant(QStringLiteral("笔")));
        EXPECT_EQ(rows.text(2), QStringLiteral("笔").toUtf8());
        for (const int column : {1, 3}) {
            const std::optional<DirectRows::Figure> figure = rows.figure(column);
            ASSERT_EQ(figure.has_value(), !driver.value(column).isNull()) << column;
            if (figure) {
                EXPECT_EQ(figure->value, driver.value(column).toDouble()) << column;
                EXPECT_EQ(figure->tenThousandths, rows.tenThousandths(column)) << column;
            }
        }
        EXPECT_FALSE(rows.next());
    }
}

TEST(DirectRows, ValuesBindInOrderAndANullTextAsEmpty)
{
    TestDatabase db;
    runStatement(db.dm.database(), QStringLiteral("insert into UArticle (theNum, AName, AType, APrice) values (?, ?, ?, ?)"),
                 {QStringLiteral("P1"), QStringLiteral("中性笔"), QString(), 2});
    // A "?" inside a quoted text is no placeholder.
    DirectRows rows(db.dm.database(),
                    QStringLiteral("select theNum, '?' from UArticle where (AName = ?) and (AType = ?) and (APrice > ?)"),
                    {QStringLiteral("中性笔"), QString(), 1.5});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0), QVariant(QStringLiteral("P1")));
    EXPECT_EQ(rows.value(1), QVariant(QStringLiteral("?")));
    EXPECT_FALSE(rows.next());
}

TEST(DirectRows, ARefusedStatementThrowsEngineError)
{
    TestDatabase db;
    EXPECT_THROW(DirectRows(db.dm.database(), QStringLiteral("select theNum from NoSuchTable")), EngineError);
}

} // namespace

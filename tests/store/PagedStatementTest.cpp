// Keyset pages: read page by page, a statement gives every row once and in the order of
// the whole statement, on both engines, with NULLs, equal keys, pinyin and numbers, and
// with rows inserted and deleted between pages.
#include "store/PagedStatement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// One article row to insert; a null QVariant binds as SQL NULL.
struct Item {
    QVariant type, name, price;
};

// Items with equal, empty and NULL categories and names, and prices that repeat.
const QList<Item> kItems = {
    {QStringLiteral("办公用品"), QStringLiteral("中性笔"), 1.5},  {QVariant(), QStringLiteral("档案盒"), 12.25},
    {QStringLiteral("办公用品"), QStringLiteral("笔记本"), 1.5},  {QStringLiteral("工具"), QVariant(), QVariant()},
    {QStringLiteral(""), QStringLiteral("阿胶"), 0.1},            {QStringLiteral("办公用品"), QStringLiteral("中性笔"), 3.0},
    {QVariant(), QVariant(), 0.1},                                {QStringLiteral("耗材"), QStringLiteral("墨盒"), 99999.99},
    {QStringLiteral("工具"), QStringLiteral("扳手"), QVariant()}, {QStringLiteral("办公用品"), QStringLiteral("Zebra 笔"), 0.3},
    {QStringLiteral("耗材"), QStringLiteral("碳粉"), 12.25},      {QStringLiteral("工具"), QStringLiteral("扳手"), 7.0},
};

// Article numbers are "P" plus the index padded to four digits, e.g. 7 gives "P0007", so theNum is
// unique, never NULL and sorts in insertion order.
void insertItem(TestDatabase &db, const Item &item, int number)
{
    runStatement(db.dm.database(), QStringLiteral("insert into UArticle (theNum, AType, AName, APrice) values (?, ?, ?, ?)"),
                 {QStringLiteral("P%1").arg(number, 4, 10, QLatin1Char('0')), item.type, item.name, item.price});
}

struct Order {
    const char *name;
    QList<OrderKey> keys;
};

const OrderKey kId{QStringLiteral("ID")};

QList<Order> orders()
{
    // As the order names show, the second OrderKey field marks descending and the third pinyin
    // order. The fourth is false only for ID and theNum, which never hold NULL.
    const OrderKey id{QStringLiteral("ID"), false, false, false};
    const OrderKey idDown{QStringLiteral("ID"), true, false, false};
    // Every order ends with an ID key, so no two rows share a full key. That gives each page
    // boundary exactly one place even where prices or names repeat.
    return {
        {"category and name by pinyin", {{QStringLiteral("AType"), false, true}, {QStringLiteral("AName"), false, true}, id}},
        {"price descending", {{QStringLiteral("APrice"), true}, idDown}},
        {"price times two ascending", {{QStringLiteral("APrice*2")}, id}},
        {"name by pinyin descending", {{QStringLiteral("AName"), true, true}, idDown}},
        {"number, never NULL, descending", {{QStringLiteral("theNum"), true, false, false}, idDown}},
        {"the row key alone", {idDown}},
    };
}

// Selects only ID for every article above the bound 0. readByPages takes the ordering keys from
// column 1 on, so page() must add them after ID in the order of `keys`.
PagedStatement itemsStatement(const TestDatabase &db, const QList<OrderKey> &keys)
{
    return {QStringLiteral("select ID"), QStringLiteral(" from UArticle where (ID > ?)"), {0}, keys, db.dm.engine()};
}

QList<qlonglong> ids(QSqlQuery &query)
{
    QList<qlonglong> read;
    while (query.next())
        read << query.value(0).toLongLong();
    return read;
}

QList<qlonglong> wholeOrder(TestDatabase &db, const PagedStatement &statement)
{
    // The reference order: the whole statement run as one query.
    const BoundStatement whole = statement.whole();
    QSqlQuery query = runStatement(db.dm.database(), whole.text, whole.values);
    return ids(query);
}

// Reads every page of `rows` rows; `betweenPages` runs after each page.
QList<qlonglong> readByPages(TestDatabase &db, const PagedStatement &statement, int rows,
                             const std::function<void(int page)> &betweenPages = {})
{
    QList<qlonglong> read;
    // The keys of the last row read; it is empty before the first page and is rebuilt from every
    // row, so after a page it holds that page's final row.
    QVariantList last;
    for (int page = 0;; ++page) {
        const BoundStatement next = statement.page(last, rows);
        QSqlQuery query = runStatement(db.dm.database(), next.text, next.values);
        int count = 0;
        while (query.next()) {
            ++count;
            read << query.value(0).toLongLong();
            last.clear();
            for (qsizetype key = 0; key < statement.order.size(); ++key)
                last << query.value(int(1 + key));
        }
        // A short page ends the reading. A last page of exactly `rows` rows is followed by one
        // more, empty, page: twelve items in pages of 3 give pages 0 to 3 with three rows each and
        // page 4 with none. betweenPages never runs after the final page.
        if (count < rows)
            return read;
        if (betweenPages)
            betweenPages(page);
    }
}

TEST(PagedStatement, PagesGiveEveryRowOnceInTheWholeOrder)
{
    TestDatabase db;
    for (int i = 0; i < kItems.size(); ++i)
        insertItem(db, kItems[i], i);
    for (const Order &order : orders()) {
        const PagedStatement statement = itemsStatement(db, order.keys);
        const QList<qlonglong> whole = wholeOrder(db, statement);
        ASSERT_EQ(whole.size(), kItems.size()) << order.name;
        // Sizes 12 and 13 cover one full page followed by an empty one and a single short page.
        // Size 1 makes every row a boundary.
        for (int rows : {1, 2, 3, 5, 12, 13})
            EXPECT_EQ(readByPages(db, statement, rows), whole) << order.name << ", pages of " << rows;
    }
}

TEST(PagedStatement, NullsComeFirstAscendingAndLastDescendingOnBothEngines)
{
    TestDatabase db;
    for (int i = 0; i < kItems.size(); ++i)
        insertItem(db, kItems[i], i);
    const auto namesInOrder = [&](bool descending) {
        PagedStatement statement = itemsStatement(db, {{QStringLiteral("AName"), descending, true}, kId});
        // The select is replaced so that column 0 is the name itself, not the ID.
        statement.select = QStringLiteral("select AName");
        const BoundStatement whole = statement.whole();
        QSqlQuery query = runStatement(db.dm.database(), whole.text, whole.values);
        QVariantList names;
        while (query.next())
            names << query.value(0);
        return names;
    };
    const QVariantList ascending = namesInOrder(false);
    EXPECT_TRUE(ascending.first().isNull());
    EXPECT_TRUE(namesInOrder(true).last().isNull());
    // Pinyin: 阿胶 (a) before 扳手 (b) before 中性笔 (z).
    EXPECT_LT(ascending.indexOf(QStringLiteral("阿胶")), ascending.indexOf(QStringLiteral("扳手")));
    EXPECT_LT(ascending.indexOf(QStringLiteral("扳手")), ascending.indexOf(QStringLiteral("中性笔")));
}

TEST(PagedStatement, RowsInsertedAndDeletedBetweenPagesNeitherRepeatNorHideOthers)
{
    for (const Order &order : orders()) {
        // Each order gets a fresh database because each pass deletes and inserts rows.
        TestDatabase db;
        for (int i = 0; i < kItems.size(); ++i)
            insertItem(db, kItems[i], i);
        const PagedStatement statement = itemsStatement(db, order.keys);
        const QList<qlonglong> before = wholeOrder(db, statement);
        QList<qlonglong> deleted;
        int inserted = 0;
        const QList<qlonglong> read = readByPages(db, statement, 3, [&](int page) {
            // Take away a row not read yet and one already read; add two rows anywhere.
            const qlonglong unread = before.at(qMin(before.size() - 1, (page + 1) * 3 + 1));
            const qlonglong readAlready = before.at(page * 3);
            for (const qlonglong id : {unread, readAlready}) {
                runStatement(db.dm.database(), QStringLiteral("delete from UArticle where ID = ?"), {id});
                deleted << id;
            }
            // The first added row copies an existing item, e.g. item 5 on page 1, so its keys tie
            // with rows already there. The second has a NULL category. Numbers from 100 on keep
            // theNum unique.
            insertItem(db, kItems[(page * 5) % kItems.size()], 100 + inserted++);
            insertItem(db, {QVariant(), QStringLiteral("新增"), 5.5}, 100 + inserted++);
        });
        // Once each, in the order the rows have.
        const QSet<qlonglong> seen(read.begin(), read.end());
        // The set drops duplicates, so equal sizes prove that no ID was read twice.
        EXPECT_EQ(seen.size(), read.size()) << order.name << ": a row repeated";
        // Every row there from start to end was read, and none deleted before its turn.
        for (const qlonglong id : before) {
            // A row deleted during reading may or may not have been read, so only rows never
            // deleted must appear.
            if (!deleted.contains(id)) {
                EXPECT_TRUE(seen.contains(id)) << order.name << ": row " << id << " hidden";
            }
        }
        // The rows read stand in the order of the rows still there plus those deleted.
        const QList<qlonglong> after = wholeOrder(db, statement);
        QList<qlonglong> readStillThere;
        for (const qlonglong id : read) {
            if (after.contains(id))
                readStillThere << id;
        }
        QList<qlonglong> afterInReadOnes;
        for (const qlonglong id : after) {
            if (seen.contains(id))
                afterInReadOnes << id;
        }
        // Both sides are cut down to rows that were read and still exist, so inserted rows that
        // were never read, and deleted rows, do not disturb the comparison of relative order.
        EXPECT_EQ(readStillThere, afterInReadOnes) << order.name;
    }
}

} // namespace

// The pages' content for the small stock of the fixture, and the server's storage rule
// as a user kept to one storage meets it.
#include "WebFixture.h"

#include "web/WebReads.h"

#include <QRegularExpression>

namespace {

// The text of a page without its tags, blanks between cells: what a reader sees.
QString visibleText(const WebReply &reply)
{
    // Each tag becomes a space and runs of blanks become one, so "<td>单位</td><td>支</td>" reads "单位
    // 支".
    QString text = WebFixture::text(reply);
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return text.simplified();
}

} // namespace

using WebPagesTest = WebFixture;

TEST_F(WebPagesTest, ItemPageShowsFactsBalancesMovementsAndOpenLoans)
{
    // The administrator sees every storage, so balances and ledger rows from both storages appear.
    const QByteArray cookie = logIn(kAdmin, db->adminPassword());
    ASSERT_FALSE(cookie.isEmpty());
    const WebReply reply = get("/i/BJ-001", cookie);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/html; charset=utf-8");
    const QString page = visibleText(reply);
    // Item facts, the stock limits, and one balance for each storage.
    for (const char *shown : {"中性笔", "物品编码 BJ-001", "规格型号 0.5mm", "单位 支", "库存预警 最低 5，最高 100",
                              "物品仓库 10", "二号库 39"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(shown))) << shown << "\n" << page.toStdString();
    // The newest ledger row first, with its document number and the balance after it.
    const qsizetype newest = page.indexOf(QStringLiteral("借用出库"));
    // The first "借用出库" must come before the first "采购入库", as the newest row leads.
    const qsizetype purchase = page.indexOf(QStringLiteral("采购入库"));
    EXPECT_TRUE(newest >= 0 && purchase > newest) << page.toStdString();
    // A ledger row reads: kind, storage, quantity, then the balance after the movement.
    EXPECT_TRUE(page.contains(QStringLiteral("借用出库 二号库 1 39"))) << "out 1, balance after 39";
    EXPECT_TRUE(page.contains(QStringLiteral("采购入库 物品仓库 12 12")));
    EXPECT_EQ(page.count(QStringLiteral("借用出库")), 2);
    EXPECT_EQ(page.count(QStringLiteral("采购入库")), 2);
    // The open loans: the old one marked overdue, today's not; due 30 days after the loan.
    EXPECT_TRUE(page.contains(QStringLiteral("张三 物品仓库 2 2020-02-01 借于 2020-01-02 超出归还天数"))) << page.toStdString();
    EXPECT_EQ(page.count(QStringLiteral("超出归还天数")), 1);
    // In the raw HTML the overdue loan's row carries the class "overdue".
    EXPECT_TRUE(text(reply).contains(QStringLiteral("<tr class=\"overdue\">")));
}

TEST_F(WebPagesTest, BalanceBelowItsMinimumIsMarked)
{
    const QByteArray cookie = logIn(kAdmin, db->adminPassword());
    const QString page = visibleText(get("/i/ZZ-002", cookie));
    // 3 in 物品仓库 is below the item's minimum of 5; 二号库 has -1 after its loan.
    EXPECT_TRUE(page.contains(QStringLiteral("物品仓库 3 低于最低库存"))) << page.toStdString();
}

TEST_F(WebPagesTest, SearchFindsByCodeNameAndPinyinInitialsAsLinks)
{
    const QByteArray cookie = logIn(kAdmin, db->adminPassword());
    struct Case {
        QByteArray query;
        QStringList found;
    };
    // Each query lists the item codes expected as links, in page order; "0" matches both codes,
    // and "nothing" matches none and must say so.
    const QList<Case> cases = {
        {"q=bj-0", {"BJ-001"}},
        {"q=%E5%A4%8D%E5%8D%B0", {"ZZ-002"}}, // 复印
        {"q=zxb", {"BJ-001"}},                 // initials of 中性笔, typed in lower case
        {"q=0", {"BJ-001", "ZZ-002"}},
        {"q=nothing", {}},
    };
    for (const Case &search : cases) {
        const WebReply reply = get("/s?" + search.query, cookie);
        ASSERT_EQ(reply.status, 200) << search.query.toStdString();
        QStringList links;
        // Takes the item code out of each item link in the raw HTML.
        const QRegularExpression link(QStringLiteral("<a href=\"/i/([^\"]+)\">"));
        for (auto match = link.globalMatch(text(reply)); match.hasNext();)
            links << match.next().captured(1);
        EXPECT_EQ(links, search.found) << search.query.toStdString();
        if (search.found.isEmpty()) {
            EXPECT_TRUE(visibleText(reply).contains(QStringLiteral("没有找到")));
        }
    }
}

TEST_F(WebPagesTest, SearchShowsAtMostTwoHundredItemsAndSaysSo)
{
    // Adds 205 items coded MANY-001 to MANY-205 in one PostgreSQL statement, lpad giving three
    // digits.
    db->dm.myESQL(QStringLiteral("insert into UArticle (theNum, AName, AStandard, AUnit, APrice, thePY, Remark) "
                                 "select 'MANY-' || lpad(n::text, 3, '0'), '螺丝', '', '个', 1, 'LS', '' "
                                 "from generate_series(1, 205) as n"));
    const QByteArray cookie = logIn(kAdmin, db->adminPassword());
    const QString page = text(get("/s?q=MANY", cookie));
    // Only kMostRows links appear, and the page says that only the first 200 are shown.
    EXPECT_EQ(page.count(QStringLiteral("<a href=\"/i/MANY-")), kMostRows);
    EXPECT_TRUE(page.contains(QStringLiteral("只显示前 200 条")));
    // "MANY-20" narrows the search to a few codes, such as MANY-200 to MANY-205, well below the
    // limit, so there is no notice.
    EXPECT_FALSE(text(get("/s?q=MANY-20", cookie)).contains(QStringLiteral("只显示前")));
}

TEST_F(WebPagesTest, OverdueListShowsOnlyOverdueLoansWithTheirItems)
{
    const QByteArray cookie = logIn(kAdmin, db->adminPassword());
    const QString page = visibleText(get("/overdue", cookie));
    EXPECT_TRUE(page.contains(QStringLiteral("BJ-001 中性笔 张三 物品仓库 2 2020-02-01 借于 2020-01-02 超出归还天数")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("ZZ-002 复印纸 张三 二号库 1 2020-02-02 借于 2020-01-03 超出归还天数")));
    EXPECT_EQ(page.count(QStringLiteral("张三")), 2); // today's loan is not overdue
}

TEST_F(WebPagesTest, UserKeptToOneStorageSeesOnlyThatStorage)
{
    // kKeeper is kept to one storage; the same item page as the administrator's must lose the
    // other storage's balance and rows.
    const QByteArray cookie = logIn(kKeeper, kPassword);
    ASSERT_FALSE(cookie.isEmpty());
    const QString item = visibleText(get("/i/BJ-001", cookie));
    EXPECT_TRUE(item.contains(QStringLiteral("物品仓库 10"))) << item.toStdString();
    EXPECT_FALSE(item.contains(kStorageB)) << item.toStdString();
    // One ledger row of each kind here, against two for the administrator.
    EXPECT_EQ(item.count(QStringLiteral("采购入库")), 1);
    EXPECT_EQ(item.count(QStringLiteral("借用出库")), 1);
    // The overdue list is cut to the same storage, so the loan of ZZ-002 in the other storage
    // disappears.
    const QString overdue = visibleText(get("/overdue", cookie));
    EXPECT_TRUE(overdue.contains(QStringLiteral("BJ-001"))) << overdue.toStdString();
    EXPECT_FALSE(overdue.contains(QStringLiteral("ZZ-002"))) << overdue.toStdString();
    EXPECT_FALSE(overdue.contains(kStorageB));
}

TEST_F(WebPagesTest, PicturesComeFromTheDatabase)
{
    const QByteArray jpeg("\xff\xd8\xff\xe0 picture bytes", 20);
    // The same bytes are stored as picture and thumbnail, for BJ-001 only.
    db->dm.myESQL(QStringLiteral("insert into UAPicture (AID, thePicture, theThumb) values (?, ?, ?)"),
                  {pen, jpeg, jpeg});
    const QByteArray cookie = logIn(kAdmin, db->adminPassword());
    // Only an item with a stored picture gets an img tag, which points at /p/ with its code.
    EXPECT_TRUE(text(get("/i/BJ-001", cookie)).contains(QStringLiteral("<img src=\"/p/BJ-001\"")));
    EXPECT_FALSE(text(get("/i/ZZ-002", cookie)).contains(QStringLiteral("<img")));
    const WebReply picture = get("/p/BJ-001", cookie);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/jpeg");
    // The picture is served with a JPEG type and exactly the stored bytes; an item without one
    // gets 404.
    EXPECT_EQ(picture.body, jpeg);
    EXPECT_EQ(get("/p/ZZ-002", cookie).status, 404);
}

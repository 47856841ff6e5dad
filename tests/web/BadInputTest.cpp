// Codes and searches with quotes, percent signs, very long texts, path tricks and invalid
// UTF-8: a page that says so, or 404; never an engine error, never another user's rows.
#include "WebFixture.h"

#include "web/WebInput.h"

using WebBadInputTest = WebFixture;

TEST_F(WebBadInputTest, EveryBadInputGetsAPageThatSaysSo)
{
    const QByteArray cookie = logIn(kKeeper, kPassword);
    ASSERT_FALSE(cookie.isEmpty());
    const QByteArray longText(kLongestInput + 1, 'A');
    struct Case {
        QByteArray path;
        int status;
        const char *says;
    };
    const QList<Case> cases = {
        {"/i/O'Brien", 404, "没有编码为“O'Brien”的物品"},
        {"/i/%27%20OR%20%271%27%3D%271", 404, "没有编码为“' OR '1'='1”的物品"},
        {"/i/%25", 404, "没有编码为“%”的物品"},
        {"/i/BJ%25", 404, "没有编码为“BJ%”的物品"},
        {"/i/" + longText, 400, "输入的内容太长"},
        {"/i/..%2F..%2Fetc%2Fpasswd", 404, "没有编码为“../../etc/passwd”的物品"},
        {"/i/../../etc/passwd", 404, "没有这个页面"},
        {"/i/", 404, "没有这个页面"},
        {"/i/%FF%FE", 400, "不是有效的文字"},
        {"/i/%C3%28", 400, "不是有效的文字"},
        {"/i/A%00B", 400, "不是有效的文字"},
        {"/s?q=%27%22%3C%3E", 200, "没有找到符合“'&quot;&lt;&gt;”的物品"},
        {"/s?q=%252%253", 200, "没有找到符合“%2%3”的物品"},
        {"/s?q=" + longText, 400, "输入的内容太长"},
        {"/s?q=%E7%AC%94%FF", 400, "不是有效的文字"},
        {"/s?q=%0A", 400, "不是有效的文字"},
        {"/s?q=+%20", 200, "扫描物品标签上的二维码"}, // only blanks: the start page
        {"/etc/passwd", 404, "没有这个页面"},
        {"/style.css/../../etc/passwd", 404, "没有这个页面"},
    };
    for (const Case &bad : cases) {
        const WebReply reply = get(bad.path, cookie);
        const QString page = text(reply);
        EXPECT_EQ(reply.status, bad.status) << bad.path.toStdString();
        EXPECT_TRUE(page.contains(QString::fromUtf8(bad.says))) << bad.path.toStdString() << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("<script"))) << bad.path.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("<>"))) << "escaped: " << bad.path.toStdString();
    }
    EXPECT_EQ(service->sessionCount(), 1) << "no engine error ended the session";
}

TEST_F(WebBadInputTest, WildcardSearchesStayInsideTheUsersRows)
{
    const QByteArray cookie = logIn(kKeeper, kPassword);
    // A "%" searches every item, as the program's search boxes do; balances and loans of
    // the other storage stay out of the item pages all the same.
    const QString all = text(get("/s?q=%25", cookie));
    EXPECT_TRUE(all.contains(QStringLiteral("/i/BJ-001")) && all.contains(QStringLiteral("/i/ZZ-002")));
    EXPECT_FALSE(text(get("/i/ZZ-002", cookie)).contains(kStorageB));
    EXPECT_EQ(get("/s?q=_", cookie).status, 200);
}

TEST_F(WebBadInputTest, OversizedAndInvalidLoginFormsAreRefused)
{
    const WebReply huge = service->respond({"POST", "/login", {}, {}, QByteArray(WebService::kLongestBody + 1, 'a'),
                                            QStringLiteral("192.0.2.7")});
    EXPECT_EQ(huge.status, 413);
    const WebReply invalid = service->respond({"POST", "/login", {}, {}, "name=%FF&password=x",
                                               QStringLiteral("192.0.2.7")});
    EXPECT_EQ(invalid.status, 400);
    EXPECT_EQ(get("/", {}).status, 303);
    EXPECT_EQ(service->respond({"DELETE", "/", {}, {}, {}, QStringLiteral("192.0.2.7")}).status, 405);
}

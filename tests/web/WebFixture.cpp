/*
 * Builds a small stock on the test server and the web service that the web tests drive. SetUp
 * writes items, purchases and loans through the test helpers, then adds a storage-bound program
 * user with a server login in one transaction, and only then creates the service on the fixture's
 * clock. logIn and get wrap the service's respond with the same fixed peer address, so every
 * request they make comes from one address.
 */
#include "WebFixture.h"

#include "store/PinyinCode.h"
#include "store/ServerLogins.h"
#include "store/Transaction.h"
#include "support/StockDocuments.h"

#include <QSqlQuery>
#include <QUrl>

void WebFixture::SetUp()
{
    // GTEST_SKIP returns from SetUp, so no database is made and no service exists when the test is
    // skipped.
    if (!onTestServer())
        GTEST_SKIP() << "article-web serves the network edition only";
    db = std::make_unique<TestDatabase>();
    storageB = addTestStorage(*db, kStorageB);
    pen = addTestItem(*db, QStringLiteral("BJ-001"), QStringLiteral("中性笔"));
    paper = addTestItem(*db, QStringLiteral("ZZ-002"), QStringLiteral("复印纸"));
    // Both items get the pinyin code of their stored name, a standard, a unit and warning limits
    // of 5 to 100 with the warning switched on.
    for (int item : {pen, paper}) {
        const QString name = db->value(QStringLiteral("select AName from UArticle where ID=?"), {item}).toString();
        db->dm.myESQL(QStringLiteral("update UArticle set thePY=?, AStandard='0.5mm', AUnit='支', "
                                     "YJMin=5, YJMax=100, theYJ='是' where ID=?"),
                      {PinyinCode(name), item});
    }
    // Storage A receives 12 pens and 3 paper and storage B receives 40 pens, so both storages hold
    // stock before the loans below are issued.
    saveTestDocument(*db, QStringLiteral("UIn_CG"), {{.item = pen, .storage = storageA, .count = 12},
                                                     {.item = paper, .storage = storageA, .count = 3}});
    saveTestDocument(*db, QStringLiteral("UIn_CG"), {{.item = pen, .storage = storageB, .count = 40}});
    // A loan in each storage, both long overdue, and one of today.
    saveTestDocument(*db, QStringLiteral("UOut_JC"), {{.item = pen, .storage = storageA, .count = 2}},
                     QStringLiteral("2020-01-02"));
    saveTestDocument(*db, QStringLiteral("UOut_JC"), {{.item = paper, .storage = storageB, .count = 1}},
                     QStringLiteral("2020-01-03"));
    saveTestDocument(*db, QStringLiteral("UOut_JC"), {{.item = pen, .storage = storageB, .count = 1}},
                     QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    // The user row, its storage grant, the server login and the removal of the administrator's
    // grants are committed together at the end of this block.
    Transaction transaction(db->dm);
    // UPass stays empty because the password checked at login is the one the server login gets
    // from createUserLogin below.
    const int keeper = db->dm.insertRow(QStringLiteral("insert into SUser (UName, UPass, theM, theD, theE) "
                                                       "values (?, '', '否', '否', '否')"),
                                        {kKeeper});
    // The keeper's single SLW row copies the storage's name from SStorage, which binds the keeper
    // to storage A only.
    db->dm.myESQL(QStringLiteral("insert into SLW (UID, SName, SID) select ?, SName, ID from SStorage where ID = ?"),
                  {keeper, storageA});
    createUserLogin(db->dm.database(), kKeeper, kPassword);
    // A new database keeps its administrator to its first storage; here they see all.
    db->dm.myESQL(QStringLiteral("delete from SLW where UID = 1"));
    transaction.commit();

    // The lambda reads `now` on every call, so a test that advances `now` moves the service's
    // clock without rebuilding the service.
    service = std::make_unique<WebService>(settings(), [this] { return now; });
}

WebService::Settings WebFixture::settings(bool secure) const
{
    // current_database() names the database this fixture created, so the service connects to the
    // very data SetUp wrote.
    QSqlQuery name = db->dm.select(QStringLiteral("SELECT current_database()"));
    name.next();
    return {db->location().target, name.value(0).toString(), secure};
}

QByteArray WebFixture::logIn(const QString &name, const QString &password)
{
    const QByteArray body = "name=" + QUrl::toPercentEncoding(name) + "&password=" + QUrl::toPercentEncoding(password)
                            + "&next=%2F";
    const WebReply reply = service->respond({"POST", "/login", {}, {}, body, QStringLiteral("192.0.2.7")});
    const QByteArray cookie = reply.header("Set-Cookie");
    // The Set-Cookie value is cut at its first ';' to leave "article_session=…", which is the form
    // a browser sends back; a refused login (401, 429 or 400) yields an empty cookie.
    return reply.status == 303 ? cookie.left(cookie.indexOf(';')) : QByteArray();
}

WebReply WebFixture::get(const QByteArray &path, const QByteArray &cookie)
{
    // With no '?' the whole path is sent and the query is empty; otherwise "/i/BJ-001?x=1" is sent
    // as path "/i/BJ-001" with query "x=1".
    const qsizetype question = path.indexOf('?');
    return service->respond({"GET", question < 0 ? path : path.left(question),
                             question < 0 ? QByteArray() : path.mid(question + 1), cookie, {},
                             QStringLiteral("192.0.2.7")});
}

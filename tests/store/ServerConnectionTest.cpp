// A server that cannot be used says why in words, and a server that goes away in the
// middle of a save leaves nothing of it behind.
#include "store/DatabaseError.h"
#include "store/NewDatabase.h"
#include "store/TfrmDM.h"
#include "store/LookupModel.h"
#include "store/Transaction.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class ServerConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onTestServer())
            GTEST_SKIP() << "needs the test server";
    }
    // The text of the error that opening `connection` throws.
    static QString openingFailure(const QString &connection)
    {
        AppContext context;
        TfrmDM dm(context);
        try {
            dm.open(DatabaseLocation::fromSetting(connection));
        } catch (const DatabaseError &error) {
            return error.text();
        }
        return {};
    }
    static QString server() { return qEnvironmentVariable("ARTICLE_TEST_DATABASE"); }
};

TEST_F(ServerConnection, EachWayOfFailingSaysWhyInChinese)
{
    TestDatabase db; // a database of the program, and a login with a password on the server
    db.runDdl("DROP ROLE IF EXISTS article_clerk");
    db.runDdl("CREATE ROLE article_clerk LOGIN PASSWORD 'right-one'");
    QString emptyName;
    const QString empty = newServerDatabase(&emptyName);

    const struct {
        QString connection;
        const char *reason;
    } cases[] = {
        {"host=127.0.0.1 port=1 dbname=x user=article", "服务器没有响应"},
        {server() + " dbname=no_such_database", "服务器上没有这个数据库或用户"},
        {db.location().target + " user=article_clerk password=wrong-one", "用户名或密码错误"},
    };
    for (const auto &c : cases) {
        const QString failure = openingFailure(c.connection);
        EXPECT_TRUE(failure.startsWith("无法连接数据库服务器：")) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QString::fromUtf8(c.reason))) << failure.toStdString();
        EXPECT_FALSE(failure.contains("wrong-one")) << "no password is shown";
    }

    // A database without the program's tables opens but is not the program's.
    AppContext context;
    TfrmDM dm(context);
    dm.open(DatabaseLocation::fromSetting(empty));
    EXPECT_FALSE(dm.myCheckData());
    dm.close();
    dropServerDatabase(emptyName);
    db.runDdl("DROP ROLE article_clerk");
}

TEST_F(ServerConnection, AServerThatGoesAwayDuringASaveKeepsNoneOfItAndTheNextActionWorks)
{
    TestDatabase db;
    // The ledger row of the save ends the server's side of the connection.
    db.runDdl("CREATE FUNCTION vanish() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
              "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$");
    db.runDdl("CREATE TRIGGER vanish BEFORE INSERT ON UWList FOR EACH ROW EXECUTE FUNCTION vanish()");
    const int item = db.dm.insertRow("insert into UArticle (theNum, AName) values ('A001', '纸')");
    try {
        Transaction transaction(db.dm);
        db.dm.myESQL("insert into UIn_CG (theNum, myDate, theDel) values ('2603150001', '2026-03-15', 0)");
        db.dm.SaveWare(QString::number(item), "5", "1");
        db.dm.mySaveUWList("采购入库", "2603150001", "1", QString::number(item), "5", "0");
        transaction.commit();
        ADD_FAILURE() << "the save went through";
    } catch (const EngineError &error) {
        EXPECT_EQ(error.text(), "与数据库服务器的连接中断了，本次操作没有保存。请检查网络后重试。");
        EXPECT_FALSE(error.technical().isEmpty());
    }
    // The next save (a header alone: no ledger row) connects again and finds nothing of
    // the one before.
    {
        Transaction again(db.dm);
        db.dm.myESQL("insert into UIn_CG (theNum, myDate, theDel) values ('2603150002', '2026-03-15', 0)");
        again.commit();
    }
    EXPECT_EQ(db.dm.myRetCount("select * from UIn_CG"), 1);
    EXPECT_EQ(db.dm.myRetCount("select * from UWare"), 0);
}

TEST_F(ServerConnection, AnIdleDeskWhoseConnectionTheServerEndedWorksAtItsNextAction)
{
    TestDatabase db;
    AppContext context;
    TfrmDM server(context); // the server's side: it ends the desk's connection
    server.open(db.location());
    const auto endDesksConnection = [&] {
        QSqlQuery pid = db.dm.select("select pg_backend_pid()");
        ASSERT_TRUE(pid.next());
        server.select("select pg_terminate_backend(?)", {pid.value(0)});
        QThread::msleep(200); // the desk's socket hears of it
    };
    // A list read first, a lookup of a window, a save: each works once the connection was
    // opened again, and none of them wrote twice.
    endDesksConnection();
    EXPECT_GT(db.dm.myRetCount("select * from SStorage"), 0);
    endDesksConnection();
    EXPECT_GT(db.dm.DBComStorage()->rowCount(), 0);
    endDesksConnection();
    inWriteTransaction(db.dm, [&] {
        db.dm.myESQL("insert into UIn_CG (theNum, myDate, theDel) values ('2603150001', '2026-03-15', 0)");
    });
    EXPECT_EQ(db.dm.myRetCount("select * from UIn_CG"), 1);
}

} // namespace

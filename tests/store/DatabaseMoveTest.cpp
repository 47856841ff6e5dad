// Moving a database between a file and a server (article-newdb --from), both ways, on a
// small database with documents, balances, ledger, a user, a picture and an attached file.
#include "store/DatabaseMove.h"
#include "store/Passwords.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"
#include "support/StockDocuments.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <gtest/gtest.h>

namespace {

const QByteArray kPicture("picture of the item");
const QByteArray kThumbnail("its thumbnail");
const QByteArray kAttached("%PDF the attached manual");

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray hashOf(const QString &path)
{
    return QCryptographicHash::hash(contentOf(path), QCryptographicHash::Sha256);
}

// An empty database on the test server, dropped at the end with its logins.
struct ServerTarget {
    QString name;
    DatabaseLocation location = DatabaseLocation::fromSetting(newServerDatabase(&name));
    ~ServerTarget() { dropServerDatabase(name); }
};

// Opens a connection to `location`, as `role` with `password` when a role is given.
bool connects(const DatabaseLocation &location, const QString &role = {}, const QString &password = {})
{
    bool opened = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("move-test"));
        configureServerConnection(database, location.target);
        if (!role.isEmpty()) {
            database.setUserName(role);
            database.setPassword(password);
        }
        opened = database.open();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("move-test"));
    return opened;
}

// A data module on a moved database, logged in on the tests' date.
struct Opened {
    AppContext context;
    TfrmDM dm{context};
    explicit Opened(const DatabaseLocation &location)
    {
        context.LoginDate = kTestLoginDate;
        context.CurUserName = QStringLiteral("系统管理员");
        dm.open(location);
    }
    QVariant value(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query = dm.select(statement, values);
        return query.next() ? query.value(0) : QVariant();
    }
    QString nextNumber(const QString &table)
    {
        Transaction transaction(dm);
        return dm.NewNum(table); // rolled back: only the number is wanted
    }
};

class DatabaseMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onTestServer())
            GTEST_SKIP() << "the move needs the test server";
        item = addTestItem(source, QStringLiteral("A-001"), QStringLiteral("订书机"));
        const int other = addTestItem(source, QStringLiteral("A-002"), QStringLiteral("回形针"));
        const int storage = addTestStorage(source, QStringLiteral("二号仓库"));
        purchase = saveTestDocument(source, QStringLiteral("UIn_CG"),
                                    {{item, 1, 10, 2.5}, {other, storage, 3.3333, 0.1}}).number;
        saveTestDocument(source, QStringLiteral("UOut_LY"), {{item, 1, 4, 2.5}});
        saveTestDocument(source, QStringLiteral("UDB"), {{item, 1, 1, 2.5, storage}});
        source.dm.myESQL(QStringLiteral("INSERT INTO SUser (UName, UPass, Remark, thePY, theM, theD, theE) "
                                        "VALUES ('张三', ?, '', 'ZS', '否', '否', '否')"), {hashPassword(QStringLiteral("secret"))});
        source.dm.myESQL(QStringLiteral("INSERT INTO UAFiles (AID, FType, FSize, FName) VALUES (?, 'pdf', 0.01, '说明书.pdf')"),
                         {item});
        // Rows deleted before the move: their IDs are never given again.
        source.dm.myESQL(QStringLiteral("INSERT INTO UAType (theName, Remark) VALUES ('旧类别', '')"));
        source.dm.myESQL(QStringLiteral("DELETE FROM UAType"));
        writeFile(source.folder.filePath(QStringLiteral("Image/%1.jpg").arg(item)), kPicture);
        writeFile(source.folder.filePath(QStringLiteral("Image/%1.jpg_YS.jpg").arg(item)), kThumbnail);
        writeFile(source.folder.filePath(QStringLiteral("Files/%1.pdf").arg(item)), kAttached);
        source.dm.close(); // its log is written into the file, which must stay as it is now
    }

    static void expectAllAgree(const MoveReport &report)
    {
        ASSERT_TRUE(report.success) << report.failure.toStdString() << "\n" << report.technical.toStdString();
        // Every table of the schema but the two that hold pictures and files as content,
        // and those two as the pictures and the files.
        EXPECT_EQ(report.tables.size(), databaseTables().size());
        for (const TableFigures &table : report.tables)
            EXPECT_TRUE(table.agrees()) << table.table.toStdString();
    }

    TestDatabase source{TestEngine::SQLite};
    int item = 0;
    QString purchase;
};

TEST_F(DatabaseMoveTest, FileToServerAndBackKeepsEveryRowCounterPictureAndFile)
{
    const QByteArray fileHash = hashOf(source.databasePath());
    const bool hadLog = QFile::exists(source.databasePath() + QStringLiteral("-wal"));
    ServerTarget server;
    QStringList tablesSeen;
    const MoveReport toServer = moveDatabase(source.location(), server.location,
                                             [&](const QString &table, qint64 done, qint64 total) {
                                                 EXPECT_LE(done, total);
                                                 if (done == total)
                                                     tablesSeen << table;
                                             });
    expectAllAgree(toServer);
    EXPECT_TRUE(tablesSeen.contains(QStringLiteral("UWList")));
    EXPECT_EQ(hashOf(source.databasePath()), fileHash);
    EXPECT_EQ(QFile::exists(source.databasePath() + QStringLiteral("-wal")), hadLog);

    {
        Opened moved(server.location);
        EXPECT_EQ(moved.value(QStringLiteral("SELECT count(*) FROM UWList")).toInt(), 5);
        EXPECT_EQ(moved.value(QStringLiteral("SELECT thePicture FROM UAPicture WHERE AID = ?"), {item}).toByteArray(), kPicture);
        EXPECT_EQ(moved.value(QStringLiteral("SELECT theThumb FROM UAPicture WHERE AID = ?"), {item}).toByteArray(), kThumbnail);
        EXPECT_EQ(moved.value(QStringLiteral("SELECT theData FROM UAFileData WHERE AID = ?"), {item}).toByteArray(), kAttached);
        EXPECT_EQ(moved.value(QStringLiteral("SELECT Total1 FROM UIn_CG WHERE theNum = ?"), {purchase}).toLongLong(),
                  100000 + 33333); // the counts in ten-thousandths
        EXPECT_EQ(moved.nextNumber(QStringLiteral("UIn_CG")), QString::number(purchase.toLongLong() + 1));
        // A new row gets an ID past the deleted one.
        moved.dm.myESQL(QStringLiteral("INSERT INTO UAType (theName, Remark) VALUES ('新类别', '')"));
        EXPECT_EQ(moved.value(QStringLiteral("SELECT ID FROM UAType")).toInt(), 2);
        EXPECT_EQ(moved.value(QStringLiteral("SELECT count(*) FROM SUser WHERE UPass <> ''")).toInt(), 0);
    }
    // Every user a login of their own, with the default password.
    for (const QString &user : {QStringLiteral("系统管理员"), QStringLiteral("张三")}) {
        const QString role = user + QLatin1Char('@') + server.name;
        EXPECT_TRUE(connects(server.location, role, kDefaultPassword)) << role.toStdString();
        EXPECT_FALSE(connects(server.location, role, QStringLiteral("secret"))) << role.toStdString();
    }

    QTemporaryDir back;
    const QString backFile = back.filePath(QStringLiteral("Data/db.edb"));
    const MoveReport toFile = moveDatabase(server.location, DatabaseLocation::sqliteFile(backFile));
    expectAllAgree(toFile);
    EXPECT_EQ(contentOf(back.filePath(QStringLiteral("Image/%1.jpg").arg(item))), kPicture);
    EXPECT_EQ(contentOf(back.filePath(QStringLiteral("Image/%1.jpg_YS.jpg").arg(item))), kThumbnail);
    EXPECT_EQ(contentOf(back.filePath(QStringLiteral("Files/%1.pdf").arg(item))), kAttached);

    Opened file(DatabaseLocation::sqliteFile(backFile));
    EXPECT_EQ(file.value(QStringLiteral("SELECT count(*) FROM UAPicture")).toInt(), 0);
    EXPECT_EQ(file.nextNumber(QStringLiteral("UIn_CG")), QString::number(purchase.toLongLong() + 1));
    EXPECT_EQ(file.value(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'UAType'")).toInt(), 2);
    EXPECT_TRUE(passwordMatches(file.value(QStringLiteral("SELECT UPass FROM SUser WHERE UName = '张三'")).toString(),
                                kDefaultPassword));
    // The totals triggers are back: a new line of the purchase counts on its header.
    file.dm.myESQL(QStringLiteral("INSERT INTO UIn_CG_Bill (theNum, AID, theCount, Remark, myID, theDel, APrice, SID) "
                                  "VALUES (?, ?, 1, '', 3, 0, 1, 1)"), {purchase, item});
    EXPECT_EQ(file.value(QStringLiteral("SELECT Total1 FROM UIn_CG WHERE theNum = ?"), {purchase}).toLongLong(),
              100000 + 33333 + 10000);
}

TEST_F(DatabaseMoveTest, AFailureInTheMiddleKeepsNothing)
{
    // File to server: the ledger holds a value the server cannot take, after most
    // tables have been copied.
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("move-damage"));
        file.setDatabaseName(source.databasePath());
        ASSERT_TRUE(file.open());
        runStatement(file, QStringLiteral("UPDATE UWList SET SID = 'x' WHERE ID = 3"));
        file.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("move-damage"));
    ServerTarget server;
    const MoveReport refused = moveDatabase(source.location(), server.location);
    EXPECT_FALSE(refused.success);
    EXPECT_NE(refused.failure.indexOf(QStringLiteral("UWList")), -1) << refused.failure.toStdString();
    EXPECT_FALSE(connects(server.location, QStringLiteral("张三@") + server.name, kDefaultPassword));
    // Still empty: a second move into it, of good data, is taken.
    TestDatabase good{TestEngine::SQLite};
    good.dm.close();
    expectAllAgree(moveDatabase(good.location(), server.location));

    // Server to file: stopped while the ledger is copied.
    QTemporaryDir back;
    const QString backFile = back.filePath(QStringLiteral("Data/db.edb"));
    const MoveReport stopped = moveDatabase(server.location, DatabaseLocation::sqliteFile(backFile),
                                            [](const QString &table, qint64, qint64) {
                                                if (table == QLatin1String("UWList"))
                                                    throw std::runtime_error("cancelled");
                                            });
    EXPECT_FALSE(stopped.success);
    EXPECT_FALSE(QFile::exists(backFile));
}

TEST_F(DatabaseMoveTest, RefusesATargetThatHoldsData)
{
    TestDatabase used{TestEngine::Server}; // a new database: its first rows are data
    const int users = used.value(QStringLiteral("SELECT count(*) FROM SUser")).toInt();
    const MoveReport intoServer = moveDatabase(source.location(), used.location());
    EXPECT_FALSE(intoServer.success);
    EXPECT_NE(intoServer.failure.indexOf(QStringLiteral("已有数据")), -1) << intoServer.failure.toStdString();
    EXPECT_EQ(used.value(QStringLiteral("SELECT count(*) FROM SUser")).toInt(), users);

    const QByteArray fileHash = hashOf(source.databasePath());
    const MoveReport intoFile = moveDatabase(used.location(), source.location());
    EXPECT_FALSE(intoFile.success);
    EXPECT_EQ(hashOf(source.databasePath()), fileHash);
}

} // namespace

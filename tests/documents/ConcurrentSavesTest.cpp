// Several desks on one database at the same time: the stock taken by two saves at
// once, the same day's numbers from several desks, a save while another desk shows a
// long list or holds a write lock, a save broken off by another desk's lock and run
// again, and what the user sees when it never gets through. Each desk is a data module
// of its own on the test's database (SQLite file or server database), as a second
// program would be.
#include "documents/IssueDocument.h"
#include "documents/LoanReturn.h"
#include "documents/PurchaseIn.h"
#include "documents/TfrmOut_LY.h"
#include "store/DatabaseError.h"
#include "store/LockWait.h"
#include "store/Transaction.h"
#include "support/TestDatabase.h"
#include "ui/LineGridModel.h"
#include "ui/RowsModel.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <atomic>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace {

using namespace IssueDocument;

// A second program on the same database.
struct Desk {
    AppContext context;
    TfrmDM dm{context};
    ScriptedDialogs dialogs;
    AppServices services{context, dm, dialogs};

    explicit Desk(const TestDatabase &db) : context(db.context) { dm.open(db.location()); }
};

struct ConcurrentSaves : ::testing::Test {
    TestDatabase db;

    ConcurrentSaves()
    {
        db.dm.myESQL("insert into SStorage (SName) values ('备用仓库')");
        db.dm.myESQL("insert into UArticle (theNum, AName, AStandard, AUnit, APrice, thePY) values "
                     "('A001', 'A4纸', '80g', '包', 25, 'AZ'), ('A002', '签字笔', '0.5mm', '支', 2.5, 'QZB')");
    }

    QString itemId(const QString &code) { return db.value("select ID from UArticle where theNum=?", {code}).toString(); }
    double balance(const QString &code, const QString &storage = "1")
    {
        return db.dm.myRetKCCount(storage, itemId(code)).toDouble();
    }
    int rowCount(const QString &table) { return db.value("select count(*) from " + table).toInt(); }
};

// A requisition or loan from storage 1 of `quantity` of each item, as the window holds it.
void fillIssue(const Kind &kind, LineGridModel &lines, const QStringList &itemIds, const QString &quantity)
{
    for (int i = 0; i < itemIds.size(); ++i) {
        lines.setCell(i + 1, Code, QStringLiteral("C%1").arg(i));
        lines.setCell(i + 1, Quantity, quantity);
        lines.setCell(i + 1, kind.columns.itemId, itemIds[i]);
    }
}

// Makes a desk give up at once when its write meets another desk's lock, instead of
// waiting for it: on SQLite a busy handler that never waits (and counts how often it
// was asked), on a server a lock timeout of a few milliseconds. `onFirstMeeting` runs
// when the desk first meets the lock (SQLite only). Waiting comes back at the end.
class ImpatientDesk {
public:
    explicit ImpatientDesk(TfrmDM &dm, std::function<void()> onFirstMeeting = {})
        : m_database(dm.database()), m_onServer(dm.engine() == SqlEngine::PostgreSQL),
          m_onFirstMeeting(std::move(onFirstMeeting))
    {
        if (m_onServer)
            QSqlQuery(m_database).exec(QStringLiteral("SET lock_timeout = '20ms'"));
        else
            sqlite3_busy_handler(connection(), &ImpatientDesk::busy, this);
    }
    ~ImpatientDesk()
    {
        if (m_onServer)
            QSqlQuery(m_database).exec(QStringLiteral("RESET lock_timeout"));
        else
            shareFileWithOtherDesks(m_database);
    }
    ImpatientDesk(const ImpatientDesk &) = delete;
    ImpatientDesk &operator=(const ImpatientDesk &) = delete;

    int meetings() const { return m_meetings; }

private:
    sqlite3 *connection() const
    {
        return *static_cast<sqlite3 *const *>(m_database.driver()->handle().constData());
    }
    static int busy(void *desk, int)
    {
        auto *self = static_cast<ImpatientDesk *>(desk);
        if (self->m_meetings++ == 0 && self->m_onFirstMeeting)
            self->m_onFirstMeeting();
        return 0; // give up: the statement fails with SQLITE_BUSY
    }

    QSqlDatabase m_database;
    bool m_onServer;
    std::function<void()> m_onFirstMeeting;
    std::atomic<int> m_meetings = 0;
};

Header issueHeader()
{
    Header header;
    header.storageId = QStringLiteral("1");
    header.storageName = QStringLiteral("物品仓库");
    header.person = header.approver = header.handler = QStringLiteral("张三");
    header.department = QStringLiteral("行政部");
    header.date = kTestLoginDate;
    return header;
}

TEST_F(ConcurrentSaves, TheLastUnitGoesToOneDeskAndTheOtherIsRefusedWithTheStockMessage)
{
    db.dm.SaveWare(itemId("A001"), "1", "1");
    Desk other(db);
    const Kind loan = IssueDocument::loan();
    LineGridModel mine(QStringList(10), loan.columns.count), theirs(QStringList(10), loan.columns.count);
    fillIssue(loan, mine, {itemId("A001")}, "1");
    fillIssue(loan, theirs, {itemId("A001")}, "1");
    // Both windows check while the unit is still there.
    ASSERT_FALSE(check(db.services, loan, issueHeader(), mine));
    ASSERT_FALSE(check(other.services, loan, issueHeader(), theirs));

    save(other.services, loan, issueHeader(), theirs);
    try {
        save(db.services, loan, issueHeader(), mine);
        FAIL() << "the second loan of the last unit was saved";
    } catch (const RefusedSave &refused) {
        EXPECT_EQ(refused.refusal().message, QStringLiteral("C0  的库存不足，不能借用！"));
        EXPECT_EQ(refused.refusal().focus, QStringLiteral("StringGrid1"));
    }
    EXPECT_EQ(balance("A001"), 0);
    EXPECT_EQ(rowCount("UOut_JC"), 1);
    EXPECT_EQ(rowCount("UOut_JC_Bill"), 1);
    EXPECT_EQ(rowCount("UWList"), 1);
}

TEST_F(ConcurrentSaves, TheSameLoanLineReturnedFromTwoDesksIsReturnedOnce)
{
    db.dm.SaveWare(itemId("A001"), "3", "1");
    LineGridModel loanLines(QStringList(10), IssueDocument::loan().columns.count);
    fillIssue(IssueDocument::loan(), loanLines, {itemId("A001")}, "3");
    const QString loanNumber = save(db.services, IssueDocument::loan(), issueHeader(), loanLines);
    const QString loanLine = db.value("select ID from UOut_JC_Bill where theNum=?", {loanNumber}).toString();

    using namespace DocumentLines;
    auto returnAll = [&](LineGridModel &lines) {
        lines.setCell(1, Code, "A001");
        lines.setCell(1, Name, "A4纸");
        lines.setCell(1, Quantity, "3");
        lines.setCell(1, ItemId, itemId("A001"));
        lines.setCell(1, LoanReturn::StorageId, "1");
        lines.setCell(1, LoanReturn::SourceTable, LoanReturn::kLoanLines);
        lines.setCell(1, LoanReturn::SourceLineId, loanLine);
    };
    LoanReturn::Header header;
    header.returner = header.handler = QStringLiteral("张三");
    header.date = kTestLoginDate;
    Desk other(db);
    LineGridModel mine(QStringList(9), LoanReturn::kColumnCount), theirs(QStringList(9), LoanReturn::kColumnCount);
    returnAll(mine);
    returnAll(theirs);
    ASSERT_FALSE(LoanReturn::check(db.services, header, mine));
    ASSERT_FALSE(LoanReturn::check(other.services, header, theirs));

    LoanReturn::save(other.services, header, theirs);
    EXPECT_THROW(LoanReturn::save(db.services, header, mine), RefusedSave);
    EXPECT_EQ(db.value("select GHCount from UOut_JC_Bill where ID=?", {loanLine}).toDouble(), 3);
    EXPECT_EQ(balance("A001"), 3);
    EXPECT_EQ(rowCount("UIn_GH"), 1);
}

// Desks saving purchase-ins at the same moment, each in a thread of its own: the first
// movement of an item into a storage, lines in opposite orders, one number per save.
TEST_F(ConcurrentSaves, DesksSavingAtOnceGetNumbersThatNeverRepeatAndLoseNoQuantity)
{
    constexpr int kDesks = 3;
    constexpr int kSaves = 12;
    const QStringList items = {itemId("A001"), itemId("A002")};
    std::vector<std::future<QStringList>> desks;
    for (int desk = 0; desk < kDesks; ++desk) {
        desks.push_back(std::async(std::launch::async, [this, desk, items] {
            Desk mine(db);
            QStringList numbers;
            for (int save = 0; save < kSaves; ++save) {
                PurchaseIn::Header header;
                header.supplierId = QStringLiteral("1");
                header.purchaser = header.handler = QStringLiteral("张三");
                header.storageId = QString::number(1 + save % 2);
                header.date = kTestLoginDate;
                LineGridModel lines(QStringList(10), PurchaseIn::kColumnCount);
                for (int line = 0; line < items.size(); ++line) {
                    // Odd desks write the lines the other way round.
                    const QString item = items[desk % 2 ? items.size() - 1 - line : line];
                    lines.setCell(line + 1, PurchaseIn::Code, QStringLiteral("C%1").arg(item));
                    lines.setCell(line + 1, PurchaseIn::Price, QStringLiteral("0.1"));
                    lines.setCell(line + 1, PurchaseIn::Quantity, QStringLiteral("1.5"));
                    lines.setCell(line + 1, PurchaseIn::ItemId, item);
                }
                numbers << PurchaseIn::save(mine.services, header, lines);
            }
            return numbers;
        }));
    }
    QStringList numbers;
    for (auto &desk : desks)
        numbers += desk.get();

    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), kDesks * kSaves);
    EXPECT_EQ(rowCount("UIn_CG"), kDesks * kSaves);
    const double perStorage = kDesks * kSaves / 2 * 1.5;
    for (const QString storage : {"1", "2"}) {
        EXPECT_EQ(balance("A001", storage), perStorage);
        EXPECT_EQ(balance("A002", storage), perStorage);
    }
    EXPECT_EQ(rowCount("UWare"), 4);
    // Every ledger row holds the balance after its own movement.
    EXPECT_EQ(db.value("select count(*) from UWList a where KCCount <> (select sum(theIn - theOut) from UWList b "
                       "where b.AID = a.AID and b.SID = a.SID and b.ID <= a.ID)").toInt(), 0);
}

TEST_F(ConcurrentSaves, ASaveWorksWhileAnotherDeskShowsALongListAndThatDeskSavesToo)
{
    db.dm.SaveWare(itemId("A001"), "10", "1");
    {
        Transaction transaction(db.dm);
        for (int i = 0; i < 3 * RowsModel::kFirstPageRows; ++i)
            db.dm.myESQL("insert into UAType (theName) values (?)", {QStringLiteral("分类%1").arg(i)});
        transaction.commit();
    }
    Desk looking(db);
    RowsModel list;
    list.setStatement(looking.dm.database(), {QStringLiteral("select theName"), QStringLiteral(" from UAType where (ID > 0)"),
                                              {}, {OrderKey{QStringLiteral("ID"), false, false, false}}});
    list.fetchMore();
    ASSERT_GT(list.rowCount(), RowsModel::kFirstPageRows);

    const Kind requisition = IssueDocument::requisition();
    LineGridModel lines(QStringList(10), requisition.columns.count);
    fillIssue(requisition, lines, {itemId("A001")}, "1");
    save(db.services, requisition, issueHeader(), lines);
    // The desk that shows the list saves on the same connection the list read from.
    save(looking.services, requisition, issueHeader(), lines);
    EXPECT_EQ(balance("A001"), 8);
    list.fetchMore();
    EXPECT_EQ(list.rowCount(), 3 * RowsModel::kFirstPageRows);
}

TEST_F(ConcurrentSaves, ASaveWaitsForAnotherDesksWriteAndChecksTheStockAfterIt)
{
    const QString item = itemId("A001");
    db.dm.SaveWare(item, "4", "1");
    std::promise<void> locked;
    std::thread writer([this, &locked, item] {
        Desk other(db);
        Transaction transaction(other.dm);
        other.dm.lockBalances({{QStringLiteral("1"), item}});
        other.dm.SaveWare(item, "5", "1");
        other.dm.mySaveUWList("盘盈", QString(), "1", item, "5", "0");
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        transaction.commit();
    });
    locked.get_future().wait();
    // 6 is more than the 4 there were, and no more than the 9 after the other desk's write.
    const Kind requisition = IssueDocument::requisition();
    LineGridModel lines(QStringList(10), requisition.columns.count);
    fillIssue(requisition, lines, {item}, "6");
    EXPECT_NO_THROW(save(db.services, requisition, issueHeader(), lines));
    writer.join();
    EXPECT_EQ(balance("A001"), 3);
    EXPECT_EQ(db.value("select KCCount from UWList order by ID desc limit 1").toDouble(), 3);
}

// A requisition of one unit of each of A001 and A002 from storage 1.
QString requisitionOfBoth(ConcurrentSaves &test)
{
    const Kind requisition = IssueDocument::requisition();
    LineGridModel lines(QStringList(10), requisition.columns.count);
    fillIssue(requisition, lines, {test.itemId("A001"), test.itemId("A002")}, "1");
    return save(test.db.services, requisition, issueHeader(), lines);
}

TEST_F(ConcurrentSaves, ASaveThatFindsTheFileBusyIsRunAgainAndGoesThrough)
{
    if (db.onServer())
        GTEST_SKIP() << "a busy file is SQLite's";
    db.dm.SaveWare(itemId("A001"), "5", "1");
    db.dm.SaveWare(itemId("A002"), "5", "1");
    std::promise<void> locked, metOnce;
    std::thread writer([this, &locked, met = metOnce.get_future()] {
        Desk other(db);
        Transaction transaction(other.dm); // holds the file's write lock
        locked.set_value();
        met.wait_for(std::chrono::seconds(10));
        transaction.commit();
    });
    locked.get_future().wait();
    ImpatientDesk impatient(db.dm, [&metOnce] { metOnce.set_value(); });

    EXPECT_NO_THROW(requisitionOfBoth(*this));
    writer.join();
    EXPECT_GE(impatient.meetings(), 1);
    EXPECT_EQ(balance("A001"), 4);
    EXPECT_EQ(balance("A002"), 4);
    EXPECT_EQ(rowCount("UOut_LY"), 1);
}

// Another desk holds the lock for longer than a save waits: the save waits once, tells
// the waiting window how long it has waited, then gives up with the message and keeps
// nothing (it is not waited for again at every attempt).
TEST_F(ConcurrentSaves, ASaveThatWaitsInVainGivesUpAfterOneWaitAndSaysWhy)
{
    db.dm.SaveWare(itemId("A001"), "5", "1");
    db.dm.SaveWare(itemId("A002"), "5", "1");
    std::promise<void> locked, done;
    std::thread holder([this, &locked, finished = done.get_future()] {
        Desk other(db);
        Transaction transaction(other.dm); // the file's write lock
        if (other.dm.engine() == SqlEngine::PostgreSQL)
            other.dm.select("select ID from UWare for update"); // the balances' rows
        locked.set_value();
        finished.wait_for(std::chrono::milliseconds(3 * kLockWaitMs));
    });
    locked.get_future().wait();
    int notices = 0, longestWait = 0;
    setLockWaitObserver([&](int waitedMs) {
        ++notices;
        longestWait = std::max(longestWait, waitedMs);
    });
    QElapsedTimer clock;
    clock.start();
    try {
        requisitionOfBoth(*this);
        ADD_FAILURE() << "the save went through a held lock";
    } catch (const EngineError &error) {
        EXPECT_EQ(error.text(), "数据正被其他用户使用，本次操作没有保存，请稍后重试。");
    }
    const qint64 waited = clock.elapsed();
    setLockWaitObserver({});
    done.set_value();
    holder.join();
    EXPECT_LT(waited, 2 * kLockWaitMs) << "one wait, not one per attempt";
    if (!db.onServer()) { // a server waits inside the statement, telling nothing
        EXPECT_GT(notices, 10);
        EXPECT_GE(longestWait, kLockWaitMs - 500);
    }
    EXPECT_EQ(rowCount("UOut_LY"), 0);
    EXPECT_EQ(balance("A001"), 5);
}

// The save locks the balance of A001, then that of A002; the other desk holds A002's
// and then asks for A001's. The server breaks the circle by failing the save, which
// waited first; the save runs again once the other desk has committed.
TEST_F(ConcurrentSaves, ADeadlockedSaveIsRunAgainAndGoesThrough)
{
    if (!db.onServer())
        GTEST_SKIP() << "SQLite locks the whole file: desks never hold rows in a circle";
    db.dm.SaveWare(itemId("A001"), "5", "1");
    db.dm.SaveWare(itemId("A002"), "5", "1");
    const int savingBackend = db.value("select pg_backend_pid()").toInt();
    const QString first = itemId("A001"), second = itemId("A002");
    std::promise<void> locked;
    QString otherFailure;
    std::thread other([&] {
        Desk desk(db);
        try {
            Transaction transaction(desk.dm);
            desk.dm.lockBalances({{"1", second}});
            locked.set_value();
            for (int wait = 0; wait < 2000; ++wait) {
                if (desk.dm.myRetCount("select pid from pg_locks where pid=? and not granted", {savingBackend}) > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            desk.dm.lockBalances({{"1", first}});
            desk.dm.SaveWare(first, "3", "1");
            transaction.commit();
        } catch (const DatabaseError &error) {
            otherFailure = error.text();
        }
    });
    locked.get_future().wait();

    EXPECT_NO_THROW(requisitionOfBoth(*this));
    other.join();
    EXPECT_EQ(otherFailure, QString());
    EXPECT_EQ(balance("A001"), 7);
    EXPECT_EQ(balance("A002"), 4);
    EXPECT_EQ(rowCount("UOut_LY"), 1);
    EXPECT_EQ(rowCount("UOut_LY_Bill"), 2);
}

// Another desk holds the balance until every attempt has failed: the user reads why in
// plain words, nothing is saved, and the window keeps the document to save again.
TEST_F(ConcurrentSaves, ASaveThatNeverGetsThroughSaysSoPlainlyAndTheWindowKeepsTheDocument)
{
    db.dm.SaveWare(itemId("A001"), "5", "1");
    db.context.DefaultStorage = "1";
    Desk other(db);
    auto holding = std::make_unique<Transaction>(other.dm);
    other.dm.lockBalances({{"1", itemId("A001")}});

    TfrmOut_LY window(db.services);
    window.show();
    window.findChild<QLineEdit *>("Edit2")->setText("张三");
    window.findChild<QLabel *>("Label3")->setText("行政部");
    window.findChild<QLineEdit *>("Edit3")->setText("李四");
    window.lines().setCell(1, Code, "A001");
    window.lines().setCell(1, Quantity, "2");
    window.lines().setCell(1, IssueDocument::requisition().columns.itemId, itemId("A001"));
    QPushButton *saveButton = window.findChild<QPushButton *>("BitBtn1");
    {
        ImpatientDesk impatient(db.dm);
        try {
            saveButton->click();
            FAIL() << "the save went through a lock held all the time";
        } catch (const EngineError &error) {
            EXPECT_EQ(error.text(), "数据正被其他用户使用，本次操作没有保存，请稍后重试。");
            EXPECT_FALSE(error.text().contains(QRegularExpression("[A-Za-z]"))) << error.text().toStdString();
        }
        if (!db.onServer()) {
            EXPECT_EQ(impatient.meetings(), kWriteAttempts);
        }
    }
    EXPECT_EQ(rowCount("UOut_LY") + rowCount("UOut_LY_Bill") + rowCount("UWList"), 0);
    EXPECT_EQ(balance("A001"), 5);
    EXPECT_EQ(window.lines().cell(1, Code), "A001");
    EXPECT_EQ(window.lines().cell(1, Quantity), "2");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit2")->text(), "张三");

    holding->commit();
    db.dialogs.clear();
    saveButton->click();
    EXPECT_EQ(db.dialogs.texts().value(0), "领用出库单 保存成功！");
    EXPECT_EQ(balance("A001"), 3);
    EXPECT_EQ(rowCount("UOut_LY_Bill"), 1);
}

} // namespace

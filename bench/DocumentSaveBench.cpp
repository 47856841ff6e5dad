// 99-line saves of a loan (IssueDocument::save), a purchase-in (PurchaseIn::save) and a
// transfer (Transfer::save) against the same statements run bare (prepared once, bound
// and run per line) in one transaction, on a new database file ("/File") and, when
// ARTICLE_BENCH_DATABASE names a server's administrator connection (libpq text), on a
// new database made there for each benchmark and dropped after it ("/Server"); the
// loan and the purchase-in also on a copy of the ten-year database ("/LargeFile"), and of
// the server database that ARTICLE_BENCH_LARGE_DATABASE names ("/LargeServer": the
// benchmark must then run before any other opens that database, which the copy needs).
// "/ServerUser" saves on a new server database as a desk does, logged in as the program
// user's own login, under the rules the server keeps for every program user.
#include "BenchServer.h"
#include "documents/IssueDocument.h"
#include "documents/PurchaseIn.h"
#include "documents/Transfer.h"
#include "store/LedgerKinds.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/LineGridModel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr int kLines = 99;

// A new database with 99 items, each with plenty in storage 1 (booked as an import's
// opening stock, so balances and ledger agree), and a second storage for transfers.
struct SaveSetup : BenchDatabase {
    explicit SaveSetup(Engine engine) : BenchDatabase(engine)
    {
        Transaction transaction(dm.database());
        dm.myESQL(QStringLiteral("insert into SStorage (SName) values ('备品仓库')"));
        QList<TfrmDM::Movement> stock;
        for (int item = 1; item <= kLines; ++item) {
            dm.myESQL(QStringLiteral("insert into UArticle (theNum, AName, APrice) values (?, ?, 2.5)"),
                      {QStringLiteral("A%1").arg(item), QStringLiteral("物品%1").arg(item)});
            stock.append({{QStringLiteral("1"), QString::number(item)}, 1000000, 0, LedgerKind::ItemImported, QString()});
        }
        dm.bookMovements(stock);
        // The administrator works in every storage.
        dm.myESQL(QStringLiteral("delete from SLW"));
        transaction.commit();
    }
};

// The bare statements: each prepared once, then bound and run with its values.
QSqlQuery prepareOnce(const QSqlDatabase &db, const char *statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromLatin1(statement)))
        throw std::runtime_error(query.lastError().text().toStdString());
    return query;
}

void run(QSqlQuery &query, const QVariantList &values)
{
    execPrepared(query, query.lastQuery(), values);
}

IssueDocument::Header loanHeader()
{
    IssueDocument::Header header;
    header.storageId = QStringLiteral("1");
    header.storageName = QStringLiteral("物品仓库");
    header.date = QStringLiteral("2026-03-15");
    header.person = header.approver = header.handler = QStringLiteral("张三");
    header.department = QStringLiteral("行政部");
    return header;
}

void BM_LoanSave99Lines(benchmark::State &state, Engine engine)
{
    SaveSetup setup(engine);
    const IssueDocument::Kind kind = IssueDocument::loan();
    LineGridModel lines(QStringList(10), kind.columns.count);
    for (int line = 1; line <= kLines; ++line) {
        lines.setCell(line, IssueDocument::Code, QStringLiteral("A%1").arg(line));
        lines.setCell(line, IssueDocument::Price, QStringLiteral("2.5"));
        lines.setCell(line, IssueDocument::Quantity, QStringLiteral("1"));
        lines.setCell(line, kind.columns.loanDays, QStringLiteral("7"));
        lines.setCell(line, kind.columns.itemId, QString::number(line));
    }
    const IssueDocument::Header header = loanHeader();
    for (auto _ : state)
        IssueDocument::save(setup.services, kind, header, lines);
}
// The statements of the same save, each prepared once and run with its values.
void BM_LoanSave99LinesBare(benchmark::State &state, Engine engine)
{
    SaveSetup setup(engine);
    QSqlDatabase db = setup.dm.database();
    QSqlQuery count = prepareOnce(db, "select ID from UOut_JC Where theDate=?");
    QSqlQuery header = prepareOnce(
        db, "insert into UOut_JC(theNum,theLYPro,thePZPro,myDate,theUser,Remark,theBGPro,DName,"
            "theDate,theDel,SName) Values(?,?,?,?,?,?,?,?,?,0,?)");
    QSqlQuery wareRows = prepareOnce(db, "select ID from UWare where AID=? AND SID=?");
    QSqlQuery ware = prepareOnce(db, "update UWare Set WCount=round(WCount+?, 4) Where AID=? AND SID=?");
    QSqlQuery line = prepareOnce(
        db, "insert into UOut_JC_Bill(theNum,AID,SID,theCount,Remark,myID,thePrice,theDel,GHCount,"
            "theGH) Values(?,?,?,?,?,?,?,0,0,?)");
    QSqlQuery balance = prepareOnce(db, "select WCount from UWare Where sid=? and aid=?");
    QSqlQuery ledger = prepareOnce(
        db, "INSERT INTO UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, KCCount) "
            "VALUES(?,?,?,?,?,?,?,?,?)");
    const QString date = QStringLiteral("2026-03-15");
    const QString person = QStringLiteral("张三");
    for (auto _ : state) {
        Transaction transaction(db);
        run(count, {date});
        int rows = 0;
        while (count.next())
            ++rows;
        const QString number = QStringLiteral("260315%1").arg(rows + 1, 4, 10, QLatin1Char('0'));
        run(header, {number, person, person, date, person, QString(), person, person, date, QStringLiteral("物品仓库")});
        for (int item = 1; item <= kLines; ++item) {
            run(wareRows, {item, 1});
            while (wareRows.next()) {
            }
            run(ware, {-1.0, item, 1});
            run(line, {number, item, 1, 1.0, QString(), item, 2.5, 7});
            run(balance, {1, item});
            double kc = 0;
            while (balance.next())
                kc = balance.value(0).toDouble();
            run(ledger, {QStringLiteral("借用出库"), number, 1, item, 0.0, 1.0, date, person, kc});
        }
        transaction.commit();
    }
}
void BM_PurchaseSave99Lines(benchmark::State &state, Engine engine)
{
    SaveSetup setup(engine);
    LineGridModel lines(QStringList(9), PurchaseIn::kColumnCount);
    for (int line = 1; line <= kLines; ++line) {
        lines.setCell(line, PurchaseIn::Code, QStringLiteral("A%1").arg(line));
        lines.setCell(line, PurchaseIn::Price, QStringLiteral("2.5"));
        lines.setCell(line, PurchaseIn::Quantity, QStringLiteral("1"));
        lines.setCell(line, PurchaseIn::ItemId, QString::number(line));
    }
    PurchaseIn::Header header;
    header.supplierId = QStringLiteral("1");
    header.purchaser = header.handler = QStringLiteral("张三");
    header.storageId = QStringLiteral("1");
    header.storageName = QStringLiteral("物品仓库");
    header.date = QStringLiteral("2026-03-15");
    for (auto _ : state)
        PurchaseIn::save(setup.services, header, lines);
}
void BM_PurchaseSave99LinesBare(benchmark::State &state, Engine engine)
{
    SaveSetup setup(engine);
    QSqlDatabase db = setup.dm.database();
    QSqlQuery count = prepareOnce(db, "select ID from UIn_CG Where theDate=?");
    QSqlQuery header = prepareOnce(
        db, "insert into UIn_CG(theNum,theUser,myDate,theCGPro,theBGPro,MID,SID,Remark,theDate,"
            "theDel,SName) Values(?,?,?,?,?,?,?,?,?,0,?)");
    QSqlQuery wareRows = prepareOnce(db, "select ID from UWare where AID=? AND SID=?");
    QSqlQuery ware = prepareOnce(db, "update UWare Set WCount=round(WCount+?, 4) Where AID=? AND SID=?");
    QSqlQuery line = prepareOnce(
        db, "insert into UIn_CG_Bill(theNum,AID,APrice,theCount,SID,Remark,myID,theDel) "
            "Values(?,?,?,?,?,?,?,0)");
    QSqlQuery price = prepareOnce(db, "Update UArticle Set APrice=? Where ID=?");
    QSqlQuery balance = prepareOnce(db, "select WCount from UWare Where sid=? and aid=?");
    QSqlQuery ledger = prepareOnce(
        db, "INSERT INTO UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, KCCount) "
            "VALUES(?,?,?,?,?,?,?,?,?)");
    const QString date = QStringLiteral("2026-03-15");
    const QString person = QStringLiteral("张三");
    for (auto _ : state) {
        Transaction transaction(db);
        run(count, {date});
        int rows = 0;
        while (count.next())
            ++rows;
        const QString number = QStringLiteral("260315%1").arg(rows + 1, 4, 10, QLatin1Char('0'));
        run(header, {number, person, date, person, person, 1, 1, QString(), date, QStringLiteral("物品仓库")});
        for (int item = 1; item <= kLines; ++item) {
            run(wareRows, {item, 1});
            while (wareRows.next()) {
            }
            run(ware, {1.0, item, 1});
            run(line, {number, item, 2.5, 1.0, 1, QString(), item});
            run(price, {2.5, item});
            run(balance, {1, item});
            double kc = 0;
            while (balance.next())
                kc = balance.value(0).toDouble();
            run(ledger, {QStringLiteral("采购入库"), number, 1, item, 1.0, 0.0, date, person, kc});
        }
        transaction.commit();
    }
}
// A 99-line transfer from storage 1 to storage 2: two balances and two ledger rows per
// line, through Transfer::save against the same statements run bare.
Transfer::Header transferHeader()
{
    return {QStringLiteral("1"), QStringLiteral("物品仓库"), QStringLiteral("2"), QStringLiteral("备品仓库"),
            QStringLiteral("张三"), QStringLiteral("2026-03-15"), QString()};
}

void BM_TransferSave99Lines(benchmark::State &state, Engine engine)
{
    SaveSetup setup(engine);
    LineGridModel lines(QStringList(9), Transfer::kColumnCount);
    for (int line = 1; line <= kLines; ++line) {
        lines.setCell(line, DocumentLines::Code, QStringLiteral("A%1").arg(line));
        lines.setCell(line, DocumentLines::Price, QStringLiteral("2.5"));
        lines.setCell(line, DocumentLines::Quantity, QStringLiteral("1"));
        lines.setCell(line, DocumentLines::ItemId, QString::number(line));
    }
    const Transfer::Header header = transferHeader();
    for (auto _ : state)
        Transfer::save(setup.services, header, lines);
}
void BM_TransferSave99LinesBare(benchmark::State &state, Engine engine)
{
    SaveSetup setup(engine);
    QSqlDatabase db = setup.dm.database();
    QSqlQuery count = prepareOnce(db, "select ID from UDB Where theDate=?");
    QSqlQuery header = prepareOnce(
        db, "insert into UDB(theNum,theUser,myDate,theBGPro,DBName,RKName,Remark,theDate,theDel) "
            "Values(?,?,?,?,?,?,?,?,0)");
    QSqlQuery wareRows = prepareOnce(db, "select ID from UWare where AID=? AND SID=?");
    QSqlQuery ware = prepareOnce(db, "update UWare Set WCount=round(WCount+?, 4) Where AID=? AND SID=?");
    QSqlQuery newWare = prepareOnce(db, "insert into UWare(AID,WCount,SID) Values(?,?,?)");
    QSqlQuery balance = prepareOnce(db, "select WCount from UWare Where sid=? and aid=?");
    QSqlQuery ledger = prepareOnce(
        db, "INSERT INTO UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, KCCount) "
            "VALUES(?,?,?,?,?,?,?,?,?)");
    QSqlQuery line = prepareOnce(
        db, "insert into UDB_Bill(theNum,AID,theCount,thePrice,Remark,myID,DBID,RKID,theDel) "
            "Values(?,?,?,?,?,?,?,?,0)");
    const QString date = QStringLiteral("2026-03-15");
    const QString person = QStringLiteral("张三");
    // One booking: the balance row looked up, changed or created, and the ledger row.
    const auto book = [&](const QString &number, int item, int storage, double change, const char *kind) {
        run(wareRows, {item, storage});
        const bool exists = wareRows.next();
        wareRows.finish();
        if (exists)
            run(ware, {change, item, storage});
        else
            run(newWare, {item, change, storage});
        run(balance, {storage, item});
        const double kc = balance.next() ? balance.value(0).toDouble() : 0;
        balance.finish();
        run(ledger, {QString::fromUtf8(kind), number, storage, item, change > 0 ? change : 0.0,
                     change < 0 ? -change : 0.0, date, person, kc});
    };
    for (auto _ : state) {
        Transaction transaction(db);
        run(count, {date});
        int rows = 0;
        while (count.next())
            ++rows;
        const QString number = QStringLiteral("260315%1").arg(rows + 1, 4, 10, QLatin1Char('0'));
        run(header, {number, person, date, person, QStringLiteral("物品仓库"), QStringLiteral("备品仓库"), QString(), date});
        for (int item = 1; item <= kLines; ++item) {
            book(number, item, 1, -1.0, "调拨出库");
            book(number, item, 2, 1.0, "调拨入库");
            run(line, {number, item, 1.0, 2.5, QString(), item, 1, 2});
        }
        transaction.commit();
    }
}
// Each save on a new file and, when a server is named, on a new server database.
[[maybe_unused]] const bool registered = [] {
    const std::pair<const char *, void (*)(benchmark::State &, Engine)> saves[] = {
        {"BM_LoanSave99Lines", BM_LoanSave99Lines},
        {"BM_LoanSave99LinesBare", BM_LoanSave99LinesBare},
        {"BM_PurchaseSave99Lines", BM_PurchaseSave99Lines},
        {"BM_PurchaseSave99LinesBare", BM_PurchaseSave99LinesBare},
        {"BM_TransferSave99Lines", BM_TransferSave99Lines},
        {"BM_TransferSave99LinesBare", BM_TransferSave99LinesBare},
    };
    const bool server = !benchServerAdmin().isEmpty();
    for (const auto &[name, save] : saves) {
        benchmark::RegisterBenchmark((std::string(name) + "/File").c_str(),
                                     [save](benchmark::State &state) { save(state, Engine::File); })
            ->Unit(benchmark::kMillisecond);
        if (server)
            benchmark::RegisterBenchmark((std::string(name) + "/Server").c_str(),
                                         [save](benchmark::State &state) { save(state, Engine::Server); })
                ->Unit(benchmark::kMillisecond);
    }
    // The program's saves as a desk makes them: as the program user's own login.
    for (const auto &[name, save] : {saves[0], saves[2], saves[4]}) {
        if (server)
            benchmark::RegisterBenchmark((std::string(name) + "/ServerUser").c_str(),
                                         [save](benchmark::State &state) { save(state, Engine::ServerUser); })
                ->Unit(benchmark::kMillisecond);
    }
    // The same saves on a copy of the ten-year database: what its size adds.
    for (const auto &[name, save] : {saves[0], saves[2]}) {
        benchmark::RegisterBenchmark((std::string(name) + "/LargeFile").c_str(),
                                     [save](benchmark::State &state) { save(state, Engine::LargeFile); })
            ->Unit(benchmark::kMillisecond);
        if (largeServerDatabaseGiven())
            benchmark::RegisterBenchmark((std::string(name) + "/LargeServer").c_str(),
                                         [save](benchmark::State &state) { save(state, Engine::LargeServer); })
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

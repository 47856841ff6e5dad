/*
 * Builds one fixed set of documents in a test database, so that the parity tests can save the same
 * set on each engine and compare the results. saveParityDocuments adds categories, departments,
 * people, a supplier, seven catalogue items and two more storages. It then saves a request, four
 * purchases, issues of several kinds, two partial returns, a transfer and a surplus, each through
 * its own check and save, and finally deletes one transfer line and a whole purchase. A refused
 * check or delete throws std::runtime_error. The returns and deletes look up line IDs of documents
 * saved earlier, so the steps must run in this order. The figures include fractional quantities,
 * small prices whose products are inexact in binary floating point, prices in the millions, and
 * texts containing quotes and %.
 */
#include "ParityDocuments.h"

#include "documents/IssueDocument.h"
#include "documents/LoanReturn.h"
#include "documents/PurchaseIn.h"
#include "documents/Request.h"
#include "documents/SurplusIn.h"
#include "documents/Transfer.h"
#include "queries/DocumentDeletes.h"
#include "queries/QueryKinds.h"
#include "support/StockDocuments.h"
#include "ui/LineGridModel.h"

#include <QHash>
#include <QSqlQuery>
#include <stdexcept>

namespace {

using DocumentLines::Code;
using DocumentLines::ItemId;
using DocumentLines::Name;
using DocumentLines::Price;
using DocumentLines::Quantity;
using DocumentLines::Remark;

// A storage as document headers take it: its ID as text, plus its name.
struct Storage {
    QString id;
    QString name;
};

// The catalogue items by code: 中 sorts before 阿 by code point and after it by pinyin;
// Latin names and codes in both letter cases, and with punctuation, which sorts before
// digits on the server.
struct Catalogue {
    // Item ID by code, as the insert returned it; it is written into each line's ID column.
    QHash<QString, int> ids;
    // Item name by code; it fills each line's name cell.
    QHash<QString, QString> names;
};

Catalogue addItems(TestDatabase &db)
{
    const struct {
        const char *code, *category, *name, *standard, *unit;
        double price;
    } items[] = {
        {"A001", "办公用品", "中性笔", "0.5mm", "支", 1.5},
        {"a002", "办公用品", "阿胶贴", "", "盒", 0.2},
        {"0012", "办公用品", "铅笔", "HB", "支", 0.1},
        {"B003", "工具", "Zebra标签", "O'Neil 100%", "卷", 99999.99},
        {"b004", "工具", "apple箱", "大", "个", 2.5},
        {"C005", "办公用品", "橡皮", "", "块", 0.3},
        {"_006", "工具", "(备用) 电池", "AA", "节", 4.5},
    };
    Catalogue catalogue;
    for (const auto &item : items) {
        const QString code = QString::fromUtf8(item.code);
        catalogue.names[code] = QString::fromUtf8(item.name);
        // The value insertRow returns is kept as the item's ID.
        catalogue.ids[code] = db.dm.insertRow(
            "insert into UArticle (theNum, AType, AName, AStandard, AUnit, APrice, thePY, Remark) "
            "values (?, ?, ?, ?, ?, ?, '', '')",
            {code, QString::fromUtf8(item.category), catalogue.names[code], QString::fromUtf8(item.standard),
             QString::fromUtf8(item.unit), item.price});
    }
    return catalogue;
}

void addPeople(TestDatabase &db)
{
    db.dm.myESQL("insert into UAType (theName) values ('办公用品'), ('工具')");
    db.dm.myESQL("insert into SDepartment (DName) values ('行政部'), ('财务部')");
    // The doubled quote in 'O''Brien' is SQL escaping, so the stored name is O'Brien.
    db.dm.myESQL("insert into SPerson (DName, PName) values ('行政部', '张三'), ('财务部', 'O''Brien'), "
                 "('财务部', '李四'), ('行政部', 'alice')");
    db.dm.myESQL("insert into UMerchant (MName, thePY) values ('北京文具', 'BJWJ')");
}

// One grid line as a window holds it after an item was picked and the figures typed.
struct GridLine {
    QString code;
    QString price;
    QString quantity;
    QString remark = {};
};

// Fills grid lines 1, 2, … with `lines`; the item ID goes into `itemIdColumn`.
void fillLines(LineGridModel &grid, const Catalogue &catalogue, const QList<GridLine> &lines,
               int itemIdColumn = ItemId)
{
    // The counter is incremented before each line is written, so the lines go into grid rows 1, 2,
    // 3 and row 0 is never touched.
    int row = 0;
    for (const GridLine &line : lines) {
        ++row;
        grid.setCell(row, Code, line.code);
        // A code missing from the catalogue yields an empty name and ID 0, the QHash::value
        // defaults.
        grid.setCell(row, Name, catalogue.names.value(line.code));
        grid.setCell(row, Price, line.price);
        grid.setCell(row, Quantity, line.quantity);
        grid.setCell(row, Remark, line.remark);
        // The ID column differs between document kinds, which is why the caller passes it in.
        grid.setCell(row, itemIdColumn, QString::number(catalogue.ids.value(line.code)));
    }
}

// A refused save stops the comparison: both engines must take every document.
template <typename Failure>
void accepted(const std::optional<Failure> &failure)
{
    // A non-empty optional means the check refused the document; its message goes into the
    // exception.
    if (failure)
        throw std::runtime_error("save refused: " + failure->message.toStdString());
}

QString purchase(AppServices &services, const Catalogue &catalogue, const Storage &storage, const QString &date,
                 const QList<GridLine> &lines)
{
    PurchaseIn::Header header;
    header.supplierName = "北京文具";
    header.purchaser = "张三";
    header.handler = "李四";
    header.storageId = storage.id;
    header.storageName = storage.name;
    header.date = date;
    // Nine empty titles with PurchaseIn::kColumnCount columns, the same shape used for each
    // document grid in this file.
    LineGridModel grid(QStringList(9), PurchaseIn::kColumnCount);
    fillLines(grid, catalogue, lines, PurchaseIn::ItemId);
    accepted(PurchaseIn::check(services, header, grid));
    return PurchaseIn::save(services, header, grid);
}

QString issue(AppServices &services, const IssueDocument::Kind &kind, const Catalogue &catalogue,
              const Storage &storage, const QString &person, const QString &department, const QString &date,
              const QList<GridLine> &lines)
{
    IssueDocument::Header header;
    header.storageId = storage.id;
    header.storageName = storage.name;
    header.date = date;
    header.person = person;
    header.department = department;
    header.approver = "王五";
    header.handler = "李四";
    header.supplierId = "1";
    header.supplierName = "北京文具";
    LineGridModel grid(QStringList(9), kind.columns.count);
    fillLines(grid, catalogue, lines, kind.columns.itemId);
    // Only kinds whose column set has a loan-days column (index ≥ 0) fill it, with 30 days on
    // every line.
    if (kind.columns.loanDays >= 0) {
        for (int line = 1; line <= lines.size(); ++line)
            grid.setCell(line, kind.columns.loanDays, "30");
    }
    accepted(IssueDocument::check(services, kind, header, grid));
    return IssueDocument::save(services, kind, header, grid);
}

QList<int> lineIds(TestDatabase &db, const QString &table, const QString &number)
{
    QList<int> ids;
    // Line IDs of document `number` in `table`, ordered by myID; the table name is spliced into
    // the text and the number is bound.
    QSqlQuery query = db.dm.select(QString("select ID from %1 where theNum=? order by myID").arg(table), {number});
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

// A return of part of issue lines, each line picked in the open-issue lookup and its
// quantity typed over.
struct ReturnedLine {
    int issueLine;
    QString quantity;
};

QString giveBack(TestDatabase &db, LoanReturn::IssueKind kind, const QString &returner, const QString &date,
                 const QList<ReturnedLine> &returned)
{
    LineGridModel grid(QStringList(9), LoanReturn::kColumnCount);
    int row = 0;
    for (const ReturnedLine &line : returned) {
        const BoundStatement statement = LoanReturn::issueLine(kind, QString::number(line.issueLine));
        QSqlQuery record = db.dm.select(statement.text, statement.values);
        // If the lookup finds no open issue line with that ID, the return cannot be built, so the
        // build stops here.
        if (!record.next())
            throw std::runtime_error("no open issue line");
        // writeLine fills the row from the looked-up record by column name; the quantity is then
        // overwritten with the part being returned, for example 0.5 of a loan line for 2.
        LoanReturn::writeLine(grid, ++row, kind, [&record](const QString &column) { return record.value(column); },
                              false);
        grid.setCell(row, Quantity, line.quantity);
    }
    LoanReturn::Header header{returner, "李四", date, "部分归还"};
    accepted(LoanReturn::check(db.services, header, grid));
    return LoanReturn::save(db.services, header, grid);
}

void deleted(const std::optional<QString> &refusal)
{
    if (refusal)
        throw std::runtime_error("delete refused: " + refusal->toStdString());
}

} // namespace

QStringList parityStorages()
{
    // The main storage and the two added by saveParityDocuments; the context's UserStorages is set
    // to this list.
    return {"物品仓库", "一号库", "B仓"};
}

void saveParityDocuments(TestDatabase &db)
{
    db.context.OrgName = "测试单位";
    db.context.UserStorages = parityStorages();
    addPeople(db);
    const Catalogue items = addItems(db);
    const Storage main{"1", "物品仓库"};
    // addTestStorage's result becomes the storage ID in text form, while the main storage is taken
    // as ID "1".
    const Storage first{QString::number(addTestStorage(db, "一号库")), "一号库"};
    const Storage annex{QString::number(addTestStorage(db, "B仓")), "B仓"};
    AppServices &services = db.services;

    // The request is checked from its header and lines alone; its third line has an empty price.
    Request::Header request{"张三", "行政部", "李四", "2026-02-28", "急用"};
    LineGridModel requested(QStringList(9), Request::kColumnCount);
    fillLines(requested, items, {{"A001", "0.1", "10"}, {"b004", "0.2", "3"}, {"C005", "", "0.3"}});
    accepted(Request::check(request, requested));
    Request::save(services, request, requested);

    // The only document dated in 2025; its third line has quantity 0.2 and a remark with a quote
    // and %.
    purchase(services, items, main, "2025-12-31",
             {{"A001", "0.1", "100"}, {"a002", "0.2", "50"}, {"0012", "0.1", "0.2", "O'Brien 100%"}});
    // Three B003 lines of about 16.3 million each add up to 48890431.40, a large total that must
    // match exactly on both engines.
    purchase(services, items, first, "2026-01-31",
             {{"B003", "16296810.47", "1"}, {"B003", "16296810.47", "1"}, {"B003", "16296810.46", "1"},
              {"b004", "99999.99", "3"}});
    purchase(services, items, annex, "2026-03-01",
             {{"C005", "0.2", "0.1"}, {"C005", "0.1", "0.2"}, {"_006", "4.5", "2"}});
    // This purchase is kept only so that it can be deleted at the end.
    const QString mistaken = purchase(services, items, annex, "2026-03-01", {{"0012", "9.99", "5"}});

    issue(services, IssueDocument::returnToSupplier(), items, main, "张三", "", "2026-03-01", {{"A001", "0.1", "0.3"}});
    const QString requisition = issue(services, IssueDocument::requisition(), items, main, "O'Brien", "财务部",
                                      "2026-02-28", {{"A001", "0.1", "0.1"}, {"a002", "0.2", "0.2"}});
    issue(services, IssueDocument::requisition(), items, first, "alice", "行政部", "2026-03-10",
          {{"b004", "99999.99", "1"}});
    const QString loan = issue(services, IssueDocument::loan(), items, first, "李四", "财务部", "2026-03-01",
                               {{"B003", "16296810.47", "1"}, {"b004", "99999.99", "2"}});
    // A damage issue with both the person and the department left empty.
    issue(services, IssueDocument::damage(), items, main, "", "", "2026-03-15", {{"A001", "0.1", "0.1"}});

    const QList<int> loanLines = lineIds(db, "UOut_JC_Bill", loan);
    giveBack(db, LoanReturn::IssueKind::Loan, "李四", "2026-03-15", {{loanLines[0], "1"}, {loanLines[1], "0.5"}});
    giveBack(db, LoanReturn::IssueKind::Requisition, "O'Brien", "2026-03-15",
             {{lineIds(db, "UOut_LY_Bill", requisition)[1], "0.1"}});

    Transfer::Header transfer{main.id, main.name, first.id, first.name, "李四", "2026-03-10", ""};
    LineGridModel moved(QStringList(9), Transfer::kColumnCount);
    fillLines(moved, items, {{"A001", "0.1", "0.2"}, {"0012", "0.1", "0.1"}, {"a002", "0.2", "10"}});
    accepted(Transfer::check(services, transfer, moved));
    const QString transferred = Transfer::save(services, transfer, moved);

    SurplusIn::Header surplus{annex.id, annex.name, "王五", "李四", "2026-02-28", ""};
    LineGridModel found(QStringList(9), SurplusIn::kColumnCount);
    fillLines(found, items, {{"0012", "0.1", "0.3"}, {"C005", "0.3", "0.2"}});
    accepted(SurplusIn::check(surplus, found));
    SurplusIn::save(services, surplus, found);

    deleted(deleteLine(services, queryKind("TfrmDB_Q"), lineIds(db, "UDB_Bill", transferred)[2]));
    // Each line of the mistaken purchase is deleted, then the document itself.
    for (int line : lineIds(db, "UIn_CG_Bill", mistaken))
        deleted(deleteLine(services, queryKind("TfrmIn_CG_Q"), line));
    deleted(deleteDocument(services, queryKind("TfrmIn_CG_Q"), mistaken));
}

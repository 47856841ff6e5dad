/*
 * Checks and saves a purchase-in document: a supplier header plus grid lines that each add stock
 * of an item to one storage. check fills a missing supplier ID by finding or adding a merchant,
 * then validates the header fields and the lines. save runs in one write transaction: it finds or
 * creates each line's item, numbers the UIn_CG header, inserts the lines, adds to linked request
 * lines, updates item prices and books the stock movements. The item IDs it resolves are written
 * back to the grid only after the transaction returns.
 */
#include "documents/PurchaseIn.h"

#include "documents/DocumentLines.h"
#include "store/AppContext.h"
#include "store/LedgerKinds.h"
#include "store/Numbers.h"
#include "store/PinyinCode.h"
#include "store/SqlStatement.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/LineGridModel.h"

#include <QHash>
#include <map>

namespace PurchaseIn {

namespace {

bool hasCode(const LineGridModel &lines, int line)
{
    return !lines.cell(line, Code).isEmpty();
}

std::optional<CheckFailure> checkLines(const LineGridModel &lines)
{
    bool any = false;
    // Lines are numbered from 1 to kLines inclusive, and a line counts as filled when its code
    // cell is not empty.
    for (int line = 1; line <= LineGridModel::kLines; ++line)
        any = any || hasCode(lines, line);
    if (!any)
        return CheckFailure{QStringLiteral("采购入库明细 不能为空！"), Focus::Grid};

    // Quantities of all lines are checked before any price, so a bad quantity on a late line is
    // reported ahead of a bad price on an early one.
    for (int line = 1; line <= LineGridModel::kLines; ++line) {
        if (!hasCode(lines, line))
            continue;
        const QString label = lines.cell(line, Code) + QLatin1Char(' ') + lines.cell(line, Name);
        // A code alone names no item: the save would create one without a name.
        if (std::optional<QString> refusal = DocumentLines::unchosenItemRefusal(lines, line))
            return CheckFailure{*refusal, Focus::Grid};
        const std::optional<double> quantity = parseNumber(lines.cell(line, Quantity));
        if (!quantity)
            return CheckFailure{label + QStringLiteral(" 数量不是有效的数字！"), Focus::Grid};
        // The rounded quantity is tested, so a quantity that roundMoney takes to zero is refused
        // like a zero.
        if (roundMoney(*quantity) <= 0)
            return CheckFailure{label + QStringLiteral(" 数量不能小于或等于0！"), Focus::Grid};
    }
    for (int line = 1; line <= LineGridModel::kLines; ++line) {
        if (!hasCode(lines, line))
            continue;
        const QString price = lines.cell(line, Price);
        if (price.isEmpty())
            return CheckFailure{lines.cell(line, Code) + QStringLiteral(" 单价 不能为空！"), Focus::Grid};
        if (!parseNumber(price))
            return CheckFailure{lines.cell(line, Code) + QStringLiteral(" 单价不是有效的数字！"), Focus::Grid};
    }
    return std::nullopt;
}

double number(const LineGridModel &lines, int line, int column)
{
    // An empty or unparsable cell counts as 0.
    return roundMoney(parseNumber(lines.cell(line, column)).value_or(0));
}

// The ID of the row `find` finds, else of the row `insert` adds. The insert does nothing
// when another desk added the same name or code a moment before (the unique index
// decides); then that row is found.
QString foundOrAdded(TfrmDM &dm, const BoundStatement &find, const BoundStatement &insert)
{
    if (QSqlQuery found = dm.select(find.text, find.values); found.next())
        return found.value(0).toString();
    // When the conflict is skipped, RETURNING yields no row, so next() fails and the find runs
    // again.
    if (QSqlQuery added = dm.select(insert.text + QStringLiteral(" ON CONFLICT DO NOTHING RETURNING ID"), insert.values);
        added.next())
        return added.value(0).toString();
    // If the row is still not found, the result is an empty ID.
    QSqlQuery found = dm.select(find.text, find.values);
    return found.next() ? found.value(0).toString() : QString();
}

} // namespace

std::optional<CheckFailure> check(AppServices &services, Header &header, const LineGridModel &lines)
{
    // A supplier typed by name but not chosen from the list is found by name or added here, during
    // check and outside the save's transaction, and its ID is stored into header.
    if (header.supplierId.isEmpty()) {
        if (header.supplierName.isEmpty())
            return CheckFailure{QStringLiteral("商家名称 不能为空！请录入 商家名称！"), Focus::SupplierName};
        header.supplierId = NewMerchant(services, header);
    }
    if (header.purchaser.isEmpty())
        return CheckFailure{QStringLiteral("采购人 不能为空！请选择 采购人！"), Focus::Purchaser};
    if (header.handler.isEmpty())
        return CheckFailure{QStringLiteral("经办人 不能为空！请选择 经办人！"), Focus::Handler};
    if (header.storageId.isEmpty())
        return CheckFailure{QStringLiteral("入库仓库 不能为空！请选择 入库仓库！"), Focus::Storage};
    return checkLines(lines);
}

QString NewMerchant(AppServices &services, const Header &header)
{
    // Merchants are matched on MName alone, and the pinyin code is derived from the name.
    return foundOrAdded(
        services.dm, {QStringLiteral("Select ID from UMerchant Where MName=?"), {header.supplierName}},
        {QStringLiteral("Insert into UMerchant(MName,MPhone,MProson,MAddress,Remark,thePY) values(?,?,?,?,?,?)"),
         {header.supplierName, header.phone, header.contact, header.address, header.supplierRemark,
          PinyinCode(header.supplierName)}});
}

QString NewArticle(AppServices &services, const LineGridModel &lines, int line)
{
    const QString code = lines.cell(line, Code);
    const QString name = lines.cell(line, Name);
    // Items are matched on the code in theNum; a new one takes the line's name, standard, unit and
    // rounded price, plus the login date and an FJCount of 0.
    return foundOrAdded(
        services.dm, {QStringLiteral("select ID from UArticle Where theNum=?"), {code}},
        {QStringLiteral("insert into UArticle(AName,AStandard,AUnit,APrice,thePY,theNum,theDate,FJCount) "
                        "values(?,?,?,?,?,?,?,0)"),
         {name, lines.cell(line, Standard), lines.cell(line, Unit), number(lines, line, Price), PinyinCode(name), code,
          services.context.LoginDate}});
}

QString save(AppServices &services, const Header &header, LineGridModel &lines)
{
    TfrmDM &dm = services.dm;
    QList<int> filled;
    for (int line = 1; line <= LineGridModel::kLines; ++line) {
        if (hasCode(lines, line))
            filled << line;
    }
    QHash<int, QString> itemIds; // line → the item's ID, found or created by the save
    // Everything from item creation to the movements is one transaction; itemIds collects across
    // it so the grid is updated only once it returns.
    const QString num = inWriteTransaction(dm, [&] {
        for (int line : filled) {
            const QString itemId = lines.cell(line, ItemId);
            // Lines that already carry an item ID keep it; the others get the item found or
            // created by code.
            itemIds[line] = itemId.isEmpty() ? NewArticle(services, lines, line) : itemId;
        }
        const QString num = dm.insertNumbered(
            QStringLiteral("UIn_CG"),
            QStringLiteral("insert into UIn_CG(theNum,theUser,myDate,theCGPro,theBGPro,MID,SID,Remark,"
                           "theDate,theDel,SName) Values(?,?,?,?,?,?,?,?,?,0,?)"),
            {QString(), services.context.CurUserName, header.date, header.purchaser, header.handler,
             header.supplierId.toInt(), header.storageId.toInt(), header.remark,
             services.context.LoginDate, header.storageName});
        QList<QVariantList> lineRows;
        QList<TfrmDM::Movement> movements;
        std::map<int, double> prices; // item → the price of its last line
        for (int line : filled) {
            const QString &itemId = itemIds[line];
            lineRows.append({num, itemId.toInt(), number(lines, line, Price), number(lines, line, Quantity),
                             header.storageId.toInt(), lines.cell(line, Remark), int(lineRows.size()) + 1});
            const QString requestLine = lines.cell(line, RequestLineId);
            // A line taken from a request adds its quantity to that request line's theCG, with a
            // NULL there counted as 0.
            if (!requestLine.isEmpty()) {
                dm.myESQL(QStringLiteral("UPDATE USQ_Bill SET theCG = coalesce(theCG, 0) + ? WHERE (ID = ?)"),
                          {number(lines, line, Quantity), requestLine.toInt()});
            }
            // A purchase only adds stock, so the quantity goes in as incoming with 0 outgoing.
            movements.append({{header.storageId, itemId}, number(lines, line, Quantity), 0,
                              LedgerKind::PurchaseIn, num});
            prices[itemId.toInt()] = number(lines, line, Price);
        }
        dm.insertRows(QStringLiteral("insert into UIn_CG_Bill(theNum,AID,APrice,theCount,SID,Remark,myID,theDel) "
                                     "Values(?,?,?,?,?,?,?,0)"),
                      lineRows);
        // The items' prices by item, before the balances: two purchases of the same items
        // lock them in one order. A price that stays the same is not written, so its item
        // is not locked.
        for (const auto &[itemId, price] : prices) {
            dm.myESQL(QStringLiteral("Update UArticle Set APrice=? Where ID=? AND (APrice IS NULL OR APrice<>?)"),
                      {price, itemId, price});
        }
        dm.bookMovements(movements);
        return num;
    });

    // This is reached only when the transaction returned; the grid lines then show the IDs of any
    // items the save created.
    for (int line : filled)
        lines.setCell(line, ItemId, itemIds[line]);
    return num;
}

} // namespace PurchaseIn

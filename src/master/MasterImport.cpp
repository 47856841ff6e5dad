/*
 * Reads sheet rows into items, persons and suppliers. Each import first checks the sheet without
 * writing: the column titles, and for items also the storage and every price and quantity. The
 * first failure comes back as the error, with 0 added. The rows are then offered in order to a
 * lambda inside inWriteTransaction. That lambda looks each row up in sets or a KnownItems index,
 * loaded from the database before the first row and updated with each insert, so repeats within
 * one sheet are caught too. Progress goes through report, and imported makes the last call and
 * returns the count.
 */
#include "master/MasterImport.h"

#include "sheets/SheetTable.h"
#include "store/LedgerKinds.h"
#include "store/Numbers.h"
#include "store/PinyinCode.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <map>
#include <tuple>

namespace {

// Appended to every refusal message, to say that nothing was written.
const QString kNothingWritten = QStringLiteral("，没有导入任何数据。");

// The titles of `wanted` that the sheet lacks, as the message names them; empty when
// all are there.
QString missingTitles(const SheetTable &sheet, const QStringList &wanted)
{
    // Collects every absent title rather than stopping at the first, so one message names them
    // all; a negative columnOf means absent.
    QStringList missing;
    for (const QString &title : wanted) {
        if (sheet.columnOf(title) < 0)
            missing << title;
    }
    return missing.isEmpty() ? QString()
                             : QStringLiteral("EXCEL数据缺少列：") + missing.join(QStringLiteral("、")) + kNothingWritten;
}

// A row's value under `title`, cut to `length` characters.
QString cell(const SheetTable &sheet, int row, const QString &title, int length)
{
    // Cuts without trimming; each caller picks the length per column, and a longer text is
    // shortened rather than refused.
    return sheet.value(row, title).left(length);
}

// An amount as the item import reads it: empty counts as 0.
QString amountText(const SheetTable &sheet, int row, const QString &title)
{
    // Trims first, so a cell of only spaces also reads as 0. badNumber and the item writes both
    // read amounts through here, so they judge the same text.
    const QString text = sheet.value(row, title).trimmed();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// Reads the first column of every result row into a set; repeated values collapse, which is all
// the membership tests below need.
QSet<QString> columnValues(TfrmDM &dm, const QString &statement)
{
    QSet<QString> values;
    QSqlQuery query = dm.select(statement);
    while (query.next())
        values.insert(query.value(0).toString());
    return values;
}

void report(const ImportProgress &progress, int done, int total)
{
    // Reports only with a callback, at every hundredth row and at the end. For 250 rows, addRows
    // reports 0, 100 and 200, and imported then reports 250 of 250.
    if (progress && (done % 100 == 0 || done == total))
        progress(done, total);
}

// Offers every row of the sheet in order to `addRow`, which says whether it added it,
// reporting the progress on the way; returns how many rows it added.
template <typename AddRow>
int addRows(const SheetTable &sheet, const ImportProgress &progress, AddRow &&addRow)
{
    // Rows are 0-based, so the report inside the loop never reaches total; imported makes that
    // last call, and for an empty sheet it is the only call, with 0 of 0.
    const int total = sheet.rowCount();
    int added = 0;
    for (int row = 0; row < total; ++row) {
        report(progress, row, total);
        if (addRow(row))
            ++added;
    }
    return added;
}

// The end of an import that went through: its last progress and its count.
ImportOutcome imported(const SheetTable &sheet, const ImportProgress &progress, int added)
{
    report(progress, sheet.rowCount(), sheet.rowCount());
    return {added, {}};
}

const QString kName = QStringLiteral("物品名称");
const QString kCode = QStringLiteral("物品编码");
const QString kStandard = QStringLiteral("规格型号");
const QString kUnit = QStringLiteral("单位");
const QString kPrice = QStringLiteral("单价");
const QString kRemark = QStringLiteral("备注");
const QString kQuantity = QStringLiteral("库存数量");
const QString kCategory = QStringLiteral("物品分类");
const QString kPlace = QStringLiteral("货位名称");

// The first row whose price or quantity is not a number, as a message; empty when all are.
QString badNumber(const SheetTable &sheet)
{
    // Checks every row, including rows later skipped for an empty name, and the price before the
    // quantity within a row; the row number in the message counts from 1. Because this runs before
    // any write, importItems can dereference parseNumber without checking.
    for (int row = 0; row < sheet.rowCount(); ++row) {
        for (const QString &title : {kPrice, kQuantity}) {
            const QString text = amountText(sheet, row, title);
            if (!parseNumber(text))
                return QStringLiteral("第 %1 条数据的 %2 不是数字：%3").arg(row + 1).arg(title, text) + kNothingWritten;
        }
    }
    return {};
}

// What says which item a row without a code is: its name, standard (规格型号) and unit as
// stored. Category, price and remark may change between two imports of one sheet.
using ItemDescription = std::tuple<QString, QString, QString>;

// The items by code and by description, as the import finds and adds them. Of two
// items with one description the older counts.
class KnownItems {
public:
    // Loads by ascending ID, so emplace keeps the first, oldest ID for a description.
    // QHash::insert replaces instead, so a code held by several items maps to the highest ID.
    explicit KnownItems(TfrmDM &dm)
    {
        QSqlQuery items = dm.select(QStringLiteral("select theNum, AName, AStandard, AUnit, ID from UArticle order by ID"));
        while (items.next())
            added(items.value(0).toString(),
                  {items.value(1).toString(), items.value(2).toString(), items.value(3).toString()},
                  items.value(4).toInt());
    }

    // The ID of the item with this code, or 0.
    int idOf(const QString &code) const { return m_byCode.value(code); }
    // The ID of the oldest item with this description, or 0.
    int idOf(const ItemDescription &description) const
    {
        // The map key is the whole tuple, so name, standard and unit must all match exactly.
        const auto found = m_byDescription.find(description);
        return found == m_byDescription.end() ? 0 : found->second;
    }
    // Called for each loaded item and for each item the import inserts, so a later row of the same
    // sheet finds it instead of inserting it again.
    void added(const QString &code, const ItemDescription &description, int id)
    {
        m_byCode.insert(code, id);
        m_byDescription.emplace(description, id);
    }

private:
    QHash<QString, int> m_byCode;
    std::map<ItemDescription, int> m_byDescription;
};

} // namespace

ImportOutcome importItems(TfrmDM &dm, const SheetTable &sheet, const ItemImportOptions &options,
                          const ImportProgress &progress)
{
    // All three checks run before the transaction, so a refused import writes nothing, not even a
    // category or place.
    if (const QString missing = missingTitles(sheet, {kName, kCode, kStandard, kUnit, kPrice, kRemark, kQuantity,
                                                      kCategory, kPlace});
        !missing.isEmpty())
        return {0, missing};
    if (options.saveStock && options.storageId.isEmpty())
        return {0, QStringLiteral("请选择 仓库名称！")};
    if (const QString bad = badNumber(sheet); !bad.isEmpty())
        return {0, bad};

    const int added = inWriteTransaction(dm, [&] {
        KnownItems items(dm);
        QSet<QString> categories = columnValues(dm, QStringLiteral("select theName from UAType"));
        QSet<QString> places = columnValues(dm, QStringLiteral("select PName from SPlace"));
        QList<TfrmDM::Movement> stock; // the rows' opening stock, in the order of the sheet
        const int addedItems = addRows(sheet, progress, [&](int row) {
            const QString fullName = sheet.value(row, kName);
            // The name is cut to 50 before ')' and '?' are removed, so a stripped name can be
            // shorter. A name made only of those characters becomes empty and the row is skipped.
            // The pinyin code still comes from the uncut full name.
            QString name = fullName.left(50);
            name.remove(QLatin1Char(')')).remove(QLatin1Char('?'));
            if (name.isEmpty())
                return false;
            const ItemDescription description{name, cell(sheet, row, kStandard, 20), cell(sheet, row, kUnit, 10)};
            QString code = cell(sheet, row, kCode, 16);
            // A row with a code is matched by code alone; only a row without one is matched by
            // description. Example: code A1 that no item has makes a new item, even if an item
            // with the same name, standard and unit exists.
            int id = code.isEmpty() ? items.idOf(description) : items.idOf(code);
            const bool isNew = id == 0;
            if (isNew && code.isEmpty())
                code = dm.NewNum(QStringLiteral("UArticle"));
            if (isNew) {
                const QString category = cell(sheet, row, kCategory, 20);
                const QString place = cell(sheet, row, kPlace, 20);
                // Categories and places are created only for new items, and once per import each,
                // since the set grows with the insert; an empty text creates nothing.
                if (!category.isEmpty() && !categories.contains(category)) {
                    dm.myESQL(QStringLiteral("Insert InTo UAType(theName,Remark) Values(?,'')"), {category});
                    categories.insert(category);
                }
                if (!place.isEmpty() && !places.contains(place)) {
                    dm.myESQL(QStringLiteral("Insert InTo SPlace(PName,Remark) Values(?,'')"), {place});
                    places.insert(place);
                }
                // The returned ID is what the stock movement and later rows refer to; the price is
                // rounded with roundMoney.
                id = dm.insertRow(
                    QStringLiteral("Insert InTo UArticle(AType,AName,AStandard,AUnit,APrice,thePY,Remark,theNum,theDate,"
                                   "FJCount,YJMin,YJMax,theYJ,PName) Values(?,?,?,?,?,?,?,?,?,0,9,99,'否',?)"),
                    {category, name, std::get<1>(description), std::get<2>(description),
                     roundMoney(*parseNumber(amountText(sheet, row, kPrice))), PinyinCode(fullName),
                     cell(sheet, row, kRemark, 50), code, options.loginDate, place});
                items.added(code, description, id);
            }
            // Stock is queued for every row not skipped, new item or not, so two rows of one item
            // give two movements; an empty quantity books 0.
            if (options.saveStock) {
                stock.append({{options.storageId, QString::number(id)}, *parseNumber(amountText(sheet, row, kQuantity)),
                              0, LedgerKind::ItemImported, QString()});
            }
            // Only new items count toward added, so a sheet that only adds stock reports 0.
            return isNew;
        });
        // The balances last, as every save books them: locked by storage and item.
        dm.bookMovements(stock);
        return addedItems;
    });
    return imported(sheet, progress, added);
}

ImportOutcome importPersons(TfrmDM &dm, const SheetTable &sheet, const ImportProgress &progress)
{
    const QString name = QStringLiteral("人员姓名"), job = QStringLiteral("职务"), phone = QStringLiteral("联系方式"),
                  idCard = QStringLiteral("身份证号"), address = QStringLiteral("住址"),
                  department = QStringLiteral("部门名称"), staffNumber = QStringLiteral("工号");
    if (const QString missing = missingTitles(sheet, {name, job, phone, idCard, address, kRemark, department, staffNumber});
        !missing.isEmpty())
        return {0, missing};

    const int added = inWriteTransaction(dm, [&] {
        // A staff number already in SPerson, or met earlier in this sheet, skips the row, because
        // the set grows with each insert.
        QSet<QString> numbers = columnValues(dm, QStringLiteral("select theNum from SPerson"));
        QSet<QString> departments = columnValues(dm, QStringLiteral("select DName from SDepartment"));
        return addRows(sheet, progress, [&](int row) {
            const QString fullName = sheet.value(row, name);
            // The name is tested after cutting to 20, while the pinyin code is built from the full
            // name and then cut to 20.
            const QString person = fullName.left(20);
            const QString number = cell(sheet, row, staffNumber, 16);
            if (person.isEmpty() || numbers.contains(number))
                return false;
            const QString departmentName = cell(sheet, row, department, 20);
            // An unknown department is created with its pinyin code before the person who refers
            // to it, and only once per import.
            if (!departments.contains(departmentName)) {
                dm.myESQL(QStringLiteral("Insert InTo SDepartment(DName,thePY,Remark) Values(?,?,'')"),
                          {departmentName, PinyinCode(departmentName)});
                departments.insert(departmentName);
            }
            dm.myESQL(QStringLiteral("Insert InTo SPerson(DName,PName,theJob,thePhone,theIDCard,theAddress,Remark,thePY,theNum) "
                                     "Values(?,?,?,?,?,?,?,?,?)"),
                      {departmentName, person, cell(sheet, row, job, 20), cell(sheet, row, phone, 50),
                       cell(sheet, row, idCard, 18), cell(sheet, row, address, 50), cell(sheet, row, kRemark, 50),
                       PinyinCode(fullName).left(20), number});
            // After this, a repeat of the number is skipped, so an empty staff number is accepted
            // at most once.
            numbers.insert(number);
            return true;
        });
    });
    return imported(sheet, progress, added);
}

ImportOutcome importSuppliers(TfrmDM &dm, const SheetTable &sheet, const ImportProgress &progress)
{
    const QString name = QStringLiteral("商家名称"), phone = QStringLiteral("电话号码"), contact = QStringLiteral("联系人"),
                  address = QStringLiteral("地址");
    if (const QString missing = missingTitles(sheet, {name, phone, contact, address, kRemark}); !missing.isEmpty())
        return {0, missing};

    const int added = inWriteTransaction(dm, [&] {
        QSet<QString> suppliers = columnValues(dm, QStringLiteral("select MName from UMerchant"));
        return addRows(sheet, progress, [&](int row) {
            const QString fullName = sheet.value(row, name);
            // Duplicates are judged on the name cut to 40, so a second name alike in its first 40
            // characters is skipped.
            const QString supplier = fullName.left(40);
            if (supplier.isEmpty() || suppliers.contains(supplier))
                return false;
            dm.myESQL(QStringLiteral("Insert InTo UMerchant(MName,MPhone,MProson,MAddress,Remark,thePY) Values(?,?,?,?,?,?)"),
                      {supplier, cell(sheet, row, phone, 20), cell(sheet, row, contact, 20), cell(sheet, row, address, 30),
                       cell(sheet, row, kRemark, 50), PinyinCode(fullName).left(40)});
            suppliers.insert(supplier);
            return true;
        });
    });
    return imported(sheet, progress, added);
}

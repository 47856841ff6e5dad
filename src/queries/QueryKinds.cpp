/*
 * Builds the nine query-window descriptions as plain QueryKind values and serves them from one
 * static list. Shared builders (supplierKind, approvedKind, pricedLineColumns and the small filter
 * and column makers) fill the filters and columns that several kinds repeat. Each kind function
 * then sets its own tables, texts, reversal, ledger kind and print function on the result.
 * makeKinds derives every kind's line table from its header after all kinds are built, so no kind
 * function sets lines itself. queryKinds builds the list once, and queryKind searches it by window
 * class.
 */
#include "queries/QueryKinds.h"

#include "documents/DocumentPrinting.h"
#include "store/TfrmDM.h"
#include "store/LedgerKinds.h"

#include <stdexcept>

namespace {

// The column list is passed unchanged, so one text filter can match several columns. Bare names
// are qualified with the header table later, when the statement is built; names that already carry
// a table, such as UMerchant.MName, are kept as they are.
ListFilter textFilter(const char16_t *caption, const QStringList &columns)
{
    return {QString::fromUtf16(caption), FilterKind::Text, columns};
}

// Every person filter uses the same DBComPersonAll source, so person filters differ only by
// caption and header column.
ListFilter personsFilter(const char16_t *caption, const char *column)
{
    return lookupFilter(QString::fromUtf16(caption), QLatin1String(column), &TfrmDM::DBComPersonAll);
}

// Every storage filter uses the DBComStorage source; transfer uses two of them, one on DBName and
// one on RKName.
ListFilter storagesFilter(const char16_t *caption, const char *column)
{
    return lookupFilter(QString::fromUtf16(caption), QLatin1String(column), &TfrmDM::DBComStorage);
}

// The department and the persons of the department chosen there: empty until then.
QList<ListFilter> departmentAndPersons(const char16_t *personsCaption, const char *personColumn)
{
    // The department filter and the persons filter are linked by caption: refillsPersonsOf holds
    // the exact caption the persons filter carries.
    ListFilter departments = lookupFilter(QStringLiteral("部门名称"), QStringLiteral("DName"), &TfrmDM::DBComDepartment);
    departments.refillsPersonsOf = QString::fromUtf16(personsCaption);
    // Two filters are returned, so callers splice them with QList concatenation between their own
    // leading and trailing filters. The second is built without a lookup source, which is why its
    // list is empty until a department is chosen.
    return {departments, {departments.refillsPersonsOf, FilterKind::Lookup, {QLatin1String(personColumn)}}};
}

// A width of 0 leaves the grid default; only columns given a width are resized by the window.
QueryColumn column(const char16_t *title, const char *expression, int width = 0)
{
    return {QString::fromUtf16(title), QLatin1String(expression), width};
}

// The filters that open and close every list: number and date first, the handler,
// maker and remark last.
ListFilter numberFilter() { return textFilter(u"编       号", {QStringLiteral("theNum")}); }
// Every kind has exactly one date filter. The totals strip reads its dates by finding a filter
// with date pickers, so a second one would change which range is summed.
ListFilter dateFilter(const char16_t *caption) { return {QString::fromUtf16(caption), FilterKind::Dates, {QStringLiteral("myDate")}}; }
ListFilter handlerFilter() { return personsFilter(u"经  办  人", "theBGPro"); }
ListFilter makerFilter() { return lookupFilter(QStringLiteral("制  单  人"), QStringLiteral("theUser"), &TfrmDM::DBComSUser); }
ListFilter remarkFilter() { return textFilter(u"备       注", {QStringLiteral("Remark")}); }

// Purchase-in and return-to-supplier share their shape: a supplier, a person, a storage.
QueryKind supplierKind(const char16_t *dateTitle, const char16_t *personTitle, const char16_t *personFilter,
                       const char *personColumn, const char16_t *storageTitle)
{
    QueryKind kind;
    // Filter order matters: the window pairs its filter values with kind.filters by index, and the
    // order also sets each filter's place in the four-column grid. The supplier text filter
    // matches both UMerchant.MName and UMerchant.thePY.
    kind.filters = {numberFilter(), dateFilter(dateTitle),
                    textFilter(u"供  应  商", {QStringLiteral("UMerchant.MName"), QStringLiteral("UMerchant.thePY")}),
                    personsFilter(personFilter, personColumn), handlerFilter(), storagesFilter(storageTitle, "SName"),
                    makerFilter(), remarkFilter()};
    // Titles become SQL aliases that the window reads back. Every kind here starts with a column
    // titled 编号 on theNum, because the window reads the current document's number through that
    // title.
    kind.masterColumns = {column(u"编号", "theNum", 86), {QString::fromUtf16(dateTitle), QStringLiteral("myDate")},
                          column(u"供应商", "UMerchant.MName", 200),
                          {QString::fromUtf16(personTitle), QLatin1String(personColumn)},
                          column(u"经办人", "theBGPro"), {QString::fromUtf16(storageTitle), QStringLiteral("SName")},
                          column(u"制单人", "theUser"), column(u"备注", "Remark", 150)};
    // Restricted kinds get an SName IN (user storages) condition on the header, so the header
    // table must have SName.
    kind.storageRestricted = true;
    // These lines use APrice, not the thePrice of pricedLineColumns. Only kinds built here set
    // totals, and totalsStatement sums L.APrice*L.theCount, which exists in these two line tables.
    kind.lineColumns = {column(u"单价", "APrice", 60), column(u"数量", "theCount", 60),
                        column(u"金额", "(L.APrice*L.theCount)", 80), column(u"备注", "Remark", 100)};
    // Each hidden column is selected under its own name, so theCount is read a second time, under
    // alias theCount, besides the visible 数量 column.
    kind.hiddenLineColumns = {QStringLiteral("AID"), QStringLiteral("theCount"), QStringLiteral("SID"),
                              QStringLiteral("ID")};
    kind.totals = true;
    kind.countChange = true;
    return kind;
}

// The amount expression contains "(", so it is not prefixed with a table; that is why it names L
// itself. Only the remark width differs between the kinds that use it.
QList<QueryColumn> pricedLineColumns(int remarkWidth)
{
    return {column(u"单价", "thePrice", 60), column(u"数量", "theCount", 60),
            column(u"金额", "(L.thePrice*L.theCount)", 80), {QStringLiteral("备注"), QStringLiteral("Remark"), remarkWidth}};
}

QueryKind purchaseIn()
{
    // The person caption goes into the filter and the title into the master column, both on
    // theCGPro; the storage title names both the storage filter and the SName column.
    QueryKind kind = supplierKind(u"采购日期", u"采购人", u"采  购  人", "theCGPro", u"入库仓库");
    kind.windowClass = QStringLiteral("TfrmIn_CG_Q");
    kind.caption = QStringLiteral("采购入库查询");
    kind.header = QStringLiteral("UIn_CG");
    kind.menuName = QStringLiteral("采购入库单");
    kind.deleteNotice = QStringLiteral("当前选中采购入库单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中采购入库单 有明细信息，不能删除！");
    // Inserted right after the header table in FROM. The supplier columns are already qualified
    // with UMerchant, so they are not prefixed with the header.
    kind.masterJoin = QStringLiteral("INNER JOIN UMerchant ON UIn_CG.MID = UMerchant.ID");
    kind.reversal = Reversal::Inbound;
    kind.deleteLedger = LedgerKind::PurchaseDeleted;
    // Only the two supplier kinds set priceCaption, so only their line menu offers the price
    // command.
    kind.priceCaption = QStringLiteral("采购明细单价");
    kind.remarkCaption = QStringLiteral("采购明细备注");
    // The print description is stored as a function and built only when a document is printed.
    kind.print = purchaseInPrint;
    return kind;
}

QueryKind returnToSupplier()
{
    // Same shape as purchaseIn, but its lines are reversed as outbound and deleted under its own
    // ledger kind.
    QueryKind kind = supplierKind(u"退货日期", u"退货人", u"退  货  人", "theTHPro", u"出库仓库");
    kind.windowClass = QStringLiteral("TfrmOut_TH_Q");
    kind.caption = QStringLiteral("退货出库查询");
    kind.header = QStringLiteral("UOut_TH");
    kind.menuName = QStringLiteral("退货出库单");
    kind.deleteNotice = QStringLiteral("当前选中退货出库单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中退货出库单 有明细信息，不能删除！");
    kind.masterJoin = QStringLiteral("INNER JOIN UMerchant ON UOut_TH.MID = UMerchant.ID");
    kind.reversal = Reversal::Outbound;
    kind.deleteLedger = LedgerKind::ReturnDeleted;
    kind.priceCaption = QStringLiteral("退货明细单价");
    kind.remarkCaption = QStringLiteral("退货明细备注");
    kind.print = returnToSupplierPrint;
    return kind;
}

QueryKind requisition()
{
    QueryKind kind;
    kind.windowClass = QStringLiteral("TfrmOut_LY_Q");
    kind.caption = QStringLiteral("领用出库查询");
    kind.header = QStringLiteral("UOut_LY");
    kind.menuName = QStringLiteral("领用出库单");
    kind.deleteNotice = QStringLiteral("当前选中领用出库单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中领用出库单 有明细信息，不能删除！");
    // The department and persons pair is spliced between the date filter and the handler filter,
    // so the departments list sits third and the persons list fourth, which fills the first grid
    // row.
    kind.filters = QList<ListFilter>{numberFilter(), dateFilter(u"领用日期")} + departmentAndPersons(u"领  用 人", "theLYPro")
                   + QList<ListFilter>{handlerFilter(), storagesFilter(u"出库仓库", "SName"), makerFilter(), remarkFilter()};
    kind.masterColumns = {column(u"编号", "theNum", 86), column(u"领用日期", "myDate"), column(u"部门名称", "DName"),
                          column(u"领用人", "theLYPro"), column(u"经办人", "theBGPro"), column(u"出库仓库", "SName"),
                          column(u"制单人", "theUser"), column(u"备注", "Remark", 220)};
    kind.storageRestricted = true;
    kind.lineColumns = pricedLineColumns(100);
    // Inserted at index 3, so the line order is 单价, 数量, 金额, 归还数量, 备注.
    kind.lineColumns.insert(3, column(u"归还数量", "GHCount", 60));
    // Unlike the supplier kinds, theCount is not read a second time under its own name.
    kind.hiddenLineColumns = {QStringLiteral("AID"), QStringLiteral("SID"), QStringLiteral("ID")};
    kind.reversal = Reversal::Outbound;
    kind.deleteLedger = LedgerKind::RequisitionDeleted;
    // No priceCaption is set, so the price command is not offered; the remark and count commands
    // are.
    kind.remarkCaption = QStringLiteral("领用明细备注");
    kind.countChange = true;
    kind.print = requisitionPrint;
    return kind;
}

QueryKind loan()
{
    QueryKind kind;
    kind.windowClass = QStringLiteral("TfrmOut_JC_Q");
    kind.caption = QStringLiteral("借用出库查询");
    kind.header = QStringLiteral("UOut_JC");
    kind.menuName = QStringLiteral("借用出库单");
    kind.deleteNotice = QStringLiteral("当前选中借出出库单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中借用出库单 有明细信息，不能删除！");
    // Like requisition, with an approver person filter after the persons of the department.
    kind.filters = QList<ListFilter>{numberFilter(), dateFilter(u"借用日期")} + departmentAndPersons(u"借  用 人", "theLYPro")
                   + QList<ListFilter>{personsFilter(u"审  批  人", "thePZPro"), handlerFilter(),
                                       storagesFilter(u"出库仓库", "SName"), makerFilter(), remarkFilter()};
    kind.masterColumns = {column(u"编号", "theNum", 86), column(u"借用日期", "myDate"), column(u"部门名称", "DName"),
                          column(u"借用人", "theLYPro"), column(u"审批人", "thePZPro"), column(u"经办人", "theBGPro"),
                          column(u"出库仓库", "SName"), column(u"制单人", "theUser"), column(u"备注", "Remark", 100)};
    kind.storageRestricted = true;
    kind.lineColumns = pricedLineColumns(100);
    kind.lineColumns.insert(3, column(u"归还数量", "GHCount", 60));
    // Appended after the remark: 单价, 数量, 金额, 归还数量, 备注, 归还天数.
    kind.lineColumns << column(u"归还天数", "theGH", 60);
    kind.hiddenLineColumns = {QStringLiteral("AID"), QStringLiteral("SID"), QStringLiteral("ID")};
    kind.reversal = Reversal::Outbound;
    kind.deleteLedger = LedgerKind::LoanDeleted;
    kind.remarkCaption = QStringLiteral("借用明细备注");
    kind.countChange = true;
    kind.print = loanPrint;
    return kind;
}

QueryKind loanReturn()
{
    QueryKind kind;
    kind.windowClass = QStringLiteral("TfrmIn_GH_Q");
    kind.caption = QStringLiteral("归还入库单查询");
    kind.header = QStringLiteral("UIn_GH");
    kind.menuName = QStringLiteral("归还入库单");
    kind.deleteNotice = QStringLiteral("当前选中归还单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中归还单 有明细信息，不能删除！");
    // There is no storage filter here, and restriction is off, so documents of every storage are
    // listed.
    kind.filters = {numberFilter(), dateFilter(u"归还日期"), personsFilter(u"归  还  人", "theGHPro"),
                    handlerFilter(), makerFilter(), remarkFilter()};
    kind.masterColumns = {column(u"编号", "theNum", 86), column(u"归还日期", "myDate"), column(u"归还人", "theGHPro"),
                          column(u"经办人", "theBGPro"), column(u"制单人", "theUser"), column(u"备注", "Remark", 300)};
    kind.storageRestricted = false;
    // No price, remark or count caption and no countChange, so deleting a line is the only line
    // command.
    kind.lineColumns = {column(u"数量", "theCount", 60), column(u"备注", "Remark", 220)};
    // JYID and JYT are read under their own names.
    kind.hiddenLineColumns = {QStringLiteral("AID"), QStringLiteral("SID"), QStringLiteral("ID"),
                              QStringLiteral("JYID"), QStringLiteral("JYT")};
    kind.reversal = Reversal::Return;
    kind.deleteLedger = LedgerKind::LoanReturnDeleted;
    kind.print = returnPrint;
    return kind;
}

// Write-off and surplus: one storage, an approver, no corrections.
QueryKind approvedKind(const char16_t *dateTitle, const char16_t *storageTitle, int remarkWidth)
{
    // reversal and deleteLedger are left for the caller to set. reversal has no default in
    // QueryKind, so each caller must set it.
    QueryKind kind;
    kind.filters = {numberFilter(), dateFilter(dateTitle),
                    storagesFilter(storageTitle, "SName"), personsFilter(u"审  批  人", "thePZPro"), handlerFilter(),
                    makerFilter(), remarkFilter()};
    kind.masterColumns = {column(u"编号", "theNum", 86), {QString::fromUtf16(dateTitle), QStringLiteral("myDate")},
                          {QString::fromUtf16(storageTitle), QStringLiteral("SName")}, column(u"审批人", "thePZPro"),
                          column(u"经办人", "theBGPro"), column(u"制单人", "theUser"), column(u"备注", "Remark", 300)};
    kind.storageRestricted = true;
    kind.lineColumns = pricedLineColumns(remarkWidth);
    kind.hiddenLineColumns = {QStringLiteral("AID"), QStringLiteral("SID"), QStringLiteral("ID")};
    return kind;
}

QueryKind writeOff()
{
    // Write-off lines take stock out, and their remark column is 100 wide.
    QueryKind kind = approvedKind(u"报损日期", u"出库仓库", 100);
    kind.windowClass = QStringLiteral("TfrmOut_BS_Q");
    kind.caption = QStringLiteral("报损出库查询");
    kind.header = QStringLiteral("UOut_BS");
    kind.menuName = QStringLiteral("报损出库单");
    kind.deleteNotice = QStringLiteral("当前选中报损单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中报损单 有明细信息，不能删除！");
    kind.reversal = Reversal::Outbound;
    kind.deleteLedger = LedgerKind::WriteOffDeleted;
    kind.print = damagePrint;
    return kind;
}

QueryKind surplus()
{
    // Surplus lines bring stock in, and their remark column is 90 wide.
    QueryKind kind = approvedKind(u"报溢日期", u"入库仓库", 90);
    kind.windowClass = QStringLiteral("TfrmIn_BY_Q");
    kind.caption = QStringLiteral("报溢入库查询");
    kind.header = QStringLiteral("UIn_BY");
    kind.menuName = QStringLiteral("报溢入库单");
    kind.deleteNotice = QStringLiteral("当前选中报溢单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中报溢单 有明细信息，不能删除！");
    kind.reversal = Reversal::Inbound;
    kind.deleteLedger = LedgerKind::SurplusDeleted;
    kind.print = surplusPrint;
    return kind;
}

QueryKind request()
{
    QueryKind kind;
    kind.windowClass = QStringLiteral("TfrmSQ_Q");
    kind.caption = QStringLiteral("物品申请查询");
    kind.header = QStringLiteral("USQ");
    kind.menuName = QStringLiteral("物品申请单");
    kind.deleteNotice = QStringLiteral("当前选中物品申请单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中物品申请单 有明细信息，不能删除！");
    // Requests have no storage filter and no storage restriction.
    kind.filters = QList<ListFilter>{numberFilter(), dateFilter(u"申请日期")} + departmentAndPersons(u"申  请  人", "theSQPro")
                   + QList<ListFilter>{handlerFilter(), makerFilter(), remarkFilter()};
    kind.masterColumns = {column(u"编号", "theNum", 86), column(u"申请日期", "myDate"), column(u"部门名称", "DName"),
                          column(u"申请人", "theSQPro"), column(u"经办人", "theBGPro"), column(u"制单人", "theUser"),
                          column(u"备注", "Remark", 300)};
    kind.storageRestricted = false;
    // These lines use APrice, like the supplier kinds, and add three count columns before the
    // remark.
    kind.lineColumns = {column(u"单价", "APrice", 60), column(u"数量", "theCount", 60),
                        column(u"金额", "(L.APrice*L.theCount)", 80), column(u"已购数量", "theCG", 60),
                        column(u"已领数量", "theLY", 60), column(u"已借数量", "theJY", 60),
                        column(u"备注", "Remark", 100)};
    // No deleteLedger is set, so it stays an empty string; the reversal only sets the mark.
    kind.hiddenLineColumns = {QStringLiteral("AID"), QStringLiteral("ID")};
    kind.reversal = Reversal::None;
    kind.remarkCaption = QStringLiteral("申请明细备注");
    kind.countChange = true;
    kind.print = requestPrint;
    return kind;
}

QueryKind transfer()
{
    QueryKind kind;
    kind.windowClass = QStringLiteral("TfrmDB_Q");
    kind.caption = QStringLiteral("物品调拨查询");
    kind.header = QStringLiteral("UDB");
    kind.menuName = QStringLiteral("物品调拨单");
    kind.deleteNotice = QStringLiteral("当前选中物品调拨单编号为 ");
    kind.deleteRefusal = QStringLiteral("当前选中物品调拨单 有明细信息，不能删除！");
    // Restriction is off, so no SName condition is added; the two storages are filtered only when
    // their boxes are ticked.
    kind.filters = {numberFilter(), dateFilter(u"调拨日期"), storagesFilter(u"调拨仓库", "DBName"),
                    storagesFilter(u"入库仓库", "RKName"), handlerFilter(), makerFilter(), remarkFilter()};
    kind.masterColumns = {column(u"编号", "theNum", 86), column(u"调拨日期", "myDate"), column(u"调拨仓库", "DBName"),
                          column(u"入库仓库", "RKName"), column(u"经办人", "theBGPro"), column(u"制单人", "theUser"),
                          column(u"备注", "Remark")};
    kind.storageRestricted = false;
    kind.lineColumns = pricedLineColumns(90);
    kind.hiddenLineColumns = {QStringLiteral("AID"), QStringLiteral("ID"), QStringLiteral("DBID"),
                              QStringLiteral("RKID")};
    kind.reversal = Reversal::Transfer;
    kind.deleteLedger = LedgerKind::TransferDeleted;
    kind.print = transferPrint;
    return kind;
}

QList<QueryKind> makeKinds()
{
    // The list order is the menu order that queryKinds promises.
    QList<QueryKind> kinds = {request(), purchaseIn(), returnToSupplier(), requisition(), loan(),
                              loanReturn(), transfer(), writeOff(), surplus()};
    for (QueryKind &kind : kinds)
        kind.lines = kind.header + QStringLiteral("_Bill");
    return kinds;
}

} // namespace

const QList<QueryKind> &queryKinds()
{
    // A function-local static is built on the first call only; the references handed out stay
    // valid for the life of the program.
    static const QList<QueryKind> kinds = makeKinds();
    return kinds;
}

const QueryKind &queryKind(const QString &windowClass)
{
    // A linear search over the nine kinds returns the first kind whose windowClass matches
    // exactly.
    for (const QueryKind &kind : queryKinds()) {
        if (kind.windowClass == windowClass)
            return kind;
    }
    // The message carries the unknown name, converted to a std::string.
    throw std::out_of_range("no query window " + windowClass.toStdString());
}

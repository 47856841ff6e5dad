/*
 * Checks and saves a request document for goods, which moves no stock. check needs an applicant, a
 * department and a handler plus at least one item line. save inserts the numbered USQ header and
 * its USQ_Bill lines in one write transaction.
 */
#include "documents/Request.h"

#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "store/Transaction.h"
#include "ui/LineGridModel.h"

namespace Request {

using namespace DocumentLines;

std::optional<CheckFailure> check(const Header &header, const LineGridModel &lines)
{
    const QString applicantBox = QStringLiteral("Edit2");
    return checkFieldsAndLines(
        {{header.applicant, QStringLiteral("申请人 不能为空！请选择 申请人！"), applicantBox},
         {header.department, QStringLiteral("请按回车选择 申请人！"), applicantBox},
         {header.handler, QStringLiteral("经办人 不能为空！请选择 经办人！"), QStringLiteral("Edit3")}},
        lines, QStringLiteral("申请物品明细 不能为空！"));
}

QString save(AppServices &services, const Header &header, const LineGridModel &lines)
{
    TfrmDM &dm = services.dm;
    return inWriteTransaction(dm, [&] {
        const QString num = dm.insertNumbered(
            QStringLiteral("USQ"),
            QStringLiteral("insert into USQ(theNum,theUser,myDate,theSQPro,theBGPro,Remark,theDate,DName,theDel) "
                           "Values(?,?,?,?,?,?,?,?,0)"),
            {QString(), services.context.CurUserName, header.date, header.applicant, header.handler,
             header.remark, services.context.LoginDate, header.department});
        QList<QVariantList> lineRows;
        for (int line : itemLines(lines)) {
            lineRows.append({num, lines.cell(line, ItemId).toInt(), cellNumber(lines, line, Price),
                             cellNumber(lines, line, Quantity), lines.cell(line, Remark), int(lineRows.size()) + 1});
        }
        // theCG, theLY and theJY start at 0; purchase-in saves add to theCG of a linked line.
        dm.insertRows(QStringLiteral("insert into USQ_Bill(theNum,AID,APrice,theCount,Remark,myID,theDel,theCG,theLY,theJY) "
                                     "Values(?,?,?,?,?,?,0,0,0,0)"),
                      lineRows);
        return num;
    });
}

} // namespace Request

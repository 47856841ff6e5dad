// package_save_document FILE: saves one purchase-in document (a new supplier and a new
// item, one line) into the program's database FILE through the program's own checks and
// save, then prints its number and the number of purchase-in documents in FILE. The
// package test runs it as the user on the database the installed program created.
#include "SilentDialogs.h"
#include "documents/PurchaseIn.h"
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/TfrmDM.h"
#include "ui/LineGridModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTextStream>

namespace {

QString firstValue(TfrmDM &dm, const QString &statement)
{
    QSqlQuery query = dm.select(statement);
    return query.next() ? query.value(0).toString() : QString();
}

QString saveOnePurchase(AppServices &services)
{
    PurchaseIn::Header header;
    header.supplierName = QStringLiteral("安装检查商家");
    header.purchaser = header.handler = QStringLiteral("系统管理员");
    header.storageId = firstValue(services.dm, QStringLiteral("select ID from SStorage order by ID"));
    header.storageName = firstValue(services.dm, QStringLiteral("select SName from SStorage order by ID"));
    header.date = services.context.LoginDate;
    const int visibleColumns = PurchaseIn::Remark + 1; // "序号" to "备注"
    LineGridModel lines(QStringList(visibleColumns), PurchaseIn::kColumnCount);
    lines.setCell(1, PurchaseIn::Code, QStringLiteral("AZ-0001"));
    lines.setCell(1, PurchaseIn::Name, QStringLiteral("安装检查物品"));
    lines.setCell(1, PurchaseIn::Price, QStringLiteral("2.5"));
    lines.setCell(1, PurchaseIn::Quantity, QStringLiteral("4"));
    if (const auto failure = PurchaseIn::check(services, header, lines))
        throw DatabaseError(failure->message);
    return PurchaseIn::save(services, header, lines);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: package_save_document FILE\n";
        return 2;
    }
    AppContext context;
    context.LoginDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    context.CurUserName = QStringLiteral("系统管理员");
    context.CurUserID = QStringLiteral("1");
    TfrmDM dm(context);
    SilentDialogs dialogs;
    AppServices services{context, dm, dialogs};
    try {
        dm.open(DatabaseLocation::sqliteFile(app.arguments().at(1)));
        out << "saved " << saveOnePurchase(services) << '\n';
        out << "purchase documents " << firstValue(dm, QStringLiteral("select count(*) from UIn_CG")) << '\n';
    } catch (const DatabaseError &error) {
        QTextStream(stderr) << error.text() << '\n';
        return 1;
    }
    return 0;
}

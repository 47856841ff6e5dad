/*
 * Prints stored documents. Each PrintedKind bundles a kind key, a report layout, the name of the
 * header data set and the SQL for the header and the lines. documentData runs those statements
 * with the document number, adding the organisation name and the kind's SDJ row into one
 * ReportData. renderDocument draws at once onto a paged device. printDocument reads first, shows
 * any DatabaseError in a dialog and stops, and otherwise opens a print preview whose callback
 * renders the data it has already read.
 */
#include "documents/DocumentPrinting.h"

#include "reports/DocumentTemplates.h"
#include "reports/ReportRenderer.h"
#include "store/AppContext.h"
#include "store/DatabaseError.h"
#include "store/NewDatabase.h"
#include "store/TfrmDM.h"
#include "ui/AppServices.h"
#include "ui/Dialogs.h"

#include <QPrinter>
#include <QSqlQuery>

namespace {

// The title data, the header and the lines of one document.
ReportData documentData(TfrmDM &dm, const PrintedKind &kind, const QString &number,
                        const QDateTime &printTime)
{
    // Runs a parameterised select and wraps its rows as a DataSet.
    const auto read = [&dm](const QString &statement, const QVariantList &values) {
        QSqlQuery query = dm.select(statement, values);
        return DataSet::fromQuery(query);
    };
    ReportData data;
    data.printTime = printTime;
    // Only the first SUnit row is read; with no row the organisation prints empty.
    QSqlQuery unit = dm.select(QStringLiteral("select UName from SUnit"));
    const QString organisation = unit.next() ? printedOrganisationName(unit.value(0).toString()) : QString();
    // Built by hand as one column, UName, with one row, holding the name after
    // printedOrganisationName.
    data.sets.insert(kUnitSet, DataSet{{QStringLiteral("UName")}, {{organisation}}});
    data.sets.insert(kKindSet, read(QStringLiteral("select * from SDJ Where (theT = ?)"),
                                    {kind.kindKey}));
    // Header and lines are bound to the same number; the header goes under the kind's set name,
    // the lines under the report's master data set.
    data.sets.insert(kind.headerSet, read(kind.headerStatement, {number}));
    data.sets.insert(kind.report.masterDataSet, read(kind.lineStatement, {number}));
    return data;
}

// The printed title of the kind, for the preview's caption.
QString kindTitle(const ReportData &data)
{
    return data.sets.value(kKindSet).value(0, QStringLiteral("theName")).toString();
}

} // namespace

PrintedKind purchaseInPrint()
{
    // The header joins supplier and storage: a document whose supplier was deleted
    // prints without header fields. (The joins are written one after the other: SQLite
    // renames the columns of a bracketed join that share a name, "Remark:1".) The lines
    // join their item loosely, so a line whose item was deleted still prints and still
    // counts in the totals.
    return {
        QStringLiteral("UIn_CG"),
        frxR_CG(),
        QStringLiteral("frxDB_CG"),
        QStringLiteral(
            "select UIn_CG.ID, UIn_CG.theNum, UIn_CG.theCGPro, UIn_CG.theBGPro, UMerchant.MName, "
            "SStorage.SName, UIn_CG.theUser, UIn_CG.myDate, UIn_CG.Remark, UIn_CG.theDel, "
            "UIn_CG.theDate FROM UIn_CG INNER JOIN SStorage ON SStorage.ID = UIn_CG.SID "
            "INNER JOIN UMerchant ON UMerchant.ID = UIn_CG.MID Where UIn_CG.theNum = ?"),
        QStringLiteral(
            "select UIn_CG_Bill.ID, UIn_CG_Bill.theNum, UArticle.AName, UArticle.AStandard, "
            "UArticle.AUnit, UIn_CG_Bill.APrice, UIn_CG_Bill.theCount, UIn_CG_Bill.theDel, "
            "UIn_CG_Bill.AID, UIn_CG_Bill.SID, UIn_CG_Bill.Remark, "
            "UIn_CG_Bill.APrice*UIn_CG_Bill.theCount AS theSum, UIn_CG_Bill.myID, "
            "UArticle.theNum as ANum FROM UIn_CG_Bill LEFT JOIN UArticle ON "
            "UArticle.ID = UIn_CG_Bill.AID Where UIn_CG_Bill.theNum = ? and "
            "UIn_CG_Bill.theDel = 0 Order by UIn_CG_Bill.myID"),
    };
}

namespace {

// The undeleted lines of an issue document with their item, their storage and the
// line's own price; with `liveHeader` only while the header is not deleted either.
QString issueLines(const QString &headerTable, bool liveHeader)
{
    // The line table is the header table plus "_Bill". For example, ("UOut_JC", true) gives:
    // select UOut_JC_Bill.*, …, UOut_JC_Bill.thePrice as APrice, … theSum, …, UOut_JC.theLYPro
    // FROM UOut_JC_Bill LEFT JOIN UArticle … LEFT JOIN SStorage … INNER JOIN UOut_JC ON
    // UOut_JC.theNum = UOut_JC_Bill.theNum AND UOut_JC.theDel = 0 Where UOut_JC_Bill.theNum = ?
    // and UOut_JC_Bill.theDel = 0 Order by UOut_JC_Bill.myID.
    const QString line = headerTable + QStringLiteral("_Bill");
    // thePrice is aliased APrice, the name the purchase and return-to-supplier lines select, and
    // theSum is price times count.
    QString statement = QStringLiteral("select ") + line + QStringLiteral(".*, UArticle.AName, UArticle.AStandard, "
        "UArticle.AUnit, SStorage.SName, ") + line + QStringLiteral(".thePrice as APrice, ") + line
        + QStringLiteral(".thePrice*") + line + QStringLiteral(".theCount AS theSum, UArticle.theNum as ANum");
    // theLYPro is a header column, so it can be selected only when the header table is joined
    // below.
    if (liveHeader)
        statement += QStringLiteral(", ") + headerTable + QStringLiteral(".theLYPro");
    statement += QStringLiteral(" FROM ") + line + QStringLiteral(" LEFT JOIN UArticle ON UArticle.ID = ") + line
        + QStringLiteral(".AID LEFT JOIN SStorage ON SStorage.ID = ") + line + QStringLiteral(".SID");
    // The inner join drops every line when the header is missing or deleted, so such a document
    // prints no lines.
    if (liveHeader) {
        statement += QStringLiteral(" INNER JOIN ") + headerTable + QStringLiteral(" ON ") + headerTable
            + QStringLiteral(".theNum = ") + line + QStringLiteral(".theNum AND ") + headerTable
            + QStringLiteral(".theDel = 0");
    }
    return statement + QStringLiteral(" Where ") + line + QStringLiteral(".theNum = ? and ") + line
        + QStringLiteral(".theDel = 0 Order by ") + line + QStringLiteral(".myID");
}

// Every header column, with one placeholder for the document number.
QString wholeHeader(const QString &headerTable)
{
    return QStringLiteral("select * from %1 Where theNum = ?").arg(headerTable);
}

} // namespace

// Loan and requisition lines need their header to be live; damage and surplus lines do not.
PrintedKind loanPrint()
{
    return {QStringLiteral("UOut_JC"), frxR_JC(), QStringLiteral("frxDB_JC"), wholeHeader(QStringLiteral("UOut_JC")),
            issueLines(QStringLiteral("UOut_JC"), true)};
}

PrintedKind requisitionPrint()
{
    return {QStringLiteral("UOut_LY"), frxR_LY(), QStringLiteral("frxDB_LY"), wholeHeader(QStringLiteral("UOut_LY")),
            issueLines(QStringLiteral("UOut_LY"), true)};
}

PrintedKind damagePrint()
{
    return {QStringLiteral("UOut_BS"), frxR_BS(), QStringLiteral("frxDB_BS"), wholeHeader(QStringLiteral("UOut_BS")),
            issueLines(QStringLiteral("UOut_BS"), false)};
}

PrintedKind returnToSupplierPrint()
{
    // As purchase-in: the header joins supplier and storage, the lines their item.
    return {
        QStringLiteral("UOut_TH"),
        frxR_TH(),
        QStringLiteral("frxDB_TH"),
        QStringLiteral(
            "select UOut_TH.ID, UOut_TH.theNum, UOut_TH.theTHPro, UOut_TH.theBGPro, UMerchant.MName, "
            "SStorage.SName, UOut_TH.theUser, UOut_TH.myDate, UOut_TH.Remark, UOut_TH.theDel, "
            "UOut_TH.theDate FROM UOut_TH INNER JOIN SStorage ON SStorage.ID = UOut_TH.SID "
            "INNER JOIN UMerchant ON UMerchant.ID = UOut_TH.MID Where UOut_TH.theNum = ?"),
        QStringLiteral(
            "select UOut_TH_Bill.ID, UOut_TH_Bill.theNum, UArticle.AName, UArticle.AStandard, "
            "UArticle.AUnit, UOut_TH_Bill.APrice, UOut_TH_Bill.theCount, UOut_TH_Bill.theDel, "
            "UOut_TH_Bill.AID, UOut_TH_Bill.SID, UOut_TH_Bill.Remark, "
            "UOut_TH_Bill.APrice*UOut_TH_Bill.theCount AS theSum, UOut_TH_Bill.myID, "
            "UArticle.theNum as ANum FROM UOut_TH_Bill LEFT JOIN UArticle ON "
            "UArticle.ID = UOut_TH_Bill.AID Where UOut_TH_Bill.theNum = ? and "
            "UOut_TH_Bill.theDel = 0 Order by UOut_TH_Bill.myID"),
    };
}

// Reads and draws in one step; a DatabaseError from the read is not caught here and reaches the
// caller.
void renderDocument(TfrmDM &dm, const PrintedKind &kind, const QString &number,
                    QPagedPaintDevice &device, const QDateTime &printTime)
{
    ReportRenderer(kind.report, documentData(dm, kind, number, printTime)).print(device);
}

void printDocument(AppServices &services, QWidget *parent, const PrintedKind &kind,
                   const QString &number)
{
    ReportData data;
    try {
        // The print time is left null at the read and is set in the preview callback.
        data = documentData(services.dm, kind, number, QDateTime());
    } catch (const DatabaseError &error) {
        services.dialogs.error(parent, error.text(), kProgramTitle);
        return;
    }
    const QString caption = kindTitle(data);
    // The callback refers to the local kind and data by reference, so it is valid only while
    // printDocument has not yet returned.
    services.dialogs.printPreview(parent, caption, [&kind, &data](QPrinter *printer) {
        // Stamped anew each time the preview prints, so every printout carries its own time.
        data.printTime = QDateTime::currentDateTime();
        ReportRenderer(kind.report, data).print(*printer);
    });
}

void PrintIn_CG(AppServices &services, QWidget *parent, const QString &number)
{
    printDocument(services, parent, purchaseInPrint(), number);
}

// The lines of the kinds below join their item and storage loosely, as purchase-in
// lines do, so a line whose item was deleted still prints and counts.

PrintedKind returnPrint()
{
    // The header is read whole, with no joins, so a deleted supplier or storage does not empty it.
    return {
        QStringLiteral("UIn_GH"),
        frxR_GH(),
        QStringLiteral("frxDB_GH"),
        wholeHeader(QStringLiteral("UIn_GH")),
        QStringLiteral(
            "select UIn_GH_Bill.*, UArticle.AName, UArticle.AStandard, UArticle.AUnit, SStorage.SName, "
            "UArticle.theNum as ANum FROM UIn_GH_Bill LEFT JOIN UArticle ON UArticle.ID = UIn_GH_Bill.AID "
            "LEFT JOIN SStorage ON SStorage.ID = UIn_GH_Bill.SID "
            "Where UIn_GH_Bill.theNum = ? and UIn_GH_Bill.theDel = 0 Order by UIn_GH_Bill.myID"),
    };
}

PrintedKind transferPrint()
{
    // Transfer lines select named columns only and join no storage, unlike issue lines.
    return {
        QStringLiteral("UDB"),
        frxR_DB(),
        QStringLiteral("frxDB_DB"),
        wholeHeader(QStringLiteral("UDB")),
        QStringLiteral(
            "select UArticle.AType, UArticle.AName, UArticle.AStandard, UArticle.AUnit, UDB_Bill.thePrice, "
            "UDB_Bill.theCount, UDB_Bill.Remark, UDB_Bill.myID, UArticle.theNum as ANum, "
            "UDB_Bill.thePrice*UDB_Bill.theCount AS theSum "
            "FROM UDB_Bill LEFT JOIN UArticle ON UArticle.ID = UDB_Bill.AID "
            "Where UDB_Bill.theNum = ? and UDB_Bill.theDel = 0 Order by UDB_Bill.myID"),
    };
}

PrintedKind requestPrint()
{
    // Request lines keep their price in APrice, so no alias is needed.
    return {
        QStringLiteral("USQ"),
        frxR_SQ(),
        QStringLiteral("frxDB_SQ"),
        wholeHeader(QStringLiteral("USQ")),
        QStringLiteral(
            "select UArticle.AType, UArticle.AName, UArticle.AStandard, UArticle.AUnit, USQ_Bill.APrice, "
            "USQ_Bill.theCount, USQ_Bill.Remark, USQ_Bill.myID, UArticle.theNum as ANum, "
            "USQ_Bill.APrice*USQ_Bill.theCount AS theSum "
            "FROM USQ_Bill LEFT JOIN UArticle ON UArticle.ID = USQ_Bill.AID "
            "Where USQ_Bill.theNum = ? and USQ_Bill.theDel = 0 Order by USQ_Bill.myID"),
    };
}

PrintedKind surplusPrint()
{
    // Surplus lines have the shape of write-off lines.
    return {QStringLiteral("UIn_BY"), frxR_BY(), QStringLiteral("frxDB_In_BY"), wholeHeader(QStringLiteral("UIn_BY")),
            issueLines(QStringLiteral("UIn_BY"), false)};
}

// Each of these pairs one kind with printDocument and the document number.
void PrintIn_GH(AppServices &services, QWidget *parent, const QString &number)
{
    printDocument(services, parent, returnPrint(), number);
}

void PrintDB(AppServices &services, QWidget *parent, const QString &number)
{
    printDocument(services, parent, transferPrint(), number);
}

void PrintSQ(AppServices &services, QWidget *parent, const QString &number)
{
    printDocument(services, parent, requestPrint(), number);
}

void PrintIn_BY(AppServices &services, QWidget *parent, const QString &number)
{
    printDocument(services, parent, surplusPrint(), number);
}

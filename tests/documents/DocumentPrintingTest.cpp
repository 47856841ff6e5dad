// Printing of purchase-in documents, read back from the PDF with pdftotext.
#include "documents/DocumentPrinting.h"
#include "documents/IssueDocument.h"
#include "ui/LineGridModel.h"
#include "store/Transaction.h"
#include "store/DefaultSettings.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// One document number shared by the inserted rows and every renderDocument call.
const QString kNumber = "2603150001";
// A fixed print time is passed to renderDocument, so the printed time line can be compared
// exactly.
const QDateTime kPrintTime(QDate(2026, 3, 15), QTime(10, 30, 5));

// The text of each page of a PDF file, laid out as on the page.
QStringList pdfPages(const QString &fileName)
{
    // Runs pdftotext with -layout, so text keeps its columns, and "-", so the text is written to
    // standard output.
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", fileName, "-"});
    // If pdftotext fails to start or is still running after 30 seconds, the result is an empty
    // list, and page-count assertions then fail instead of blocking.
    if (!pdftotext.waitForFinished(30000))
        return {};
    // pdftotext ends each page with a form feed, so splitting on '\f' gives one piece per page.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
    // The piece after the last form feed is blank and is dropped, so a one-page PDF gives exactly
    // one entry.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The line of `text` that contains `part`, blanks squeezed, or empty text.
QString lineWith(const QString &text, const QString &part)
{
    // Only the first matching line is used; simplified() squeezes the layout gaps to single
    // spaces, so columns compare as plain text such as "合计 5.5 3,110.25".
    for (const QString &line : text.split('\n'))
        if (line.contains(part))
            return line.simplified();
    return {};
}

// A purchase-in document 2603150001 from supplier 齐心办公用品有限公司 into storage 1,
// with the items and lines each test adds.
struct PurchaseInPrint : ::testing::Test {
    TestDatabase db;
    QTemporaryDir output;
    // The ID of the supplier inserted in the constructor, kept so a test can delete exactly that
    // row.
    int supplier = 0;

    PurchaseInPrint()
    {
        db.dm.myESQL("INSERT INTO UMerchant (MName) VALUES ('齐心办公用品有限公司')");
        // The new supplier's ID is read back as the highest ID in UMerchant.
        supplier = db.value("select max(ID) from UMerchant").toInt();
        // The header row of the purchase-in document: live (theDel 0), storage ID 1 with its name,
        // the supplier ID bound as MID, and the test login date as theDate.
        db.dm.myESQL("INSERT INTO UIn_CG (theNum, theUser, myDate, theBGPro, Remark, theDate, theDel, "
                     "theCGPro, MID, SID, SName) VALUES (?, '系统管理员', '2026-03-14', '李四', "
                     "'季度补货', ?, 0, '张三', ?, 1, '物品仓库')",
                     {kNumber, kTestLoginDate, supplier});
    }

    // Inserts an item with price 0 and returns its ID; the printed prices come from the lines, not
    // the item.
    int addItem(const QString &code, const QString &name, const QString &standard, const QString &unit)
    {
        db.dm.myESQL("INSERT INTO UArticle (theNum, AName, AStandard, AUnit, APrice) VALUES (?, ?, ?, ?, 0)",
                     {code, name, standard, unit});
        return db.value("select max(ID) from UArticle").toInt();
    }

    // myID is printed as the line's 序号; deleted = 1 sets theDel, which the print must skip.
    void addLine(int myID, int item, double price, double count, const QString &remark = {}, int deleted = 0)
    {
        db.dm.myESQL("INSERT INTO UIn_CG_Bill (theNum, AID, theCount, Remark, myID, theDel, APrice, SID) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
                     {kNumber, item, count, remark, myID, deleted, price});
    }

    // The document printed to a PDF file, as pages of text. The file is kept in
    // ARTICLE_SCREENSHOT_DIR, when set, for a person to look at.
    QStringList printed()
    {
        QString folder = qEnvironmentVariable("ARTICLE_SCREENSHOT_DIR");
        // An empty variable or a folder that cannot be made falls back to the temporary folder,
        // which is removed with the fixture.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            folder = output.path();
        // The file is named after the running test, so files kept in one folder do not overwrite
        // each other.
        const QString fileName = QString("%1/%2.pdf").arg(
            folder, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        {
            // The writer lives only inside the braces; destroying it finishes the PDF file before
            // pdftotext reads it.
            QPdfWriter writer(fileName);
            renderDocument(db.dm, purchaseInPrint(), kNumber, writer, kPrintTime);
        }
        return pdfPages(fileName);
    }
};

// Three lines, the middle one deleted, on one page.
TEST_F(PurchaseInPrint, PrintsTitleHeaderLiveLinesTotalsAndFooter)
{
    const int pen = addItem("WP0001", "晨光中性笔", "0.5mm黑色", "支");
    const int stapler = addItem("WP0002", "得力订书机", "12号", "台");
    const int withdrawn = addItem("WP0003", "作废订书钉", "24/6", "盒");
    // 1234.5 × 2.5 prints as "3,086.25": money gets two decimals and thousands separators, while
    // the quantity keeps its own form, "2.5".
    addLine(1, pen, 1234.5, 2.5, "加急");
    // If this deleted line were printed, its price would show as "99,999.00", which the test rules
    // out.
    addLine(2, withdrawn, 99999, 7, {}, 1);
    addLine(3, stapler, 8, 3);

    const QStringList pages = printed();
    ASSERT_EQ(pages.size(), 1);
    const QString &page = pages[0];
    for (const char *expected :
         {"青禾文具测试中心物品采购入库单", "商家名称：齐心办公用品有限公司", "编号：2603150001",
          "采购日期：2026-03-14", "采购人：张三", "经办人：李四", "入库仓库：物品仓库", "备注：季度补货",
          "打印时间：2026-03-15 10:30:05", "采购人签字：___", "经办人签字：___"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();

    EXPECT_EQ(lineWith(page, "物品编码"), "序号 物品编码 物品名称 规格型号 单位 单价 数量 金额 备注");
    EXPECT_EQ(lineWith(page, "晨光中性笔"), "1 WP0001 晨光中性笔 0.5mm黑色 支 1,234.50 2.5 3,086.25 加急");
    EXPECT_EQ(lineWith(page, "得力订书机"), "3 WP0002 得力订书机 12号 台 8.00 3 24.00");
    // The deleted line is neither printed nor summed.
    EXPECT_EQ(lineWith(page, "合计"), "合计 5.5 3,110.25");
    EXPECT_FALSE(page.contains("作废订书钉"));
    EXPECT_FALSE(page.contains("99,999.00"));
}

TEST_F(PurchaseInPrint, LongDocumentRepeatsThePageHeaderOnEveryPage)
{
    const int pen = addItem("WP0001", "晨光中性笔", "0.5mm黑色", "支");
    // The 60 inserts run inside one database transaction, which commit() ends.
    Transaction lines(db.dm.database());
    // Line n has price n and count 1, so the amounts sum to 1 + 2 + … + 60 = 1,830.
    for (int line = 1; line <= 60; ++line)
        addLine(line, pen, line, 1);
    lines.commit();

    const QStringList pages = printed();
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains("青禾文具测试中心物品采购入库单"));
        EXPECT_TRUE(page.contains("编号：2603150001"));
        EXPECT_EQ(lineWith(page, "物品编码"), "序号 物品编码 物品名称 规格型号 单位 单价 数量 金额 备注");
    }
    // The first page holds 51 lines under the header and the second page the other 9, so 51 + 9 =
    // 60.
    EXPECT_EQ(pages[0].count("晨光中性笔"), 51);
    EXPECT_EQ(pages[1].count("晨光中性笔"), 9);
    EXPECT_TRUE(lineWith(pages[0], "晨光中性笔").startsWith("1 WP0001"));
    // Numbering runs on across pages: the first line on page two is 52.
    EXPECT_TRUE(lineWith(pages[1], "晨光中性笔").startsWith("52 WP0001"));
    // The totals row is printed only after the last line, so it appears on the last page only.
    EXPECT_FALSE(pages[0].contains("合计"));
    EXPECT_EQ(lineWith(pages[1], "合计"), "合计 60 1,830.00");
}

// A database made by an earlier version still holds the demonstration organisation name
// until 单位设置 is filled in: it is printed nowhere, neither on documents nor in sheets.
TEST_F(PurchaseInPrint, TheDemonstrationOrganisationNameIsNeverPrinted)
{
    addLine(1, addItem("WP0001", "晨光中性笔", "0.5mm黑色", "支"), 2, 5);
    // The organisation name is overwritten with the demonstration value that must not reach paper.
    db.dm.myESQL("UPDATE SUnit SET UName = '晴川朔禾信息科技有限公司'");
    // value(0) gives an empty string when no page came out, so the checks below still run.
    const QString page = printed().value(0);
    EXPECT_FALSE(page.contains("晴川朔禾")) << page.toStdString();
    EXPECT_TRUE(page.contains("物品采购入库单"));
    // Loading the settings must not bring the demonstration name into the context either.
    loadDefaultSettings(db.dm, db.context);
    EXPECT_EQ(db.context.OrgName, QString());
}

TEST_F(PurchaseInPrint, DocumentOfDeletedSupplierPrintsLinesWithoutHeaderFields)
{
    addLine(1, addItem("WP0001", "晨光中性笔", "0.5mm黑色", "支"), 2, 5);
    // Once the supplier row is gone, the document's header fields all print blank.
    db.dm.myESQL("DELETE FROM UMerchant WHERE ID = ?", {supplier});

    const QString page = printed().value(0);
    EXPECT_TRUE(page.contains("青禾文具测试中心物品采购入库单"));
    for (const char *label : {"商家名称：", "编号：", "采购日期：", "采购人：", "入库仓库：", "备注："})
        EXPECT_EQ(lineWith(page, label).split(' ').filter(label).value(0), label) << label;
    for (const char *value : {"齐心办公用品有限公司", "2603150001", "张三", "李四", "物品仓库", "季度补货"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(value))) << value;
    // The lines are still printed from their own rows: 2 × 5 = 10.00.
    EXPECT_EQ(lineWith(page, "晨光中性笔"), "1 WP0001 晨光中性笔 0.5mm黑色 支 2.00 5 10.00");
    EXPECT_EQ(lineWith(page, "合计"), "合计 5 10.00");
}

TEST_F(PurchaseInPrint, DocumentWithoutLiveLinesPrintsAnEmptyTotalsRow)
{
    // The document's only line is deleted.
    addLine(1, addItem("WP0001", "晨光中性笔", "0.5mm黑色", "支"), 2, 5, {}, 1);

    const QStringList pages = printed();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("商家名称：齐心办公用品有限公司"));
    EXPECT_TRUE(pages[0].contains("采购人：张三"));
    // The totals row is still printed, but with no figures after 合计.
    EXPECT_EQ(lineWith(pages[0], "合计"), "合计");
    EXPECT_FALSE(pages[0].contains("晨光中性笔"));
}

// Items may be deleted while documents keep their lines; the line still belongs on the
// print and in its totals, only without the item's own fields.
TEST_F(PurchaseInPrint, LineOfDeletedItemStillPrintsAndCounts)
{
    addLine(1, addItem("WP0001", "晨光中性笔", "0.5mm黑色", "支"), 2, 5);
    const int stapler = addItem("WP0002", "得力订书机", "12号", "台");
    addLine(2, stapler, 8, 3, "旧型号");
    db.dm.myESQL("DELETE FROM UArticle WHERE ID = ?", {stapler});

    const QString page = printed().value(0);
    EXPECT_EQ(lineWith(page, "旧型号"), "2 8.00 3 24.00 旧型号");
    // Both lines count: 5 + 3 = 8, and 10.00 + 24.00 = 34.00.
    EXPECT_EQ(lineWith(page, "合计"), "合计 8 34.00");
}

TEST_F(PurchaseInPrint, PreviewOfPrintIn_CGPrintsTheDocumentOnA4)
{
    addLine(1, addItem("WP0001", "晨光中性笔", "0.5mm黑色", "支"), 1234.5, 2.5);
    const QString fileName = output.filePath("preview.pdf");
    QString documentName;
    QPageLayout layout;
    // Stands in for the preview dialog: it runs the paint callback on a high-resolution PDF
    // printer and records the document name and page layout that were set by the time painting
    // ends.
    db.dialogs.onPreview = [&](const std::function<void(QPrinter *)> &paint) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        paint(&printer);
        documentName = printer.docName();
        layout = printer.pageLayout();
    };

    // The purchase-in print is started with no parent widget, as a menu action would start it.
    PrintIn_CG(db.services, nullptr, kNumber);

    EXPECT_EQ(db.dialogs.previews, 1);
    EXPECT_TRUE(db.dialogs.messages.isEmpty());
    EXPECT_EQ(documentName, "cg");
    EXPECT_TRUE(layout.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    // The preview must use A4 paper with 10 mm margins on all four sides.
    EXPECT_EQ(layout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    const QString page = pdfPages(fileName).value(0);
    EXPECT_TRUE(page.contains("青禾文具测试中心物品采购入库单"));
    EXPECT_EQ(lineWith(page, "晨光中性笔"), "1 WP0001 晨光中性笔 0.5mm黑色 支 1,234.50 2.5 3,086.25");
}

TEST_F(PurchaseInPrint, DatabaseFailureIsShownInsteadOfThePreview)
{
    // Without the lines table the print query fails.
    db.runDdl("DROP TABLE UIn_CG_Bill");

    PrintIn_CG(db.services, nullptr, kNumber);

    EXPECT_EQ(db.dialogs.previews, 0);
    ASSERT_EQ(db.dialogs.messages.size(), 1);
    // Exactly one error message is shown, and no preview is opened.
    EXPECT_EQ(db.dialogs.messages[0].kind, ScriptedDialogs::Kind::Error);
}

// One document of each of the return, transfer, request and surplus kinds, with two
// live lines and a deleted one; each print shows its title, header fields, live lines
// in order, totals and signature lines.
struct OtherKindsPrint : ::testing::Test {
    TestDatabase db;
    QTemporaryDir output;

    OtherKindsPrint()
    {
        // The bill rows below refer to these items as AID 1, 2 and 3 and to the two storages as
        // SID 1 and 2, in the order they are inserted into a fresh database.
        db.dm.myESQL("INSERT INTO SStorage (SName) VALUES ('备品仓库')");
        db.dm.myESQL("INSERT INTO UArticle (theNum, AType, AName, AStandard, AUnit, APrice) VALUES "
                     "('WP0001', '办公', '晨光中性笔', '0.5mm黑色', '支', 9), ('WP0002', '工具', '得力订书机', '12号', '台', 9), "
                     "('WP0003', '工具', '作废订书钉', '24/6', '盒', 9)");
    }

    QStringList printed(const PrintedKind &kind, const QString &name)
    {
        QString folder = qEnvironmentVariable("ARTICLE_SCREENSHOT_DIR");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            folder = output.path();
        // Unlike PurchaseInPrint::printed, the file name comes from the caller.
        const QString fileName = QString("%1/%2.pdf").arg(folder, name);
        {
            QPdfWriter writer(fileName);
            renderDocument(db.dm, kind, kNumber, writer, kPrintTime);
        }
        return pdfPages(fileName);
    }

    // Each expected line is found by its third field, the item name; for example "1 WP0001 晨光中性笔
    // …" is looked up by 晨光中性笔. The deleted item must be absent, and the pen must print before the
    // stapler.
    static void expectLines(const QString &page, const QStringList &expected)
    {
        for (const QString &line : expected)
            EXPECT_EQ(lineWith(page, line.section(' ', 2, 2)), line) << page.toStdString();
        EXPECT_FALSE(page.contains("作废订书钉"));
        EXPECT_LT(page.indexOf("晨光中性笔"), page.indexOf("得力订书机"));
    }
};

TEST_F(OtherKindsPrint, ReturnPrintsQuantitiesAndTheStorageOfEachLine)
{
    db.dm.myESQL("INSERT INTO UIn_GH (theNum, theGHPro, theBGPro, myDate, Remark, theDel) VALUES "
                 "(?, '张三', '李四', '2026-03-14', '按时归还', 0)", {kNumber});
    db.dm.myESQL("INSERT INTO UIn_GH_Bill (theNum, AID, SID, theCount, Remark, myID, theDel) VALUES "
                 "(?, 1, 2, 2.5, '完好', 1, 0), (?, 3, 1, 7, '', 2, 1), (?, 2, 1, 1, '', 3, 0)",
                 {kNumber, kNumber, kNumber});
    const QStringList pages = printed(returnPrint(), "return_print");
    ASSERT_EQ(pages.size(), 1);
    const QString &page = pages[0];
    for (const char *expected : {"青禾文具测试中心物品归还入库单", "归还日期：2026-03-14", "归还人：张三",
                                 "经办人：李四", "编号：2603150001", "备注：按时归还", "打印时间：2026-03-15 10:30:05",
                                 "归还人签字：___", "经办人签字：___"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(lineWith(page, "物品编码"), "序号 物品编码 物品名称 规格型号 单位 数量 入库仓库 备注");
    expectLines(page, {"1 WP0001 晨光中性笔 0.5mm黑色 支 2.5 备品仓库 完好", "3 WP0002 得力订书机 12号 台 1 物品仓库"});
    // 2.5 + 1 = 3.5; a return prints no amounts.
    EXPECT_EQ(lineWith(page, "合计"), "合计 3.5");
}

TEST_F(OtherKindsPrint, TransferPrintsBothStoragesAndTheLinePrices)
{
    db.dm.myESQL("INSERT INTO UDB (theNum, theBGPro, myDate, DBName, RKName, Remark, theDel) VALUES "
                 "(?, '李四', '2026-03-14', '物品仓库', '备品仓库', '搬库', 0)", {kNumber});
    // 1234.5 × 2 = 2,469.00 and 8 × 3 = 24.00, so the amount total is 2,493.00.
    db.dm.myESQL("INSERT INTO UDB_Bill (theNum, AID, theCount, thePrice, Remark, myID, DBID, RKID, theDel) VALUES "
                 "(?, 1, 2, 1234.5, '整盒', 1, 1, 2, 0), (?, 3, 7, 1, '', 2, 1, 2, 1), (?, 2, 3, 8, '', 3, 1, 2, 0)",
                 {kNumber, kNumber, kNumber});
    const QString page = printed(transferPrint(), "transfer_print").value(0);
    for (const char *expected : {"青禾文具测试中心物品调拨单", "调拨日期：2026-03-14", "调拨仓库：物品仓库",
                                 "入库仓库：备品仓库", "经办人：李四", "编号：2603150001", "备注：搬库", "经办人签字：___"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    expectLines(page, {"1 WP0001 晨光中性笔 0.5mm黑色 支 1,234.50 2 2,469.00 整盒", "3 WP0002 得力订书机 12号 台 8.00 3 24.00"});
    EXPECT_EQ(lineWith(page, "合计"), "合计 5 2,493.00");
}

TEST_F(OtherKindsPrint, RequestPrintsTheApplicantAndThreeSignatures)
{
    db.dm.myESQL("INSERT INTO USQ (theNum, theSQPro, theBGPro, myDate, Remark, DName, theDel) VALUES "
                 "(?, '王五', '李四', '2026-03-14', '开工', '工程部', 0)", {kNumber});
    // The third line has price 0, so it prints as 0.00 with an amount of 0.00; the quantity total
    // is 10 + 1 = 11.
    db.dm.myESQL("INSERT INTO USQ_Bill (theNum, AID, APrice, theCount, Remark, myID, theDel) VALUES "
                 "(?, 1, 2, 10, '', 1, 0), (?, 3, 1, 7, '', 2, 1), (?, 2, 0, 1, '无价', 3, 0)",
                 {kNumber, kNumber, kNumber});
    const QString page = printed(requestPrint(), "request_print").value(0);
    for (const char *expected : {"青禾文具测试中心物品申请单", "申请日期：2026-03-14", "申请人：王五",
                                 "经办人：李四", "编号：2603150001", "申请人签字：___", "审批人签字：___", "经办人签字：___"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    expectLines(page, {"1 WP0001 晨光中性笔 0.5mm黑色 支 2.00 10 20.00", "3 WP0002 得力订书机 12号 台 0.00 1 0.00 无价"});
    EXPECT_EQ(lineWith(page, "合计"), "合计 11 20.00");
}

TEST_F(OtherKindsPrint, SurplusPrintsTheStorageAndTheLinePrices)
{
    db.dm.myESQL("INSERT INTO UIn_BY (theNum, thePZPro, theBGPro, myDate, Remark, SName, theDel) VALUES "
                 "(?, '张三', '李四', '2026-03-14', '盘点', '备品仓库', 0)", {kNumber});
    // 1.25 × 4 = 5.00 and 30 × 1 = 30.00, so the totals are 5 and 35.00.
    db.dm.myESQL("INSERT INTO UIn_BY_Bill (theNum, AID, SID, theCount, thePrice, Remark, myID, theDel) VALUES "
                 "(?, 1, 2, 4, 1.25, '盘盈', 1, 0), (?, 3, 2, 7, 1, '', 2, 1), (?, 2, 2, 1, 30, '', 3, 0)",
                 {kNumber, kNumber, kNumber});
    const QString page = printed(surplusPrint(), "surplus_print").value(0);
    for (const char *expected : {"青禾文具测试中心物品报溢入库单", "报溢日期：2026-03-14", "入库仓库：备品仓库",
                                 "审批人：张三", "经办人：李四", "编号：2603150001", "备注：盘点", "审批人签字：___",
                                 "经办人签字：___"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    expectLines(page, {"1 WP0001 晨光中性笔 0.5mm黑色 支 1.25 4 5.00 盘盈", "3 WP0002 得力订书机 12号 台 30.00 1 30.00"});
    EXPECT_EQ(lineWith(page, "合计"), "合计 5 35.00");
}

// The four issue documents, saved by their own save and printed: a pen line, a
// deleted line, a stapler line.
struct IssuePrintCase {
    const char *name;
    // Returns the kind description that IssueDocument::save writes with.
    IssueDocument::Kind (*kind)();
    // Returns the print description that renderDocument uses for this kind.
    PrintedKind (*print)();
    QStringList expected; // title, header and footer fields, signatures
};

TEST(IssuePrint, PrintsTitleHeaderLiveLinesInOrderTotalsAndSignatures)
{
    // Each case gets the same three lines, the same header and the same figures; only the title,
    // labels and signatures differ.
    const IssuePrintCase cases[] = {
        {"loan", IssueDocument::loan, loanPrint,
         {"青禾文具测试中心物品借用出库单", "借用日期：2026-03-14", "出库仓库：物品仓库", "借用人：张三",
          "审批人：王五", "经办人：李四", "编号：2603150001", "备注：外借'展会", "打印时间：2026-03-15 10:30:05",
          "借用人签字：___", "审批人签字：___", "经办人签字：___"}},
        {"requisition", IssueDocument::requisition, requisitionPrint,
         {"青禾文具测试中心物品领用出库单", "领用日期：2026-03-14", "出库仓库：物品仓库", "领用人：张三",
          "经办人：李四", "编号：2603150001", "备注：外借'展会", "领用人签字：___", "经办人签字：___", "审批人签字：___"}},
        {"write-off", IssueDocument::damage, damagePrint,
         {"青禾文具测试中心物品报损出库单", "报损日期：2026-03-14", "出库仓库：物品仓库", "审批人：王五",
          "经办人：李四", "编号：2603150001", "备注：外借'展会", "审批人签字：___", "经办人签字：___"}},
        {"return to supplier", IssueDocument::returnToSupplier, returnToSupplierPrint,
         {"青禾文具测试中心物品退货出库单", "商家名称：齐心办公用品有限公司", "编号：2603150001",
          "退货日期：2026-03-14", "退货人：张三", "经办人：李四", "出库仓库：物品仓库", "备注：外借'展会",
          "退货人签字：___", "经办人签字：___"}},
    };
    for (const IssuePrintCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case lets the save give every kind the same first document
        // number.
        TestDatabase db;
        // No stock is put into the storage, so negative balances are allowed before the save.
        db.context.AllowNegativeStock = true;
        db.dm.myESQL("INSERT INTO UMerchant (MName) VALUES ('齐心办公用品有限公司')");
        // The items go in as WP0001, WP0003, WP0002, so they get IDs 1, 2 and 3, which match the
        // item IDs in the cells below.
        db.dm.myESQL("INSERT INTO UArticle (theNum, AName, AStandard, AUnit, APrice) VALUES "
                     "('WP0001', '晨光中性笔', '0.5mm黑色', '支', 99), ('WP0003', '作废订书钉', '24/6', '盒', 1), "
                     "('WP0002', '得力订书机', '12号', '台', 99)");
        const IssueDocument::Kind kind = c.kind();
        LineGridModel lines(QStringList(9), kind.columns.count);
        // Each row holds code, price, quantity, remark and item ID, and the row's position gives
        // its line number.
        const QStringList cells[] = {{"WP0001", "1234.5", "2.5", "加急", "1"}, {"WP0003", "99999", "7", "", "2"},
                                     {"WP0002", "8", "3", "", "3"}};
        for (int line = 1; line <= 3; ++line) {
            const QStringList &cell = cells[line - 1];
            lines.setCell(line, IssueDocument::Code, cell[0]);
            lines.setCell(line, IssueDocument::Price, cell[1]);
            lines.setCell(line, IssueDocument::Quantity, cell[2]);
            lines.setCell(line, IssueDocument::Remark, cell[3]);
            // The item ID goes into the hidden column that this kind's layout names.
            lines.setCell(line, kind.columns.itemId, cell[4]);
        }
        IssueDocument::Header header;
        header.storageId = "1";
        header.storageName = "物品仓库";
        header.date = "2026-03-14";
        // The quote in the remark must come out on the print as typed.
        header.remark = "外借'展会";
        header.person = "张三";
        header.approver = "王五";
        header.handler = "李四";
        header.department = "行政部";
        header.supplierId = "1";
        header.supplierName = "齐心办公用品有限公司";
        const QString number = IssueDocument::save(db.services, kind, header, lines);
        // After the save, line myID 2 is marked deleted directly in the kind's lines table, so the
        // print must skip it.
        db.dm.myESQL(QString("update %1_Bill set theDel = 1 where myID = 2").arg(kind.table));

        QString folder = qEnvironmentVariable("ARTICLE_SCREENSHOT_DIR");
        QTemporaryDir output;
        if (folder.isEmpty() || !QDir().mkpath(folder))
            folder = output.path();
        // The file is named after the report, so the four kinds write four separate files.
        const QString fileName = folder + "/" + c.print().report.name + ".pdf";
        {
            QPdfWriter writer(fileName);
            renderDocument(db.dm, c.print(), number, writer, kPrintTime);
        }
        const QStringList pages = pdfPages(fileName);
        ASSERT_EQ(pages.size(), 1);
        const QString &page = pages[0];
        for (const QString &expected : c.expected)
            EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
        EXPECT_EQ(lineWith(page, "物品编码"), "序号 物品编码 物品名称 规格型号 单位 单价 数量 金额 备注");
        EXPECT_EQ(lineWith(page, "晨光中性笔"), "1 WP0001 晨光中性笔 0.5mm黑色 支 1,234.50 2.5 3,086.25 加急");
        EXPECT_EQ(lineWith(page, "得力订书机"), "3 WP0002 得力订书机 12号 台 8.00 3 24.00");
        EXPECT_LT(page.indexOf("晨光中性笔"), page.indexOf("得力订书机"));
        // The same figures as the purchase-in print: 2.5 + 3 = 5.5 and 3,086.25 + 24.00 =
        // 3,110.25.
        EXPECT_EQ(lineWith(page, "合计"), "合计 5.5 3,110.25");
        EXPECT_FALSE(page.contains("作废订书钉"));
    }
}

} // namespace

// The item query: filters, order, deletes, the pop-up and the export.
#include "master/ArticleFilter.h"
#include "master/ArticleFixture.h"
#include "master/TfrmArticle_Q.h"
#include "support/Screenshots.h"
#include "ui/DataGrid.h"
#include "ui/LookupComboBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh database with two categories, two places and five items, then a query
// window built on it. The item names hold a quote, a percent sign and an underscore, so the filter
// tests can tell literal characters from wildcards.
struct ArticleQuery : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<TfrmArticle_Q> query;

    ArticleQuery()
    {
        db.dm.myESQL("insert into UAType (theName) values ('工具'), ('办公用品')");
        db.dm.myESQL("insert into SPlace (PName) values ('A-01'), ('B-02')");
        addArticle(db, {"3", "扳手", "工具", "20", "A-01"});
        addArticle(db, {"1", "订书机", "办公用品", "12.5", "B-02"});
        addArticle(db, {"2", "O'Brien 钉", "工具", "1", "A-01"});
        addArticle(db, {"4", "100%纸", "办公用品", "3", "A-01"});
        // This item has no place, so the later search by place A-01 leaves it out and returns only
        // the other three A-01 items.
        addArticle(db, {"5", "a_b 夹", "办公用品", "3", ""});
        query = std::make_unique<TfrmArticle_Q>(db.services);
    }
    TfrmArticle_Q &window() { return *query; }
    QLineEdit *edit(const char *name) { return window().findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(const char *name) { return window().findChild<QPushButton *>(QLatin1String(name)); }
    LookupComboBox *list(const char *name) { return window().findChild<LookupComboBox *>(QLatin1String(name)); }
    // Reads 物品名称 from each grid row in display order, so a comparison checks the order of the rows
    // as well as which rows are shown.
    QStringList names()
    {
        QStringList result;
        for (int row = 0; row < window().grid()->rows()->rowCount(); ++row)
            result << window().grid()->rows()->value(row, "物品名称").toString();
        return result;
    }
    void search() { button("BitBtn1")->click(); }
    void trigger(const char *name) { window().popupMenu()->findChild<QAction *>(QLatin1String(name))->trigger(); }
    // The loop does not stop at a match, so with two rows of the same name the last one becomes
    // current. With no match the current row is left as it was.
    void choose(const QString &name)
    {
        RowsModel *rows = window().grid()->rows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->value(row, "物品名称").toString() == name)
                window().grid()->setCurrentIndex(rows->index(row, 0));
        }
    }
};

TEST_F(ArticleQuery, EmptyFiltersListEveryItemByCategoryAndName)
{
    // Before the first search these four buttons are off and the grid has no custom context menu;
    // the search turns both on, as the checks after it show.
    for (const char *name : {"BitBtn2", "BitBtn4", "BitBtn5", "BitBtn6"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_NE(window().grid()->contextMenuPolicy(), Qt::CustomContextMenu);
    search();
    // The three 办公用品 items come before the two 工具 items, each group ordered by name, and the
    // status line counts all five.
    EXPECT_EQ(names(), (QStringList{"100%纸", "a_b 夹", "订书机", "O'Brien 钉", "扳手"}));
    EXPECT_EQ(window().statusLine()->text(), QStringLiteral("物品数量：5"));
    for (const char *name : {"BitBtn2", "BitBtn4", "BitBtn5", "BitBtn6"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_EQ(window().grid()->contextMenuPolicy(), Qt::CustomContextMenu);
    // The ID column stays in the model but is hidden from the user.
    EXPECT_TRUE(window().grid()->isColumnHidden(window().grid()->rows()->column("ID")));
    window().resize(1100, 600);
    saveScreenshot(window(), "frmArticle_Q");
}

TEST_F(ArticleQuery, FiltersBindTheirValuesAndKeepTheWildcards)
{
    // The typed text is matched as a value. The quote finds its single item, "%" and "_" still
    // match all five items, and "0%纸" matches only "100%纸".
    const struct {
        const char *field;
        QString text;
        QStringList expected;
    } cases[] = {
        {"Edit1", "O'Brien", {"O'Brien 钉"}},
        {"Edit1", "%", {"100%纸", "a_b 夹", "订书机", "O'Brien 钉", "扳手"}},
        {"Edit1", "_", {"100%纸", "a_b 夹", "订书机", "O'Brien 钉", "扳手"}},
        {"Edit1", "PY", {"100%纸", "a_b 夹", "订书机", "O'Brien 钉", "扳手"}},
        {"Edit1", "0%纸", {"100%纸"}},
        {"Edit4", "1", {"订书机"}},
        {"Edit2", "A4", {"100%纸", "a_b 夹", "订书机", "O'Brien 钉", "扳手"}},
        {"Edit3", "x", {}},
    };
    // Each case clears all four edits first, so the one filled edit alone decides the rows.
    // returnPressed is invoked through the meta-object system, which searches as Enter would
    // without a click on BitBtn1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"})
            edit(name)->clear();
        edit(c.field)->setText(c.text);
        QMetaObject::invokeMethod(edit(c.field), "returnPressed");
        EXPECT_EQ(names(), c.expected);
    }
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"})
        edit(name)->clear();
    list("DBLookupComboBox2")->setKeyValue("A-01");
    search();
    EXPECT_EQ(names(), (QStringList{"100%纸", "O'Brien 钉", "扳手"}));
    list("DBLookupComboBox1")->setKeyValue("工具");
    search();
    EXPECT_EQ(names(), (QStringList{"O'Brien 钉", "扳手"}));
    // The clauses keep "?" placeholders with the values bound apart, and they list AType before
    // PName although the place was chosen first.
    EXPECT_EQ(window().lastCondition().clauses, " AND (AType=?) AND (PName=?)");
}

// 扳手 gets a stock of 2, 订书机 gets only a history row, and the item with code 4 gets a balance of 0.
// The first two must be refused; the last must go together with its zero balance.
TEST_F(ArticleQuery, DeleteAndDeleteAllRefuseStockAndHistory)
{
    db.dm.myESQL("insert into SStorage (SName) values ('一号库')");
    addStock(db, db.value("select ID from UArticle where AName='扳手'").toInt(), 1, 2);
    db.dm.myESQL("insert into UWList (theType, AID, SID, theIn, theOut) values ('物品导入', "
                 "(select ID from UArticle where AName='订书机'), 1, 1, 0)");
    const int free = db.value("select ID from UArticle where theNum='4'").toInt();
    addStock(db, free, 1, 0);
    search();

    choose("扳手");
    trigger("D1");
    EXPECT_EQ(db.dialogs.texts(), QStringList{"扳手 有库存，不能删除！"}); // refused without a question
    choose("100%纸");
    // The first refusal used no answer; this single yes answers the question for 100%纸.
    db.dialogs.answers << true;
    trigger("D1");
    EXPECT_EQ(names(), (QStringList{"a_b 夹", "订书机", "O'Brien 钉", "扳手"}));
    EXPECT_EQ(db.value("select count(*) from UWare where AID=?", {free}).toInt(), 0);

    // With only 办公用品 shown, the grid holds a_b 夹 and 订书机. The bulk action removes a_b 夹, gives the
    // refusal of 订书机 in one summary, and the item count drops from 4 to 3.
    list("DBLookupComboBox1")->setKeyValue("办公用品");
    search();
    db.dialogs.answers << true;
    trigger("Q1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("已删除 1 个物品，1 个物品未删除：\n订书机 已有出入库记录，不能删除！"));
    EXPECT_EQ(names(), QStringList{"订书机"});
    EXPECT_EQ(db.value("select count(*) from UArticle").toInt(), 3);

    // Only items that may not go are listed: refused without a question.
    db.dialogs.clear();
    db.dialogs.answers << true;
    trigger("Q1");
    EXPECT_EQ(db.dialogs.texts(), QStringList{"订书机 已有出入库记录，不能删除！"});
    EXPECT_EQ(names(), QStringList{"订书机"});
}

// After 修改, 修改拼音码 and 删除 the search runs again: the sort by title stays, and the
// cursor stays on the same item, or after a delete on the item that took its place.
TEST_F(ArticleQuery, ChangesKeepTheSortAndTheCurrentItem)
{
    search();
    const int price = window().grid()->rows()->column("单价");
    window().grid()->titleClick(price);
    window().grid()->titleClick(price); // descending
    // Prices 20, 12.5, 3, 3 and 1 give this descending order.
    const QStringList byPrice = {"扳手", "订书机", "100%纸", "a_b 夹", "O'Brien 钉"};
    ASSERT_EQ(names(), byPrice);
    // Pairs the current row index with the current name, so a check fails if either the cursor
    // moved or the row now holds another item.
    const auto current = [this] {
        return std::pair(window().grid()->currentRowNumber(), window().grid()->currentValue("物品名称").toString());
    };
    // The timer must be set before the action. The action opens a modal dialog and blocks in its
    // event loop, which is where the zero-delay timer fires, fills the named edit and clicks the
    // dialog's BitBtn1.
    const auto whenDialogOpens = [](const char *field, const QString &typed) {
        QTimer::singleShot(0, [field, typed] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit *>(QLatin1String(field))->setText(typed);
            dialog->findChild<QPushButton *>("BitBtn1")->click();
        });
    };

    choose("订书机");
    whenDialogOpens("Edit2", "大订书机");
    trigger("M1");
    // The renamed item keeps row 1 because the sort is by price, and the cursor follows it under
    // its new name.
    EXPECT_EQ(current(), std::pair(1, QStringLiteral("大订书机")));

    choose("a_b 夹");
    whenDialogOpens("Edit7", "ABJ");
    trigger("P1");
    EXPECT_EQ(current(), std::pair(3, QStringLiteral("a_b 夹")));
    EXPECT_EQ(db.value("select thePY from UArticle where AName='a_b 夹'").toString(), "ABJ");

    choose("100%纸");
    db.dialogs.answers << true;
    trigger("D1");
    EXPECT_EQ(names(), (QStringList{"扳手", "大订书机", "a_b 夹", "O'Brien 钉"}));
    // Deleting row 2 moves a_b 夹 up into row 2, and that item becomes current.
    EXPECT_EQ(current(), std::pair(2, QStringLiteral("a_b 夹")));

    choose("O'Brien 钉"); // the last row: its place goes to the new last row
    db.dialogs.answers << true;
    trigger("D1");
    // Four rows remained, indexed 0 to 3. Removing row 3 makes row 2, a_b 夹, the new last row and
    // the current one.
    EXPECT_EQ(current(), std::pair(2, QStringLiteral("a_b 夹")));
}

TEST_F(ArticleQuery, PopupCopiesTheCodeAndTellsOfAMissingFile)
{
    search();
    QStringList captions;
    // Separators are recorded as "-", so the comparison checks how the menu is grouped as well as
    // the captions and their accelerator letters.
    for (QAction *action : window().popupMenu()->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions, (QStringList{"复制物品编码 &C", "-", "修改 &M", "修改拼音码 &P", "-", "附件管理 &A", "-",
                                     "预警设置 &Y", "-", "图片管理 &I", "查看图片 &V", "图片列表 &L", "-",
                                     "文件下载 &F", "-", "删除 &D", "全部删除 &Q"}));
    choose("订书机");
    trigger("C1");
    // The clipboard gets the item code of 订书机, which is "1".
    EXPECT_EQ(QApplication::clipboard()->text(), "1");
    trigger("F1");
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("1 订书机 没有上传文件！"));
}

TEST_F(ArticleQuery, ExportWritesTheTitledItemSheet)
{
    search();
    // The export reports its file through openedUrls. The test reads that file back with Python
    // and openpyxl, taking the second and third rows of the active sheet.
    button("BitBtn2")->click();
    ASSERT_EQ(db.dialogs.openedUrls.size(), 1);
    QProcess reader;
    reader.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                  "print('|'.join(str(c.value) for c in ws[2]))\n"
                  "print('|'.join(str(c.value) for c in ws[3]))\n"
                  "print(ws.page_setup.orientation, ws.column_dimensions['D'].width)\n",
                  db.dialogs.openedUrls.first().toLocalFile()});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split('\n');
    // If the script fails there are fewer lines, and its error output is printed with the failure.
    ASSERT_GE(lines.size(), 3) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], "序号|物品编码|物品分类|物品名称|规格型号|单位|单价|备注|货位名称");
    // The first item in the search order is 100%纸, numbered 1 under 序号; "None" is how openpyxl
    // prints its empty remark cell.
    EXPECT_EQ(lines[1], "1|4|办公用品|100%纸|A4|包|3|None|A-01");
    EXPECT_TRUE(lines[2].startsWith("landscape 30")) << lines[2].toStdString();
}

} // namespace

namespace {

TEST_F(ArticleQuery, LabelButtonsPrintTheSearchAndTheCurrentItem)
{
    list("DBLookupComboBox1")->setKeyValue("工具");
    search();
    int labelPages = 0;
    // Each preview paints into a PDF printer that writes to the test folder, so the painting code
    // really runs. labelPages counts the paint calls apart from the dialogs' own preview count.
    db.dialogs.onPreview = [&](const std::function<void(QPrinter *)> &paint) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(db.folder.filePath("preview.pdf"));
        paint(&printer);
        ++labelPages;
    };
    button("BitBtn4")->click();
    button("BitBtn5")->click();
    choose("扳手");
    button("BitBtn6")->click();
    EXPECT_EQ(db.dialogs.previews, 3);
    EXPECT_EQ(labelPages, 3);
    // By the end a bitmap named by 扳手's code 3 is expected in the cache's Image folder.
    EXPECT_TRUE(QFile::exists(db.context.CacheDir + "Image/3.bmp"));
    // No message may have been shown by any of the three buttons.
    EXPECT_TRUE(db.dialogs.messages.isEmpty()) << db.dialogs.lastText().toStdString();
}

} // namespace

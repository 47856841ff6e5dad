// The query windows driven as a user does: search, current document, commands with their
// rights, export read back with openpyxl, request conversion.
#include "documents/LineDialogs.h"
#include "queries/DocumentDeletes.h"
#include "queries/QueryWindows.h"
#include "queries/TfrmSQ_Q.h"
#include "sheets/SheetMembers.h"
#include "support/Screenshots.h"
#include "support/StockDocuments.h"
#include "ui/DataGrid.h"
#include "ui/LookupComboBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the next modal dialog that opens.
void whenModalOpens(std::function<void(QDialog *)> answer)
{
    // singleShot(0) runs the answer from the event loop, and a modal dialog's exec() starts that
    // loop. If no modal widget is open at that point, activeModalWidget is null and the answer
    // gets nullptr, which callers check for.
    QTimer::singleShot(0, [answer] { answer(qobject_cast<QDialog *>(QApplication::activeModalWidget())); });
}

// The cells of the first sheet of an .xlsx file as openpyxl reads them, rows of
// tab-separated values.
QStringList sheetRows(const QString &path)
{
    QProcess python;
    // Each row is printed as tab-joined cell values, with an empty cell (None) printed as empty
    // text.
    python.start("/usr/bin/python3",
                 {"-c", "import sys, openpyxl\n"
                        "for row in openpyxl.load_workbook(sys.argv[1]).worksheets[0].iter_rows(values_only=True):\n"
                        "    print('\\t'.join('' if v is None else str(v) for v in row))\n",
                  path});
    // The wait is capped at 30 seconds. Blank output lines are dropped, so the list holds only the
    // rows that printed something.
    python.waitForFinished(30000);
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Two purchase-in documents of a supplier in the one storage, a person and a department.
struct QueryWindows : ::testing::Test {
    TestDatabase db;
    int item = addTestItem(db, "A001", "A4纸");
    SavedDocument first, second;

    QueryWindows()
    {
        // Only the first storage is allowed. OrgName shows up as the start of the exported sheet's
        // title, as in "朔禾公司采购表".
        db.context.UserStorages = {"物品仓库"};
        db.context.OrgName = "朔禾公司";
        // The merchant gets ID 1 explicitly, the supplier the saved documents refer to, so that
        // searches show "北京文具".
        db.dm.myESQL("insert into UMerchant (ID, MName, thePY) values (1, '北京文具', 'BJWJ')");
        db.dm.myESQL("insert into SDepartment (DName) values ('行政部'), ('财务部')");
        // Each department has a single person, which the department filter test relies on when it
        // refills the person list.
        db.dm.myESQL("insert into SPerson (DName, PName) values ('行政部', '张三'), ('财务部', '王五')");
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        first = saveTestDocument(db, "UIn_CG", {{.item = item, .count = 5, .price = 2}}, today);
        // Both documents are dated today, so the window's default search finds them. The counts
        // add up to 5+3+1=9, and the amounts 10 and 3 plus the default-priced line give the 14 the
        // first test expects.
        second = saveTestDocument(db, "UIn_CG", {{.item = item, .count = 3, .price = 1}, {.item = item, .count = 1}}, today);
    }

    template <typename Window>
    static void search(Window &window)
    {
        window.show();
        // `template` is needed because findChild is a member template called on a dependent type.
        // BitBtn1 is the search button.
        window.template findChild<QPushButton *>("BitBtn1")->click();
    }
    static QAction *command(QueryWindow &window, const char *name)
    {
        // Commands are found by object name. A name with no action gives nullptr, and triggering
        // it would crash the test.
        return window.findChild<QAction *>(name);
    }
    static QString label(QueryWindow &window, const char *name)
    {
        return window.findChild<QLabel *>(name)->text();
    }
};

TEST_F(QueryWindows, CurrentDocumentFollowsTheCursorAndDrivesTheLines)
{
    TfrmIn_CG_Q window(db.services);
    // Before the first search, export (BitBtn2) is disabled and the document grid has no menu.
    // Both are turned on by the search.
    EXPECT_FALSE(window.findChild<QPushButton *>("BitBtn2")->isEnabled());
    EXPECT_EQ(window.documents()->contextMenuPolicy(), Qt::NoContextMenu);
    search(window);
    EXPECT_TRUE(window.findChild<QPushButton *>("BitBtn2")->isEnabled());
    EXPECT_EQ(window.documents()->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(window.selectedNumber(), second.number); // newest first
    EXPECT_EQ(window.lines()->rows()->rowCount(), 2);
    // The labels sum over all listed documents: records 2, count 9 and amount 14, as laid out in
    // the fixture.
    EXPECT_EQ(label(window, "Label1"), "记录：2");
    EXPECT_EQ(label(window, "Label2"), "数量：9");
    EXPECT_EQ(label(window, "Label3"), "金额：14");

    window.documents()->setFocus();
    // Moving the cursor down selects the older document, and its lines are read again, leaving one
    // line with count 5.
    QTest::keyClick(window.documents(), Qt::Key_Down);
    EXPECT_EQ(window.selectedNumber(), first.number);
    EXPECT_EQ(window.lines()->rows()->rowCount(), 1);
    EXPECT_EQ(window.lines()->currentValue("数量").toDouble(), 5);
    EXPECT_TRUE(window.lines()->isColumnHidden(window.lines()->rows()->column("ID")));
    EXPECT_TRUE(saveScreenshot(window, "purchase_in_query"));
}

TEST_F(QueryWindows, FiltersTickThemselvesAndTheDepartmentRefillsItsPersons)
{
    TfrmOut_LY_Q window(db.services);
    window.show();
    // Typing into a filter box ticks its check box, and so does changing a date picker.
    QTest::keyClicks(window.findChild<QLineEdit *>("Edit1"), "0001");
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox1")->isChecked());
    window.findChild<QDateEdit *>("DateTimePicker1")->setDate(QDate(2026, 1, 1));
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox2")->isChecked());
    auto *departments = window.findChild<LookupComboBox *>("DBLookupComboBox1");
    auto *persons = window.findChild<LookupComboBox *>("DBLookupComboBox2");
    EXPECT_EQ(persons->count(), 0);
    departments->setCurrentIndex(departments->findText("财务部"));
    // QComboBox emits activated only for a choice the user makes, not for setCurrentIndex, so the
    // test emits it itself to refill the persons and tick CheckBox3.
    Q_EMIT departments->activated(departments->currentIndex());
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox3")->isChecked());
    ASSERT_EQ(persons->count(), 1);
    EXPECT_EQ(persons->itemText(0), "王五");
}

TEST_F(QueryWindows, DeleteLineAndThenTheDocument)
{
    TfrmIn_CG_Q window(db.services);
    search(window);
    // Row 1 is the older document, since the list is newest first.
    window.documents()->setCurrentIndex(window.documentRows()->index(1, 0));
    ASSERT_EQ(window.selectedNumber(), first.number);

    // The document still has a live line, even one the list does not show yet.
    db.dialogs.answers = {true};
    command(window, "D1")->trigger();
    // D1 deletes the document. It is refused while the document has a live line, even with a yes
    // answer queued.
    EXPECT_EQ(db.dialogs.texts(), QStringList{"当前选中采购入库单 有明细信息，不能删除！"});

    db.dialogs.clear();
    db.dialogs.answers = {true};
    command(window, "D2")->trigger();
    // D2 deletes the current line after naming it and asking. The balance in storage 1 falls from
    // 9 to 4, a '采购删除' entry is written to UWList, and the count label follows.
    EXPECT_EQ(db.dialogs.texts(), (QStringList{"当前选中物品名称为 A4纸", "确认要删除吗？该删除将不可恢复！"}));
    EXPECT_EQ(window.lines()->rows()->rowCount(), 0);
    EXPECT_DOUBLE_EQ(testBalance(db, item, 1), 4);
    EXPECT_EQ(db.value("select theNum from UWList where theType='采购删除'").toString(), first.number);
    EXPECT_EQ(label(window, "Label2"), "数量：4");

    // A line the list does not show still stops the delete: the database is asked.
    db.dm.myESQL("insert into UIn_CG_Bill (theNum, AID, theCount, APrice, SID, theDel) values (?, ?, 1, 1, 1, 0)",
                 {first.number, item});
    db.dialogs.clear();
    command(window, "D1")->trigger();
    EXPECT_EQ(db.dialogs.texts(), QStringList{"当前选中采购入库单 有明细信息，不能删除！"});
    db.dm.myESQL("update UIn_CG_Bill set theDel=1 where theNum=?", {first.number});

    db.dialogs.clear();
    db.dialogs.answers = {true};
    command(window, "D1")->trigger();
    // With every line marked deleted the document delete asks first. It then sets theDel=1 on the
    // header instead of removing the row, and the list drops to one document.
    EXPECT_EQ(db.dialogs.texts(), (QStringList{"当前选中采购入库单编号为 " + first.number, "确认要删除吗？该删除将不可恢复！"}));
    EXPECT_EQ(db.value("select theDel from UIn_CG where theNum=?", {first.number}).toInt(), 1);
    EXPECT_EQ(window.documentRows()->rowCount(), 1);
}

// A line that cannot be deleted is refused before any question: the user is asked only
// about a delete that can be done.
TEST_F(QueryWindows, LineDeleteRefusesBeforeItAsks)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const SavedDocument requisition = saveTestDocument(db, "UOut_LY", {{.item = item, .count = 4}}, today);
    saveTestDocument(db, "UIn_GH", {{.item = item, .count = 1, .issueLine = requisition.lineIds[0],
                                     .issueTable = "UOut_LY_Bill"}}, today);
    TfrmOut_LY_Q window(db.services);
    search(window);
    ASSERT_EQ(window.selectedNumber(), requisition.number);
    db.dialogs.clear();
    db.dialogs.answers = {true};
    // A yes answer is queued, yet the only message is the refusal. The return saved against the
    // requisition line stops the delete before any question is asked, and the line stays.
    command(window, "D2")->trigger();
    EXPECT_EQ(db.dialogs.texts(), QStringList{kReturnedLineRefusal});
    EXPECT_EQ(window.lines()->rows()->rowCount(), 1);
}

// A search that finds nothing leaves no document current and shows no lines.
TEST_F(QueryWindows, ASearchThatFindsNothingShowsNoLines)
{
    TfrmIn_CG_Q window(db.services);
    search(window);
    ASSERT_EQ(window.lines()->rows()->rowCount(), 2);
    // "none" goes into the number filter, which ticks itself, so the next search matches nothing.
    QTest::keyClicks(window.findChild<QLineEdit *>("Edit1"), "none");
    window.findChild<QPushButton *>("BitBtn1")->click();
    EXPECT_EQ(window.documentRows()->rowCount(), 0);
    EXPECT_EQ(window.lines()->rows()->rowCount(), 0);
    EXPECT_TRUE(window.selectedNumber().isEmpty());
}

// Each command of the line and document menus, with what shows that it ran.
struct RightCase {
    const char *command;
    QString AppContext::*right;
};

TEST_F(QueryWindows, ARightRefusesOnlyWhenItIsExactlyNo)
{
    const RightCase cases[] = {
        {"D1", &AppContext::RightDelete}, {"D2", &AppContext::RightDelete}, {"M1", &AppContext::RightModify},
        {"P2", &AppContext::RightModify}, {"R1", &AppContext::RightModify},
    };
    for (const RightCase &c : cases) {
        // Only the exact text "否" refuses. An empty right and "是" both let the command run.
        for (const char *value : {"否", "", "是"}) {
            SCOPED_TRACE(std::string(c.command) + " " + value);
            db.context.*c.right = value;
            TfrmIn_CG_Q window(db.services);
            search(window);
            db.dialogs.clear();
            // Any question is answered no and any dialog is rejected, so a command shows that it
            // ran without changing anything.
            db.dialogs.answers = {false};
            bool opened = false;
            whenModalOpens([&opened](QDialog *dialog) {
                opened = dialog != nullptr;
                if (dialog)
                    dialog->reject();
            });
            command(window, c.command)->trigger();
            // A command counts as run if it opened a modal dialog or showed any message.
            const bool ran = opened || !db.dialogs.messages.isEmpty();
            EXPECT_EQ(ran, QString(value) != "否");
            // If the command was refused, the pending single-shot is still queued. Running it now,
            // with no modal open, keeps it from catching the next pass's dialog.
            QApplication::processEvents();
        }
    }
    for (const char *value : {"否", "", "是"}) {
        SCOPED_TRACE(value);
        db.context.RightExport = value;
        db.dialogs.openedUrls.clear();
        TfrmIn_CG_Q window(db.services);
        search(window);
        window.findChild<QPushButton *>("BitBtn2")->click();
        // Export opens the written file by URL, so no opened URL means the right refused it.
        EXPECT_EQ(db.dialogs.openedUrls.size(), QString(value) == "否" ? 0 : 1);
    }
}

TEST_F(QueryWindows, CountChangeThroughTheDialogReloadsTheLines)
{
    TfrmIn_CG_Q window(db.services);
    search(window);
    whenModalOpens([](QDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "A4纸 修改数量");
        auto *box = dialog->findChild<QLineEdit *>("Edit1");
        // The count box starts at the current line's count of 3, the first line of the newest
        // document.
        EXPECT_EQ(box->text(), "3");
        box->setText("7");
        EXPECT_TRUE(saveScreenshot(*dialog, "count_dialog"));
        dialog->findChild<QPushButton *>("BitBtn1")->click();
    });
    command(window, "M1")->trigger();
    EXPECT_EQ(window.lines()->currentValue("数量").toDouble(), 7);
    // The balance goes from 9 to 9−3+7=13, so the dialog also changes the stock.
    EXPECT_DOUBLE_EQ(testBalance(db, item, 1), 13);
}

// After a correction or a line delete the lines are read again and the cursor stays on
// its line, or after a delete on the line that took its place (the new last line when it
// was the last).
TEST_F(QueryWindows, TheCursorStaysOnTheCorrectedLineOrTheOneInItsPlace)
{
    const SavedDocument third = saveTestDocument(
        db, "UIn_CG", {{.item = item, .count = 1}, {.item = item, .count = 2}, {.item = item, .count = 3}, {.item = item, .count = 4}},
        QDate::currentDate().toString("yyyy-MM-dd"));
    TfrmIn_CG_Q window(db.services);
    search(window);
    ASSERT_EQ(window.selectedNumber(), third.number);
    DataGrid *lines = window.lines();
    // Column 1 is used for the index. Any visible column would do, since only the row matters.
    const auto chooseLine = [lines](int row) { lines->setCurrentIndex(lines->rows()->index(row, 1)); };
    const auto shown = [lines](const QString &title) {
        return lines->currentIndex().siblingAtColumn(lines->rows()->column(title)).data().toString();
    };

    const struct {
        const char *command, *title, *typed;
    } corrections[] = {{"M1", "数量", "7"}, {"P2", "单价", "2.5"}, {"R1", "备注", "改过"}};
    for (const auto &c : corrections) {
        SCOPED_TRACE(c.command);
        chooseLine(2);
        whenModalOpens([&c](QDialog *dialog) {
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit *>("Edit1")->setText(c.typed);
            dialog->findChild<QPushButton *>("BitBtn1")->click();
        });
        command(window, c.command)->trigger();
        EXPECT_EQ(lines->currentRowNumber(), 2);
        EXPECT_EQ(lines->currentValue("ID").toInt(), third.lineIds[2]);
        // The column is read back as text, so "2.5" must come back exactly as typed.
        EXPECT_EQ(shown(c.title), c.typed);
    }

    // One yes answer is queued for each of the two line deletes.
    db.dialogs.answers = {true, true};
    chooseLine(1);
    command(window, "D2")->trigger();
    EXPECT_EQ(lines->rows()->rowCount(), 3);
    EXPECT_EQ(lines->currentRowNumber(), 1);
    // Deleting row 1 moves lineIds[2] up into its place, and the cursor stays on row 1.
    EXPECT_EQ(lines->currentValue("ID").toInt(), third.lineIds[2]);
    chooseLine(2);
    command(window, "D2")->trigger();
    EXPECT_EQ(lines->rows()->rowCount(), 2);
    // Deleting the last row (lineIds[3]) moves the cursor to the new last row, which is lineIds[2]
    // again.
    EXPECT_EQ(lines->currentValue("ID").toInt(), third.lineIds[2]);
}

TEST_F(QueryWindows, LoanDaysGrowByWhatIsTyped)
{
    const SavedDocument loan = saveTestDocument(db, "UOut_JC", {{.item = item, .count = 2}},
                                                QDate::currentDate().toString("yyyy-MM-dd"));
    TfrmOut_JC_Q window(db.services);
    search(window);
    ASSERT_EQ(window.selectedNumber(), loan.number);
    const QList<QAction *> menu = window.lines()->actions();
    ASSERT_GE(menu.size(), 2);
    EXPECT_EQ(menu[0]->text(), "增加借用天数 &A");
    EXPECT_TRUE(menu[1]->isSeparator());
    whenModalOpens([](QDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>("Edit1")->setText("15");
        dialog->findChild<QPushButton *>("BitBtn1")->click();
    });
    command(window, "A1")->trigger();
    // The saved loan's return days of 30 grow by the typed 15, giving 45.
    EXPECT_EQ(window.lines()->currentValue("归还天数").toInt(), 45);
}

TEST_F(QueryWindows, ExportReadsBackWithTextNumbersAndDates)
{
    db.dm.myESQL("update UIn_CG set Remark='O''Brien 50%' where theNum=?", {first.number});
    TfrmIn_CG_Q window(db.services);
    window.show();
    // Edit3 with CheckBox8 is the remark filter. The quote and the percent sign must match
    // literally, and only the first document has this remark.
    window.findChild<QLineEdit *>("Edit3")->setText("O'Brien 50%");
    window.findChild<QCheckBox *>("CheckBox8")->setChecked(true);
    window.findChild<QPushButton *>("BitBtn1")->click();
    window.findChild<QPushButton *>("BitBtn2")->click();
    ASSERT_EQ(db.dialogs.openedUrls.size(), 1);
    const QStringList rows = sheetRows(db.dialogs.openedUrls[0].toLocalFile());
    // The sheet holds a title row, a header row and one data row.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].split('\t')[0], "朔禾公司采购表");
    EXPECT_EQ(rows[1], "序号\t编号\t采购日期\t供应商\t采购人\t经办人\t入库仓库\t制单人\t备注");
    EXPECT_EQ(rows[2], QString("1\t%1\t%2\t北京文具\t张三\t李四\t物品仓库\t系统管理员\tO'Brien 50%")
                           .arg(first.number, QDate::currentDate().toString("yyyy-MM-dd")));
}

TEST_F(QueryWindows, RequestBecomesADocumentOnlyWithTheMenuRightAndWarnsWhenAlreadyConverted)
{
    const SavedDocument request = saveTestDocument(db, "USQ", {{.item = item, .count = 4}});
    const struct {
        const char *command, *menuItem, *counter, *warning, *caption;
    } cases[] = {
        {"C1", "N11", "theCG", " 已转采购单！", "采购入库单"},
        {"N3", "N21", "theLY", " 已转领用单！", "领用出库单"},
        {"J1", "N22", "theJY", " 已转借用单！", "借用出库单"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QString visibleItem;
        // The predicate holds the menu rights and reads visibleItem by reference, so changing
        // visibleItem later grants the right to this window.
        TfrmSQ_Q window(db.services, [&](const QString &item) { return item == visibleItem; });
        search(window);
        ASSERT_EQ(window.selectedNumber(), request.number);

        // Without the document's menu right nothing opens.
        bool opened = false;
        whenModalOpens([&opened](QDialog *dialog) {
            opened = dialog != nullptr;
            if (dialog)
                dialog->reject();
        });
        command(window, c.command)->trigger();
        // The queued answer has to run while no dialog is open, so that opened stays false and the
        // next answer is not used up.
        QApplication::processEvents();
        EXPECT_FALSE(opened);

        // Another kind's counter gives no warning; the kind's own does, and the window opens all the same.
        visibleItem = c.menuItem;
        for (const char *counter : {"theCG", "theLY", "theJY"}) {
            // Exactly one counter column is set on every request line at a time.
            db.dm.myESQL("update USQ_Bill set theCG=0, theLY=0, theJY=0");
            db.dm.myESQL(QString("update USQ_Bill set %1=1").arg(counter));
            db.dialogs.clear();
            QString caption;
            whenModalOpens([this, &caption](QDialog *dialog) {
                ASSERT_NE(dialog, nullptr);
                caption = dialog->windowTitle();
                db.dialogs.answers = {true}; // leave the lines taken over from the request
                dialog->reject();
            });
            command(window, c.command)->trigger();
            EXPECT_EQ(caption, c.caption);
            const QStringList warned = {"申请单 " + request.number + c.warning};
            // Only messages containing "申请单 " are compared. A warning appears only when the kind's
            // own counter is set, yet the caption shows the document window opened in every case.
            EXPECT_EQ(db.dialogs.texts().filter("申请单 "), QString(counter) == c.counter ? warned : QStringList{});
        }
    }
}

// The captions of a grid's pop-up menu, separators as "-".
QStringList menuOf(QWidget *grid)
{
    QStringList captions;
    for (QAction *action : grid->actions())
        captions << (action->isSeparator() ? QString("-") : action->text());
    return captions;
}

TEST_F(QueryWindows, EveryKindHasItsMenusAndExportsItsColumns)
{
    const QStringList corrections = {"修改单价 &P", "修改数量 &M", "修改备注 &R", "-", "删除明细 &D"};
    // A window class not listed here has only the line-delete item.
    const QMap<QString, QStringList> lineMenus = {
        {"TfrmIn_CG_Q", corrections},
        {"TfrmOut_TH_Q", corrections},
        {"TfrmOut_LY_Q", corrections.mid(1)},
        {"TfrmOut_JC_Q", QStringList{"增加借用天数 &A", "-"} + corrections.mid(1)},
        {"TfrmSQ_Q", corrections.mid(1)},
    };
    std::vector<std::unique_ptr<QueryWindow>> windows;
    windows.emplace_back(new TfrmIn_CG_Q(db.services));
    windows.emplace_back(new TfrmOut_TH_Q(db.services));
    windows.emplace_back(new TfrmOut_LY_Q(db.services));
    windows.emplace_back(new TfrmOut_JC_Q(db.services));
    windows.emplace_back(new TfrmIn_GH_Q(db.services));
    windows.emplace_back(new TfrmOut_BS_Q(db.services));
    windows.emplace_back(new TfrmIn_BY_Q(db.services));
    windows.emplace_back(new TfrmSQ_Q(db.services, [](const QString &) { return true; }));
    windows.emplace_back(new TfrmDB_Q(db.services));
    for (const std::unique_ptr<QueryWindow> &window : windows) {
        const QueryKind &kind = window->kind();
        SCOPED_TRACE(kind.windowClass.toStdString());
        // Every document menu has print and delete named after the kind. The request window adds
        // the three conversions after a separator.
        QStringList documentMenu = {"打印" + kind.menuName + " &P", "-", "删除" + kind.menuName + " &D"};
        if (kind.header == "USQ")
            documentMenu << "-" << "申请单转采购单 &C" << "申请单转领用单 &L" << "申请单转借用单 &J";
        EXPECT_EQ(menuOf(window->documents()), documentMenu);
        EXPECT_EQ(menuOf(window->lines()), lineMenus.value(kind.windowClass, {"删除明细 &D"}));

        // The line's target storage is storage 1, the one in UserStorages.
        TestLine line{.item = item, .toStorage = 1};
        if (kind.header == "UIn_GH") {
            line.issueLine = saveTestDocument(db, "UOut_JC", {{.item = item, .count = 5}}).lineIds[0];
            line.issueTable = "UOut_JC_Bill";
        }
        const QString number = saveTestDocument(db, kind.header, {line}).number;
        db.dialogs.openedUrls.clear();
        // Searching by this document's number leaves exactly one row to export, even though the
        // database holds documents from earlier passes.
        window->findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        window->findChild<QLineEdit *>("Edit1")->setText(number);
        search(*window);
        window->findChild<QPushButton *>("BitBtn2")->click();
        ASSERT_EQ(db.dialogs.openedUrls.size(), 1) << db.dialogs.lastText().toStdString();
        const QStringList rows = sheetRows(db.dialogs.openedUrls[0].toLocalFile());
        ASSERT_EQ(rows.size(), 3);
        QStringList titles = {"序号"};
        for (const SheetColumn &column : sheetMember(kind.windowClass).columns)
            titles << column.title;
        EXPECT_EQ(rows[1], titles.join('\t'));
        // The first three cells are the row number, the document number and kTestLoginDate.
        EXPECT_EQ(rows[2].split('\t').mid(0, 3), (QStringList{"1", number, kTestLoginDate}));
    }
}

TEST_F(QueryWindows, PrintShowsThePreviewOfTheCurrentDocument)
{
    TfrmIn_CG_Q window(db.services);
    search(window);
    command(window, "P1")->trigger();
    // P1 prints the current document by opening one preview.
    EXPECT_EQ(db.dialogs.previews, 1);
}

} // namespace

// The request window: the applicant with the department, the catalogue lookup, a save
// that moves no stock.
#include "DocumentTestData.h"
#include "documents/TfrmSQ_In.h"
#include "support/Screenshots.h"
#include "ui/LineGrid.h"
#include "ui/PickerDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace DocumentLines;

// Fixture joining the shared document test data with gtest; the helpers reach the window's widgets
// by their object names.
struct RequestWindow : DocumentTestData, ::testing::Test {
    static QLineEdit *box(QWidget &window, const char *name) { return window.findChild<QLineEdit *>(name); }
    // Saves the way a user does, by clicking the button named BitBtn1, so the window's own save
    // path runs with its checks and dialogs.
    static void save(QWidget &window) { window.findChild<QPushButton *>("BitBtn1")->click(); }
};

TEST_F(RequestWindow, TheApplicantComesWithHisDepartmentAndTheRequestMovesNoStock)
{
    db.context.DefaultHandler = "李四";
    TfrmSQ_In window(db.services);
    window.show();
    QLineEdit *applicant = box(window, "Edit2");
    applicant->setText("ww");
    // The picker that Return opens is modal, so its answer is set up before the key press; calling
    // myLoad on it is what fills the applicant box and the department label checked below.
    whenModalOpens([](QWidget *modal) { qobject_cast<PickerDialog *>(modal)->myLoad(); });
    QTest::keyClick(applicant, Qt::Key_Return);
    EXPECT_EQ(applicant->text(), "王五");
    EXPECT_EQ(window.findChild<QLabel *>("Label3")->text(), "工程部");

    window.grid()->setCurrent(1, Code);
    window.lines().setCell(1, Code, "dz");
    whenModalOpens([](QWidget *modal) { qobject_cast<PickerDialog *>(modal)->myLoad(); });
    QTest::keyClick(window.grid(), Qt::Key_Return); // 电钻 and 电钻钻头: the picker
    // The chosen item's ID lands in the ID column, and the quantity starts at 1.
    EXPECT_EQ(window.lines().cell(1, ItemId), itemId("B001"));
    EXPECT_EQ(window.lines().cell(1, Quantity), "1");
    EXPECT_TRUE(saveScreenshot(window, "request"));

    save(window);
    EXPECT_EQ(db.dialogs.lastText(), "物品申请单 保存成功！");
    EXPECT_EQ(db.dialogs.previews, 1);
    // The handler comes from the default handler set at the start, and the department from the
    // applicant's lookup.
    EXPECT_EQ(rows("select theSQPro, theBGPro, DName from USQ"), QStringList{"王五|李四|工程部"});
    // theCG, theLY and theJY are all 0 on a new request line.
    EXPECT_EQ(rows("select AID, theCount, theCG, theLY, theJY from USQ_Bill"), QStringList{itemId("B001") + "|1|0|0|0"});
    // A request books nothing: neither the stock table nor the ledger gains a row.
    EXPECT_EQ(count("UWare") + count("UWList"), 0);
    // After the save the form is emptied and focus goes to the date, ready for the next request.
    EXPECT_EQ(window.findChild<QLabel *>("Label3")->text(), QString());
    EXPECT_EQ(window.focusWidget(), window.field("DateTimePicker1"));
}

// Typing into the applicant box without pressing Return leaves the department unfilled, and that
// is what the save refuses; focus is sent back to the box and no header row is written.
TEST_F(RequestWindow, AnApplicantTypedWithoutTheLookupIsRefused)
{
    TfrmSQ_In window(db.services);
    window.show();
    QLineEdit *applicant = box(window, "Edit2");
    applicant->setFocus();
    QTest::keyClicks(applicant, "ww"); // typed, never chosen
    save(window);
    EXPECT_EQ(db.dialogs.lastText(), "请按回车选择 申请人！");
    EXPECT_EQ(window.focusWidget(), applicant);
    EXPECT_EQ(count("USQ"), 0);
}

// A code whose new-item dialog was cancelled is refused, not dropped from the request.
TEST_F(RequestWindow, ALineWithoutItsItemIsRefused)
{
    TfrmSQ_In window(db.services);
    window.show();
    box(window, "Edit2")->setText("ww");
    whenModalOpens([](QWidget *modal) { qobject_cast<PickerDialog *>(modal)->myLoad(); });
    QTest::keyClick(box(window, "Edit2"), Qt::Key_Return);
    box(window, "Edit3")->setText("李四");
    window.grid()->setCurrent(1, Code);
    window.lines().setCell(1, Code, "dz");
    whenModalOpens([](QWidget *modal) { qobject_cast<PickerDialog *>(modal)->myLoad(); });
    QTest::keyClick(window.grid(), Qt::Key_Return);
    // An unknown code opens the new-item dialog; it is cancelled.
    window.grid()->setCurrent(2, Code);
    window.lines().setCell(2, Code, "Z999");
    whenModalOpens([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QTest::keyClick(window.grid(), Qt::Key_Return);
    // Asserted so the save below is known to meet one good line and one line without its item.
    ASSERT_EQ(window.lines().cell(1, ItemId), itemId("B001"));
    ASSERT_EQ(window.lines().cell(2, ItemId), "");

    save(window);
    EXPECT_EQ(db.dialogs.lastText(), "Z999 请按回车选择物品！");
    EXPECT_EQ(count("USQ") + count("USQ_Bill"), 0);
    // The unmatched code stays on its line for the user to correct.
    EXPECT_EQ(window.lines().cell(2, Code), "Z999");
}

} // namespace

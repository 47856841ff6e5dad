// The person and supplier search windows: conditions, order, status line and export.
#include "master/TfrmM_Q.h"
#include "master/TfrmP_Q.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/DataGrid.h"
#include "ui/LookupComboBox.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Reads every row of the grid's rows model under the column titled `title`, as text, in the grid's
// current order, so a comparison also checks order unless the caller sorts first.
QStringList column(DataGrid *grid, const QString &title)
{
    QStringList values;
    for (int row = 0; row < grid->rows()->rowCount(); ++row)
        values << grid->rows()->value(row, title).toString();
    return values;
}

// Each test gets a fresh TestDatabase holding two departments, three people entered out of theNum
// order (two of them with the initials ZS) and three suppliers, one of whose name and initials
// contain a %.
struct SearchWindows : ::testing::Test {
    TestDatabase db;
    SearchWindows()
    {
        db.context.OrgName = "测试单位";
        db.dm.myESQL("insert into SDepartment (DName) values ('财务部'), ('行政部')");
        db.dm.myESQL("insert into SPerson (theNum, DName, PName, thePY, thePhone) values "
                     "('3', '行政部', '王五', 'WW', '0012'), ('1', '财务部', '张三', 'ZS', ''), "
                     "('2', '行政部', '张四', 'ZS', '')");
        db.dm.myESQL("insert into UMerchant (MName, thePY, MProson) values ('北京文具', 'BJWJ', '李'), "
                     "('上海纸业', 'SHZY', '王'), ('北京100%办公', 'BJ100%BG', '王')");
    }
};

TEST_F(SearchWindows, PersonSearchFiltersByDepartmentAndNameOrInitials)
{
    TfrmP_Q window(db.services);
    auto *excel = window.findChild<QPushButton *>("BitBtn2");
    // The export button BitBtn2 stays disabled until a search has been run with BitBtn1Click.
    EXPECT_FALSE(excel->isEnabled());
    window.BitBtn1Click();
    EXPECT_TRUE(excel->isEnabled());
    // By department in pinyin order: 财 (cai) before 行 (xing), which code points put after.
    EXPECT_EQ(column(window.grid(), "部门名称"), QStringList({"财务部", "行政部", "行政部"}));
    // The status line gives the number of rows found, here all three people.
    EXPECT_EQ(window.statusLine()->text(), "人员数量：3");

    // Lower-case "zs" appears in no name, yet finds both people whose thePY is 'ZS', so the
    // initials match ignores letter case; the results are sorted because their order is not under
    // test.
    window.name()->setText("zs");
    window.BitBtn1Click();
    QStringList found = column(window.grid(), "人员姓名");
    found.sort();
    EXPECT_EQ(found, QStringList({"张三", "张四"}));
    // The department condition is combined with the name condition: of the two ZS people, only 张四
    // is in 行政部.
    window.department()->setKeyValue("行政部");
    window.BitBtn1Click();
    EXPECT_EQ(column(window.grid(), "人员姓名"), QStringList{"张四"});
}

TEST_F(SearchWindows, SupplierSearchMatchesNameOrInitialsAndContact)
{
    TfrmM_Q window(db.services);
    // "BJ" finds the two suppliers whose initials begin BJ, in the order shown, and leaves out
    // 上海纸业.
    window.name()->setText("BJ");
    window.BitBtn1Click();
    EXPECT_EQ(column(window.grid(), "商家名称"), QStringList({"北京100%办公", "北京文具"}));
    // The contact condition narrows the two BJ suppliers to the one whose MProson is 王.
    window.contact()->setText("王");
    window.BitBtn1Click();
    EXPECT_EQ(column(window.grid(), "商家名称"), QStringList{"北京100%办公"});
    EXPECT_EQ(window.statusLine()->text(), "供应商数量：1");
    // A lone single quote as the name must not break the statement: the search runs and finds no
    // supplier.
    window.name()->setText("'");
    window.BitBtn1Click(); // a quote is data, not SQL
    EXPECT_EQ(window.statusLine()->text(), "供应商数量：0");
}

TEST_F(SearchWindows, ALongSupplierNameIsShownWhole)
{
    const QString name = "北京市海淀区中关村大街文具办公用品有限公司";
    // The long name is passed as a bound value.
    db.dm.myESQL("insert into UMerchant (MName, thePY) values (?, 'BJSHDQ')", {name});
    TfrmM_Q window(db.services);
    window.BitBtn1Click();
    const int column = window.grid()->rows()->column("商家名称");
    // The name column must be wider than the pixel width of the whole name in the grid's font, so
    // the name is not cut off.
    EXPECT_GT(window.grid()->columnWidth(column), window.grid()->fontMetrics().horizontalAdvance(name));
}

TEST_F(SearchWindows, ExportNeedsTheRightAndHandsTheFileToTheDesktop)
{
    TfrmP_Q window(db.services);
    window.BitBtn1Click();
    // With RightExport set to "否", export writes nothing and opens nothing, and it shows no
    // message either.
    db.context.RightExport = "否";
    window.BitBtn2Click();
    EXPECT_TRUE(db.dialogs.openedUrls.isEmpty());
    EXPECT_TRUE(db.dialogs.messages.isEmpty());

    db.context.RightExport = "是";
    window.BitBtn2Click();
    // With "是", exactly one file is handed to the desktop: an existing .xlsx whose name contains
    // 人员信息.
    ASSERT_EQ(db.dialogs.openedUrls.size(), 1);
    const QString file = db.dialogs.openedUrls.first().toLocalFile();
    EXPECT_TRUE(file.endsWith(".xlsx"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QFileInfo(file).fileName().contains("人员信息"));
}

} // namespace

namespace {

// Shows both windows at 1000×500 after a search and saves a screenshot of each, expecting each
// save to succeed.
TEST_F(SearchWindows, Screenshots)
{
    TfrmP_Q persons(db.services);
    persons.resize(1000, 500);
    persons.show();
    persons.BitBtn1Click();
    EXPECT_TRUE(saveScreenshot(persons, "person_query"));
    TfrmM_Q suppliers(db.services);
    suppliers.resize(1000, 500);
    suppliers.show();
    suppliers.BitBtn1Click();
    EXPECT_TRUE(saveScreenshot(suppliers, "supplier_query"));
}

} // namespace

// The reference-data maintenance windows, driven through their widgets.
#include "master/ArticleMembers.h"
#include "master/ReferenceMembers.h"
#include "master/TfrmDept.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "ui/DataGrid.h"
#include "ui/LookupComboBox.h"
#include "ui/MaintenanceWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Each test gets a fresh TestDatabase. Windows are opened through the helpers below so they are
// shown, as a user would see them.
struct ReferenceWindow : ::testing::Test {
    TestDatabase db;

    std::unique_ptr<MaintenanceWindow> open(MaintenanceMember member)
    {
        // The member describes which table and fields the generic maintenance window edits.
        auto window = std::make_unique<MaintenanceWindow>(db.services, std::move(member));
        window->show();
        return window;
    }
    static void type(MaintenanceWindow &window, const QString &column, const QString &text)
    {
        QWidget *field = window.field(column);
        // Lookup fields are set by key value. Any other field is treated as a QLineEdit, so a
        // field of another widget type would be mis-cast here.
        if (auto *list = qobject_cast<LookupComboBox *>(field))
            list->setKeyValue(text);
        else
            static_cast<QLineEdit *>(field)->setText(text);
    }
    static QPushButton *button(MaintenanceWindow &window, const char *name)
    {
        // Buttons are found by object name, and the result is null when no button has that name.
        return window.findChild<QPushButton *>(QLatin1String(name));
    }
    // Unlike the package tests' helper, values come back as raw text with no number formatting.
    QStringList column(const QString &statement)
    {
        QStringList values;
        QSqlQuery query = db.dm.select(statement);
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
    // Chooses the grid row whose `title` column holds `value`.
    static void choose(MaintenanceWindow &window, const QString &title, const QString &value)
    {
        RowsModel *rows = window.grid()->rows();
        // The loop does not stop at the first match, so the last matching row becomes current.
        // With no match, the current row is left as it was.
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->value(row, title).toString() == value)
                window.grid()->setCurrentIndex(rows->index(row, 0));
        }
    }
};

TEST_F(ReferenceWindow, ButtonsFollowTheState)
{
    auto window = open(departmentMember());
    // One flag per control, in the order the check lambda reads them.
    struct Expected { bool form, add, modify, remove, cancel, saveNewShown, saveEditShown, saveEditEnabled, grid; };
    auto check = [&](const Expected &e, const char *when) {
        SCOPED_TRACE(when);
        // The form's enabled state is read from the parent widget of the DName field.
        EXPECT_EQ(window->field(QStringLiteral("DName"))->parentWidget()->isEnabled(), e.form);
        EXPECT_EQ(button(*window, "ButNew")->isEnabled(), e.add);
        EXPECT_EQ(button(*window, "ButMed")->isEnabled(), e.modify);
        EXPECT_EQ(button(*window, "ButDel")->isEnabled(), e.remove);
        EXPECT_EQ(button(*window, "ButCan")->isEnabled(), e.cancel);
        EXPECT_EQ(button(*window, "ButSave")->isVisible(), e.saveNewShown);
        EXPECT_EQ(button(*window, "ButSaveEdit")->isVisible(), e.saveEditShown);
        EXPECT_EQ(button(*window, "ButSaveEdit")->isEnabled(), e.saveEditEnabled);
        EXPECT_EQ(window->grid()->isEnabled(), e.grid);
    };
    // Browse state: the form is off, the edit-save button is shown but disabled, and the grid can
    // be used.
    check({false, true, true, true, false, false, true, false, true}, "browse");
    button(*window, "ButNew")->click();
    EXPECT_EQ(window->state(), MaintenanceWindow::State::Adding);
    // Adding state: only Cancel and the new-record save are active, and the grid is disabled so
    // the current row cannot change during entry.
    check({true, false, false, false, true, true, false, false, false}, "adding");
    EXPECT_EQ(window->focusWidget(), window->field(QStringLiteral("DName")));
    button(*window, "ButCan")->click();
    // Cancel brings back exactly the browse state.
    check({false, true, true, true, false, false, true, false, true}, "cancelled");
}

TEST_F(ReferenceWindow, NewDepartmentIsCheckedForEmptyAndDuplicateNames)
{
    auto window = open(departmentMember());
    button(*window, "ButNew")->click();
    // Saving an empty form gives the empty-name message.
    button(*window, "ButSave")->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("部门名称 不能为空！请重新录入！"));

    type(*window, QStringLiteral("DName"), QStringLiteral("销售部"));
    // A quote and a percent sign in the remark must be stored unchanged.
    type(*window, QStringLiteral("Remark"), QStringLiteral("O'Neil's 100%"));
    button(*window, "ButSave")->click();
    EXPECT_EQ(window->state(), MaintenanceWindow::State::Browse);
    // thePY is filled from the name's initials: 销售部 gives XSB.
    EXPECT_EQ(column(QStringLiteral("select DName || '|' || Remark || '|' || thePY from SDepartment")),
              QStringList{"销售部|O'Neil's 100%|XSB"});
    EXPECT_EQ(window->grid()->rows()->rowCount(), 1);

    button(*window, "ButNew")->click();
    type(*window, QStringLiteral("DName"), QStringLiteral("销售部"));
    button(*window, "ButSave")->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("部门名称 添加重复！"));
    // A duplicate name on add is refused, the window stays in Adding, and no second row is
    // written.
    EXPECT_EQ(window->state(), MaintenanceWindow::State::Adding);
    EXPECT_EQ(db.dm.myRetCount(QStringLiteral("select * from SDepartment")), 1);
}

TEST_F(ReferenceWindow, RenamingToAnExistingNameIsAllowed)
{
    // Department names are not unique in the table. Modifying one to match another is accepted,
    // unlike a package rename.
    db.dm.myESQL(QStringLiteral("insert into SDepartment (DName, thePY) values ('财务部', 'CWB'), ('销售部', 'XSB')"));
    auto window = open(departmentMember());
    choose(*window, QStringLiteral("部门名称"), QStringLiteral("财务部"));
    button(*window, "ButMed")->click();
    ASSERT_EQ(window->state(), MaintenanceWindow::State::Modifying);
    type(*window, QStringLiteral("DName"), QStringLiteral("销售部"));
    button(*window, "ButSaveEdit")->click();
    EXPECT_EQ(window->state(), MaintenanceWindow::State::Browse);
    EXPECT_EQ(column(QStringLiteral("select DName || thePY from SDepartment order by ID")),
              QStringList({"销售部XSB", "销售部XSB"}));
    EXPECT_EQ(window->grid()->currentValue(QStringLiteral("部门名称")).toString(), QStringLiteral("销售部"));
}

TEST_F(ReferenceWindow, DeleteAsksAndObeysTheDeleteCheck)
{
    db.dm.myESQL(QStringLiteral("insert into SDepartment (DName) values ('财务部'), ('行政部')"));
    db.dm.myESQL(QStringLiteral("insert into SPerson (theNum, DName, PName) values ('001', '财务部', '张三')"));
    auto window = open(departmentMember());

    choose(*window, QStringLiteral("部门名称"), QStringLiteral("财务部"));
    button(*window, "ButDel")->click();
    // A department that has persons is refused at once. The refusal is the only dialog, and no
    // confirmation is asked.
    EXPECT_EQ(db.dialogs.texts(), QStringList{"该 部门 下有 人员 记录，不能删除！"});

    choose(*window, QStringLiteral("部门名称"), QStringLiteral("行政部"));
    // The queued answer goes to the delete confirmation. False means No, so both rows remain.
    db.dialogs.answers = {false};
    button(*window, "ButDel")->click();
    EXPECT_EQ(db.dialogs.messages.last().caption, QStringLiteral("删除"));
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("确认要删除吗？该删除将不可恢复！"));
    EXPECT_EQ(db.dm.myRetCount(QStringLiteral("select * from SDepartment")), 2);

    db.dialogs.answers = {true};
    button(*window, "ButDel")->click();
    // Only the department with persons is left.
    EXPECT_EQ(column(QStringLiteral("select DName from SDepartment")), QStringList{"财务部"});
    EXPECT_EQ(window->grid()->rows()->rowCount(), 1);
}

// Closing while adding or modifying asks, with No as the default, before the typed values
// are lost; a form left as it was (a proposed item code included) closes at once.
TEST_F(ReferenceWindow, ClosingAsksBeforeTypedValuesAreLost)
{
    db.dm.myESQL(QStringLiteral("insert into SDepartment (DName) values ('财务部')"));
    db.dm.myESQL(QStringLiteral("insert into SPerson (theNum, DName, PName) values ('001', '财务部', '张三')"));
    // The two ways a window can be closed: the close box and the 退出 button.
    const struct {
        const char *name;
        std::function<void(MaintenanceWindow &)> close;
    } ways[] = {
        {"close box", [](MaintenanceWindow &w) { w.close(); }},
        {"退出", [](MaintenanceWindow &w) { button(w, "ButExi")->click(); }},
    };
    // Forms that are opened for adding or modifying and then left untouched. The item form is only
    // entered through adding.
    const struct {
        const char *name;
        std::function<MaintenanceMember()> member;
        const char *entry;
    } untouched[] = {
        {"department", departmentMember, "ButNew"}, {"department", departmentMember, "ButMed"},
        {"person", personMember, "ButNew"},         {"person", personMember, "ButMed"},
        {"item", articleMember, "ButNew"},
    };
    for (const auto &way : ways) {
        for (const auto &form : untouched) {
            SCOPED_TRACE(std::string(way.name) + " " + form.name + " " + form.entry);
            auto window = open(form.member());
            button(*window, form.entry)->click();
            ASSERT_NE(window->state(), MaintenanceWindow::State::Browse);
            // Cleared so that only dialogs raised by the close itself are counted.
            db.dialogs.clear();
            way.close(*window);
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(db.dialogs.messages.isEmpty());
        }
        for (const char *entry : {"ButNew", "ButMed"}) {
            SCOPED_TRACE(std::string(way.name) + " typed after " + entry);
            auto window = open(departmentMember());
            button(*window, entry)->click();
            type(*window, QStringLiteral("DName"), QStringLiteral("销售部"));
            db.dialogs.clear();
            // Answering No to the question keeps the window open with the typed text intact.
            // Answering Yes afterwards closes it.
            db.dialogs.answers = {false};
            way.close(*window);
            ASSERT_EQ(db.dialogs.messages.size(), 1);
            EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("当前记录尚未保存，确认要放弃录入的内容并退出吗？"));
            EXPECT_TRUE(db.dialogs.messages[0].defaultNo);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(static_cast<QLineEdit *>(window->field(QStringLiteral("DName")))->text(), QStringLiteral("销售部"));

            db.dialogs.answers = {true};
            way.close(*window);
            EXPECT_FALSE(window->isVisible());
        }
    }
    // None of the abandoned entries was saved.
    EXPECT_EQ(column(QStringLiteral("select DName from SDepartment")), QStringList{"财务部"});
}

TEST_F(ReferenceWindow, ARightOfNoMakesModifyAndDeleteDoNothing)
{
    db.dm.myESQL(QStringLiteral("insert into SPlace (PName) values ('A-01')"));
    db.context.RightModify = QStringLiteral("否");
    db.context.RightDelete = QStringLiteral("否");
    auto window = open(placeMember());
    // A Yes answer is queued, so a confirmation would be accepted. Finding no dialog at all shows
    // that both commands did nothing.
    db.dialogs.answers = {true};
    button(*window, "ButMed")->click();
    EXPECT_EQ(window->state(), MaintenanceWindow::State::Browse);
    button(*window, "ButDel")->click();
    EXPECT_TRUE(db.dialogs.messages.isEmpty());
    EXPECT_EQ(db.dm.myRetCount(QStringLiteral("select * from SPlace")), 1);
}

TEST_F(ReferenceWindow, PersonChecksRunInOrderWithFocusOnTheField)
{
    db.dm.myESQL(QStringLiteral("insert into SDepartment (DName) values ('财务部')"));
    auto window = open(personMember());
    button(*window, "ButNew")->click();
    // The checks run in this order. Each save stops at the first empty field, reports it, and
    // focuses it. The loop then fills that field and saves again.
    const struct { const char *column, *value, *message; } steps[] = {
        {"theNum", "007", "工号 不能为空！请重新录入！"},
        {"DName", "财务部", "部门名称 不能为空！请选择 部门名称！"},
        {"PName", "王小明", "人员姓名 不能为空！请重新录入！"},
    };
    for (const auto &step : steps) {
        button(*window, "ButSave")->click();
        EXPECT_EQ(db.dialogs.lastText(), QString::fromUtf8(step.message));
        EXPECT_EQ(window->focusWidget(), window->field(QLatin1String(step.column)));
        type(*window, QLatin1String(step.column), QString::fromUtf8(step.value));
    }
    button(*window, "ButSave")->click();
    // thePY comes from the person's name: 王小明 gives WXM.
    EXPECT_EQ(column(QStringLiteral("select theNum || DName || PName || thePY from SPerson")),
              QStringList{"007财务部王小明WXM"});

    button(*window, "ButNew")->click();
    type(*window, QStringLiteral("theNum"), QStringLiteral("007"));
    type(*window, QStringLiteral("DName"), QStringLiteral("财务部"));
    type(*window, QStringLiteral("PName"), QStringLiteral("李四"));
    button(*window, "ButSave")->click();
    // A second person with the same 工号 is refused as a duplicate.
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("工号 添加重复！"));
}

TEST_F(ReferenceWindow, PersonTitleClickSortsAscendingThenDescending)
{
    db.dm.myESQL(QStringLiteral("insert into SPerson (theNum, DName, PName) values ('2', 'B', '乙'), ('10', 'A', '甲'), ('1', 'C', '丙')"));
    auto window = open(personMember());
    DataGrid *grid = window->grid();
    auto numbers = [grid] {
        QStringList values;
        for (int row = 0; row < grid->rows()->rowCount(); ++row)
            values << grid->rows()->value(row, QStringLiteral("工号")).toString();
        return values;
    };
    // Before any click, rows follow department order A, B, C, which gives 10, 2, 1.
    EXPECT_EQ(numbers(), QStringList({"10", "2", "1"})); // ordered by department
    grid->titleClick(0);
    EXPECT_EQ(numbers(), QStringList({"1", "2", "10"}));
    // An ascending sort marks the column title red, and a second click on it sorts descending and
    // marks it blue.
    EXPECT_EQ(grid->rows()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    grid->titleClick(0);
    EXPECT_EQ(numbers(), QStringList({"10", "2", "1"}));
    EXPECT_EQ(grid->rows()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    grid->titleClick(2);
    // Sorting by another column removes column 0's title colour.
    EXPECT_FALSE(grid->rows()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).isValid());
}

TEST_F(ReferenceWindow, NewStorageIsGrantedToItsCreatorAndStockedOnesStay)
{
    db.context.CurUserID = QStringLiteral("1");
    // The storage lists as they stood at login. The save must extend them in memory.
    db.context.UserStorages = {QStringLiteral("物品仓库")}; // as the login found them
    db.context.UserStorageIds = {1};
    // The server grants a new storage to the program user who makes it: work as one.
    if (db.onServer()) {
        ASSERT_TRUE(db.dm.signIn(userRoleName(db.dm.database(), QStringLiteral("系统管理员")), db.adminPassword()));
    }
    auto window = open(storageMember());
    button(*window, "ButNew")->click();
    type(*window, QStringLiteral("SName"), QStringLiteral("二号'库"));
    button(*window, "ButSave")->click();
    // SLW gains a row linking user 1 to the new storage, next to the existing grant.
    EXPECT_EQ(column(QStringLiteral("select UID || SName from SLW order by ID")),
              QStringList({"1物品仓库", "1二号'库"}));
    EXPECT_EQ(db.context.UserStorages, QStringList({"物品仓库", "二号'库"})) << "usable without a new login";

    // A stock row with a count of 0 is enough to block deleting 物品仓库.
    db.dm.myESQL(QStringLiteral("insert into UWare (AID, SID, WCount) values (5, 1, 0)"));
    choose(*window, QStringLiteral("仓库名称"), QStringLiteral("物品仓库"));
    // Two Yes answers are queued for any confirmations. The refusal is still expected to be the
    // last message.
    db.dialogs.answers = {true, true};
    button(*window, "ButDel")->click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("物品仓库 有物品库存信息，不能删除！"));

    choose(*window, QStringLiteral("仓库名称"), QStringLiteral("二号'库"));
    button(*window, "ButDel")->click();
    // The storage without stock is deleted, leaving only 物品仓库.
    EXPECT_EQ(column(QStringLiteral("select SName from SStorage")), QStringList{"物品仓库"});
}

TEST_F(ReferenceWindow, Screenshot)
{
    db.dm.myESQL(QStringLiteral("insert into SDepartment (DName) values ('财务部'), ('行政部')"));
    db.dm.myESQL(QStringLiteral("insert into SPerson (theNum, DName, PName, thePhone) values ('001', '财务部', '张三', '13800000000')"));
    auto window = open(personMember());
    window->resize(1000, 600);
    // The screenshot shows the persons sorted by the first column, with its title coloured.
    window->grid()->titleClick(0);
    EXPECT_TRUE(saveScreenshot(*window, "persons"));
}

TEST_F(ReferenceWindow, SupplierWithQuotesSavesAndGetsItsInitials)
{
    auto window = open(supplierMember());
    button(*window, "ButNew")->click();
    type(*window, QStringLiteral("MName"), QStringLiteral("北京O'Hara文具"));
    type(*window, QStringLiteral("MPhone"), QStringLiteral("010-1234"));
    button(*window, "ButSave")->click();
    EXPECT_EQ(column(QStringLiteral("select MName || '|' || MPhone || '|' || thePY from UMerchant")),
              QStringList{"北京O'Hara文具|010-1234|BJOHARAWJ"});
}

TEST(Organisation, SavesTheNameOrRefusesAnEmptyOne)
{
    TestDatabase db;
    TfrmDept dialog(db.services);
    // The dialog opens with the stored organisation name.
    EXPECT_EQ(dialog.nameEdit()->text(), kTestOrganisation);
    dialog.nameEdit()->clear();
    dialog.BitBtn1Click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("单位名称 不能为空！"));
    // An empty name is refused without asking the program to quit.
    EXPECT_EQ(db.dialogs.quitRequests, 0);
    dialog.nameEdit()->setText(QStringLiteral("O'Brien 有限公司"));
    dialog.BitBtn1Click();
    EXPECT_EQ(db.dialogs.lastText(), QStringLiteral("单位名称 保存成功，请重新登录！"));
    EXPECT_EQ(db.value(QStringLiteral("select UName from SUnit")).toString(), QStringLiteral("O'Brien 有限公司"));
    // A successful save asks once for the program to quit, as its message tells the user to log in
    // again.
    EXPECT_EQ(db.dialogs.quitRequests, 1); // the new name is read at the next start
}

} // namespace

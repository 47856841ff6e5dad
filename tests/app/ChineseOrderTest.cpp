// Every list that orders Chinese names shows them in pinyin order, on both engines: the
// windows' default orders, the pickers and the drop-down lists. The names of the fixture
// come in a different order when compared by character code (张 U+5F20 before 李 U+674E
// before 阿 U+963F), so a list that sorts by code shows them wrongly.
#include "admin/TfrmUser.h"
#include "admin/UserRights.h"
#include "documents/OpenIssueLookup.h"
#include "documents/Pickers.h"
#include "master/ReferenceMembers.h"
#include "master/TfrmArticle_Q.h"
#include "master/TfrmM_Q.h"
#include "master/TfrmP_Q.h"
#include "queries/TfrmYLB.h"
#include "stock/Statistics.h"
#include "stock/StatisticsWindow.h"
#include "store/LookupModel.h"
#include "support/StockDocuments.h"
#include "support/TestDatabase.h"
#include "ui/DataGrid.h"
#include "ui/MaintenanceWindow.h"
#include "ui/RowsModel.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The items by category, then name: 办公用品 (ban), 耗材 (hao), 文具 (wen).
const QStringList kItemsByCategoryAndName = {"订书机", "硒鼓", "笔记本", "档案盒", "中性笔"};
// The persons by department, then name: 办公室, 财务部, 行政部, 总务部.
const QStringList kPersonsByDepartmentAndName = {"孙七", "周八", "阿明", "李四", "王五", "张三", "钟华", "赵六"};
// 张三's requisition holds every item, so 张三 shows on five rows.
const QStringList kRequisitionersByDepartmentAndName = {"孙七", "周八", "阿明", "李四", "王五", "张三", "张三",
                                                        "张三", "张三", "张三", "钟华", "赵六"};
// By pinyin of the name alone: a, li, sun, wang, zhang, zhao, zhong, zhou; 张三's requisition of all
// five items gives him five rows and every other person's single-item requisition one.
const QStringList kRequisitionersByName = {"阿明", "李四", "孙七", "王五", "张三", "张三",
                                           "张三", "张三", "张三", "赵六", "钟华", "周八"};
// One row per loaned item: the loan of all five items gives five 张三 rows, and 钟华 and 阿明 each
// borrow only the first item.
const QStringList kBorrowersByName = {"阿明", "张三", "张三", "张三", "张三", "张三", "钟华"};

// Reads the column titled `title` from every row of the grid's model, top to bottom, as text; an
// unknown title or an empty grid gives what the model's value() gives, row by row.
QStringList gridColumn(const DataGrid *grid, const QString &title)
{
    QStringList values;
    for (int row = 0; row < grid->rows()->rowCount(); ++row)
        values << grid->rows()->value(row, title).toString();
    return values;
}

// The picker's counterpart of gridColumn, bounded by recordCount() instead of the model's row
// count.
QStringList pickerColumn(const PickerDialog &picker, const QString &title)
{
    QStringList values;
    for (int row = 0; row < picker.recordCount(); ++row)
        values << picker.value(row, title).toString();
    return values;
}

// The text each row of a drop-down's model shows, in model order, so the order checked is the
// order the user sees.
QStringList shownNames(const std::unique_ptr<LookupModel> &list)
{
    QStringList names;
    for (int row = 0; row < list->rowCount(); ++row)
        names << list->shownAt(row);
    return names;
}

// The rows of an overview list as its first search shows them.
QStringList overviewColumn(AppServices &services, OverviewKind kind, const QString &title)
{
    OverviewList list(services, kind);
    // Nothing is listed until the first search, so the rows are read only after it.
    list.search();
    QStringList values;
    for (int row = 0; row < list.rows()->rowCount(); ++row)
        values << list.rows()->value(row, title).toString();
    return values;
}

QStringList statisticsColumn(AppServices &services, const char16_t *window, const QString &title)
{
    // The kind is chosen by the window's class name, as "TfrmTJ_CG"; run() fills the grid that
    // gridColumn then reads.
    StatisticsWindow statistics(services, statisticsKind(QString::fromUtf16(window)));
    statistics.run();
    return gridColumn(statistics.grid(), title);
}

// The fixture inserts every kind of name in an order that is neither pinyin nor character-code
// order, so a list that keeps insertion or id order fails as well as one sorted by code.
struct ChineseOrder : ::testing::Test {
    TestDatabase db;

    ChineseOrder()
    {
        // Inserted as xing, cai, zong, ban; the pinyin order expected is ban, cai, xing, zong.
        for (const char *department : {"行政部", "财务部", "总务部", "办公室"})
            db.dm.myESQL("insert into SDepartment (DName, thePY, Remark) values (?, '', '')", {department});
        const QList<std::pair<const char *, const char *>> persons = {
            {"张三", "行政部"}, {"李四", "行政部"}, {"阿明", "行政部"}, {"钟华", "行政部"},
            {"王五", "行政部"}, {"赵六", "总务部"}, {"孙七", "办公室"}, {"周八", "财务部"}};
        // Gives the eight persons the distinct staff numbers 1 to 8.
        int staffNumber = 0;
        for (const auto &[name, department] : persons)
            db.dm.myESQL("insert into SPerson (theNum, DName, PName, thePY) values (?, ?, ?, '')",
                         {QString::number(++staffNumber), department, name});
        for (const char *category : {"文具", "办公用品", "耗材"})
            db.dm.myESQL("insert into UAType (theName, Remark) values (?, '')", {category});
        const QList<std::pair<const char *, const char *>> items = {
            {"中性笔", "文具"}, {"档案盒", "文具"}, {"笔记本", "文具"}, {"硒鼓", "耗材"}, {"订书机", "办公用品"}};
        QList<TestLine> lines;
        for (const auto &[name, category] : items) {
            // The code is taken before the line is appended, so the five items get A1 to A5; the
            // category is then set by name, which the item queries sort on first.
            const int item = addTestItem(db, QStringLiteral("A%1").arg(lines.size() + 1), name);
            db.dm.myESQL("update UArticle set AType=? where ID=?", {category, item});
            lines << TestLine{.item = item};
        }
        for (const char *storage : {"总仓", "备品库"})
            addTestStorage(db, storage);
        for (const char *place : {"东区", "北区", "西区"})
            db.dm.myESQL("insert into SPlace (PName, Remark) values (?, '')", {place});
        for (const char *supplier : {"中华文具", "北京纸业", "安达办公"})
            db.dm.myESQL("insert into UMerchant (MName, thePY) values (?, '')", {supplier});
        for (const char *user : {"钟华", "阿明"})
            db.dm.myESQL("insert into SUser (UName, UPass, Remark, thePY, theM, theD, theE) "
                         "values (?, '', '', '', '否', '否', '否')",
                         {user});
        for (const char *package : {"综合包", "办公包", "安全包"})
            db.dm.myESQL("insert into UAPack (theName, Remark) values (?, '')", {package});
        // The storage drop-down and the storage-access list expect 物品仓库 between the two added
        // here, so this list of the user's storages must name all three.
        db.context.UserStorages = {"物品仓库", "总仓", "备品库"};

        // A requisition by each person, with the department the person belongs to: 张三's
        // of every item, the others' of the first. A loan to 张三 of every item and one of
        // the first to 钟华 and to 阿明. A purchase, a return to the supplier, a write-off
        // and a surplus of every item.
        for (const auto &[name, department] : persons) {
            // Only 张三's requisition carries all five lines; lines.mid(0, 1) keeps the first, 中性笔,
            // for every other person.
            const bool everyItem = QString::fromUtf8(name) == QStringLiteral("张三");
            const SavedDocument requisition = saveTestDocument(db, "UOut_LY", everyItem ? lines : lines.mid(0, 1));
            // The requisitioner and department are set after saving, located by the document
            // number saveTestDocument returned.
            db.dm.myESQL("update UOut_LY set theLYPro=?, DName=? where theNum=?", {name, department, requisition.number});
        }
        // The loan of all five items, saved without setting its borrower, unlike the two loans
        // below.
        saveTestDocument(db, "UOut_JC", lines);
        for (const char *borrower : {"钟华", "阿明"}) {
            const SavedDocument loan = saveTestDocument(db, "UOut_JC", lines.mid(0, 1));
            db.dm.myESQL("update UOut_JC set theLYPro=? where theNum=?", {borrower, loan.number});
        }
        // Each of these four kinds holds all five items, so their overviews and statistics each
        // show the five item names once.
        for (const char *kind : {"UIn_CG", "UOut_TH", "UOut_BS", "UIn_BY"})
            saveTestDocument(db, kind, lines);
    }
};

// One list under test: how to read its shown names from the fixture's database, and the names it
// must show.
struct OrderCase {
    const char *list;                             // the window, picker or drop-down
    std::function<QStringList(TestDatabase &)> shown; // the names it shows, top to bottom
    QStringList expected;                         // in pinyin order
};

TEST_F(ChineseOrder, EveryListOfNamesShowsThemInPinyinOrder)
{
    // Orders by category then name read 订书机 (办公用品), 硒鼓 (耗材), then 笔记本, 档案盒, 中性笔 (文具: bi, dang,
    // zhong); person lists go by department then name.
    const QList<OrderCase> cases = {
        {"部门 drop-down", [](TestDatabase &db) { return shownNames(db.dm.DBComDepartment()); },
         {"办公室", "财务部", "行政部", "总务部"}},
        {"人员 drop-down of a department", [](TestDatabase &db) { return shownNames(db.dm.DBComPerson("行政部")); },
         {"阿明", "李四", "王五", "张三", "钟华"}},
        {"人员 drop-down", [](TestDatabase &db) { return shownNames(db.dm.DBComPersonAll()); },
         {"阿明", "李四", "孙七", "王五", "张三", "赵六", "钟华", "周八"}},
        {"仓库 drop-down", [](TestDatabase &db) { return shownNames(db.dm.DBComStorage()); },
         {"备品库", "物品仓库", "总仓"}},
        {"物品分类 drop-down", [](TestDatabase &db) { return shownNames(db.dm.DBComAType()); },
         {"办公用品", "耗材", "文具"}},
        {"用户 drop-down", [](TestDatabase &db) { return shownNames(db.dm.DBComSUser()); },
         {"阿明", "系统管理员", "钟华"}},
        {"货位 drop-down", [](TestDatabase &db) { return shownNames(db.dm.DBComSPlace()); },
         {"北区", "东区", "西区"}},
        {"物品套餐 drop-down", [](TestDatabase &db) { return shownNames(db.dm.DBComUAPack()); },
         {"安全包", "办公包", "综合包"}},
        {"仓库权限 list",
         [](TestDatabase &db) {
             QStringList names;
             for (const CheckItem &item : storageAccessItems(db.dm, 1))
                 names << item.text;
             return names;
         },
         {"备品库", "物品仓库", "总仓"}},
        {"物品查询",
         [](TestDatabase &db) {
             TfrmArticle_Q window(db.services);
             window.BitBtn1Click();
             return gridColumn(window.grid(), "物品名称");
         },
         kItemsByCategoryAndName},
        {"人员查询",
         [](TestDatabase &db) {
             TfrmP_Q window(db.services);
             window.BitBtn1Click();
             // Only the department column is compared here, so the five 行政部 persons appear as five
             // equal entries and their order among themselves is not checked.
             return gridColumn(window.grid(), "部门名称");
         },
         {"办公室", "财务部", "行政部", "行政部", "行政部", "行政部", "行政部", "总务部"}},
        {"供应商查询",
         [](TestDatabase &db) {
             TfrmM_Q window(db.services);
             window.BitBtn1Click();
             return gridColumn(window.grid(), "商家名称");
         },
         {"安达办公", "北京纸业", "中华文具"}},
        {"用户管理",
         [](TestDatabase &db) { return gridColumn(TfrmUser(db.services).grid(), "用户名"); },
         {"阿明", "系统管理员", "钟华"}},
        {"人员管理",
         [](TestDatabase &db) { return gridColumn(MaintenanceWindow(db.services, personMember()).grid(), "部门名称"); },
         {"办公室", "财务部", "行政部", "行政部", "行政部", "行政部", "行政部", "总务部"}},
        {"借用物品一览表",
         [](TestDatabase &db) { return overviewColumn(db.services, OverviewKind::Loan, "借用人"); },
         kBorrowersByName},
        {"领用物品一览表",
         [](TestDatabase &db) { return overviewColumn(db.services, OverviewKind::Requisition, "领用人"); },
         kRequisitionersByName},
        {"报损物品一览表",
         [](TestDatabase &db) { return overviewColumn(db.services, OverviewKind::Damage, "物品名称"); },
         kItemsByCategoryAndName},
        {"报溢一览表",
         [](TestDatabase &db) { return overviewColumn(db.services, OverviewKind::Surplus, "物品名称"); },
         kItemsByCategoryAndName},
        {"采购统计",
         [](TestDatabase &db) { return statisticsColumn(db.services, u"TfrmTJ_CG", "物品名称"); },
         kItemsByCategoryAndName},
        {"退货出库统计",
         [](TestDatabase &db) { return statisticsColumn(db.services, u"TfrmTJ_TH", "物品名称"); },
         kItemsByCategoryAndName},
        {"领用统计",
         [](TestDatabase &db) { return statisticsColumn(db.services, u"TfrmTJ_LY", "领用人"); },
         kRequisitionersByDepartmentAndName},
        {"借用统计",
         [](TestDatabase &db) { return statisticsColumn(db.services, u"TfrmTJ_JY", "借用人"); },
         kBorrowersByName},
        {"报损统计",
         [](TestDatabase &db) { return statisticsColumn(db.services, u"TfrmTJ_BS", "物品名称"); },
         kItemsByCategoryAndName},
        {"报溢统计",
         [](TestDatabase &db) { return statisticsColumn(db.services, u"TfrmTJ_BY", "物品名称"); },
         kItemsByCategoryAndName},
        {"物品 查找 of the catalogue",
         [](TestDatabase &db) { return pickerColumn(TfrmFindArticle6(db.services, "", {}), "物品名称"); },
         kItemsByCategoryAndName},
        {"物品 查找 of a storage",
         [](TestDatabase &db) {
             // An empty search text, no excluded ids and positiveOnly false, so the picker's
             // filters are left open and all five items are expected.
             const TfrmFindArticle7::Search search{.text = "", .storageId = "1", .storageName = "物品仓库",
                                                   .excludedIds = {}, .positiveOnly = false};
             return pickerColumn(TfrmFindArticle7(db.services, search), "物品名称");
         },
         kItemsByCategoryAndName},
        {"供应商 查找",
         [](TestDatabase &db) { return pickerColumn(TfrmFind(db.services, ""), "商家名称"); },
         {"安达办公", "北京纸业", "中华文具"}},
        {"查找 人员",
         [](TestDatabase &db) { return pickerColumn(TfrmFindProson(db.services, ""), "人员姓名"); },
         kPersonsByDepartmentAndName},
        {"借用 物品 查找 of a return",
         [](TestDatabase &db) {
             // 张三's borrowed items in plain pinyin order of the name (bi, dang, ding, xi, zhong),
             // with no category first.
             return pickerColumn(TfrmFindArticle4(db.services, "张三 借用 物品 查找", "张三", "", {}), "物品名称");
         },
         {"笔记本", "档案盒", "订书机", "硒鼓", "中性笔"}},
        {"领用 物品 查找 of a return",
         [](TestDatabase &db) {
             TfrmFindArticle4 picker(db.services, "张三 借用 物品 查找", "张三", "", {});
             // The radio button switches the same picker to the other list, whose expected order
             // is by category then name.
             picker.findChild<QRadioButton *>("RadioButton1")->click();
             return pickerColumn(picker, "物品名称");
         },
         kItemsByCategoryAndName},
    };
    for (const OrderCase &listed : cases) {
        SCOPED_TRACE(listed.list);
        // Each case guards itself: the expected list, sorted by UTF-16 code unit as QString's
        // operator< does, must differ from it. For the departments 办 U+529E, 总 U+603B, 行 U+884C, 财
        // U+8D22 give 办公室, 总务部, 行政部, 财务部, not the pinyin order.
        QStringList byCode = listed.expected;
        std::sort(byCode.begin(), byCode.end());
        // An ASSERT returns from the test body, so a case that fails this check also skips every
        // case after it.
        ASSERT_NE(byCode, listed.expected) << "the fixture does not tell the two orders apart";
        // Each lambda builds its window, picker or model afresh on the shared fixture, so the
        // cases do not depend on one another's state.
        EXPECT_EQ(listed.shown(db), listed.expected);
    }
}

} // namespace

// Every box and line cell that feeds a column of limited length takes as many characters
// as that column keeps, so a file and a server store the same texts.
#include "admin/TfrmUser.h"
#include "documents/LineDialogs.h"
#include "documents/TfrmDB_In.h"
#include "documents/TfrmIN_CG.h"
#include "documents/TfrmIn_BY.h"
#include "documents/TfrmIn_GH.h"
#include "documents/TfrmOut_BS.h"
#include "documents/TfrmOut_JC.h"
#include "documents/TfrmOut_LY.h"
#include "documents/TfrmOut_TH.h"
#include "documents/TfrmSQ_In.h"
#include "master/ReferenceMembers.h"
#include "master/TfrmAPList.h"
#include "master/TfrmAPack.h"
#include "pictures/TfrmA_FJ.h"
#include "store/Schema.h"
#include "support/TestDatabase.h"
#include "ui/LineGrid.h"
#include "ui/MaintenanceWindow.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A box by its objectName, or the remark cell ("备注") of the window's line grid.
const char *const kLineRemark = nullptr;

// One box to check: `box` is an objectName, or kLineRemark (null) for the remark cell of the
// window's line grid; `table` and `column` name the schema column whose length the box must match.
struct LimitedBox {
    const char *box;
    const char *table;
    const char *column;
};

// One window to check: `name` appears only in the failure trace, `open` builds a fresh window from
// the test's services, and `boxes` lists what to read from it.
struct LimitedWindow {
    const char *name;
    std::function<std::unique_ptr<QWidget>(AppServices)> open;
    std::vector<LimitedBox> boxes;
};

// The arguments are captured by copy, so every call of the returned function builds a new Window
// with the same arguments placed after the services.
template <typename Window, typename... Arguments>
std::function<std::unique_ptr<QWidget>(AppServices)> window(Arguments... arguments)
{
    return [=](AppServices services) { return std::make_unique<Window>(services, arguments...); };
}

// `member` is called at each open, so every window gets its member freshly built.
std::function<std::unique_ptr<QWidget>(AppServices)> maintenance(MaintenanceMember (*member)())
{
    return [member](AppServices services) { return std::make_unique<MaintenanceWindow>(services, member()); };
}

// The header boxes of a document: the people, each into its column, and the remark.
std::vector<LimitedBox> header(const char *table, std::vector<std::pair<const char *, const char *>> people,
                               const char *remarkBox)
{
    std::vector<LimitedBox> boxes;
    for (const auto &[box, column] : people)
        boxes.push_back({box, table, column});
    // The remark box always comes last, after the people in the order given.
    boxes.push_back({remarkBox, table, "Remark"});
    return boxes;
}

std::vector<LimitedBox> withLineRemark(std::vector<LimitedBox> boxes, const char *linesTable)
{
    // The grid's remark cell is checked against the Remark column of the lines table, not the
    // header table.
    boxes.push_back({kLineRemark, linesTable, "Remark"});
    return boxes;
}

// The longest text the schema lets `column` of `table` keep; 0 for no limit.
int schemaLength(const char *table, const char *column)
{
    // Scans every column of every table and returns the first match; an unknown table or column
    // name ends at 0, which the test's EXPECT_GT then reports.
    for (const TableDef &def : databaseTables()) {
        for (const ColumnDef &col : def.columns) {
            if (qstrcmp(def.name, table) == 0 && qstrcmp(col.name, column) == 0)
                return col.length;
        }
    }
    return 0;
}

// The longest text the box takes; -1 when the window has no such box.
int maxLengthOf(QWidget &window, const char *box)
{
    // A pointer comparison against null: any named box is looked up by objectName, and a missing
    // QLineEdit gives -1, which never equals a positive schema length.
    if (box != kLineRemark) {
        const auto *edit = window.findChild<QLineEdit *>(QLatin1String(box));
        return edit ? edit->maxLength() : -1;
    }
    auto *grid = window.findChild<LineGrid *>();
    // The remark column is found by its title; with no grid, or no column titled "备注", the result
    // is -1.
    const int column = grid ? int(grid->layout().titles.indexOf(QStringLiteral("备注"))) : -1;
    if (column < 0)
        return -1;
    // The grid's QLineEdit exists only while a cell is being edited, so the first row's remark
    // cell is made current and opened for editing before its editor is looked for among the
    // viewport's children.
    const QModelIndex cell = grid->model()->index(0, column);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    const auto *editor = grid->viewport()->findChild<QLineEdit *>();
    // An editor that is not a QLineEdit also gives -1.
    return editor ? editor->maxLength() : -1;
}

TEST(TextLimits, EveryBoxFeedingALimitedColumnTakesWhatTheColumnKeeps)
{
    TestDatabase db;
    const LimitedWindow windows[] = {
        {"仓库设置", maintenance(storageMember), {{"SName", "SStorage", "SName"}}},
        {"货位设置", maintenance(placeMember), {{"PName", "SPlace", "PName"}, {"Remark", "SPlace", "Remark"}}},
        {"人员管理", maintenance(personMember), {{"theNum", "SPerson", "theNum"}, {"PName", "SPerson", "PName"}}},
        {"物品包", maintenance(packageMember), {{"theName", "UAPack", "theName"}, {"Remark", "UAPack", "Remark"}}},
        {"用户管理", window<TfrmUser>(), {{"UName", "SUser", "UName"}}},
        {"物品包明细", window<TfrmAPList>(1, QStringLiteral("新人包")), {{kLineRemark, "UAPList", "Remark"}}},
        {"附件管理", window<TfrmA_FJ>(1), {{"Edit1", "UAccessory", "theName"}, {"Edit3", "UAccessory", "Remark"}}},
        {"明细备注", window<TfrmMRemark>(QStringLiteral("采购明细备注"), QStringLiteral("UIn_CG_Bill"), 1, QString()),
         {{"Edit1", "UIn_CG_Bill", "Remark"}}},
        {"物品申请单", window<TfrmSQ_In>(),
         withLineRemark(header("USQ", {{"Edit2", "theSQPro"}, {"Edit3", "theBGPro"}}, "Edit1"), "USQ_Bill")},
        {"采购入库单", window<TfrmIN_CG>(),
         withLineRemark(header("UIn_CG", {{"Edit7", "theCGPro"}, {"Edit8", "theBGPro"}}, "Edit6"), "UIn_CG_Bill")},
        {"退货出库单", window<TfrmOut_TH>(),
         withLineRemark(header("UOut_TH", {{"Edit7", "theTHPro"}, {"Edit8", "theBGPro"}}, "Edit6"), "UOut_TH_Bill")},
        {"领用出库单", window<TfrmOut_LY>(),
         withLineRemark(header("UOut_LY", {{"Edit2", "theLYPro"}, {"Edit3", "theBGPro"}}, "Edit1"), "UOut_LY_Bill")},
        {"借用出库单", window<TfrmOut_JC>(),
         withLineRemark(header("UOut_JC", {{"Edit2", "theLYPro"}, {"Edit3", "thePZPro"}, {"Edit4", "theBGPro"}}, "Edit1"),
                        "UOut_JC_Bill")},
        {"归还入库单", window<TfrmIn_GH>(),
         withLineRemark(header("UIn_GH", {{"Edit2", "theGHPro"}, {"Edit3", "theBGPro"}}, "Edit1"), "UIn_GH_Bill")},
        {"调拨单", window<TfrmDB_In>(), withLineRemark(header("UDB", {{"Edit1", "theBGPro"}}, "Edit2"), "UDB_Bill")},
        {"报损出库单", window<TfrmOut_BS>(),
         withLineRemark(header("UOut_BS", {{"Edit2", "thePZPro"}, {"Edit3", "theBGPro"}}, "Edit1"), "UOut_BS_Bill")},
        {"报溢入库单", window<TfrmIn_BY>(),
         withLineRemark(header("UIn_BY", {{"Edit2", "thePZPro"}, {"Edit3", "theBGPro"}}, "Edit1"), "UIn_BY_Bill")},
    };
    for (const LimitedWindow &w : windows) {
        // Each window is opened and shown before its boxes are read, and it is destroyed at the
        // end of its iteration.
        const std::unique_ptr<QWidget> opened = w.open(db.services);
        opened->show();
        for (const LimitedBox &box : w.boxes) {
            // A null box is named "明细备注" here, because a std::string cannot be built from a null
            // pointer.
            SCOPED_TRACE(std::string(w.name) + " " + (box.box ? box.box : "明细备注") + " → " + box.table + "."
                         + box.column);
            const int length = schemaLength(box.table, box.column);
            // A zero length means the column is missing or unlimited; that is reported apart from
            // the comparison below.
            EXPECT_GT(length, 0) << "a column of limited length";
            // For example, a column of length 50 needs maxLength 50; a box left at QLineEdit's
            // default of 32767 fails here.
            EXPECT_EQ(maxLengthOf(*opened, box.box), length);
        }
    }
}

} // namespace

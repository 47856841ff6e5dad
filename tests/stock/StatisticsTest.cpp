// The six statistics windows and the lists of items and persons without documents.
#include "GroupedStatistics.h"
#include "StockFixture.h"
#include "stock/StatisticsWindow.h"
#include "stock/UnusedLists.h"
#include "store/Numbers.h"
#include "support/Screenshots.h"
#include "ui/DataGrid.h"
#include "ui/LookupComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// A statistics window's class name and the header table its documents go into; the lines table is
// that header name plus "_Bill".
struct Kind {
    const char *window;
    const char *header;
};
// The six windows; TfrmTJ_JY reads UOut_JC and TfrmTJ_BY reads UIn_BY.
const Kind kKinds[] = {{"TfrmTJ_CG", "UIn_CG"},  {"TfrmTJ_TH", "UOut_TH"}, {"TfrmTJ_LY", "UOut_LY"},
                       {"TfrmTJ_JY", "UOut_JC"}, {"TfrmTJ_BS", "UOut_BS"}, {"TfrmTJ_BY", "UIn_BY"}};

// One line to insert: `returned` fills GHCount only for UOut_LY and UOut_JC, and `deleted` goes
// into the line's theDel.
struct Line {
    int item;
    double count;
    double price;
    double returned = 0;
    int deleted = 0;
};

// The same documents in every kind's tables: two in the range 2024-03-01 … 2024-03-31 at
// its two ends, one the day before, one in a storage the user may not see, one deleted.
struct Statistics : ::testing::Test {
    TestDatabase db;
    int documents = 0;

    Statistics()
    {
        // OrgName appears in the export title. The user sees 一号库 and 二号库 only.
        db.context.OrgName = "测试单位";
        db.context.UserStorages = {"一号库", "二号库"};
        // Items 1 to 3 are priced 10, 3.5 and 20.
        db.dm.myESQL("INSERT INTO UArticle (ID, theNum, AType, AName, AStandard, AUnit, APrice, Remark) VALUES "
                     "(1, '0001', '办公', '铅笔', 'HB', '支', 10, ''), (2, '0002', '办公', '橡皮', '', '块', 3.5, ''), "
                     "(3, '0003', '工具', '锤子', '', '把', 20, '')");
        db.dm.myESQL("INSERT INTO UAType (theName) VALUES ('办公'), ('工具')");
        db.dm.myESQL("INSERT INTO SDepartment (DName) VALUES ('行政部'), ('财务部')");
        // 王五 gets no document anywhere, which the unused persons list relies on.
        db.dm.myESQL("INSERT INTO SPerson (DName, PName, thePhone) VALUES ('行政部', '张三', '0138'), "
                     "('财务部', '李四', '0139'), ('财务部', '王五', '')");
        db.dm.myESQL("INSERT INTO SStorage (SName) VALUES ('二号库'), ('三号库')");
        for (const Kind &kind : kKinds) {
            // Item 1 appears twice with different prices and returns, item 2 has no return, and a
            // deleted item 3 line is one that no window shows.
            add(kind.header, "2024-03-01", "一号库", "张三", "行政部",
                {{1, 2, 9, 2}, {1, 3, 11, 1}, {2, 1, 4}, {3, 100, 1, 0, 1}});
            add(kind.header, "2024-03-31", "二号库", "李四", "财务部", {{1, 5, 9}});
            add(kind.header, "2024-02-29", "一号库", "张三", "行政部", {{2, 7, 4}});
            add(kind.header, "2024-03-15", "三号库", "张三", "行政部", {{1, 50, 9}});
            add(kind.header, "2024-03-10", "一号库", "张三", "行政部", {{1, 60, 9}}, 1);
        }
    }

    void add(const QString &header, const QString &date, const QString &storage, const QString &person,
             const QString &department, const QList<Line> &lines, int deleted = 0)
    {
        // One counter across all headers, so every document number is unique, even between kinds.
        const QString number = QString::number(++documents);
        QVariantMap columns = {{"theNum", number}, {"myDate", date}, {"SName", storage}, {"theDel", deleted}};
        // Only UIn_CG, UOut_TH, UOut_LY and UOut_JC get a person column, and only the last two a
        // department; UOut_BS and UIn_BY get neither.
        if (header == "UIn_CG")
            columns["theCGPro"] = person;
        else if (header == "UOut_TH")
            columns["theTHPro"] = person;
        else if (header == "UOut_LY" || header == "UOut_JC")
            columns.insert({{"theLYPro", person}, {"DName", department}});
        insertRow(db.dm, header, columns);
        // UIn_CG and UOut_TH store the line price as APrice, every other lines table as thePrice.
        const bool linePrice = header == "UIn_CG" || header == "UOut_TH";
        const bool returns = header == "UOut_LY" || header == "UOut_JC";
        for (const Line &line : lines) {
            QVariantMap values = {{"theNum", number}, {"AID", line.item}, {"theCount", line.count},
                                  {"theDel", line.deleted}, {linePrice ? "APrice" : "thePrice", line.price}};
            if (returns)
                values["GHCount"] = line.returned;
            insertRow(db.dm, header + "_Bill", values);
        }
    }
};

// Picks the row with `key` as a user would.
void pick(StatisticsWindow &window, const char *lookup, const QVariant &key)
{
    // Emitting activated after setKeyValue lets the window react as to a user's choice; the tests
    // rely on that to tick the matching check box.
    auto *box = window.findChild<LookupComboBox *>(lookup);
    box->setKeyValue(key);
    Q_EMIT box->activated(box->currentIndex());
}

// Ticks the date box with the test range.
void chooseMarch(StatisticsWindow &window)
{
    // Setting the dates also ticks the date check box CheckBox1, as the filter test checks.
    window.findChild<QDateEdit *>("DateTimePicker1")->setDate(QDate(2024, 3, 1));
    window.findChild<QDateEdit *>("DateTimePicker2")->setDate(QDate(2024, 3, 31));
}

// The rows of the grid, each as its cells joined by "|", sorted.
QStringList gridRows(const DataGrid &grid)
{
    QStringList rows;
    for (int row = 0; row < grid.rows()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.rows()->columnCount(); ++column)
            cells << grid.rows()->index(row, column).data().toString();
        rows << cells.join('|');
    }
    rows.sort();
    return rows;
}

QStringList totalLabels(const StatisticsWindow &window)
{
    QStringList texts;
    // Collects whichever of Label1 to Label4 exist; the windows here show two to four totals.
    for (int i = 1; i <= 4; ++i) {
        if (auto *label = window.findChild<QLabel *>(QString("Label%1").arg(i)))
            texts << label->text();
    }
    return texts;
}

// Each totals label equals the sum of its column in the grid.
void expectTotalsMatchColumns(const StatisticsWindow &window)
{
    const QStringList labels = totalLabels(window);
    // The titles come from statisticsSumTitles, so both lists must be as long. Each label reads
    // the title, a full-width colon and the column's sum in numberText form, as in 数量：11.
    const QStringList titles = statisticsSumTitles(window.kind());
    ASSERT_EQ(labels.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        double sum = 0;
        for (int row = 0; row < window.grid()->rows()->rowCount(); ++row)
            sum += window.grid()->rows()->value(row, titles[i]).toDouble();
        EXPECT_EQ(labels[i], titles[i] + "：" + numberText(sum));
    }
}

// One run: the window, the radio button that runs it (or none for a plain run), the expected
// sorted grid rows and the total labels.
struct WindowCase {
    const char *window;
    const char *radio; // the return button clicked, or nothing
    QStringList rows;
    QStringList totals;
};

TEST_F(Statistics, EachWindowGroupsTheLiveLinesOfTheUsersStoragesInTheRange)
{
    // Traced for TfrmTJ_CG: 张三's item 1 stays in two rows because the line prices 11 and 9 differ,
    // giving 3 × 11 = 33 and 2 × 9 = 18. Add 1 × 4 and 李四's 5 × 9 = 45, for quantity 11 and amount
    // 100. The 2024-02-29 document, 三号库, the deleted document and the deleted line are all left
    // out.
    const WindowCase cases[] = {
        {"TfrmTJ_CG", nullptr,
         {"张三|一号库|0001|办公|铅笔|HB|支|11|3|33", "张三|一号库|0001|办公|铅笔|HB|支|9|2|18",
          "张三|一号库|0002|办公|橡皮||块|4|1|4", "李四|二号库|0001|办公|铅笔|HB|支|9|5|45"},
         {"数量：11", "金额：100"}},
        {"TfrmTJ_TH", nullptr,
         {"张三|一号库|0001|办公|铅笔|HB|支|11|3|33", "张三|一号库|0001|办公|铅笔|HB|支|9|2|18",
          "张三|一号库|0002|办公|橡皮||块|4|1|4", "李四|二号库|0001|办公|铅笔|HB|支|9|5|45"},
         {"数量：11", "金额：100"}},
        // Requisitions and loans start with the lines not fully returned.
        {"TfrmTJ_LY", nullptr,
         {"行政部|张三|0001|办公|铅笔|HB|支|10|3|30|1", "行政部|张三|0002|办公|橡皮||块|3.5|1|3.5|0",
          "财务部|李四|0001|办公|铅笔|HB|支|10|5|50|0"},
         {"数量：9", "金额：83.5", "归还数量：1"}},
        {"TfrmTJ_LY", "RadioButton2", {"行政部|张三|0001|办公|铅笔|HB|支|10|2|20|2"},
         {"数量：2", "金额：20", "归还数量：2"}},
        {"TfrmTJ_LY", "RadioButton3",
         {"行政部|张三|0001|办公|铅笔|HB|支|10|5|50|3", "行政部|张三|0002|办公|橡皮||块|3.5|1|3.5|0",
          "财务部|李四|0001|办公|铅笔|HB|支|10|5|50|0"},
         {"数量：11", "金额：103.5", "归还数量：3"}},
        {"TfrmTJ_JY", nullptr,
         {"行政部|张三|0001|办公|铅笔|HB|支|10|3|30|1|2", "行政部|张三|0002|办公|橡皮||块|3.5|1|3.5|0|1",
          "财务部|李四|0001|办公|铅笔|HB|支|10|5|50|0|5"},
         {"数量：9", "金额：83.5", "归还数量：1", "未还数量：8"}},
        {"TfrmTJ_JY", "RadioButton2", {"行政部|张三|0001|办公|铅笔|HB|支|10|2|20|2|0"},
         {"数量：2", "金额：20", "归还数量：2", "未还数量：0"}},
        {"TfrmTJ_JY", "RadioButton3",
         {"行政部|张三|0001|办公|铅笔|HB|支|10|5|50|3|2", "行政部|张三|0002|办公|橡皮||块|3.5|1|3.5|0|1",
          "财务部|李四|0001|办公|铅笔|HB|支|10|5|50|0|5"},
         {"数量：11", "金额：103.5", "归还数量：3", "未还数量：8"}},
        {"TfrmTJ_BS", nullptr, {"0001|办公|铅笔|HB|支|10|10|100", "0002|办公|橡皮||块|3.5|1|3.5"},
         {"数量：11", "金额：103.5"}},
        {"TfrmTJ_BY", nullptr, {"0001|办公|铅笔|HB|支|10|10|100", "0002|办公|橡皮||块|3.5|1|3.5"},
         {"数量：11", "金额：103.5"}},
    };
    // UOut_LY and UOut_JC are valued at the item's price, 10 for item 1. The plain run drops the
    // fully returned line, 2 of 2, and keeps 3 with 1 returned; RadioButton2 keeps only that line.
    // RadioButton3 keeps all lines and merges item 1's into 5 with 3 returned. TfrmTJ_JY adds the
    // unreturned count, 3 − 1 = 2, for 8 in all.
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + (c.radio ? c.radio : ""));
        // statisticsKind finds the kind by the window's class name, so the same StatisticsWindow
        // serves every case.
        StatisticsWindow window(db.services, statisticsKind(QString(c.window)));
        chooseMarch(window);
        if (c.radio)
            window.findChild<QRadioButton *>(c.radio)->click(); // a click runs
        else
            window.run();
        EXPECT_EQ(gridRows(*window.grid()), c.rows);
        EXPECT_EQ(totalLabels(window), c.totals);
        expectTotalsMatchColumns(window);
    }
}

TEST_F(Statistics, FiltersNarrowTheRowsAndAQuoteIsData)
{
    // CheckBox1 starts unticked, so the first run covers every date. The 2024-02-29 line, 7 × 4,
    // joins 张三's item 2 row at the same price, so there are still 4 rows while quantity grows to
    // 11 + 7 = 18 and amount to 100 + 28 = 128.
    TfrmTJ_CG window(db.services);
    EXPECT_FALSE(window.findChild<QCheckBox *>("CheckBox1")->isChecked());
    window.run(); // every date: the day before the range counts too
    EXPECT_EQ(window.grid()->rows()->rowCount(), 4);
    EXPECT_EQ(totalLabels(window), QStringList({"数量：18", "金额：128"}));

    chooseMarch(window);
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox1")->isChecked());
    // The storage box is keyed by SStorage's ID, the person box below by the name.
    pick(window, "DBLookupComboBox3", db.value("SELECT ID FROM SStorage WHERE SName = '二号库'"));
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox5")->isChecked());
    window.run();
    EXPECT_EQ(gridRows(*window.grid()), QStringList{"李四|二号库|0001|办公|铅笔|HB|支|9|5|45"});

    // Unticking the storage filter leaves person, name and dates in force.
    window.findChild<QCheckBox *>("CheckBox5")->setChecked(false);
    pick(window, "DBLookupComboBox2", "张三");
    // The text "橡%" keeps only the 橡皮 row.
    window.findChild<QLineEdit *>("Edit1")->setText("橡%");
    window.run();
    EXPECT_EQ(gridRows(*window.grid()), QStringList{"张三|一号库|0002|办公|橡皮||块|4|1|4"});

    // A quote inside the name is matched as text: the run gives no error, no rows and zero totals.
    window.findChild<QLineEdit *>("Edit1")->setText("O'Neil");
    window.run();
    EXPECT_EQ(window.grid()->rows()->rowCount(), 0);
    EXPECT_EQ(totalLabels(window), QStringList({"数量：0", "金额：0"}));
}

TEST_F(Statistics, DepartmentChoosesThePersonsAndNarrowsTheRows)
{
    TfrmTJ_LY window(db.services);
    // The person box stays empty until a department is picked; picking 财务部 ticks CheckBox4 and
    // loads that department's two persons, 李四 and 王五.
    auto *persons = window.findChild<LookupComboBox *>("DBLookupComboBox3");
    EXPECT_EQ(persons->count(), 0);
    pick(window, "DBLookupComboBox2", "财务部");
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox4")->isChecked());
    EXPECT_EQ(persons->count(), 2);
    // With no dates set and every return state, only the department narrows the rows, leaving 李四's
    // line.
    window.findChild<QRadioButton *>("RadioButton3")->click();
    EXPECT_EQ(gridRows(*window.grid()), QStringList{"财务部|李四|0001|办公|铅笔|HB|支|10|5|50|0"});
    // 王五 has no document, so the person filter empties the grid.
    pick(window, "DBLookupComboBox3", "王五");
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox5")->isChecked());
    window.run();
    EXPECT_EQ(window.grid()->rows()->rowCount(), 0);
}

// A run hears how many lines it has read; told to stop, it gives nothing, and the window
// keeps what it showed.
TEST_F(Statistics, ARunToldToStopGivesNothing)
{
    const StatisticsKind &kind = statisticsKind(u"TfrmTJ_CG");
    const QStringList &storages = db.context.UserStorages;
    qint64 heard = 0;
    // The callback hears the number of lines read so far and returns whether to go on.
    const std::optional<StatisticsResult> whole =
        computeStatistics(db.dm.database(), kind, {}, storages, [&heard](qint64 lines) {
            heard = lines;
            return true;
        });
    ASSERT_TRUE(whole.has_value());
    // 5 is the first document's three live lines, plus 李四's line and the 2024-02-29 line; lines in
    // 三号库 and deleted ones are not counted.
    EXPECT_EQ(heard, 5); // the live lines of the user's storages
    EXPECT_EQ(whole->rows.size(), computeStatistics(db.dm.database(), kind, {}, storages)->rows.size());
    // A callback that refuses yields an empty optional rather than partial rows.
    EXPECT_FALSE(computeStatistics(db.dm.database(), kind, {}, storages, [](qint64) { return false; }));
}

TEST_F(Statistics, ItemPriceOfTheRunAndNoStoragesMeansNoRows)
{
    // TfrmTJ_BS values lines at the item's price as it stands when run: raising item 1 to 12 gives
    // 10 × 12 + 3.5 = 123.5.
    TfrmTJ_BS window(db.services);
    chooseMarch(window);
    db.dm.myESQL("UPDATE UArticle SET APrice = 12 WHERE ID = 1");
    window.run();
    EXPECT_EQ(totalLabels(window), QStringList({"数量：11", "金额：123.5"}));
    // A user without storages gets no rows at all, not every storage.
    db.context.UserStorages.clear();
    window.run();
    EXPECT_EQ(window.grid()->rows()->rowCount(), 0);
    EXPECT_EQ(totalLabels(window), QStringList({"数量：0", "金额：0"}));
}

// Besides the fixture's documents, lines that group, order and sum awkwardly in every
// kind: two items without a code, name or standard that are alike in everything else and
// so make one group, and a third whose standard is empty rather than missing, names that
// differ only in letter case, items named and specified alike whose codes differ in letter
// case, an item without a price, a line without one beside a line with one, a document
// without a person or department, returns never written, figures whose binary sums
// are not exact (ten lines of 0.1), an amount that falls on half a ten-thousandth, an
// amount whose product in ten-thousandths passes 64 bits, and a line whose item is gone.
struct StatisticsReference : Statistics {
    StatisticsReference()
    {
        db.dm.myESQL("INSERT INTO UArticle (ID, theNum, AType, AName, AStandard, AUnit, APrice, Remark) VALUES "
                     "(4, NULL, '办公', NULL, NULL, '支', 0.1, ''), (5, NULL, '办公', NULL, NULL, '支', 0.1, ''), "
                     "(6, '0006', '办公', 'pen', '', '支', 0.7, ''), (7, '0007', '办公', 'Pen', '', '支', 0.7, ''), "
                     "(8, '0008', '工具', '扳手', '', '把', NULL, ''), (9, '0009', '', '铅笔', NULL, '支', 0.2, ''), "
                     "(10, '0010', '办公', '铅笔', 'HB', '支', 10, ''), (11, NULL, '办公', NULL, '', '支', 0.1, ''), "
                     "(12, 'a5', '工具', '锤子', '', '把', 20, ''), (13, 'B5', '工具', '锤子', '', '把', 20, ''), "
                     "(14, '0014', '办公', '回形针', '', '枚', 0.0001, ''), "
                     "(15, '0015', '设备', '车床', '', '台', 1234567.8901, '')");
        // Items 4 and 5 are the alike items without code, name or standard, and 11 has an empty
        // standard. 6 and 7 differ only in the case of their names, and 12 and 13 in their codes;
        // 8 has no price. 14's 0.5 × 0.0001 is half a ten-thousandth, 15 carries the oversized
        // product, and 99 is an item that does not exist.
        QList<Line> first = {{4, 0.1, 0.1, 0.1}, {5, 0.2, 0.1}, {4, 0.1, 0.1},  {7, 0.7, 0.7, 0.7}, {8, 3, 0.3},
                             {9, 1, 0.2},        {10, 1, 10, 1}, {11, 0.5, 0.1}, {12, 1, 20},        {13, 1, 20},
                             {8, 2, 0.5},        {14, 0.5, 0.0001}, {15, 98765.4321, 1234567.8901},
                             {99, 4, 2}};
        // Ten lines of 0.1 of item 6 at 0.7, whose binary sums are not exact.
        for (int line = 0; line < 10; ++line)
            first << Line{6, 0.1, 0.7};
        for (const Kind &kind : kKinds) {
            add(kind.header, "2024-03-05", "一号库", "张三", "行政部", first);
            // The second document, in 二号库, loses its person and, where a department exists, its
            // department just below; no other document carries 2024-03-20.
            add(kind.header, "2024-03-20", "二号库", "李四", "财务部", {{4, 0.3, 0.1}, {8, 1, 0.3}, {6, 0.7, 0.7, 0.7}});
            const StatisticsKind &statistics = statisticsKind(QString(kind.window));
            if (!statistics.personColumn.isEmpty())
                db.dm.myESQL(QString("UPDATE %1 SET %2 = NULL WHERE myDate = '2024-03-20'")
                                 .arg(kind.header, statistics.personColumn));
            if (statistics.party == StatisticsParty::DepartmentAndPerson)
                db.dm.myESQL(QString("UPDATE %1 SET DName = NULL WHERE myDate = '2024-03-20'").arg(kind.header));
            const QString lines = QString(kind.header) + "_Bill";
            // For UIn_CG and UOut_TH, item 8's 3-count line loses its line price while the 2-count
            // line at 0.5 keeps it.
            if (lines == "UIn_CG_Bill" || lines == "UOut_TH_Bill")
                db.dm.myESQL("UPDATE " + lines + " SET APrice = NULL WHERE AID = 8 AND theCount = 3");
            // Item 9's returns become NULL rather than zero in the two kinds that record returns.
            if (lines == "UOut_LY_Bill" || lines == "UOut_JC_Bill")
                db.dm.myESQL("UPDATE " + lines + " SET GHCount = NULL WHERE AID = 9");
        }
    }
};

// A value with its type, a figure to its last bit.
QString cellText(const QVariant &value)
{
    // NULL stays apart from zero and empty text, the type name separates an integer from a double
    // of the same value, and 17 significant digits tell apart doubles that differ in the last bit.
    if (value.isNull())
        return "NULL";
    if (value.typeId() == QMetaType::Double)
        return "double " + QString::number(value.toDouble(), 'g', 17);
    return QString(value.typeName()) + " " + value.toString();
}

QStringList cellTexts(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &value : values)
        texts << cellText(value);
    return texts;
}

QStringList rowTexts(const CompactRows &rows)
{
    QStringList texts;
    for (qsizetype row = 0; row < rows.size(); ++row)
        texts << cellTexts(rows.row(row)).join(" | ");
    return texts;
}

// The grouped statement's rows kept as the grid keeps them.
CompactRows readRows(QSqlQuery &query)
{
    // Sized by the record's column count, then filled record by record.
    CompactRows rows(query.record().count());
    while (query.next())
        rows.appendRecord(query);
    return rows;
}

// A filter with only the return state widened to All; every other field keeps its default.
StatisticsFilter everyReturnState()
{
    StatisticsFilter filter;
    filter.returnState = ReturnState::All;
    return filter;
}

// Every return state and the one filter `member`.
StatisticsFilter filtered(std::optional<QString> StatisticsFilter::*member, const QString &value)
{
    StatisticsFilter filter = everyReturnState();
    filter.*member = value;
    return filter;
}

// For each window and filter shape, the one-pass computeStatistics must match the grouped
// statement for that shape. Titles must be the same, rows in the same order (rowTexts does not
// sort), and cell types and doubles must agree to the last bit. Its totals must equal the single
// row of the totals statement.
TEST_F(StatisticsReference, OnePassGivesTheGroupedStatementsRowsOrderAndTotals)
{
    StatisticsFilter marchNotReturned;
    // Only the dates are set; the shape list names this default return state "not returned".
    marchNotReturned.dates = DateSpan{"2024-03-01", "2024-03-31"};
    StatisticsFilter returned;
    returned.returnState = ReturnState::Returned;
    const QStringList visible = {"一号库", "二号库"};
    const struct {
        const char *what;
        StatisticsFilter filter;
        QStringList storages;
    } shapes[] = {
        {"every date, every return state", everyReturnState(), visible},
        {"the range, not returned", marchNotReturned, visible},
        {"returned", returned, visible},
        {"category", filtered(&StatisticsFilter::category, "办公"), visible},
        {"name in other letter case", filtered(&StatisticsFilter::name, "PEN"), visible},
        {"department", filtered(&StatisticsFilter::department, "财务部"), visible},
        {"person", filtered(&StatisticsFilter::person, "张三"), visible},
        {"storage", filtered(&StatisticsFilter::storage, "二号库"), visible},
        {"a user of one storage", everyReturnState(), {"二号库"}},
        {"a user of every storage", everyReturnState(), {"一号库", "二号库", "三号库"}},
        {"a user without storages", everyReturnState(), {}},
    };
    for (const Kind &window : kKinds) {
        const StatisticsKind &kind = statisticsKind(QString(window.window));
        for (const auto &shape : shapes) {
            SCOPED_TRACE(std::string(window.window) + ", " + shape.what);
            const StatisticsResult result = *computeStatistics(db.dm.database(), kind, shape.filter, shape.storages);

            const BoundStatement grouped =
                groupedStatisticsStatement(kind, shape.filter, shape.storages, db.dm.engine());
            QSqlQuery rows = runStatement(db.dm.database(), grouped.text, grouped.values);
            QStringList titles;
            for (int column = 0; column < rows.record().count(); ++column)
                titles << rows.record().fieldName(column);
            const CompactRows expected = readRows(rows);
            EXPECT_EQ(result.titles, titles);
            EXPECT_EQ(rowTexts(result.rows), rowTexts(expected));
            // An empty storage list must give no rows, and every other shape here at least one.
            EXPECT_EQ(expected.isEmpty(), shape.storages.isEmpty());

            const BoundStatement totals = groupedStatisticsTotalsStatement(kind, shape.filter, shape.storages);
            QSqlQuery sums = runStatement(db.dm.database(), totals.text, totals.values);
            const CompactRows expectedTotals = readRows(sums);
            // The totals statement yields exactly one row, even over no lines.
            ASSERT_EQ(expectedTotals.size(), 1);
            EXPECT_EQ(cellTexts(result.totals), cellTexts(expectedTotals.row(0)));
        }
    }
}

// One column's values by title, sorted so the list's order does not matter.
QStringList listColumn(const UnusedListDialog &list, const QString &title)
{
    QStringList values;
    for (int row = 0; row < list.grid()->rows()->rowCount(); ++row)
        values << list.grid()->rows()->value(row, title).toString();
    values.sort();
    return values;
}

TEST_F(Statistics, UnusedItemsAndPersonsFollowTheDateBoxOnly)
{
    // A loan without a borrower's name must not empty the persons list.
    insertRow(db.dm, "UOut_JC", {{"theNum", "X1"}, {"myDate", "2024-01-01"}, {"theDel", 0},
                                 {"SName", "一号库"}, {"theLYPro", QVariant()}});
    TfrmTJ_JY window(db.services);
    // No dates are ticked, so the lists built from window.dates() cover every date.
    window.run();
    QAction *items = window.grid()->findChild<QAction *>("A1");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->text(), "未借用物品 &A");
    EXPECT_EQ(window.grid()->findChild<QAction *>("P1")->text(), "未借用人员 &P");

    TfrmW_A allDates(db.services, "未借用物品", unusedItemsStatement(window.kind(), window.dates()));
    allDates.list();
    EXPECT_EQ(allDates.windowTitle(), "未借用物品");
    EXPECT_EQ(listColumn(allDates, "物品编码"), QStringList{"0003"}); // its only line is deleted
    TfrmW_P persons(db.services, "未借用人员", unusedPersonsStatement(window.kind(), window.dates()));
    persons.list();
    // 王五 is the one person without a loan; the X1 loan's missing name leaves him on the list.
    EXPECT_EQ(listColumn(persons, "人员姓名"), QStringList{"王五"});
    EXPECT_EQ(persons.countLabel()->text(), "数量：1");

    // Only the loan in a storage the user does not see and a deleted one fall in here:
    // the lists are not limited by storage.
    window.findChild<QDateEdit *>("DateTimePicker1")->setDate(QDate(2024, 3, 2));
    window.findChild<QDateEdit *>("DateTimePicker2")->setDate(QDate(2024, 3, 30));
    pick(window, "DBLookupComboBox2", "财务部"); // ignored by the lists
    TfrmW_A inRange(db.services, "未借用物品", unusedItemsStatement(window.kind(), window.dates()));
    inRange.list();
    EXPECT_EQ(listColumn(inRange, "物品编码"), QStringList({"0002", "0003"}));
    TfrmW_P personsInRange(db.services, "未借用人员", unusedPersonsStatement(window.kind(), window.dates()));
    personsInRange.list();
    EXPECT_EQ(listColumn(personsInRange, "人员姓名"), QStringList({"李四", "王五"}));

    // The plain export needs no right.
    db.context.RightExport = "否";
    personsInRange.exportSheet();
    ASSERT_EQ(db.dialogs.openedUrls.size(), 1);
    const QJsonObject sheet = readSheet(db.dialogs.openedUrls.first().toLocalFile());
    const QJsonArray rows = sheet["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray().first().toString(), "序号");
    EXPECT_EQ(rows[0].toArray().last().toString(), "备注");
    EXPECT_TRUE(sheet["merges"].toArray().isEmpty());
    QStringList phones;
    for (int row = 1; row < rows.size(); ++row)
        phones << rows[row].toArray()[4].toVariant().toString();
    phones.sort();
    EXPECT_EQ(phones, QStringList({"", "0139"})); // kept as text
}

TEST_F(Statistics, ExportWritesTitleRowsAndTotalsAndNeedsTheRight)
{
    TfrmTJ_JY window(db.services);
    auto *excel = window.findChild<QPushButton *>("BitBtn2");
    // The export button stays disabled until a run fills the grid.
    EXPECT_FALSE(excel->isEnabled());
    chooseMarch(window);
    window.findChild<QRadioButton *>("RadioButton3")->click();
    EXPECT_TRUE(excel->isEnabled());
    // Without the right nothing is opened; with 是, one sheet named after the report is.
    db.context.RightExport = "否";
    window.exportSheet();
    EXPECT_TRUE(db.dialogs.openedUrls.isEmpty());
    db.context.RightExport = "是";
    window.exportSheet();
    ASSERT_EQ(db.dialogs.openedUrls.size(), 1);
    const QString file = db.dialogs.openedUrls.first().toLocalFile();
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("借用统计表"));

    const QJsonObject sheet = readSheet(file);
    const QJsonArray rows = sheet["rows"].toArray();
    // A title row, a header row, three data rows and a totals row.
    ASSERT_EQ(rows.size(), 2 + 3 + 1);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "测试单位借用统计表");
    // The title spans columns A to M, the 13 header columns.
    EXPECT_EQ(sheet["merges"].toArray(), QJsonArray({"A1:M1"}));
    EXPECT_TRUE(sheet["landscape"].toBool());
    const QStringList header = QVariant(rows[1].toArray().toVariantList()).toStringList();
    EXPECT_EQ(header, QStringList({"序号", "部门名称", "借用人", "物品编码", "物品分类", "物品名称", "规格型号",
                                   "单位", "单价", "数量", "金额", "归还数量", "未还数量"}));
    EXPECT_EQ(rows[2].toArray()[0].toInt(), 1);
    EXPECT_EQ(rows[2].toArray()[3].toString(), "0001"); // the code stays text
    // The totals match the RadioButton3 run: quantity 11, amount 103.5, returned 3, unreturned 8.
    const QJsonArray totals = rows[5].toArray();
    EXPECT_EQ(totals[0].toString(), "合计");
    EXPECT_EQ(totals[9].toDouble(), 11);
    EXPECT_EQ(totals[10].toDouble(), 103.5);
    EXPECT_EQ(totals[11].toDouble(), 3);
    EXPECT_EQ(totals[12].toDouble(), 8);
    const QJsonObject widths = sheet["widths"].toObject();
    EXPECT_EQ(widths["1"].toDouble() > 0, true);
}

TEST_F(Statistics, Screenshots)
{
    // Captures TfrmTJ_CG and TfrmTJ_JY at 1200 × 500 over the test range.
    for (const Kind &kind : {kKinds[0], kKinds[3]}) {
        StatisticsWindow window(db.services, statisticsKind(QString(kind.window)));
        window.resize(1200, 500);
        window.show();
        chooseMarch(window);
        window.run();
        EXPECT_TRUE(saveScreenshot(window, QString("statistics_") + kind.window));
    }
    TfrmTJ_LY window(db.services);
    TfrmW_P persons(db.services, "未领用人员", unusedPersonsStatement(window.kind(), std::nullopt));
    persons.show();
    // Events are processed so the shown list is painted before it is captured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(persons, "statistics_unused_persons"));
}

} // namespace

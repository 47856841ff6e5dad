// The same documents saved on an SQLite file and on the server give the same figures:
// every overview list and the stock list with their totals and sorts, the document
// query windows with their documents, lines and totals strip, the statistics,
// the daily, monthly and yearly reports, the movement report, and their exported sheets
// cell by cell. It needs the test server, and builds both databases itself, so it runs
// in the server pass only.
#include "ParityDocuments.h"
#include "SheetCells.h"
#include "queries/QueryWindows.h"
#include "queries/TfrmSQ_Q.h"
#include "queries/TfrmYLB.h"
#include "stock/PeriodReportWindow.h"
#include "stock/StatisticsWindow.h"
#include "stock/TfrmWQ_D.h"
#include "stock/TfrmWare_Q.h"
#include "ui/DataGrid.h"
#include "ui/LookupComboBox.h"
#include "ui/RowsModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A table as the grid shows it: the titles, then every row, its cells' texts joined.
// The titles compare without letter case: the server folds the aliases that are not
// quoted (RecordCount, AID) to lower case, and the program looks titles up without case.
QStringList shownTable(QAbstractItemModel &model)
{
    while (model.canFetchMore({}))
        model.fetchMore({});
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal).toString().toLower();
    QStringList table{titles.join(" | ")};
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        table << cells.join(" | ");
    }
    return table;
}

// `text` with every decimal number cut to 15 significant digits. SQLite keeps money as
// REAL, so a product or sum shows binary noise there (0.1 × 0.2 gives
// 0.020000000000000004) where the server's NUMERIC is exact: an accepted difference
// until the figures are exact on both engines. Fifteen digits are what a double holds
// exactly, so a difference in a real digit still shows.
QString withoutFloatNoise(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("\\d+\\.\\d+"));
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = number.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += text.mid(copied, match.capturedStart() - copied)
                  + QString::number(match.captured().toDouble(), 'g', 15);
        copied = match.capturedEnd();
    }
    return result + text.mid(copied);
}

// Line by line, so that a difference names its line.
void expectSameLines(const QStringList &sqlite, const QStringList &server, const std::string &what)
{
    EXPECT_EQ(sqlite.size(), server.size()) << what;
    for (qsizetype line = 0; line < std::min(sqlite.size(), server.size()); ++line) {
        const QString onSqlite = withoutFloatNoise(sqlite[line]);
        const QString onServer = withoutFloatNoise(server[line]);
        if (onSqlite != onServer) {
            ADD_FAILURE() << what << ", line " << line << "\n  SQLite: " << onSqlite.toStdString()
                          << "\n  server: " << onServer.toStdString();
        }
    }
}

// The file the last export handed to the desktop, read back cell by cell.
QStringList lastExport(TestDatabase &db)
{
    if (db.dialogs.openedUrls.isEmpty()) {
        ADD_FAILURE() << "nothing exported: " << db.dialogs.lastText().toStdString();
        return {};
    }
    const QString path = db.dialogs.openedUrls.takeLast().toLocalFile();
    return sheetCells(path);
}

struct EngineParity : ::testing::Test {
    std::unique_ptr<TestDatabase> sqlite;
    std::unique_ptr<TestDatabase> server;

    void SetUp() override
    {
        if (!onTestServer())
            GTEST_SKIP() << "compares the engines in the server pass";
        sqlite = std::make_unique<TestDatabase>(TestEngine::SQLite);
        server = std::make_unique<TestDatabase>(TestEngine::Server);
        saveParityDocuments(*sqlite);
        saveParityDocuments(*server);
    }

    // Makes the same window on both databases and compares what `read` reads of each,
    // step by step: `read` returns the texts of one step, called with the window and
    // its database until it returns nothing.
    template <typename Window, typename Make, typename Read>
    void compare(const Make &make, const Read &read, const std::string &what)
    {
        std::unique_ptr<Window> onSqlite = make(*sqlite);
        std::unique_ptr<Window> onServer = make(*server);
        for (int step = 0;; ++step) {
            const QStringList fromSqlite = read(*onSqlite, *sqlite, step);
            const QStringList fromServer = read(*onServer, *server, step);
            if (fromSqlite.isEmpty() && fromServer.isEmpty())
                return;
            expectSameLines(fromSqlite, fromServer, what + ", step " + std::to_string(step));
        }
    }
};

// What a search of a filtered list shows: the rows, the totals strip and the sheet.
QStringList searched(FilteredList &list, TestDatabase &db)
{
    list.search();
    list.exportList();
    return shownTable(*list.rows()) + list.statusTexts() + shownTable(*list.totals()) + lastExport(db);
}

// A filtered list after its search; then per column the rows sorted by a click on its
// title, and by a second click; last a search that finds nothing, whose totals are empty.
QStringList filteredListStep(FilteredList &list, TestDatabase &db, int step)
{
    if (step == 0)
        return searched(list, db);
    const int column = (step - 1) / 2;
    if (column == list.rows()->columnCount()) {
        if (step % 2 == 0)
            return {};
        for (const ListFilter &filter : list.config().filters) {
            if (filter.kind == FilterKind::Text) {
                list.setFilter(filter.caption, FilterValue{true, "没有这样的记录"});
                break;
            }
        }
        return searched(list, db);
    }
    list.titleClick(column);
    QStringList shown = shownTable(*list.rows());
    if (column == list.rows()->column("物品名称")) {
        list.exportList();
        shown += lastExport(db);
    }
    return shown;
}

const OverviewKind kOverviewKinds[] = {
    OverviewKind::Loan,   OverviewKind::Requisition, OverviewKind::Purchase, OverviewKind::ReturnToSupplier,
    OverviewKind::ReturnOfLoan, OverviewKind::Damage, OverviewKind::Surplus, OverviewKind::Request,
    OverviewKind::Transfer,
};

TEST_F(EngineParity, OverviewListsAndTheStockListShowTheSameRowsTotalsSortsAndSheets)
{
    for (OverviewKind kind : kOverviewKinds) {
        compare<OverviewList>([kind](TestDatabase &db) { return std::make_unique<OverviewList>(db.services, kind); },
                              filteredListStep, overviewConfig(kind).caption.toStdString());
    }
    compare<TfrmWare_Q>([](TestDatabase &db) { return std::make_unique<TfrmWare_Q>(db.services); },
                        filteredListStep, "stock list");
}

// A document query window: after the search its documents, totals strip and sheet;
// then the lines of each document in turn.
QStringList queryWindowStep(QueryWindow &window, TestDatabase &db, int step)
{
    if (step == 0) {
        window.BitBtn1Click();
        window.BitBtn2Click();
        QStringList shown = shownTable(*window.documentRows());
        for (const QLabel *label : window.findChildren<QLabel *>())
            shown << label->text();
        return shown + lastExport(db);
    }
    QAbstractItemModel &documents = *window.documentRows();
    if (step > documents.rowCount())
        return {};
    window.documents()->setCurrentIndex(documents.index(step - 1, 0));
    return QStringList{window.selectedNumber()} + shownTable(*window.lines()->rows());
}

template <typename Window>
std::unique_ptr<QueryWindow> queryWindow(TestDatabase &db)
{
    return std::make_unique<Window>(db.services);
}

TEST_F(EngineParity, DocumentQueryWindowsShowTheSameDocumentsLinesTotalsAndSheets)
{
    const struct {
        std::unique_ptr<QueryWindow> (*make)(TestDatabase &);
        const char *what;
    } windows[] = {
        {queryWindow<TfrmIn_CG_Q>, "purchase query"},   {queryWindow<TfrmOut_TH_Q>, "return query"},
        {queryWindow<TfrmOut_LY_Q>, "requisition query"}, {queryWindow<TfrmOut_JC_Q>, "loan query"},
        {queryWindow<TfrmIn_GH_Q>, "return of loan query"}, {queryWindow<TfrmOut_BS_Q>, "write-off query"},
        {queryWindow<TfrmIn_BY_Q>, "surplus query"},    {queryWindow<TfrmDB_Q>, "transfer query"},
        {[](TestDatabase &db) -> std::unique_ptr<QueryWindow> {
             return std::make_unique<TfrmSQ_Q>(db.services, [](const QString &) { return true; });
         },
         "request query"},
    };
    for (const auto &window : windows)
        compare<QueryWindow>(window.make, queryWindowStep, window.what);
}

// A statistics window per return state: the grid, the totals labels and the sheet.
template <typename Window>
void compareStatistics(EngineParity &test, const std::string &what)
{
    test.compare<Window>(
        [](TestDatabase &db) { return std::make_unique<Window>(db.services); },
        [](Window &window, TestDatabase &db, int step) -> QStringList {
            // Step 0 on the state the window opens with; then 已归还 and 全部 where it has them.
            const char *const states[] = {nullptr, "RadioButton2", "RadioButton3"};
            if (step > 2)
                return {};
            if (step > 0) {
                auto *state = window.template findChild<QRadioButton *>(states[step]);
                if (!state)
                    return {};
                state->setChecked(true);
            }
            window.run();
            window.exportSheet();
            QStringList shown = shownTable(*window.grid()->rows());
            for (const QLabel *label : window.template findChildren<QLabel *>(QRegularExpression("^Label\\d$")))
                shown << label->text();
            return shown + lastExport(db);
        },
        what);
}

TEST_F(EngineParity, StatisticsShowTheSameGroupsTotalsAndSheets)
{
    compareStatistics<TfrmTJ_CG>(*this, "purchases");
    compareStatistics<TfrmTJ_TH>(*this, "returns to supplier");
    compareStatistics<TfrmTJ_LY>(*this, "requisitions");
    compareStatistics<TfrmTJ_JY>(*this, "loans");
    compareStatistics<TfrmTJ_BS>(*this, "write-offs");
    compareStatistics<TfrmTJ_BY>(*this, "surplus");
}

// A period report over its starting range, then over the storage 一号库 alone.
template <typename Window>
void comparePeriodReport(EngineParity &test, const std::string &what)
{
    test.compare<Window>(
        [](TestDatabase &db) { return std::make_unique<Window>(db.services); },
        [](Window &window, TestDatabase &db, int step) -> QStringList {
            if (step > 1)
                return {};
            if (step == 1) {
                auto *storage = window.template findChild<LookupComboBox *>("DBLookupComboBox1");
                storage->setCurrentIndex(storage->findText("一号库"));
                window.template findChild<QCheckBox *>("CheckBox1")->setChecked(true);
            }
            window.run();
            window.exportSheet();
            return shownTable(*window.grid()->rows()) + lastExport(db);
        },
        what);
}

TEST_F(EngineParity, PeriodReportsShowTheSameFiguresAndSheets)
{
    comparePeriodReport<TfrmBB_D>(*this, "daily report");
    comparePeriodReport<TfrmBB_M>(*this, "monthly report");
    comparePeriodReport<TfrmBB_Y>(*this, "yearly report");
}

TEST_F(EngineParity, MovementReportWritesTheSameSheet)
{
    TfrmWare_Q onSqlite(sqlite->services);
    TfrmWare_Q onServer(server->services);
    for (FilteredList *list : {static_cast<FilteredList *>(&onSqlite), static_cast<FilteredList *>(&onServer)}) {
        list->search();
        list->titleClick(list->rows()->column("物品名称"));
    }
    compare<TfrmWQ_D>(
        [&](TestDatabase &db) {
            const FilteredList &list = &db == sqlite.get() ? onSqlite : onServer;
            return std::make_unique<TfrmWQ_D>(db.services, StockQuery::lastSearch(list));
        },
        [](TfrmWQ_D &report, TestDatabase &db, int step) -> QStringList {
            if (step > 1)
                return {};
            if (step == 1) {
                report.dateBox()->setChecked(true);
                report.fromDate()->setDate(QDate(2026, 3, 1));
                report.toDate()->setDate(QDate(2026, 3, 15));
            }
            report.exportReport();
            return lastExport(db);
        },
        "movement report");
}

} // namespace

// Nothing typed into a document window is lost by one key: Esc, the close box and "退出"
// ask before a window with entered content closes; a wrong line is emptied in place.
#include "documents/TfrmDB_In.h"
#include "documents/TfrmIN_CG.h"
#include "documents/TfrmIn_BY.h"
#include "documents/TfrmIn_GH.h"
#include "documents/TfrmOut_BS.h"
#include "documents/TfrmOut_JC.h"
#include "documents/TfrmOut_LY.h"
#include "documents/TfrmOut_TH.h"
#include "documents/TfrmSQ_In.h"
#include "support/TestDatabase.h"
#include "ui/LineGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Open = std::function<std::unique_ptr<DocumentWindow>(AppServices)>;

// Returns a factory that builds a fresh window of the concrete kind from the services, so windows
// of different types can sit in one table behind a DocumentWindow pointer.
template <class Window>
Open opener()
{
    return [](AppServices services) { return std::make_unique<Window>(services); };
}

// Every document kind under test; the name goes into SCOPED_TRACE so a failure says which kind and
// which way of closing broke.
const struct {
    const char *name;
    Open open;
} kWindows[] = {
    {"purchase-in", opener<TfrmIN_CG>()}, {"return to supplier", opener<TfrmOut_TH>()},
    {"requisition", opener<TfrmOut_LY>()}, {"loan", opener<TfrmOut_JC>()},
    {"return of loan", opener<TfrmIn_GH>()}, {"transfer", opener<TfrmDB_In>()},
    {"write-off", opener<TfrmOut_BS>()},   {"surplus", opener<TfrmIn_BY>()},
    {"request", opener<TfrmSQ_In>()},
};

// The ways a user closes a document window.
const struct {
    const char *name;
    // Acts on the window as a user would: an Esc key event, QWidget::close (the path the close box
    // takes), or a click on the button named BitBtn2.
    std::function<void(DocumentWindow &)> close;
} kCloses[] = {
    {"Esc", [](DocumentWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    {"close box", [](DocumentWindow &w) { w.close(); }},
    {"退出", [](DocumentWindow &w) { w.findChild<QPushButton *>("BitBtn2")->click(); }},
};

// Each test gets a fresh TestDatabase; its scripted dialogs record every message and answer
// questions from the answers queue.
struct DocumentClosing : ::testing::Test {
    TestDatabase db;

    // The defaults are set before any window is opened, so a new window starts with its header
    // boxes already filled from them.
    DocumentClosing()
    {
        // Presets fill header boxes of a fresh window: they are not entered content.
        db.context.DefaultHandler = "王五";
        db.context.DefaultPurchaser = "张三";
        db.context.DefaultStorage = "1";
    }
};

// A window holding only presets closes on the first attempt, for every kind and every way of
// closing, with no message at all.
TEST_F(DocumentClosing, AnEmptyWindowClosesAtOnce)
{
    for (const auto &window : kWindows) {
        for (const auto &way : kCloses) {
            SCOPED_TRACE(std::string(window.name) + " " + way.name);
            std::unique_ptr<DocumentWindow> document = window.open(db.services);
            document->show();
            // Messages left over from opening the window are cleared, so only what the close shows
            // is counted.
            db.dialogs.clear();
            way.close(*document);
            EXPECT_FALSE(document->isVisible());
            EXPECT_TRUE(db.dialogs.messages.isEmpty());
        }
    }
}

TEST_F(DocumentClosing, AWindowWithALineAsksWithNoAsTheDefaultAndNoKeepsIt)
{
    for (const auto &window : kWindows) {
        for (const auto &way : kCloses) {
            SCOPED_TRACE(std::string(window.name) + " " + way.name);
            std::unique_ptr<DocumentWindow> document = window.open(db.services);
            document->show();
            document->lines().setCell(1, 1, "A001");
            db.dialogs.clear();
            // The one question is answered No.
            db.dialogs.answers = {false};
            way.close(*document);
            // ASSERT ends the whole test when the count is wrong, so messages[0] is never read
            // from an empty list.
            ASSERT_EQ(db.dialogs.messages.size(), 1);
            // No is the default button, so pressing Enter on the question keeps the window.
            EXPECT_TRUE(db.dialogs.messages[0].defaultNo);
            EXPECT_TRUE(document->isVisible());
            EXPECT_EQ(document->lines().cell(1, 1), "A001");

            // The same way of closing, now answered Yes, does close the window.
            db.dialogs.answers = {true};
            way.close(*document);
            EXPECT_FALSE(document->isVisible());
        }
    }
}

TEST_F(DocumentClosing, HeaderTextTypedByTheUserAlsoAsks)
{
    TfrmOut_LY document(db.services);
    document.show();
    // Text typed into a header box counts as entered content, just like a line.
    document.findChild<QLineEdit *>("Edit1")->setText("季度领用");
    QTest::keyClick(&document, Qt::Key_Escape);
    EXPECT_TRUE(document.isVisible());
    // The dialogs are not cleared first, so this count also shows that opening the window showed
    // nothing.
    EXPECT_EQ(db.dialogs.messages.size(), 1);
}

// "删除本行" on the grid's pop-up, and Delete or Backspace on the code cell, empty the
// line with its hidden cells; Delete elsewhere leaves the line alone.
TEST_F(DocumentClosing, AWrongLineIsEmptiedInPlace)
{
    TfrmOut_LY document(db.services);
    document.show();
    LineGrid &grid = *document.grid();
    // itemIdColumn is the hidden cell that holds the item ID, which must be emptied with the
    // visible cells.
    const int itemId = grid.layout().itemIdColumn;
    // Four identical lines give each way of erasing a line of its own, plus a line below it that
    // must stay filled.
    for (int line = 1; line <= 4; ++line) {
        document.lines().setCell(line, 1, "A001");
        document.lines().setCell(line, 6, "2");
        document.lines().setCell(line, itemId, "7");
    }
    grid.setCurrent(1, 6);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(document.lines().cell(1, 1), "A001");

    const struct {
        const char *way;
        std::function<void()> erase;
    } ways[] = {
        {"Delete", [&grid] { QTest::keyClick(&grid, Qt::Key_Delete); }},
        {"Backspace", [&grid] { QTest::keyClick(&grid, Qt::Key_Backspace); }},
        {"删除本行", [&grid] {
             QAction *action = grid.findChild<QAction *>("ClearLine");
             // The action is looked up by object name on the grid; a missing action ends the
             // lambda before it is triggered.
             ASSERT_NE(action, nullptr);
             EXPECT_EQ(action->text(), "删除本行");
             action->trigger();
         }},
    };
    int line = 1;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        grid.setCurrent(line, 1);
        way.erase();
        EXPECT_EQ(document.lines().cell(line, 1), "");
        EXPECT_EQ(document.lines().cell(line, 6), "");
        EXPECT_EQ(document.lines().cell(line, itemId), "");
        EXPECT_EQ(document.lines().cell(line + 1, 1), "A001");
        ++line;
    }
}

} // namespace

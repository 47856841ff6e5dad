// The manual inside the program: its pages with their pictures, the contents list that
// jumps to a chapter, the search box that finds Chinese words, the browser as an option.
#include "support/QtPrinters.h"
#include "support/Screenshots.h"
#include "support/ScriptedDialogs.h"
#include "ui/HelpWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// The help window on the manual's source, as the build installs it beside the program.
struct OpenHelp {
    // The window asks dialogs to open URLs; dialogs keeps them in openedUrls, which the tests
    // read.
    ScriptedDialogs dialogs;
    // ARTICLE_MANUAL_DIR is set at build time to the folder that holds the manual's source.
    QUrl manual = QUrl::fromLocalFile(QStringLiteral(ARTICLE_MANUAL_DIR "/index.html"));
    // Declared after dialogs and manual, so both exist when the window is constructed from them.
    HelpWindow window{manual, dialogs};

    OpenHelp()
    {
        // Processing events after show lets the window lay out and load the page before any test
        // measures it.
        window.show();
        QApplication::processEvents();
    }

    QString topLine() const
    {
        // The text of the block under a point near the top-left of the page, that is, the first
        // visible line; after a jump it should be the chapter's heading.
        return window.page()->cursorForPosition(QPoint(10, 10)).block().text();
    }

    void search(const QString &word, const char *button)
    {
        // Search types the word into the box, then clicks the button whose object name is given,
        // such as "FindNext".
        window.findChild<QLineEdit *>(QStringLiteral("HelpSearch"))->setText(word);
        window.findChild<QPushButton *>(QLatin1String(button))->click();
    }
};

TEST(HelpWindow, ShowsTheManualWithItsPicturesFittedToThePage)
{
    OpenHelp open;
    QTextBrowser *page = open.window.page();
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("朔禾物品管理软件 使用说明")));
    // The relative picture URL is resolved against the page's source; a null result would mean the
    // picture was not found.
    const QVariant picture = page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/main.png")));
    EXPECT_FALSE(picture.isNull());
    // A horizontal maximum of 0 means nothing on the page is wider than the viewport.
    EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << "a picture wider than the page";
    // Merely showing the window must not hand anything to the desktop.
    EXPECT_TRUE(open.dialogs.openedUrls.isEmpty());
    EXPECT_TRUE(saveScreenshot(open.window, QStringLiteral("help_window")));
}

TEST(HelpWindow, TheContentsListJumpsToItsChapter)
{
    OpenHelp open;
    QListWidget *contents = open.window.contents();
    ASSERT_GE(contents->count(), 15);
    EXPECT_EQ(contents->item(0)->text(), QStringLiteral("1. 第一次登录"));
    // The chapters are visited out of order, so jumps go both down and back up the page.
    for (const char *chapter : {"10. 库存", "7. 单据", "1. 第一次登录", "12. 物品标签"}) {
        const QList<QListWidgetItem *> found = contents->findItems(QString::fromUtf8(chapter), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << chapter;
        // A real mouse click at the centre of the item, as a user would make it.
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(found[0]).center());
        EXPECT_EQ(open.topLine(), QString::fromUtf8(chapter));
    }
}

TEST(HelpWindow, SearchFindsChineseWordsForwardBackwardAndAround)
{
    OpenHelp open;
    QTextBrowser *page = open.window.page();
    open.search(QStringLiteral("物品流动报表"), "FindNext");
    EXPECT_EQ(page->textCursor().selectedText(), QStringLiteral("物品流动报表"));
    // The cursor position after the first hit is the reference for the next steps.
    const int first = page->textCursor().position();

    open.search(QStringLiteral("库存"), "FindNext");
    const int afterFirst = page->textCursor().position();
    EXPECT_GT(afterFirst, first);
    // Searching backward must select an earlier "库存" than the one found going forward.
    open.search(QStringLiteral("库存"), "FindPrevious");
    EXPECT_LT(page->textCursor().position(), afterFirst);
    EXPECT_EQ(page->textCursor().selectedText(), QStringLiteral("库存"));

    // From the end of the page a forward search must go on from the beginning.
    page->moveCursor(QTextCursor::End);
    open.search(QStringLiteral("第一次登录"), "FindNext"); // goes on from the beginning
    EXPECT_EQ(page->textCursor().selectedText(), QStringLiteral("第一次登录"));

    auto *notice = open.window.findChild<QLabel *>(QStringLiteral("HelpNotice"));
    EXPECT_TRUE(notice->text().isEmpty());
    // A word that appears nowhere fills the notice label, which was empty before.
    open.search(QStringLiteral("不存在的词"), "FindNext");
    EXPECT_EQ(notice->text(), QStringLiteral("找不到“不存在的词”"));
    // A found word again, so the screenshot shows a selection.
    open.search(QStringLiteral("物品流动报表"), "FindNext");
    EXPECT_TRUE(saveScreenshot(open.window, QStringLiteral("help_window_search")));
}

TEST(HelpWindow, OpenInBrowserHandsTheManualToTheDesktop)
{
    OpenHelp open;
    auto *browser = open.window.findChild<QPushButton *>(QStringLiteral("OpenInBrowser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->text(), QStringLiteral("在浏览器中打开"));
    browser->click();
    EXPECT_EQ(open.dialogs.openedUrls, QList<QUrl>{open.manual});
}

} // namespace

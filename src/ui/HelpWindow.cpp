#include "ui/HelpWindow.h"

#include "store/AppContext.h"
#include "ui/Dialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Pictures wider than this are shown smaller, so that a page never scrolls sideways.
constexpr int kPictureWidth = 720;

QPushButton *button(const QString &caption, const char *objectName)
{
    auto *made = new QPushButton(caption);
    made->setObjectName(QLatin1String(objectName));
    return made;
}

// The anchor a chapter heading is reached by: the id of the heading or of the section
// it opens.
QString anchorOf(const QTextBlock &heading)
{
    QStringList names = heading.charFormat().anchorNames();
    if (heading.begin() != heading.end())
        names += heading.begin().fragment().charFormat().anchorNames();
    return names.value(0);
}

} // namespace

HelpWindow::HelpWindow(const QUrl &manual, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_manual(manual), m_dialogs(dialogs),
      m_contents(new QListWidget), m_page(new QTextBrowser), m_search(new QLineEdit),
      m_notice(new QLabel)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("帮助 - ") + kProgramTitle);
    resize(1060, 720);
    buildLayout();
    loadManual();
}

void HelpWindow::buildLayout()
{
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_page->setObjectName(QStringLiteral("HelpPage"));
    m_search->setObjectName(QStringLiteral("HelpSearch"));
    m_search->setPlaceholderText(QStringLiteral("在说明中查找"));
    m_notice->setObjectName(QStringLiteral("HelpNotice"));
    QPushButton *next = button(QStringLiteral("查找下一个"), "FindNext");
    QPushButton *previous = button(QStringLiteral("查找上一个"), "FindPrevious");
    QPushButton *browser = button(QStringLiteral("在浏览器中打开"), "OpenInBrowser");

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("查找：")));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(next);
    searchRow->addWidget(previous);
    searchRow->addWidget(m_notice, 1);
    searchRow->addWidget(browser);

    auto *split = new QSplitter;
    split->addWidget(m_contents);
    split->addWidget(m_page);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 830});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(split, 1);

    connect(m_contents, &QListWidget::itemClicked, this, &HelpWindow::jumpToChapter);
    connect(m_contents, &QListWidget::itemActivated, this, &HelpWindow::jumpToChapter);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { find({}); });
    connect(next, &QPushButton::clicked, this, [this] { find({}); });
    connect(previous, &QPushButton::clicked, this, [this] { find(QTextDocument::FindBackward); });
    connect(browser, &QPushButton::clicked, this, &HelpWindow::openInBrowser);
}

void HelpWindow::loadManual()
{
    if (!QFileInfo::exists(m_manual.toLocalFile())) {
        m_page->setPlainText(QStringLiteral("找不到使用说明：") + m_manual.toLocalFile());
        return;
    }
    m_page->setSource(m_manual);
    fitPictures();
    fillContents();
}

// Narrows the pictures wider than kPictureWidth, keeping their proportions.
void HelpWindow::fitPictures()
{
    QTextDocument *document = m_page->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            const QSize size = QImageReader(m_manual.resolved(QUrl(picture.name())).toLocalFile()).size();
            if (size.width() <= kPictureWidth)
                continue;
            picture.setWidth(kPictureWidth);
            picture.setHeight(double(size.height()) * kPictureWidth / size.width());
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
}

// One entry per chapter: every second-level heading that can be jumped to (the heading
// of the manual's own table of contents has no anchor and is left out).
void HelpWindow::fillContents()
{
    for (QTextBlock block = m_page->document()->begin(); block.isValid(); block = block.next()) {
        const QString anchor = anchorOf(block);
        if (block.blockFormat().headingLevel() != 2 || anchor.isEmpty())
            continue;
        auto *chapter = new QListWidgetItem(block.text(), m_contents);
        chapter->setData(Qt::UserRole, anchor);
    }
}

void HelpWindow::jumpToChapter(QListWidgetItem *chapter)
{
    m_page->scrollToAnchor(chapter->data(Qt::UserRole).toString());
}

// Finds the search text from the current place on; at the end of the manual the search
// goes on from the other end.
void HelpWindow::find(QTextDocument::FindFlags direction)
{
    const QString text = m_search->text().trimmed();
    if (text.isEmpty())
        return;
    bool found = m_page->find(text, direction);
    if (!found) {
        m_page->moveCursor(direction & QTextDocument::FindBackward ? QTextCursor::End : QTextCursor::Start);
        found = m_page->find(text, direction);
    }
    m_notice->setText(found ? QString() : QStringLiteral("找不到“%1”").arg(text));
}

void HelpWindow::openInBrowser()
{
    if (!m_dialogs.openUrl(m_manual))
        m_notice->setText(QStringLiteral("没有可用的浏览器，请在本窗口中阅读。"));
}

#include "ui/HelpWindow.h"

#include "store/AppContext.h"
#include "ui/Dialogs.h"
#include "ui/ScreenFit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Pictures wider than this, or than the page, are shown smaller, so that a page never
// scrolls sideways.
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
    resize(fittedToScreen(this, QSize(1060, 720)));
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
    // The pictures are fitted whenever the page changes its width, the first time when it
    // is shown. The long manual always scrolls: a scroll bar that came and went would
    // change the page's width after the pictures were fitted to it.
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page->viewport()->installEventFilter(this);
    fillContents();
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Fitted when the page's width changes. The text is laid out to the new width first,
    // as the page itself does after this event, so that what sticks out can be measured.
    if (watched == m_page->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width()) {
            m_page->document()->setTextWidth(resize->size().width());
            fitPictures();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shows each picture at its own width or, when that is wider, at kPictureWidth or the
// page's width, keeping its proportions.
void HelpWindow::fitPictures()
{
    const int pageWidth = m_page->viewport()->width() - 2 * qCeil(m_page->document()->documentMargin());
    const int widest = qMin(kPictureWidth, pageWidth);
    resizePictures(widest);
    // A picture that shares its line with the caption of the one before it sticks out by
    // the caption's first characters: all are narrowed by what sticks out.
    const int excess = qCeil(m_page->document()->size().width()) - m_page->viewport()->width();
    if (excess > 0)
        resizePictures(widest - excess);
}

void HelpWindow::resizePictures(int widest)
{
    widest = qMax(1, widest);
    QTextDocument *document = m_page->document();
    // The pictures are found first and resized afterwards: a change of format may merge
    // or split the fragments being walked.
    QList<std::pair<int, QTextImageFormat>> resized; // position of the picture, its format
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            const QSize size = QImageReader(m_manual.resolved(QUrl(picture.name())).toLocalFile()).size();
            const int width = qMin(size.width(), widest);
            const int shownWidth = picture.width() > 0 ? qRound(picture.width()) : size.width();
            if (size.isEmpty() || shownWidth == width)
                continue;
            picture.setWidth(width);
            picture.setHeight(double(size.height()) * width / size.width());
            resized.append({fragment.position(), picture});
        }
    }
    QTextCursor cursor(document);
    for (const auto &[position, picture] : resized) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture);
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

#pragma once

#include <QTextDocument>
#include <QUrl>
#include <QWidget>

class Dialogs;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;

// The user manual shown inside the program, so that "帮助" works without a web browser:
// the manual's pages with their pictures, a contents list of its chapters that jumps to
// them, a search box, and "在浏览器中打开" for those who prefer the browser.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const QUrl &manual, Dialogs &dialogs, QWidget *parent = nullptr);

    QTextBrowser *page() const { return m_page; }
    QListWidget *contents() const { return m_contents; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void loadManual();
    void fitPictures();
    void resizePictures(int widest);
    void fillContents();
    void jumpToChapter(QListWidgetItem *chapter);
    void find(QTextDocument::FindFlags direction);
    void openInBrowser();

    QUrl m_manual;
    Dialogs &m_dialogs;
    QListWidget *m_contents;
    QTextBrowser *m_page;
    QLineEdit *m_search;
    QLabel *m_notice;
};

#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;
class QPrinter;

// Every message box, Yes/No question, file or folder picker, "open this file or URL"
// and print preview goes through this interface. The program uses QtDialogs; tests
// install a scripted implementation that records messages and answers questions.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An information box: a failed check, a success report.
    virtual void information(QWidget *parent, const QString &text, const QString &caption) = 0;
    // A warning box.
    virtual void warning(QWidget *parent, const QString &text, const QString &caption) = 0;
    // An error box: a failure the user cannot fix in the window (database errors).
    virtual void error(QWidget *parent, const QString &text, const QString &caption) = 0;
    // A Yes/No question with the question icon; true for Yes.
    virtual bool question(QWidget *parent, const QString &text, const QString &caption) = 0;
    // The same question with No as the default answer, so Enter alone answers No; the
    // questions before a step that cannot be undone ask it through confirmIrreversible.
    virtual bool questionDefaultNo(QWidget *parent, const QString &text,
                                   const QString &caption) = 0;

    // File and folder pickers; an empty result means the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &caption,
                                      const QString &dir) = 0;

    // Hands a file or a web address to the desktop; false when nothing could open it.
    virtual bool openUrl(const QUrl &url) = 0;

    // Shows the print preview of pages that `paint` draws onto the printer it is given.
    virtual void printPreview(QWidget *parent, const QString &caption,
                              const std::function<void(QPrinter *)> &paint) = 0;

    // Ends the program once control returns to the event loop. Windows whose changes
    // take effect only at the next start ask for it here.
    virtual void quitProgram() = 0;
};

// The question before a step that cannot be undone: a deletion, clearing or restoring
// data, overwriting a file, discarding what was typed. It is always asked with No as the
// default answer, so Enter alone never loses anything.
inline bool confirmIrreversible(Dialogs &dialogs, QWidget *parent, const QString &text, const QString &caption)
{
    return dialogs.questionDefaultNo(parent, text, caption);
}

inline const QString kDeleteQuestion = QStringLiteral("确认要删除吗？该删除将不可恢复！");
inline bool confirmDeletion(Dialogs &dialogs, QWidget *parent, const QString &text = kDeleteQuestion)
{
    return confirmIrreversible(dialogs, parent, text, QStringLiteral("删除"));
}

// Before a window with typed, unsaved content closes; `unsaved` names what would be lost
// ("当前单据", "当前记录").
inline bool confirmDiscarding(Dialogs &dialogs, QWidget *parent, const QString &unsaved)
{
    return confirmIrreversible(dialogs, parent, unsaved + QStringLiteral("尚未保存，确认要放弃录入的内容并退出吗？"),
                               QStringLiteral("退出"));
}

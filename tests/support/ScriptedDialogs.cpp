/*
 * Records each message in order, answers questions by taking the front of the answers queue, and
 * answers pickers by taking the front of fileNames. When a queue is empty, a question gets No and
 * a picker gets an empty name. The file pickers also record their filter. openUrl records the
 * address and reports success, and printPreview counts each call and hands the page painter to
 * onPreview when one is set.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Message &message : messages)
        result << message.text;
    return result;
}

void ScriptedDialogs::information(QWidget *, const QString &text, const QString &caption)
{
    messages.append({Kind::Information, caption, text});
}

void ScriptedDialogs::warning(QWidget *, const QString &text, const QString &caption)
{
    messages.append({Kind::Warning, caption, text});
}

void ScriptedDialogs::error(QWidget *, const QString &text, const QString &caption)
{
    messages.append({Kind::Error, caption, text});
}

bool ScriptedDialogs::question(QWidget *, const QString &text, const QString &caption)
{
    // Every test that reaches a question before a step that cannot be undone (deleting,
    // overwriting) checks that it is asked with No as the default, so that Enter alone
    // never loses anything.
    static const QStringList irreversible = {QStringLiteral("不可恢复"), QStringLiteral("删除"), QStringLiteral("覆盖")};
    // A question holding any word for an irreversible step must go through questionDefaultNo. If
    // it arrives here, the test fails, but the message is still recorded and answered.
    EXPECT_FALSE(std::any_of(irreversible.cbegin(), irreversible.cend(),
                             [&text](const QString &word) { return text.contains(word); }))
        << "asked with Yes as the default: " << text.toStdString();
    messages.append({Kind::Question, caption, text});
    return answers.isEmpty() ? false : answers.takeFirst();
}

bool ScriptedDialogs::questionDefaultNo(QWidget *, const QString &text, const QString &caption)
{
    // The trailing true sets defaultNo, so a test can tell which kind of question was asked.
    messages.append({Kind::Question, caption, text, true});
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString ScriptedDialogs::nextFileName()
{
    // An empty result stands for a cancelled picker.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &, const QString &, const QString &filter)
{
    fileFilters.append(filter);
    return nextFileName();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &, const QString &, const QString &filter)
{
    fileFilters.append(filter);
    return nextFileName();
}

// The folder picker shares the fileNames queue with the file pickers but records no filter.
QString ScriptedDialogs::existingDirectory(QWidget *, const QString &, const QString &)
{
    return nextFileName();
}

bool ScriptedDialogs::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return true;
}

void ScriptedDialogs::printPreview(QWidget *, const QString &,
                                   const std::function<void(QPrinter *)> &paint)
{
    ++previews;
    if (onPreview)
        onPreview(paint);
}

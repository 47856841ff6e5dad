/*
 * Stores a file the user picks as an item's attached file through uploadAttachedFile and closes on
 * success. A failure is shown, and the dialog stays open for another try.
 */
#include "pictures/TfrmWJ_Up.h"

#include "pictures/FileDialogShape.h"
#include "pictures/ItemActions.h"
#include "pictures/ItemFiles.h"
#include "store/AppContext.h"
#include "ui/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>

TfrmWJ_Up::TfrmWJ_Up(AppServices services, ItemStorage &storage, int articleId, QWidget *parent)
    : QDialog(parent), m_services(services), m_storage(storage), m_articleId(articleId)
{
    setObjectName(QStringLiteral("frmWJ_Up"));
    setWindowTitle(itemCaption(services.dm, articleId) + QStringLiteral(" 文件上传"));
    const FileDialogParts parts = buildFileDialog(*this, QStringLiteral("文件路径："), QStringLiteral("打开文件"),
                                                  QStringLiteral("上传"));
    m_path = parts.path;
    connect(parts.choose, &QPushButton::clicked, this, &TfrmWJ_Up::chooseFile);
    connect(parts.run, &QPushButton::clicked, this, &TfrmWJ_Up::upload);
}

void TfrmWJ_Up::chooseFile()
{
    const QString file = m_services.dialogs.openFileName(this, QStringLiteral("打开文件"), QString(), QString());
    // Cancelling the file dialog gives an empty name and keeps the path already shown.
    if (!file.isEmpty())
        m_path->setText(file);
}

void TfrmWJ_Up::upload()
{
    // The path can also be typed into the field; only an empty one is refused here, before
    // anything is stored.
    if (m_path->text().isEmpty()) {
        m_services.dialogs.information(this, QStringLiteral("上传文件 不能为空，请单击 打开文件！"), kProgramTitle);
        findChild<QPushButton *>(QStringLiteral("BitBtn3"))->setFocus();
        return;
    }
    const QString failure = uploadAttachedFile(m_services.dm, m_storage, m_articleId, m_path->text());
    if (!failure.isEmpty()) {
        m_services.dialogs.warning(this, failure, kProgramTitle);
        return;
    }
    // The window title holds the item's caption, so the message names the item.
    m_services.dialogs.information(this, windowTitle() + QStringLiteral(" 保存成功！"), kProgramTitle);
    accept();
}

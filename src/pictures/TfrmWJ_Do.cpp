/*
 * Downloads an item's attached file into a folder the user picks. The constructor reads the stored
 * name and the file's own name once. download builds the target path from that name and the
 * folder, asks before overwriting, then lets downloadAttachedFile copy the file, and closes the
 * dialog on success.
 */
#include "pictures/TfrmWJ_Do.h"

#include "pictures/FileDialogShape.h"
#include "pictures/ItemActions.h"
#include "pictures/ItemFiles.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

TfrmWJ_Do::TfrmWJ_Do(AppServices services, ItemStorage &storage, int articleId, QWidget *parent)
    : QDialog(parent), m_services(services), m_storage(storage), m_articleId(articleId),
      m_storedName(services.dm.myRetAF(articleId)), m_fileName(attachedFileName(services.dm, articleId))
{
    setObjectName(QStringLiteral("frmWJ_Do"));
    setWindowTitle(itemCaption(services.dm, articleId) + QStringLiteral(" 文件下载"));
    const FileDialogParts parts = buildFileDialog(*this, QStringLiteral("下载路径："), QStringLiteral("选择路径"),
                                                  QStringLiteral("下载"));
    m_path = parts.path;
    connect(parts.choose, &QPushButton::clicked, this, &TfrmWJ_Do::chooseFolder);
    connect(parts.run, &QPushButton::clicked, this, &TfrmWJ_Do::download);
}

void TfrmWJ_Do::chooseFolder()
{
    m_path->setText(m_services.dialogs.existingDirectory(this, QStringLiteral("选择备份路径："), QString()));
}

void TfrmWJ_Do::download()
{
    const QString folder = m_path->text();
    if (folder.isEmpty()) {
        m_services.dialogs.information(this, QStringLiteral("下载路径 不能为空，请单击 选择路径！"), kProgramTitle);
        // Focusing the choose-folder button (BitBtn3) points the user at the missing step.
        findChild<QPushButton *>(QStringLiteral("BitBtn3"))->setFocus();
        return;
    }
    const QString target = downloadTarget(m_fileName, folder);
    const bool exists = QFile::exists(target);
    // Answering no to the overwrite question changes nothing and leaves the dialog open.
    if (exists && !confirmIrreversible(m_services.dialogs, this, target + QStringLiteral(" 已存在，是否覆盖？"),
                                     QStringLiteral("文件下载")))
        return;
    const QString failure = downloadAttachedFile(m_storage, m_articleId, m_storedName, m_fileName, folder, exists);
    if (!failure.isEmpty()) {
        m_services.dialogs.warning(this, failure, kProgramTitle);
        return;
    }
    m_services.dialogs.information(this, windowTitle() + QStringLiteral(" 下载成功！"), kProgramTitle);
    accept();
}

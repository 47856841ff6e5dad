/*
 * Backup dialog built on PathDialog, whose notes gain the server text when the open database lives
 * on a server. Choosing a folder fills the path with the name that backupPath gives for the login
 * date and the kind of database. Backup refuses an empty path or whatever serverFilesRefusal
 * objects to, then calls backupDatabase and reports either success or the failure reason.
 */
#include "admin/TfrmBackup.h"

#include "admin/DatabaseFiles.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

QStringList backupNotes(bool server)
{
    QStringList notes = {QStringLiteral("单击[选择路径]按钮选择正确备份路径，再单击[备份]按钮即可。")};
    if (server)
        notes << QStringLiteral("数据在数据库服务器上：备份文件（.dump）包含全部数据以及物品的图片和附件。"
                                "只有系统管理员可以备份。");
    return notes;
}

} // namespace

TfrmBackup::TfrmBackup(AppServices services, QWidget *parent)
    : PathDialog(QStringLiteral("数据备份"), backupNotes(services.dm.location().isServer()),
                 QStringLiteral("选择备份路径："), QStringLiteral("备份"), parent),
      m_services(services)
{
    setObjectName(QStringLiteral("frmBackup"));
    connect(chooseButton(), &QPushButton::clicked, this, &TfrmBackup::choosePath);
    connect(actionButton(), &QPushButton::clicked, this, &TfrmBackup::backup);
}

void TfrmBackup::choosePath()
{
    const QString folder = m_services.dialogs.existingDirectory(this, QStringLiteral("选择备份路径："), QString());
    // Cancelling the folder dialog clears the path instead of leaving the previous one in place.
    pathEdit()->setText(folder.isEmpty() ? QString() : backupPath(folder, m_services.context.LoginDate, m_services.dm.location().isServer()));
}

void TfrmBackup::backup()
{
    const QString target = pathEdit()->text();
    if (target.isEmpty()) {
        m_services.dialogs.information(this, QStringLiteral("路径不能为空！"), kProgramTitle);
        return;
    }
    if (const QString refusal = serverFilesRefusal(m_services.context, m_services.dm, QStringLiteral("备份"));
        !refusal.isEmpty()) {
        m_services.dialogs.warning(this, refusal, kProgramTitle);
        return;
    }
    QString failure;
    if (backupDatabase(m_services.dm, target, &failure))
        m_services.dialogs.information(this, QStringLiteral("数据备份成功！"), kProgramTitle);
    else
        m_services.dialogs.warning(this, QStringLiteral("数据备份失败！\n") + failure, kProgramTitle);
    // The dialog closes after a success or a failure; only the two refusals above keep it open.
    accept();
}

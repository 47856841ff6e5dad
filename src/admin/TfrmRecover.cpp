/*
 * Restore dialog built on PathDialog, whose notes and file filter depend on whether the database
 * is on a server (.dump) or in a file (.edb). Restore refuses an empty choice or whatever
 * serverFilesRefusal objects to, asks for confirmation, then calls restoreDatabase. A failure
 * keeps the dialog open and shows the reason. A success is reported, with the path of the copy
 * kept of the previous data when there is one, and the dialog closes.
 */
#include "admin/TfrmRecover.h"

#include "admin/DatabaseFiles.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

QStringList restoreNotes(bool server)
{
    if (!server)
        return {QStringLiteral("注意：数据恢复容易造成数据丢失。"),
                QStringLiteral("选择备份文件，单击 恢复 按钮，即可完成数据恢复操作。")};
    return {QStringLiteral("注意：数据恢复将用备份文件替换数据库服务器上的全部数据（含物品的图片和附件），"
                           "所有用户都将使用恢复后的数据。"),
            QStringLiteral("恢复前会自动保存当前数据的安全备份。只有系统管理员可以恢复。"),
            QStringLiteral("选择备份文件（.dump），单击 恢复 按钮，即可完成数据恢复操作。")};
}

} // namespace

TfrmRecover::TfrmRecover(AppServices services, QWidget *parent)
    : PathDialog(QStringLiteral("数据恢复"), restoreNotes(services.dm.location().isServer()),
                 QStringLiteral("选择备份文件："), QStringLiteral("恢复"), parent),
      m_services(services)
{
    setObjectName(QStringLiteral("frmRecover"));
    connect(chooseButton(), &QPushButton::clicked, this, &TfrmRecover::choosePath);
    connect(actionButton(), &QPushButton::clicked, this, &TfrmRecover::restore);
}

void TfrmRecover::choosePath()
{
    const QString filter = m_services.dm.location().isServer() ? QStringLiteral("备份文件 (*.dump)")
                                                               : QStringLiteral("EDB文件 (*.edb)");
    pathEdit()->setText(m_services.dialogs.openFileName(this, QStringLiteral("打开数据备份文件"), QString(), filter));
}

void TfrmRecover::restore()
{
    const QString chosen = pathEdit()->text();
    if (chosen.isEmpty()) {
        m_services.dialogs.information(this, QStringLiteral("请选择备份文件"), kProgramTitle);
        return;
    }
    // The same check the backup dialog makes, with the action word in its message. It comes before
    // the confirmation, so a refused user is never asked to confirm.
    if (const QString refusal = serverFilesRefusal(m_services.context, m_services.dm, QStringLiteral("恢复"));
        !refusal.isEmpty()) {
        m_services.dialogs.warning(this, refusal, kProgramTitle);
        return;
    }
    if (!confirmIrreversible(m_services.dialogs, this, QStringLiteral("确认要恢复数据吗?"), QStringLiteral("恢复数据")))
        return;
    const RestoreResult result = restoreDatabase(m_services.dm, chosen);
    if (!result.failure.isEmpty()) {
        m_services.dialogs.warning(this, QStringLiteral("数据恢复失败！\n") + result.failure, kProgramTitle);
        return;
    }
    QString message = QStringLiteral("数据恢复成功！");
    // keptCopy is empty when no copy of the earlier data was kept, and this line of the message is
    // then left out.
    if (!result.keptCopy.isEmpty())
        message += QStringLiteral("\n恢复前的数据已保存为：") + result.keptCopy;
    m_services.dialogs.information(this, message, kProgramTitle);
    accept();
}

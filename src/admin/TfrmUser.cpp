/*
 * User management window: userMember describes the SUser table to MaintenanceWindow, which calls
 * the hooks defined here around its inserts, updates and deletes. The hooks reset the stored
 * password to the default. On a PostgreSQL server they also keep each user's own login in step
 * with new, renamed and deleted users. Deleting the last user or the one logged in is refused.
 * Right-clicking the grid opens the menu-rights or storage dialog for the row under the cursor.
 */
#include "admin/TfrmUser.h"

#include "admin/TfrmLW.h"
#include "admin/TfrmLevel.h"
#include "store/AppContext.h"
#include "store/Passwords.h"
#include "store/ServerLogins.h"
#include "store/SqlDialect.h"
#include "store/TfrmDM.h"
#include "ui/DataGrid.h"

#include <QAction>

namespace {

// Server mode means the PostgreSQL engine; with any other engine the password hash is kept in
// SUser.UPass.
bool onServer(AppServices &services)
{
    return services.dm.engine() == SqlEngine::PostgreSQL;
}

MaintenanceMember userMember()
{
    MaintenanceMember m;
    m.objectName = QStringLiteral("frmUser");
    m.caption = QStringLiteral("用户管理");
    m.groupCaption = QStringLiteral("用户信息");
    m.table = QStringLiteral("SUser");
    m.orderBy = QStringLiteral("UName");
    m.fields = {{"UName", "用户名", "用  户  名："}, {"Remark", "备注", "备       注："}};
    m.shownColumns = {QStringLiteral("theM as 修改"), QStringLiteral("theD as 删除"), QStringLiteral("theE as 导出")};
    m.hiddenTitles = {QStringLiteral("thePY"), QStringLiteral("UPass"), QStringLiteral("ID")};
    m.formNotes = {QStringLiteral("新增或修改后用户密码为470953"), QStringLiteral("保存后，请在用户列表处鼠标右键设置权限")};
    m.required = {{"UName", "用户名 不能为空！请重新录入！"}};
    // The user name is both the name shown and the key column.
    m.nameColumn = m.keyColumn = QStringLiteral("UName");
    m.duplicateMessage = QStringLiteral("用户名 添加重复！");
    // Duplicate names are checked when a user is modified as well as when one is added.
    m.duplicateCheckOnModify = true;
    // A new or modified user gets the default password: in a file as its hash, on a
    // server as the password of the user's own login.
    m.insertDefaults = [](AppServices &services) {
        const QString no = QStringLiteral("否");
        // On a server UPass stays empty because the password lives in the login; all three action
        // rights start as 否.
        const QString stored = onServer(services) ? QString() : hashPassword(TfrmUser::defaultPassword());
        return QVariantHash{{QStringLiteral("UPass"), stored},
                            {QStringLiteral("theM"), no}, {QStringLiteral("theD"), no}, {QStringLiteral("theE"), no}};
    };
    m.afterInsert = [](AppServices &services, const QString &name) {
        if (onServer(services))
            createUserLogin(services.dm.database(), name, TfrmUser::defaultPassword());
    };
    m.afterUpdate = [](AppServices &services, const QString &oldName, const QString &newName) {
        if (onServer(services)) {
            renameUserLogin(services.dm.database(), oldName, newName);
            // A renamed user's login follows the new name, and its password is reset to the
            // default, just as the file branch below resets the hash.
            setUserLoginPassword(services.dm.database(), newName, TfrmUser::defaultPassword());
            return;
        }
        // In a file database the row is found by its new name, since the update has already stored
        // it.
        services.dm.myESQL(QStringLiteral("update SUser set UPass=? where UName=?"),
                           {hashPassword(TfrmUser::defaultPassword()), newName});
    };
    m.afterDelete = [](AppServices &services, const QString &name) {
        if (onServer(services))
            dropUserLogin(services.dm.database(), name);
    };
    // The last user cannot go, nor the one logged in: either would lock everyone out
    // of user management. The users are locked while they are counted, so two desks
    // deleting the last two users one each cannot both find another one left.
    m.deleteRefusal = [](AppServices &services, int id, const QString &) {
        // The count includes the row about to be deleted, so a count of 1 means it is the last
        // user.
        if (services.dm.myRetCount(QStringLiteral("select ID from SUser") + lockClause(services.dm.engine())) == 1)
            return QStringLiteral("用户只有一个了，不能删除！");
        // CurUserID is text, so the row's ID is compared as its decimal string.
        if (QString::number(id) == services.context.CurUserID)
            return QStringLiteral("当前登录的用户不能删除！");
        return QString();
    };
    return m;
}

} // namespace

TfrmUser::TfrmUser(AppServices services, QWidget *parent)
    : MaintenanceWindow(services, userMember(), parent), m_services(services)
{
    auto *rights = new QAction(QStringLiteral("操作权限 &L"), this);
    rights->setObjectName(QStringLiteral("L1"));
    auto *storages = new QAction(QStringLiteral("仓库权限 &W"), this);
    storages->setObjectName(QStringLiteral("W1"));
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid()->addActions({rights, storages});
    connect(rights, &QAction::triggered, this, &TfrmUser::editMenuRights);
    connect(storages, &QAction::triggered, this, &TfrmUser::editStorageAccess);
}

bool TfrmUser::currentUser(int &id, QString &name) const
{
    // A negative row number means no row is current, so there is no user to edit.
    if (grid()->currentRowNumber() < 0)
        return false;
    id = grid()->currentValue(QStringLiteral("ID")).toInt();
    name = grid()->currentValue(QStringLiteral("用户名")).toString();
    return true;
}

void TfrmUser::editMenuRights()
{
    int id = 0;
    QString name;
    if (!currentUser(id, name))
        return;
    TfrmLevel dialog(m_services, id, name, this);
    if (dialog.exec() == QDialog::Accepted)
        Ref();
}

void TfrmUser::editStorageAccess()
{
    int id = 0;
    QString name;
    if (!currentUser(id, name))
        return;
    TfrmLW dialog(m_services, id, name, this);
    dialog.exec();
}

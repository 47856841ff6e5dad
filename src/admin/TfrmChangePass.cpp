/*
 * Password change dialog with three masked fields for the old, new and confirmed password. Confirm
 * lets checkPasswordChange compare them with the password held in the app context. It turns each
 * refusal into a message and the field to refocus, and adds one more rule for server databases. It
 * then stores the password through storePassword and updates the context copy only after that
 * succeeds.
 */
#include "admin/TfrmChangePass.h"

#include "admin/UserRights.h"
#include "store/AppContext.h"
#include "store/TfrmDM.h"
#include "ui/Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a masked field that takes at most 12 characters; `name` becomes the widget's object name.
QLineEdit *passwordEdit(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(12);
    edit->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "@".
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 64;"));
    return edit;
}

} // namespace

TfrmChangePass::TfrmChangePass(AppServices services, QWidget *parent)
    : QDialog(parent), m_services(services), m_old(passwordEdit("Edit1")), m_new(passwordEdit("Edit2")),
      m_confirmation(passwordEdit("Edit3"))
{
    setObjectName(QStringLiteral("frmChangePass"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto *group = new QGroupBox(QStringLiteral("密码信息"));
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("原  密  码："), m_old);
    form->addRow(QStringLiteral("新  密  码："), m_new);
    form->addRow(QStringLiteral("确认密码："), m_confirmation);

    auto *confirmButton = new QPushButton(QStringLiteral("确认"));
    confirmButton->setObjectName(QStringLiteral("BitBtn1"));
    confirmButton->setDefault(true);
    auto *exitButton = new QPushButton(QStringLiteral("退出"));
    exitButton->setObjectName(QStringLiteral("BitBtn2"));
    connect(confirmButton, &QPushButton::clicked, this, &TfrmChangePass::confirm);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void TfrmChangePass::confirm()
{
    AppContext &context = m_services.context;
    const QString newPassword = m_new->text();
    QString refusal;
    // `focus` doubles as the refusal flag: it stays null only when every check passes.
    QLineEdit *focus = nullptr;
    // The checks run in a fixed order and only the first one that fails is reported. For example,
    // a wrong old password hides a mismatched confirmation.
    switch (checkPasswordChange(context.CurUserPass, m_old->text(), newPassword, m_confirmation->text())) {
    case PasswordCheck::WrongOldPassword:
        refusal = QStringLiteral("原密码 错误，请重新录入！");
        focus = m_old;
        break;
    case PasswordCheck::SameAsOld:
        refusal = QStringLiteral("新密码 与 原密码 一样，请重新录入！");
        focus = m_new;
        break;
    case PasswordCheck::ConfirmationDiffers:
        refusal = QStringLiteral("新密码 与 确认密码 不一致，请重新录入！");
        focus = m_confirmation;
        break;
    case PasswordCheck::Accepted:
        // A server keeps no empty password: the user could not log in again.
        if (newPassword.isEmpty() && m_services.dm.engine() == SqlEngine::PostgreSQL) {
            refusal = QStringLiteral("网络版的 新密码 不能为空，请重新录入！");
            focus = m_new;
        }
        break;
    }
    if (focus) {
        m_services.dialogs.information(this, refusal, kProgramTitle);
        focus->setFocus();
        return;
    }
    // CurUserID is held as text; storePassword fails when no user has that ID any more, which is
    // the case this message describes.
    if (!storePassword(m_services.dm, context.CurUserID.toInt(), newPassword)) {
        m_services.dialogs.error(this, QStringLiteral("密码修改 保存失败！当前用户已不存在。"), kProgramTitle);
        return;
    }
    // The context keeps the plain password because the next change compares the typed old password
    // against it.
    context.CurUserPass = newPassword;
    m_services.dialogs.information(this, QStringLiteral("密码修改 保存成功！请重新登录软件！"), kProgramTitle);
    accept();
}

/*
 * A dialog that moves the open database to the other kind of storage: a local file goes to an
 * empty server database, and a server database goes to a new file. The direction is fixed by the
 * open location, and the constructor builds the target row to match, with a connection field or a
 * file field and browse button. chooseFile fills the target from a save dialog. startMove checks
 * the target, runs moveDatabase with a cancellable progress dialog, then writes the table-by-table
 * figures and any missing attachments into the read-only text box. The services passed in supply
 * the open database, the message dialogs and the data folder.
 */
#include "admin/MoveDatabaseDialog.h"

#include "store/AppContext.h"
#include "store/DatabaseMove.h"
#include "store/TfrmDM.h"
#include "ui/CancellableProgress.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString kTitle = QStringLiteral("数据迁移");

} // namespace

// The three member widgets are made without a parent and become the dialog's children once the
// layout set on the dialog holds them.
MoveDatabaseDialog::MoveDatabaseDialog(AppServices services, QWidget *parent)
    : QDialog(parent), m_services(services), m_target(new QLineEdit), m_figures(new QPlainTextEdit),
      m_start(new QPushButton(QStringLiteral("开始迁移")))
{
    setObjectName(QStringLiteral("frmMove"));
    setWindowTitle(kTitle);
    resize(720, 480);
    const DatabaseLocation &source = m_services.dm.location();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前数据库："), new QLabel(source.shownName()));
    auto *target = new QHBoxLayout;
    target->addWidget(m_target);
    m_target->setObjectName(QStringLiteral("Edit1"));
    // The target row depends on the direction: a server connection text with an example
    // placeholder, or a file path with a browse button.
    if (toServer()) {
        m_target->setPlaceholderText(QStringLiteral("postgresql://用户@服务器/数据库"));
        form->addRow(QStringLiteral("服务器上的空数据库："), target);
    } else {
        auto *browse = new QPushButton(QStringLiteral("浏览…"));
        browse->setObjectName(QStringLiteral("ButBrowse"));
        connect(browse, &QPushButton::clicked, this, &MoveDatabaseDialog::chooseFile);
        target->addWidget(browse);
        form->addRow(QStringLiteral("新的数据文件："), target);
    }
    auto *note = new QLabel(toServer()
        ? QStringLiteral("把本机数据文件的全部数据（含物品图片和附件）复制到服务器上一个新建的空数据库。"
                         "用户的密码不能带过去：迁移后每位用户的密码都是 470953，请各自登录后修改。")
        : QStringLiteral("把服务器数据库的全部数据（含物品图片和附件）写入一个新的数据文件，用于存档或改为单机使用。"
                         "迁移后每位用户的密码都是 470953，请各自登录后修改。"));
    note->setWordWrap(true);
    m_figures->setObjectName(QStringLiteral("Memo1"));
    m_figures->setReadOnly(true);
    m_figures->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_start->setObjectName(QStringLiteral("BitBtn1"));
    connect(m_start, &QPushButton::clicked, this, &MoveDatabaseDialog::startMove);
    auto *close = new QPushButton(QStringLiteral("退出"));
    close->setObjectName(QStringLiteral("BitBtn2"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    // Stretch factor 1 gives the figures box all the extra height when the dialog is resized.
    layout->addWidget(m_figures, 1);
    layout->addLayout(buttons);
}

// True when the open database is a local file, so the move always goes the other way from where
// the data is now.
bool MoveDatabaseDialog::toServer() const
{
    return !m_services.dm.location().isServer();
}

void MoveDatabaseDialog::chooseFile()
{
    // Starts in the data folder and offers only .edb files; a cancelled dialog returns empty text,
    // and the field is left as it was.
    const QString file = m_services.dialogs.saveFileName(this, QStringLiteral("新的数据文件"), m_services.context.DataDir,
                                                         QStringLiteral("数据文件 (*.edb)"));
    if (!file.isEmpty())
        m_target->setText(file);
}

void MoveDatabaseDialog::startMove()
{
    // Trimmed, so a field holding only spaces counts as empty.
    const QString target = m_target->text().trimmed();
    if (target.isEmpty()) {
        m_services.dialogs.information(this, toServer() ? QStringLiteral("请填写服务器上的空数据库！")
                                                         : QStringLiteral("请选择新的数据文件！"),
                                       kTitle);
        m_target->setFocus();
        return;
    }
    const DatabaseLocation to = toServer() ? DatabaseLocation::fromSetting(target) : DatabaseLocation::sqliteFile(target);
    // Catches a target of the wrong kind, such as text that does not read as a server location
    // when moving to a server.
    if (to.isServer() != toServer()) {
        m_services.dialogs.information(this, QStringLiteral("请填写服务器数据库的连接，例如 postgresql://kc@服务器/article。"), kTitle);
        m_target->setFocus();
        return;
    }
    // The bar has 1000 steps: 250 of 1000 rows done gives step 250, and a table with total 0 stays
    // at 0 rather than dividing by zero.
    CancellableProgress progress(this, QStringLiteral("正在迁移……"), 1000);
    progress.dialog().setWindowTitle(kTitle);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Throwing from the callback is how a cancel in the progress dialog reaches moveDatabase and
    // stops the copy.
    const MoveReport report = moveDatabase(m_services.dm.location(), to, [&](const QString &table, qint64 done, qint64 total) {
        progress.dialog().setLabelText(QStringLiteral("正在复制 %1：%2 / %3").arg(table).arg(done).arg(total));
        if (!progress.step(total > 0 ? done * 1000 / total : 0))
            throw std::runtime_error("the move was cancelled"); // the move keeps nothing then
    });
    QApplication::restoreOverrideCursor();
    // A cancelled move shows no figures, not even the partial ones.
    if (progress.cancelled()) {
        m_figures->clear();
        m_services.dialogs.information(this, QStringLiteral("数据迁移已取消，数据库没有移动。"), kTitle);
        return;
    }
    // Missing attachment files are listed one per line after the figures, whether or not the move
    // succeeded.
    QString text = moveFiguresText(report);
    for (const QString &missing : report.missingFiles)
        text += QStringLiteral("缺少附件文件：%1\n").arg(missing);
    m_figures->setPlainText(text);
    // On failure the figures stay visible beside the error message.
    if (!report.success) {
        m_services.dialogs.error(this, report.failure, kTitle);
        return;
    }
    m_services.dialogs.information(this, QStringLiteral("数据迁移完成，两边的行数和数值之和一致。所有用户的密码均为 470953，请各自登录后修改。"),
                                   kTitle);
}

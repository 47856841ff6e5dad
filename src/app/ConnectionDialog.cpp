/*
 * Builds the connection dialog and converts between a DatabaseLocation and the dialog's fields in
 * both directions. The constructor lays out a file row and a server form, each inside a group box
 * that updateEnabled enables only while its radio button is checked, and then fills them from the
 * current location through showLocation. location() turns the fields back into a location: an
 * SQLite path, or a libpq key=value text built from the server fields and the free options. The
 * test button hands that location to the injected tester, and accept refuses an empty path or host
 * before the dialog closes.
 */
#include "app/ConnectionDialog.h"

#include "store/AppContext.h"
#include "ui/Dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The standard PostgreSQL port stays in the spin box when the shown location names no port.
constexpr int kDefaultPort = 5432;

// Creates an unparented line edit with an object name and a length cap; the layout it is added to
// reparents it to the dialog.
QLineEdit *lineEdit(const char *name, int maxLength = 200)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// A value inside libpq's key=value text, quoted when it holds blanks or quotes.
QString optionText(const QString &key, QString value)
{
    // Only a value with a blank, quote or backslash is quoted. Backslashes are doubled first and
    // quotes escaped after, so the backslashes added for quotes are not doubled again. For
    // example, O'Neil becomes 'O\'Neil' and a b becomes 'a b'.
    if (value.contains(QLatin1Char(' ')) || value.contains(QLatin1Char('\'')) || value.contains(QLatin1Char('\\'))) {
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
        value = QLatin1Char('\'') + value + QLatin1Char('\'');
    }
    return key + QLatin1Char('=') + value;
}

} // namespace

ConnectionDialog::ConnectionDialog(const DatabaseLocation &current, const QString &reason,
                                   Dialogs &dialogs, Tester test, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_test(std::move(test)),
      m_fileChoice(new QRadioButton(QStringLiteral("本机数据文件"))),
      m_serverChoice(new QRadioButton(QStringLiteral("网络数据库服务器"))),
      m_file(lineEdit("fileEdit", 1000)), m_host(lineEdit("hostEdit")), m_port(new QSpinBox),
      m_databaseName(lineEdit("databaseEdit", 63)), m_user(lineEdit("userEdit", 63)),
      m_options(lineEdit("optionsEdit", 1000)), m_fileGroup(new QGroupBox), m_serverGroup(new QGroupBox)
{
    setObjectName(QStringLiteral("ConnectionDialog"));
    setWindowTitle(QStringLiteral("数据库连接"));
    // Removes the title bar's context-help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_fileChoice->setObjectName(QStringLiteral("fileChoice"));
    m_serverChoice->setObjectName(QStringLiteral("serverChoice"));
    m_port->setObjectName(QStringLiteral("portEdit"));
    // The range covers the TCP ports. setValue bounds any value outside it, so a port text that
    // toInt cannot read (0) shows as 1.
    m_port->setRange(1, 65535);
    m_port->setValue(kDefaultPort);
    m_options->setPlaceholderText(QStringLiteral("例如 sslmode=require"));

    auto *layout = new QVBoxLayout(this);
    // The red reason line appears only when the caller gives a reason, such as the failure of the
    // database that was tried.
    if (!reason.isEmpty()) {
        auto *reasonLabel = new QLabel(reason);
        reasonLabel->setObjectName(QStringLiteral("reasonLabel"));
        reasonLabel->setWordWrap(true);
        reasonLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
        layout->addWidget(reasonLabel);
    }

    layout->addWidget(m_fileChoice);
    auto *fileRow = new QHBoxLayout(m_fileGroup);
    fileRow->addWidget(new QLabel(QStringLiteral("数据文件：")));
    fileRow->addWidget(m_file, 1);
    auto *browse = new QPushButton(QStringLiteral("选择路径"));
    browse->setObjectName(QStringLiteral("chooseFile"));
    connect(browse, &QPushButton::clicked, this, &ConnectionDialog::chooseFile);
    fileRow->addWidget(browse);
    layout->addWidget(m_fileGroup);

    layout->addWidget(m_serverChoice);
    auto *form = new QFormLayout(m_serverGroup);
    form->addRow(QStringLiteral("服务器地址："), m_host);
    form->addRow(QStringLiteral("端口："), m_port);
    form->addRow(QStringLiteral("数据库名："), m_databaseName);
    form->addRow(QStringLiteral("用户名："), m_user);
    form->addRow(QStringLiteral("其他连接参数："), m_options);
    auto *passwordNote = new QLabel(QStringLiteral("密码取自用户的 ~/.pgpass 文件、服务文件或 PGPASSWORD 环境变量，本程序不保存密码。"));
    passwordNote->setWordWrap(true);
    form->addRow(passwordNote);
    layout->addWidget(m_serverGroup);

    auto *buttons = new QDialogButtonBox;
    // The test button has ActionRole, so it does not close the box. OK goes through accepted to
    // the overridden accept, which may keep the dialog open.
    auto *testButton = buttons->addButton(QStringLiteral("测试连接"), QDialogButtonBox::ActionRole);
    testButton->setObjectName(QStringLiteral("testButton"));
    auto *okButton = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("okButton"));
    auto *cancelButton = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(testButton, &QPushButton::clicked, this, &ConnectionDialog::testConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &ConnectionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Checking one of the two radio buttons unchecks the other, so watching fileChoice alone is
    // enough to refresh both groups.
    connect(m_fileChoice, &QRadioButton::toggled, this, &ConnectionDialog::updateEnabled);
    // showLocation calls updateEnabled itself, so the groups are right even when no toggle fires.
    showLocation(current);
    setMinimumWidth(480);
}

void ConnectionDialog::showLocation(const DatabaseLocation &location)
{
    m_fileChoice->setChecked(!location.isServer());
    m_serverChoice->setChecked(location.isServer());
    if (!location.isServer()) {
        m_file->setText(location.target);
    } else {
        QString failure;
        QStringList others;
        // Each known key goes to its own field, and every other key except password is re-quoted
        // into the options field. For example, host=db port=5433 dbname=stock sslmode=require
        // fills the address, port and database fields and leaves sslmode=require as the options. A
        // password is not shown, so location() rebuilds the text without it.
        for (const ConnectionOption &option : parseConnectionText(location.target, &failure)) {
            if (option.key == QLatin1String("host"))
                m_host->setText(option.value);
            else if (option.key == QLatin1String("port"))
                m_port->setValue(option.value.toInt());
            else if (option.key == QLatin1String("dbname"))
                m_databaseName->setText(option.value);
            else if (option.key == QLatin1String("user"))
                m_user->setText(option.value);
            else if (option.key != QLatin1String("password"))
                others << optionText(option.key, option.value);
        }
        m_options->setText(others.join(QLatin1Char(' ')));
    }
    updateEnabled();
}

DatabaseLocation ConnectionDialog::location() const
{
    // The file choice gives the trimmed path.
    if (m_fileChoice->isChecked())
        return DatabaseLocation::sqliteFile(m_file->text().trimmed());
    // Each non-blank server field becomes a quoted key=value pair, and the options text is
    // appended as typed, only trimmed. The port is always present because the spin box is never
    // empty. For example, address db, port 5432, no database name, user li and options
    // sslmode=require give host=db port=5432 user=li sslmode=require.
    QStringList parts;
    const auto add = [&parts](const char *key, const QString &value) {
        if (!value.trimmed().isEmpty())
            parts << optionText(QLatin1String(key), value.trimmed());
    };
    add("host", m_host->text());
    add("port", QString::number(m_port->value()));
    add("dbname", m_databaseName->text());
    add("user", m_user->text());
    QString text = parts.join(QLatin1Char(' '));
    if (!m_options->text().trimmed().isEmpty())
        text += QLatin1Char(' ') + m_options->text().trimmed();
    return {SqlEngine::PostgreSQL, text};
}

void ConnectionDialog::chooseFile()
{
    // The file chooser starts at the current text. An empty result, as on cancel, leaves the field
    // as it was.
    const QString file = m_dialogs.openFileName(this, QStringLiteral("选择数据文件"), m_file->text(),
                                                QStringLiteral("数据文件 (*.edb);;所有文件 (*)"));
    if (!file.isEmpty())
        m_file->setText(file);
}

void ConnectionDialog::testConnection()
{
    // The tester is given what the fields show now, not the location the dialog opened with, and a
    // successful test changes nothing.
    const QString problem = m_test(location());
    if (problem.isEmpty())
        m_dialogs.information(this, QStringLiteral("连接成功！"), kProgramTitle);
    else
        m_dialogs.warning(this, problem, kProgramTitle);
}

void ConnectionDialog::accept()
{
    // Only the field that the chosen kind needs is required: a server needs an address, while the
    // database name, user and options may stay blank. Returning without calling QDialog::accept
    // keeps the dialog open for correction.
    if (m_fileChoice->isChecked() && m_file->text().trimmed().isEmpty()) {
        m_dialogs.information(this, QStringLiteral("请选择数据文件！"), kProgramTitle);
        return;
    }
    if (m_serverChoice->isChecked() && m_host->text().trimmed().isEmpty()) {
        m_dialogs.information(this, QStringLiteral("请输入服务器地址！"), kProgramTitle);
        return;
    }
    QDialog::accept();
}

void ConnectionDialog::updateEnabled()
{
    m_fileGroup->setEnabled(m_fileChoice->isChecked());
    m_serverGroup->setEnabled(m_serverChoice->isChecked());
}

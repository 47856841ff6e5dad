/*
 * Builds the first-start dialog: an explanation, the place of the new file, an organisation field
 * and three choice buttons. Each button's handler records its choice and closes the dialog,
 * Rejected for Quit and Accepted otherwise, and the caller reads choice() and organisation()
 * afterwards. The new-database button does not close the dialog while the trimmed organisation
 * name is empty.
 */
#include "app/FirstStartDialog.h"

#include "store/AppContext.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FirstStartDialog::FirstStartDialog(const QString &fileName, QWidget *parent)
    : QDialog(parent), m_organisation(new QLineEdit), m_missing(new QLabel)
{
    setObjectName(QStringLiteral("FirstStartDialog"));
    setWindowTitle(QStringLiteral("欢迎使用") + kProgramTitle);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral(
        "还没有数据库。\n\n"
        "单机使用：新建一个本机数据库，里面有系统管理员（密码为空）和默认设置。\n"
        "多台电脑共用：连接网络数据库服务器（网络版），或选择已有的数据文件。"));
    text->setWordWrap(true);
    layout->addWidget(text);
    // The path is shown with native separators and can be selected with the mouse, so it can be
    // copied.
    auto *place = new QLabel(QStringLiteral("新数据库将保存在：\n") + QDir::toNativeSeparators(fileName));
    place->setObjectName(QStringLiteral("placeLabel"));
    place->setWordWrap(true);
    place->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(place);

    auto *organisation = new QFormLayout;
    m_organisation->setObjectName(QStringLiteral("organisationEdit"));
    m_organisation->setMaxLength(50);
    m_organisation->setPlaceholderText(QStringLiteral("印在每张单据和导出的表格上，以后可在“单位设置”中修改"));
    organisation->addRow(QStringLiteral("单位名称："), m_organisation);
    layout->addLayout(organisation);
    m_missing->setObjectName(QStringLiteral("missingLabel"));
    m_missing->setStyleSheet(QStringLiteral("color: #c0392b"));
    // The warning stays hidden until the new-database button is pressed without a name.
    m_missing->hide();
    layout->addWidget(m_missing);

    auto *row = new QHBoxLayout;
    row->addStretch();
    addChoiceButton(row, "newDatabase", QStringLiteral("新建数据库"), Choice::NewDatabase);
    addChoiceButton(row, "connect", QStringLiteral("连接服务器…"), Choice::Connect);
    addChoiceButton(row, "quit", QStringLiteral("退出"), Choice::Quit);
    layout->addLayout(row);
    // The lookup by object name relies on addChoiceButton having made the button above, and makes
    // it the button that Enter presses.
    findChild<QPushButton *>(QStringLiteral("newDatabase"))->setDefault(true);
}

void FirstStartDialog::addChoiceButton(QLayout *row, const char *name, const QString &text, Choice choice)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    connect(button, &QPushButton::clicked, this, [this, choice] {
        // The check uses the trimmed name, so blanks alone count as empty. The dialog stays open
        // with the field focused.
        if (choice == Choice::NewDatabase && organisation().isEmpty()) {
            m_missing->setText(QStringLiteral("请填写 单位名称：新数据库是为哪个单位建立的。"));
            m_missing->show();
            m_organisation->setFocus();
            return;
        }
        m_choice = choice;
        done(choice == Choice::Quit ? Rejected : Accepted);
    });
    row->addWidget(button);
}

QString FirstStartDialog::organisation() const
{
    return m_organisation->text().trimmed();
}

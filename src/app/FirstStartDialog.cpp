#include "app/FirstStartDialog.h"

#include "store/AppContext.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FirstStartDialog::FirstStartDialog(const QString &fileName, QWidget *parent) : QDialog(parent)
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
    auto *place = new QLabel(QStringLiteral("新数据库将保存在：\n") + QDir::toNativeSeparators(fileName));
    place->setObjectName(QStringLiteral("placeLabel"));
    place->setWordWrap(true);
    place->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(place);

    auto *row = new QHBoxLayout;
    row->addStretch();
    addChoiceButton(row, "newDatabase", QStringLiteral("新建数据库"), Choice::NewDatabase);
    addChoiceButton(row, "connect", QStringLiteral("连接服务器…"), Choice::Connect);
    addChoiceButton(row, "quit", QStringLiteral("退出"), Choice::Quit);
    layout->addLayout(row);
    findChild<QPushButton *>(QStringLiteral("newDatabase"))->setDefault(true);
}

void FirstStartDialog::addChoiceButton(QLayout *row, const char *name, const QString &text, Choice choice)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    connect(button, &QPushButton::clicked, this, [this, choice] {
        m_choice = choice;
        done(choice == Choice::Quit ? Rejected : Accepted);
    });
    row->addWidget(button);
}

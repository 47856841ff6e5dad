#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// "欢迎使用": shown at the first start, when there is no database yet. "新建数据库"
// creates the program's new database in the file `fileName`, for the organisation whose
// name (单位名称) the user must give; "连接服务器" leads on to the connection dialog,
// which also lets the user choose another file; "退出" ends the program.
class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { NewDatabase, Connect, Quit };

    explicit FirstStartDialog(const QString &fileName, QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    QString organisation() const;

private:
    void addChoiceButton(QLayout *row, const char *name, const QString &text, Choice choice);

    Choice m_choice = Choice::Quit;
    QLineEdit *m_organisation;
    QLabel *m_missing;
};

#pragma once

#include "store/DatabaseLocation.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class Dialogs;

// "数据库连接": where the program's data is. Either "本机数据文件" (an SQLite file) or
// "网络数据库服务器" (a PostgreSQL server: address, port, database, user and further
// libpq options such as sslmode=require; the password comes from ~/.pgpass, a service
// file or PGPASSWORD, never from this dialog). "测试连接" tries the choice; "确定"
// accepts it. It opens at start when the configured database cannot be reached, with
// the reason shown at its top.
class ConnectionDialog : public QDialog {
    Q_OBJECT
public:
    // `test` tries a location and returns why it cannot be used, or empty text.
    using Tester = std::function<QString(const DatabaseLocation &)>;
    ConnectionDialog(const DatabaseLocation &current, const QString &reason, Dialogs &dialogs,
                     Tester test, QWidget *parent = nullptr);

    // The location the dialog's fields describe.
    DatabaseLocation location() const;

private:
    void showLocation(const DatabaseLocation &location);
    void chooseFile();
    void testConnection();
    void accept() override;
    void updateEnabled();

    Dialogs &m_dialogs;
    Tester m_test;
    QRadioButton *m_fileChoice;
    QRadioButton *m_serverChoice;
    QLineEdit *m_file;
    QLineEdit *m_host;
    QSpinBox *m_port;
    QLineEdit *m_databaseName;
    QLineEdit *m_user;
    QLineEdit *m_options;
    QWidget *m_fileGroup;
    QWidget *m_serverGroup;
};

#pragma once

#include "ui/AppServices.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "数据迁移" (administrators): moves the open database to the other edition — a file's
// database onto an empty server database, or a server database into a new file — with a
// progress bar, and shows the comparison of both sides table by table. The open
// database is never written; the program goes on working with it.
class MoveDatabaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit MoveDatabaseDialog(AppServices services, QWidget *parent = nullptr);

    QLineEdit *targetEdit() const { return m_target; }
    QPlainTextEdit *figures() const { return m_figures; }

public Q_SLOTS:
    void chooseFile();
    void startMove();

private:
    bool toServer() const;

    AppServices m_services;
    QLineEdit *m_target;
    QPlainTextEdit *m_figures;
    QPushButton *m_start;
};

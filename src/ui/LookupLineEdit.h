#pragma once

#include <QLineEdit>

// A text box whose Enter key and double click ask for a lookup (a supplier or a person
// picker), as the name boxes of the documents do. Once the lookup has put its choice in
// the box (setChosen), Enter on the unchanged choice moves on to the next field instead.
class LookupLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    void setChosen(const QString &text) { m_chosen = text; }

Q_SIGNALS:
    void lookupRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_chosen;
};

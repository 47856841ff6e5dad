#pragma once

#include <QObject>

class QMdiArea;

// Alt+letter in the active child window presses that window's own button with the
// letter as its mnemonic ("保存（&S）"), before the main menu ("统计【&S】") sees the key:
// the window the user works in wins. Installed on the application by the main window.
class ChildMnemonics : public QObject {
public:
    ChildMnemonics(QMdiArea *area, QObject *parent) : QObject(parent), m_area(area) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiArea *m_area;
};

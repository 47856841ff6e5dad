#include "app/ChildMnemonics.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The enabled, shown button of `window` whose caption marks `letter` as its mnemonic.
QAbstractButton *buttonWithMnemonic(QWidget *window, QChar letter)
{
    const QString mark = QLatin1Char('&') + letter.toLower();
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isEnabled() && button->isVisibleTo(window) && button->text().toLower().contains(mark))
            return button;
    }
    return nullptr;
}

} // namespace

bool ChildMnemonics::eventFilter(QObject *watched, QEvent *event)
{
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!override && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() != Qt::AltModifier || key->key() < Qt::Key_A || key->key() > Qt::Key_Z)
        return false;
    QMdiSubWindow *active = m_area->activeSubWindow();
    QWidget *child = active ? active->widget() : nullptr;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!child || !target || (target != child && !child->isAncestorOf(target)))
        return false;
    QAbstractButton *button = buttonWithMnemonic(child, QChar(u'a' + (key->key() - Qt::Key_A)));
    if (!button)
        return false;
    // The override keeps the key from the shortcuts; the key press that follows clicks.
    key->accept();
    if (!override)
        button->click();
    return true;
}

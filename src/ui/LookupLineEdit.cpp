/*
 * Enter on non-empty text equal to the last choice moves focus on; any other Enter and every
 * double click emit lookupRequested.
 */
#include "ui/LookupLineEdit.h"

#include <QKeyEvent>

void LookupLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!text().isEmpty() && text() == m_chosen)
            focusNextChild();
        else
            Q_EMIT lookupRequested();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LookupLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    Q_EMIT lookupRequested();
}

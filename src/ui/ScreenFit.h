#pragma once

#include <QSize>

class QWidget;

// `wanted` made small enough that the window, with its title bar and frame, fits the free
// area of the screen it opens on (a 1366×768 screen with a task bar has no room for a
// 760-pixel-high window).
QSize fittedToScreen(const QWidget *near, QSize wanted);

// The least width at which the title bar shows the window's whole title beside its icon
// and buttons, for windows whose content alone would make them narrower.
int widthShowingTitle(const QWidget *window);

#pragma once

#include <QSize>

class QWidget;

// `wanted` made small enough that the window, with its title bar and frame, fits the free
// area of the screen it opens on (a 1366×768 screen with a task bar has no room for a
// 760-pixel-high window).
QSize fittedToScreen(const QWidget *near, QSize wanted);

#include "ui/ScreenFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Room left for a title bar and the window frame, which Qt does not know before showing.
const QSize kFrameAllowance(16, 48);

// The room the title bar's icon or its minimise, maximise and close buttons take on one
// side of the title. Title bars often center the title, so it needs this room on both.
constexpr int kTitleBarSide = 100;

} // namespace

QSize fittedToScreen(const QWidget *near, QSize wanted)
{
    const QScreen *screen = near ? near->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - kFrameAllowance);
}

int widthShowingTitle(const QWidget *window)
{
    // Title bars draw the title in a bold font up to a fifth larger than the program's.
    QFont titleFont = window->font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) * 6 / 5 + 2 * kTitleBarSide;
}

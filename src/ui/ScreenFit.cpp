#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Room left for a title bar and the window frame, which Qt does not know before showing.
const QSize kFrameAllowance(16, 48);

} // namespace

QSize fittedToScreen(const QWidget *near, QSize wanted)
{
    const QScreen *screen = near ? near->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - kFrameAllowance);
}

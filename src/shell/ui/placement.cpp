/*
 * Gives the program's fixed-size dialogs their shape and places windows on the work area of their
 * screen, or of the primary screen when a window has none yet. Every placement centres by the
 * window's current width and height, so fixSize has to run before it; fixSizeAndCentre keeps that
 * order.
 */
#include "shell/ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pelora::shell {

namespace {

QRect workArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With neither a window screen nor a primary screen the empty rectangle makes the placements
    // leave the window where it is.
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void shapeFixedDialog(QWidget *window, const QString &objectName, const QString &caption)
{
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
}

void fixSize(QWidget *window)
{
    // Takes the larger of hint and minimum in each direction: a 300x120 hint with a 320x100
    // minimum fixes the window at 320x120.
    window->setFixedSize(window->sizeHint().expandedTo(window->minimumSize()));
}

void placeQuarterDown(QWidget *window)
{
    const QRect area = workArea(window);
    if (area.isEmpty())
        return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Measured on the full screen and then clamped into the work area: a 1080-high screen gives
    // 270, but a 900-high window in an area whose bottom is 1039 moves up to 139.
    const int top = screen->geometry().top() + screen->geometry().height() / 4;
    window->move(area.left() + (area.width() - window->width()) / 2,
                 std::max(area.top(), std::min(top, area.bottom() - window->height())));
}

void placeCentred(QWidget *window)
{
    const QRect area = workArea(window);
    if (!area.isEmpty())
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void fixSizeAndCentre(QWidget *window)
{
    fixSize(window);
    placeCentred(window);
}

void placeOnOwner(QWidget *window, const QWidget *owner)
{
    if (!owner || !owner->isVisible()) {
        placeCentred(window);
        return;
    }
    const QRect frame = owner->frameGeometry();
    window->move(frame.center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace pelora::shell

/*
 * Converts places, sizes and frames between Qt's logical pixels and a screen's own, and finds
 * which screen a place lies on. Every conversion goes through one rounding step, with the screen's
 * ratio and, for places, its corner as origin. Callers find the screen first, then convert with
 * it; a null screen counts as unscaled with its origin at 0, 0. No state is kept, so a changed
 * ratio or geometry counts from the next call.
 */
#include "pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace sorvel {

namespace {

qreal ratioOf(const QScreen *screen)
{
    return screen ? screen->devicePixelRatio() : 1.0;
}

QPoint originOf(const QScreen *screen)
{
    return screen ? screen->geometry().topLeft() : QPoint();
}

// At 1.5, a length of 3 gives 4.5 and so 5, and -3 gives -5.
int scaled(qreal value, qreal scale)
{
    return static_cast<int>(std::lround(value * scale));
}

int toPixels(const QScreen *screen, int length)
{
    return scaled(length, ratioOf(screen));
}

QPoint offsetToPixels(const QScreen *screen, QPoint offset)
{
    return {toPixels(screen, offset.x()), toPixels(screen, offset.y())};
}

// The screen whose area, in the coordinates areaOf gives, holds the place;
// else the one nearest to it.
template <typename Area> QScreen *screenHolding(QPoint place, Area areaOf)
{
    QScreen *nearest = QGuiApplication::primaryScreen();
    qint64 nearestDistance = -1;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = areaOf(screen);
        if (area.contains(place)) {
            return screen;
        }
        // Zero while the place is within the area's span on that axis. QRect's right and bottom
        // are its last pixels, so x = 1930 beside 0..1919 is 11 away. The 64-bit type keeps the
        // squares below from overflowing.
        const qint64 dx = std::max({area.left() - place.x(), place.x() - area.right(), 0});
        const qint64 dy = std::max({area.top() - place.y(), place.y() - area.bottom(), 0});
        // A negative distance means no screen measured yet; on a tie the earlier screen stays.
        if (nearestDistance < 0 || dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    return nearest;
}

} // namespace

QScreen *screenAt(ScreenPoint place)
{
    return screenHolding(place.pixels(), [](const QScreen *screen) {
        return QRect(originOf(screen), toScreenPixels(screen, screen->geometry().size()).pixels());
    });
}

QScreen *screenAtLogical(QPoint logical)
{
    return screenHolding(logical, [](const QScreen *screen) { return screen->geometry(); });
}

ScreenPoint toScreenPixels(const QScreen *screen, QPoint logical)
{
    const QPoint origin = originOf(screen);
    return ScreenPoint(origin + offsetToPixels(screen, logical - origin));
}

QPoint toLogicalPixels(const QScreen *screen, ScreenPoint place)
{
    const QPoint origin = originOf(screen);
    // Going back need not restore the pixel: at 1.5, pixel 1 becomes logical 1, which converts to
    // pixel 2.
    const qreal scale = 1.0 / ratioOf(screen);
    const QPoint offset = place.pixels() - origin;
    return origin + QPoint(scaled(offset.x(), scale), scaled(offset.y(), scale));
}

ScreenSize toScreenPixels(const QScreen *screen, QSize logical)
{
    return ScreenSize({toPixels(screen, logical.width()), toPixels(screen, logical.height())});
}

ScreenFrame toScreenPixels(const QScreen *screen, QMargins logical)
{
    return ScreenFrame({toPixels(screen, logical.left()), toPixels(screen, logical.top()),
                        toPixels(screen, logical.right()), toPixels(screen, logical.bottom())});
}

ScreenPoint movedBy(const QScreen *screen, ScreenPoint place, QPoint logicalOffset)
{
    return ScreenPoint(place.pixels() + offsetToPixels(screen, logicalOffset));
}

ScreenRect availableArea(const QScreen *screen)
{
    if (!screen) {
        return {};
    }
    const QRect logical = screen->availableGeometry();
    const QPoint first = toScreenPixels(screen, logical.topLeft()).pixels();
    // The corner just past the area is converted, then stepped back by one. At ratio 2, a last
    // logical column of 1279 gives 2560 - 1 = 2559; converted itself it would give 2558 and lose a
    // column.
    const QPoint past = toScreenPixels(screen, logical.bottomRight() + QPoint(1, 1)).pixels();
    return ScreenRect(QRect(first, past - QPoint(1, 1)));
}

ScreenPoint insideScreen(const QScreen *screen, ScreenPoint at, ScreenSize whole)
{
    // With no screen the area would be empty, and the clamp below would send the window to 0, 0.
    if (!screen) {
        return at;
    }
    const QRect area = availableArea(screen).pixels();
    const QRect box(at.pixels(), whole.pixels());
    if (area.contains(box)) {
        return at;
    }
    // The far edge is limited first, the near one last, so a window larger than the area keeps its
    // top-left corner visible. In 0..1919, a width of 400 at 1700 moves to 1520.
    return ScreenPoint(
        {std::max(area.left(), std::min(box.left(), area.right() + 1 - box.width())),
         std::max(area.top(), std::min(box.top(), area.bottom() + 1 - box.height()))});
}

} // namespace sorvel

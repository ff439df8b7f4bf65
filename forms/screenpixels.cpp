/*
 * Converts places, lengths and areas between logical pixels and a screen's own, and finds the
 * screen a place belongs to. Places are scaled as offsets from the screen's origin, while lengths
 * are scaled directly, and both end in the same rounding. The screen search is shared by both
 * coordinate systems, which differ only in the rectangle each screen is given.
 */
#include "screenpixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

qreal ratioOf(const QScreen *screen)
{
    // Without a screen the ratio is 1 and the origin (0, 0), so conversions change nothing.
    return screen ? screen->devicePixelRatio() : 1.0;
}

QPoint originOf(const QScreen *screen)
{
    return screen ? screen->geometry().topLeft() : QPoint();
}

int scaled(qreal value, qreal scale)
{
    return static_cast<int>(std::lround(value * scale));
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
        // QRect's right and bottom are the last pixels inside: for an area 0 to 1919 wide, x =
        // 1925 gives dx = 6, and an x within it gives 0.
        const qint64 dx = std::max({area.left() - place.x(), place.x() - area.right(), 0});
        const qint64 dy = std::max({area.top() - place.y(), place.y() - area.bottom(), 0});
        // Strictly less, so on a tie the screen listed first stays.
        if (nearestDistance < 0 || dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    return nearest;
}

} // namespace

QScreen *screenAtPixel(QPoint pixels)
{
    return screenHolding(pixels, [](const QScreen *screen) {
        return QRect(originOf(screen), toScreenPixels(screen, screen->geometry().size()));
    });
}

QScreen *screenAtLogical(QPoint logical)
{
    return screenHolding(logical, [](const QScreen *screen) { return screen->geometry(); });
}

QPoint toScreenPixels(const QScreen *screen, QPoint logical)
{
    const QPoint origin = originOf(screen);
    // At origin 1920 and ratio 1.5, logical 2020 becomes 1920 + 150 = 2070.
    return origin + offsetInScreenPixels(screen, logical - origin);
}

QPoint toLogicalPixels(const QScreen *screen, QPoint pixels)
{
    const QPoint origin = originOf(screen);
    const qreal scale = 1.0 / ratioOf(screen);
    const QPoint offset = pixels - origin;
    // Rounding can lose a pixel: at ratio 1.5, offset 1 becomes logical 1, which converts back to
    // 2.
    return origin + QPoint(scaled(offset.x(), scale), scaled(offset.y(), scale));
}

int toScreenPixels(const QScreen *screen, int length)
{
    return scaled(length, ratioOf(screen));
}

QSize toScreenPixels(const QScreen *screen, QSize logical)
{
    return {toScreenPixels(screen, logical.width()), toScreenPixels(screen, logical.height())};
}

QMargins toScreenPixels(const QScreen *screen, QMargins logical)
{
    return {toScreenPixels(screen, logical.left()), toScreenPixels(screen, logical.top()),
            toScreenPixels(screen, logical.right()), toScreenPixels(screen, logical.bottom())};
}

QPoint offsetInScreenPixels(const QScreen *screen, QPoint offset)
{
    return {toScreenPixels(screen, offset.x()), toScreenPixels(screen, offset.y())};
}

QRect availableArea(const QScreen *screen)
{
    if (!screen) {
        return {};
    }
    const QRect logical = screen->availableGeometry();
    // The corner is moved one past the end before scaling and back after: at ratio 2 from origin
    // 0, right edge 1279 gives 2559, where scaling it directly would give 2558.
    return {toScreenPixels(screen, logical.topLeft()),
            toScreenPixels(screen, logical.bottomRight() + QPoint(1, 1)) - QPoint(1, 1)};
}

} // namespace forms

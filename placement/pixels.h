#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace sorvel {

// The two kinds of pixels. Qt gives a program places and sizes in logical
// pixels, and its own types (QPoint, QSize, QRect, QMargins) hold them
// throughout its interface. On a scaled desktop a logical pixel is a
// fraction of the screen's own (a 1-pixel border is two thirds of a logical
// pixel at 150 %): a place read through logical pixels and given back moves
// a window by a pixel. So the windows' places and frames are kept in the
// screen's own pixels, the X server's, in a type of their own: a logical
// place handed where a screen place is due does not compile, and a place is
// converted once, where it meets Qt.
//
// Qt keeps each screen's top-left corner at the same place in both and
// scales around it by that screen's ratio: pixels = origin + (logical -
// origin) * ratio. A place is converted with the screen it lies on, never
// with a widget's own ratio, which Qt may not have brought up to date
// (offscreen, Qt 6.8 takes a native window for unscaled).
template <typename Value> class ScreenPixels
{
public:
    constexpr ScreenPixels() = default;
    constexpr explicit ScreenPixels(const Value &value) : value_(value) {}
    // The value as the X server has it.
    constexpr const Value &pixels() const { return value_; }
    friend constexpr bool operator==(const ScreenPixels &, const ScreenPixels &) = default;

private:
    Value value_{};
};

using ScreenPoint = ScreenPixels<QPoint>;   // a corner: a frame's, a client area's
using ScreenSize = ScreenPixels<QSize>;     // a window's, frame included or not
using ScreenRect = ScreenPixels<QRect>;     // a screen's available area
using ScreenFrame = ScreenPixels<QMargins>; // a frame around a client area

// Where a frame and the client area inside it stand, one from the other.
inline ScreenPoint clientCorner(ScreenPoint outer, ScreenFrame frame)
{
    return ScreenPoint(outer.pixels() + QPoint(frame.pixels().left(), frame.pixels().top()));
}
inline ScreenPoint outerCorner(ScreenPoint client, ScreenFrame frame)
{
    return ScreenPoint(client.pixels() - QPoint(frame.pixels().left(), frame.pixels().top()));
}
// A client area's size with its frame.
inline ScreenSize withFrame(ScreenSize client, ScreenFrame frame)
{
    return ScreenSize(client.pixels().grownBy(frame.pixels()));
}

// The screen a place lies on, in the screens' pixels or in logical ones; for
// a place on none (a window dragged partly off the desktop), the nearest.
QScreen *screenAt(ScreenPoint place);
QScreen *screenAtLogical(QPoint logical);

// From logical pixels to the screen's, and back, on the screen given.
ScreenPoint toScreenPixels(const QScreen *screen, QPoint logical);
QPoint toLogicalPixels(const QScreen *screen, ScreenPoint place);
// Lengths (a size, a frame, an offset between two places) are rounded once,
// half away from zero, so that an offset and its opposite take a window back
// where it was.
ScreenSize toScreenPixels(const QScreen *screen, QSize logical);
ScreenFrame toScreenPixels(const QScreen *screen, QMargins logical);
// A place moved by an offset given in logical pixels, on the screen given.
ScreenPoint movedBy(const QScreen *screen, ScreenPoint place, QPoint logicalOffset);

// The screen's available area, in its own pixels.
ScreenRect availableArea(const QScreen *screen);
// The place nearest to at where a window of the given whole size, frame
// included, lies inside the available area of the screen given.
ScreenPoint insideScreen(const QScreen *screen, ScreenPoint at, ScreenSize whole);

} // namespace sorvel

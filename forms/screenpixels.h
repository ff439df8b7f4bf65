#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace forms {

// The screens' own pixels and Qt's logical ones. Qt gives a program places
// and sizes in logical pixels, which on a scaled desktop are fractions of the
// screen's (a 1-pixel border is two thirds of a logical pixel at 150 %): a
// place read through them and given back moves a window by a pixel, so the
// windows' places are kept in the screen's own pixels. Qt keeps each
// screen's top-left corner at the same place in both and scales around it,
// by that screen's ratio: pixels = origin + (logical - origin) * ratio. A
// place is converted with the screen it lies on, never with a widget's own
// ratio, which Qt may not have brought up to date (offscreen, Qt 6.8 takes a
// native window for unscaled).

// The screen a place lies on, in the screens' pixels or in logical ones; for
// a place on none (a window dragged partly off the desktop), the nearest.
QScreen *screenAtPixel(QPoint pixels);
QScreen *screenAtLogical(QPoint logical);

// A place, from logical pixels to the screen's and back.
QPoint toScreenPixels(const QScreen *screen, QPoint logical);
QPoint toLogicalPixels(const QScreen *screen, QPoint pixels);
// A length (a size, an offset between two places) in the screen's pixels:
// rounded once, half away from zero, so that an offset and its opposite
// take a window back where it was.
int toScreenPixels(const QScreen *screen, int length);
QSize toScreenPixels(const QScreen *screen, QSize logical);
QMargins toScreenPixels(const QScreen *screen, QMargins logical);
QPoint offsetInScreenPixels(const QScreen *screen, QPoint offset);
// The screen's available area, in its own pixels.
QRect availableArea(const QScreen *screen);

} // namespace forms

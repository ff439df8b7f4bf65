#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace assets {

// The picture a window stands on, by name: "start", "quiz", "results", "help",
// "about-frame" or "about-banner". Above a device pixel ratio of 1 it is the
// drawing at twice the pixels, marked with ratio 2, so it stays sharp at 200
// per cent; either way its deviceIndependentSize() is the window's layout size
// (523 × 257 for "start"). Any other name throws std::runtime_error with the
// text "Resource NAME not found".
QPixmap windowPicture(const QString &name, qreal devicePixelRatio);

// The same, for the highest device pixel ratio of the screens attached now.
QPixmap windowPicture(const QString &name);

// A katakana picture for showing on screen: the 8-bit picture that
// loadGlyph() gives at ratio 1, the smooth drawing at twice the pixels above.
// Names and errors as loadGlyph().
QPixmap glyphPixmap(const QString &reading, qreal devicePixelRatio);

// The application icon: the green K at 16, 32, 48, 64, 128 and 256 pixels.
QIcon appIcon();

// The sizes appIcon() holds, smallest first.
QList<int> appIconSizes();

} // namespace assets

#pragma once

#include "fontfile.h"

#include <QImage>
#include <QList>
#include <QPainterPath>

namespace artgen {

// Draws the katakana pictures: every character in one font at one type size,
// the largest size at which the widest and the tallest of them still fit the
// drawing area, each centred on its own outline's bounding box.
class GlyphArtist
{
public:
    static constexpr int Size = 180;

    GlyphArtist(const FontChoice &font, const QString &characters);

    // The type size in pixels at which the 180-pixel pictures are set.
    qreal pixelSize() const { return pixelSize_; }

    // The 180 × 180 picture in the standard 256-colour table, using only
    // white, silver and the three fringe colours.
    QImage indexedPicture(QChar character) const;

    // The same character drawn `scale` times larger with smooth edges, for
    // screens with more pixels per inch.
    QImage smoothPicture(QChar character, int scale) const;

private:
    QPainterPath outline(QChar character) const;
    // Coverage of the character at `scale`, drawn `oversample` times finer and
    // averaged: 0 (untouched) to 255 (fully inside) per output pixel.
    QImage coverage(QChar character, int scale, int oversample) const;

    QRawFont font_;
    qreal pixelSize_ = 0;
};

// The palette index nearest to silver laid over white at `coverage` out of 255.
int nearestGlyphColour(int coverage);

// All pictures on one sheet, each with its name beneath, for checking by eye.
QImage contactSheet(const QList<std::pair<QString, QImage>> &pictures, const QRawFont &labelFont);

} // namespace artgen

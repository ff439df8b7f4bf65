/*
 * Draws single characters in silver on white, and lays finished pictures out on a labelled sheet.
 * The GlyphArtist constructor fixes one type size for its whole set of characters; after that
 * coverage() renders a character large and averages it down to a grey mask. indexedPicture() and
 * smoothPicture() both start from that mask: the first maps it to five palette entries, the second
 * blends it freely. contactSheet() stands apart and works on any list of named pictures.
 */
#include "glyphart.h"

#include "bmpfile.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace artgen {

namespace {

// Outlines are measured at this size and scaled down, so the chosen type size
// does not depend on hinting or rounding at small sizes.
constexpr qreal ReferenceSize = 1000;

// The largest character may span this much; the centre of every character's
// bounding box sits at BoxCentre. Together they keep each character within
// x 17-166 and y 9-166 with a pixel or two to spare for the soft edge.
constexpr qreal MaxWidth = 144;
constexpr qreal MaxHeight = 150;
constexpr QPointF BoxCentre(91, 88);

// Canvas pixels per picture pixel, along each side. smoothPicture() halves it, so it has to stay
// even.
constexpr int Oversample = 8;

// A palette entry with its colour written out. The pictures store just the index, so the colour
// must equal the one standardColourTable() has there.
struct PaletteColour
{
    int index;
    int red, green, blue;
};

// White and silver, and the three colours the soft edge may take.
constexpr std::array<PaletteColour, 5> GlyphColours = {{
    {255, 0xFF, 0xFF, 0xFF},
    {7, 0xC0, 0xC0, 0xC0},
    {8, 0xC0, 0xDC, 0xC0},
    {246, 0xFF, 0xFB, 0xF0},
    {247, 0xA0, 0xA0, 0xA4},
}};

// The two ends of the blend in smoothPicture(). nearestGlyphColour() has the same 0xFF and 0xC0
// written into its formula, so a new colour must be changed in both places.
constexpr QRgb White = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb Silver = qRgb(0xC0, 0xC0, 0xC0);

} // namespace

int nearestGlyphColour(int coverage)
{
    // Silver over white at this coverage, in units of 1/255 of a step, so the
    // comparison stays in whole numbers.
    const int blended = 0xFF * 255 - (0xFF - 0xC0) * coverage;
    int best = GlyphColours[0].index;
    qint64 bestDistance = -1;
    // Coverage 128 blends to a grey of about 223. Index 8 is then nearest, at a squared distance
    // of about 1980, just ahead of index 246 at about 2040. Coverage 0 gives exactly white and 255
    // exactly silver. On a tie the earlier entry stays.
    for (const PaletteColour &c : GlyphColours) {
        const qint64 dr = blended - c.red * 255;
        const qint64 dg = blended - c.green * 255;
        const qint64 db = blended - c.blue * 255;
        const qint64 distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = c.index;
        }
    }
    return best;
}

GlyphArtist::GlyphArtist(const FontChoice &font, const QString &characters)
    : font_(loadFont(font, ReferenceSize))
{
    qreal widest = 0;
    qreal tallest = 0;
    for (QChar c : characters) {
        const QRectF box = outline(c).boundingRect();
        widest = std::max(widest, box.width());
        tallest = std::max(tallest, box.height());
    }
    if (widest <= 0 || tallest <= 0) {
        throw std::runtime_error("The glyph font draws nothing for these characters");
    }
    // The tighter of the two limits sets the size for every character, so they keep their
    // proportions to each other. If the widest is 960 and the tallest 900, the ratios are 0.15 and
    // 0.167, and the size becomes 150.
    pixelSize_ = ReferenceSize * std::min(MaxWidth / widest, MaxHeight / tallest);
}

QPainterPath GlyphArtist::outline(QChar character) const
{
    return textPath(font_, QString(character));
}

QImage GlyphArtist::coverage(QChar character, int scale, int oversample) const
{
    const int fine = oversample * scale;
    const QPainterPath path = outline(character);
    const QRectF box = path.boundingRect();
    // From outline units, measured at ReferenceSize, to canvas pixels.
    const qreal factor = pixelSize_ / ReferenceSize * fine;

    QImage canvas(Size * fine, Size * fine, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter applies these to a point in reverse: the box's centre moves to the origin,
        // the outline is scaled about it, and the result moves to BoxCentre. Another order would
        // scale the offsets wrongly.
        painter.translate(BoxCentre * fine);
        painter.scale(factor, factor);
        painter.translate(-box.center());
        painter.fillPath(path, Qt::black);
    }

    const int side = Size * scale;
    QImage result(side, side, QImage::Format_Grayscale8);
    const int cell = oversample * oversample;
    for (int y = 0; y < side; ++y) {
        uchar *out = result.scanLine(y);
        for (int x = 0; x < side; ++x) {
            int sum = 0;
            for (int fy = 0; fy < oversample; ++fy) {
                const auto *row =
                    reinterpret_cast<const QRgb *>(canvas.constScanLine(y * oversample + fy));
                for (int fx = 0; fx < oversample; ++fx) {
                    sum += qAlpha(row[x * oversample + fx]);
                }
            }
            // Adding half a cell rounds to nearest. A cell of 64 full samples gives (16320 + 32) /
            // 64 = 255, so the result fits a byte.
            out[x] = static_cast<uchar>((sum + cell / 2) / cell);
        }
    }
    return result;
}

QImage GlyphArtist::indexedPicture(QChar character) const
{
    const QImage cover = coverage(character, 1, Oversample);
    QImage picture(Size, Size, QImage::Format_Indexed8);
    picture.setColorTable(standardColourTable());
    for (int y = 0; y < Size; ++y) {
        const uchar *in = cover.constScanLine(y);
        uchar *out = picture.scanLine(y);
        for (int x = 0; x < Size; ++x) {
            out[x] = static_cast<uchar>(nearestGlyphColour(in[x]));
        }
    }
    return picture;
}

QImage GlyphArtist::smoothPicture(QChar character, int scale) const
{
    // Half the oversampling at scale 2 gives a canvas as large as the one indexedPicture() uses,
    // averaged over cells of 4 × 4 instead of 8 × 8.
    const QImage cover = coverage(character, scale, Oversample / 2);
    QImage picture(cover.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *in = cover.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int c = in[x];
            // Coverage 128 takes 255 to (255 × 127 + 192 × 128 + 127) / 255 = 223; the 127 rounds
            // to nearest.
            auto mix = [c](int from, int to) { return (from * (255 - c) + to * c + 127) / 255; };
            out[x] = qRgb(mix(qRed(White), qRed(Silver)), mix(qGreen(White), qGreen(Silver)),
                          mix(qBlue(White), qBlue(Silver)));
        }
    }
    return picture;
}

QImage contactSheet(const QList<std::pair<QString, QImage>> &pictures, const QRawFont &labelFont)
{
    constexpr int Columns = 11;
    constexpr int Tile = 180;
    constexpr int Label = 34;
    constexpr int Gap = 6;
    // Rounds up, so 12 pictures take 2 rows; an empty list takes none and leaves a sheet one gap
    // high.
    const int rows = static_cast<int>((pictures.size() + Columns - 1) / Columns);
    QImage sheet(Gap + Columns * (Tile + Gap), Gap + rows * (Tile + Label + Gap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(0x60, 0x60, 0x68));

    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const int x = Gap + static_cast<int>(i % Columns) * (Tile + Gap);
        const int y = Gap + static_cast<int>(i / Columns) * (Tile + Label + Gap);
        // Drawn without fitting it to the tile: a picture larger than Tile would run into its
        // label or neighbour.
        painter.drawImage(x, y, pictures[i].second);
        painter.fillRect(x, y + Tile, Tile, Label, QColor(0x20, 0x20, 0x28));
        const QPainterPath text = textPath(labelFont, pictures[i].first);
        const QRectF box = text.boundingRect();
        // Subtracting the box's left edge centres the ink itself, as an outline need not begin at
        // x 0. The baseline lies 8 pixels above the strip's lower edge, which leaves room for
        // descenders.
        painter.fillPath(
            text.translated(x + (Tile - box.width()) / 2 - box.left(), y + Tile + Label - 8),
            Qt::white);
    }
    return sheet;
}

} // namespace artgen

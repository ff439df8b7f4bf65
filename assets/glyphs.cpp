/*
 * Reads glyph pictures from the program's Qt resources: loadGlyph builds a path from the reading
 * and passes the bytes to decodeGlyph, and glyphNames lists the readings found there.
 */
#include "glyphs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <stdexcept>

namespace assets {

namespace {
const QString GlyphFolder = QStringLiteral(":/glyphs/");
}

QImage decodeGlyph(const QByteArray &bmp)
{
    QBuffer buffer;
    // Left unopened here, since QImageReader opens a closed device itself.
    buffer.setData(bmp);
    // Named explicitly, so a picture is never taken for another format.
    QImageReader reader(&buffer, "BMP");
    return reader.read();
}

QImage loadGlyph(const QString &reading)
{
    QFile file(GlyphFolder + reading + QStringLiteral(".bmp"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Resource " + reading.toStdString() + " not found");
    }
    QImage image = decodeGlyph(file.readAll());
    // Without this test, undecodable bytes would reach the caller as a null image.
    if (image.isNull()) {
        throw std::runtime_error("Resource " + reading.toStdString() + " is not a picture");
    }
    return image;
}

QStringList glyphNames()
{
    QStringList names;
    for (const QString &file : QDir(GlyphFolder).entryList({QStringLiteral("*.bmp")})) {
        // Cuts the four characters of ".bmp", so "CHI.bmp" gives "CHI", which loadGlyph accepts.
        names << file.chopped(4);
    }
    return names;
}

} // namespace assets

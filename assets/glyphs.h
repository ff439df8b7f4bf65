#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace assets {

// The katakana picture named by its upper-case reading ("A", "CHI", ...), as
// embedded in the program: 180 × 180, 8-bit indexed. Any other name throws
// std::runtime_error with the text "Resource NAME not found".
QImage loadGlyph(const QString &reading);

// Decodes the stored form of a glyph picture, a Windows BMP file (rows stored
// bottom-up, a colours-used count of 0 meaning a full table). Returns a null
// image when the bytes are not such a picture.
QImage decodeGlyph(const QByteArray &bmp);

// The readings of every embedded glyph picture.
QStringList glyphNames();

} // namespace assets

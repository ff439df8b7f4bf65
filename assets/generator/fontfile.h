#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace artgen {

// A typeface as the generator asks for it: the family and style fontconfig
// knows it by, and the Debian package that brings it (named in error text so
// a missing font says what to install).
struct FontChoice
{
    QString family;
    QString style;
    QString package;
};

// The file fontconfig holds for exactly this family and style. Throws
// std::runtime_error when the font is not installed, rather than letting
// fontconfig substitute a look-alike that would change every picture.
QString fontFilePath(const FontChoice &font);

// The font file loaded unhinted at the given pixel size: drawing from the file
// itself keeps the output the same whatever the desktop's font settings are.
QRawFont loadFont(const FontChoice &font, qreal pixelSize);

// The outline of a line of text set in the font, its baseline at y 0, with the
// font's kerned advances. Enough for the short Latin and kana texts here,
// which need no shaping.
QPainterPath textPath(const QRawFont &font, const QString &text, qreal letterSpacing = 0);

} // namespace artgen

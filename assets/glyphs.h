#pragma once

#include <QImage>
#include <QStringList>

namespace assets {

// The katakana picture named by its upper-case reading ("A", "CHI", ...), as
// embedded in the program. Any other name throws std::runtime_error with the
// text "Resource NAME not found".
QImage loadGlyph(const QString &reading);

// The readings of every embedded glyph picture.
QStringList glyphNames();

} // namespace assets

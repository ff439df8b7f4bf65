#include "glyphs.h"

#include <QDir>
#include <stdexcept>

namespace assets {

namespace {
const QString GlyphFolder = QStringLiteral(":/glyphs/");
}

QImage loadGlyph(const QString &reading)
{
    QImage image(GlyphFolder + reading + QStringLiteral(".bmp"));
    if (image.isNull()) {
        throw std::runtime_error("Resource " + reading.toStdString() + " not found");
    }
    return image;
}

QStringList glyphNames()
{
    QStringList names;
    for (const QString &file : QDir(GlyphFolder).entryList({QStringLiteral("*.bmp")})) {
        names << file.chopped(4);
    }
    return names;
}

} // namespace assets

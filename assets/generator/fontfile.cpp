/*
 * Goes from a font's name to outlines that can be filled. fontFilePath() asks fontconfig which
 * installed files match, loadFont() reads the chosen file into a QRawFont, and textPath() joins
 * that font's glyph outlines into one path. A failed step throws std::runtime_error instead of
 * falling back on another font, so a caller that gets a result has the face it named.
 */
#include "fontfile.h"

#include <QFile>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <stdexcept>

namespace artgen {

namespace {

std::runtime_error missing(const FontChoice &font)
{
    return std::runtime_error(
        QStringLiteral("Font \"%1 %2\" not found; it comes with the Debian package %3")
            .arg(font.family, font.style, font.package)
            .toStdString());
}

// The pattern's first value for the object, or an empty string if it has none. The text belongs to
// the pattern, so it is copied here and the result outlives the font set.
QString patternString(FcPattern *pattern, const char *object)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

} // namespace

QString fontFilePath(const FontChoice &font)
{
    if (!FcInit()) {
        throw std::runtime_error("fontconfig could not start");
    }
    const QByteArray family = font.family.toUtf8();
    const QByteArray style = font.style.toUtf8();
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                    FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddString(pattern.get(), FC_STYLE,
                       reinterpret_cast<const FcChar8 *>(style.constData()));
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, FC_STYLE, FC_FONTVERSION, nullptr), FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> found(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!found || found->nfont < 1) {
        throw missing(font);
    }
    // Several files may answer: a face installed twice, in an old and a new
    // release (Liberation 1 and 2 both name themselves "Liberation Serif").
    // Take the newest release, and among equals the first path in sorted
    // order, so the choice depends neither on fontconfig's cache nor on
    // which other font packages happen to be installed.
    QString best;
    // Below the 0 that a file without a version counts as, so such a file can still be chosen.
    // With version 0 at both /b and /a, /a wins; a version 1 at any path beats both.
    int bestVersion = -1;
    for (int i = 0; i < found->nfont; ++i) {
        const QString path = patternString(found->fonts[i], FC_FILE);
        int version = 0;
        FcPatternGetInteger(found->fonts[i], FC_FONTVERSION, 0, &version);
        if (path.isEmpty()) {
            continue;
        }
        if (version > bestVersion || (version == bestVersion && path < best)) {
            best = path;
            bestVersion = version;
        }
    }
    // Reached when fonts matched but none of them named its file.
    if (best.isEmpty()) {
        throw missing(font);
    }
    return best;
}

QRawFont loadFont(const FontChoice &font, qreal pixelSize)
{
    const QString path = fontFilePath(font);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot read the font file " + path.toStdString());
    }
    QRawFont raw(file.readAll(), pixelSize, QFont::PreferNoHinting);
    if (!raw.isValid()) {
        throw std::runtime_error("Cannot load the font file " + path.toStdString());
    }
    return raw;
}

QPainterPath textPath(const QRawFont &font, const QString &text, qreal letterSpacing)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QPainterPath path;
    qreal x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Index 0 is a font's missing glyph, let through for whitespace alone. The glyph's
        // position is used as the character's too, which holds while each UTF-16 unit gives one
        // glyph, as Latin and kana letters do.
        if (glyphs[i] == 0 && !text.at(i).isSpace()) {
            throw std::runtime_error(QStringLiteral("The font %1 has no glyph for \"%2\"")
                                         .arg(font.familyName(), text.at(i))
                                         .toStdString());
        }
        path.addPath(font.pathForGlyph(glyphs[i]).translated(x, 0));
        // With advances of 10 and 12 and a spacing of 2, the glyphs start at 0, 12 and 26.
        x += advances[i].x() + letterSpacing;
    }
    return path;
}

} // namespace artgen

#include "fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace forms {

namespace {
std::function<void(const QString &)> &fontWatch()
{
    static std::function<void(const QString &)> watch;
    return watch;
}

// Tells the watch, if one is set, of a font asked for, or of a line to fit
// in it.
void tellWatch(const QFont &font, const QString *widest = nullptr, int room = 0)
{
    if (!fontWatch()) {
        return;
    }
    const QString named =
        font.families().join(QLatin1Char(',')) + QLatin1Char(' ') + font.toString();
    fontWatch()(widest ? QStringLiteral("line %1 in %2: %3").arg(named).arg(room).arg(*widest)
                       : QStringLiteral("font ") + named);
}
} // namespace

QFont formFont(Face face, int pixelSize, bool bold)
{
    // DejaVu Sans grew out of the same humanist design as Verdana. The old
    // sans serif the layouts were measured with is a bitmap face whose
    // small sizes run as wide as Liberation Sans (Arial's metrics), but whose
    // large sizes run narrower: there Liberation Sans Narrow keeps a line
    // such as "Correct answer was: TSU" on its panel.
    //
    // A distribution may stop shipping a narrow face (Debian 13 moved it to a
    // package of its own): without it the line falls back to Liberation Sans,
    // and the windows narrow their longest lines to fit (fitWidth).
    QStringList families{QStringLiteral("DejaVu Sans")};
    if (face == Face::MsSansSerif) {
        families = {QStringLiteral("Liberation Sans")};
        if (pixelSize >= 17) {
            families.prepend(QStringLiteral("Liberation Sans Narrow"));
        }
    }
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    tellWatch(font);
    return font;
}

namespace {
// Where a line's text ends: its advance, or its last glyph's ink if that
// reaches further.
int textEnd(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}
} // namespace

namespace {
QFont fitWidthOnce(QFont font, const QString &widest, int room)
{
    const int width = textEnd(font, widest);
    if (width <= room) {
        return font;
    }
    // The widest stretch from 99 down to 50 at which the text fits, or 50
    // where none does. Every stretch tried is a font of its own to load, so
    // the search goes by halves, starting where the width in proportion says
    // and trying the next stretch after that: mostly two fonts. The face
    // check below loads one more, the widest stretch (the one found is
    // loaded already), so a fitted line mostly costs three fonts in all; a
    // family whose face changes above the stretch found costs one more for
    // each stretch tried there, up to one for each stretch above it.
    constexpr int Narrowest = 50;
    constexpr int Widest = 99;
    const auto fitsAt = [&](int stretch) {
        font.setStretch(stretch);
        return textEnd(font, widest) <= room;
    };
    int fits = Narrowest - 1; // the widest stretch known to fit
    int tooWide = Widest + 1; // the narrowest stretch known not to
    int next = std::clamp(room * 100 / width, Narrowest, Widest);
    for (bool first = true; tooWide - fits > 1; first = false) {
        const int stretch = std::clamp(next, fits + 1, tooWide - 1);
        if (fitsAt(stretch)) {
            fits = stretch;
            next = first ? stretch + 1 : (fits + tooWide) / 2;
        } else {
            tooWide = stretch;
            next = first ? stretch - 1 : (fits + tooWide) / 2;
        }
    }
    // Qt draws a stretch that the face lacks itself, and within one face the
    // width grows with the stretch, so halving holds there. A family with a
    // condensed face switches faces at some stretch, though, and there the
    // width may drop as the stretch grows (the condensed face drawn wider
    // than the regular one drawn narrower). Each face serves one run of
    // stretches; if the widest one comes in another face than the one found,
    // every stretch above the one found is tried, widest first.
    const auto faceAt = [&](int stretch) {
        font.setStretch(stretch);
        const QFontInfo face(font);
        return std::pair(face.family(), face.styleName());
    };
    const int found = std::max(fits, Narrowest);
    if (found + 1 < Widest && faceAt(found) != faceAt(Widest)) {
        for (int stretch = Widest; stretch > found; --stretch) {
            if (fitsAt(stretch)) {
                return font;
            }
        }
    }
    font.setStretch(found);
    return font;
}
} // namespace

namespace {
// Fonts are for the main thread only, and so is this.
QHash<QString, QFont> &fittedFonts()
{
    static QHash<QString, QFont> fitted;
    return fitted;
}
} // namespace

QFont fitWidth(QFont font, const QString &widest, int room)
{
    tellWatch(font, &widest, room);
    QHash<QString, QFont> &fitted = fittedFonts();
    const QString key = font.key() + QLatin1Char('\n') + font.families().join(QLatin1Char(',')) +
                        QLatin1Char('\n') + QString::number(room) + QLatin1Char('\n') + widest;
    const auto kept = fitted.constFind(key);
    if (kept != fitted.constEnd()) {
        return *kept;
    }
    const QFont result = fitWidthOnce(std::move(font), widest, room);
    fitted.insert(key, result);
    return result;
}

void readyFont(const QFont &font)
{
    tellWatch(font);
    const QFontMetrics metrics(font);
    metrics.horizontalAdvance(QLatin1Char('0'));
}

void forgetFittedFonts()
{
    fittedFonts().clear();
}

void watchFontRequests(std::function<void(const QString &request)> watch)
{
    fontWatch() = std::move(watch);
}

void loadFontConfiguration()
{
    FcInit();
}

} // namespace forms

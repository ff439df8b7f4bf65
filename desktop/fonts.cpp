#include "fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <algorithm>

namespace sorvel {

namespace {
// The font families the windows ask for by name, each written once, on a
// line marked as one: the package check (packaging/check-installed.sh) reads
// these lines and checks that each family comes from a package the program
// depends on.
const QString DejaVuSans = QStringLiteral("DejaVu Sans");                      // family
const QString LiberationSans = QStringLiteral("Liberation Sans");              // family
const QString LiberationSansNarrow = QStringLiteral("Liberation Sans Narrow"); // family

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

// Whether the desktop has the narrow face. A family asked for that is
// missing costs Qt an alias lookup and a list of fallback families worked
// out against every installed face, for each font loaded in it: with
// thousands of faces, tens of milliseconds for one line. Qt's font database
// lists every family once it is filled, as the first text fills it.
bool hasNarrowFace()
{
    static const bool has = [] {
        const QString &narrow = LiberationSansNarrow;
        const QStringList families = QFontDatabase::families();
        // A family that more than one foundry makes is listed as "family [foundry]".
        return std::any_of(families.cbegin(), families.cend(), [&](const QString &family) {
            return family.compare(narrow, Qt::CaseInsensitive) == 0 ||
                   family.startsWith(narrow + QLatin1String(" ["), Qt::CaseInsensitive);
        });
    }();
    return has;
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
    // package of its own): without it the line is set in Liberation Sans,
    // and the windows narrow their longest lines to fit (fitWidth).
    QStringList families{DejaVuSans};
    if (face == Face::MsSansSerif) {
        families = {LiberationSans};
        if (pixelSize >= 17 && hasNarrowFace()) {
            families.prepend(LiberationSansNarrow);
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

QStringList formFamilies()
{
    return {DejaVuSans, LiberationSans, LiberationSansNarrow};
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
QFont fitWidthOnce(const QFont &given, const QString &widest, int room)
{
    const int natural = textEnd(given, widest);
    if (natural <= room) {
        return given;
    }
    // The widest stretch from 99 down to 50 at which the text fits, or 50
    // where none does. Every stretch tried is a font of its own to load, and
    // on a desktop with thousands of faces each load costs milliseconds, so
    // the stretch is computed rather than searched for. Qt draws a stretch
    // that the face lacks by scaling the face across, so within one face a
    // line's width goes with the stretch, give or take a pixel of rounding
    // per glyph: the natural width (the font unstretched, at 100) gives the
    // stretch to try, the width there corrects it, and the stretch above the
    // one that fits confirms it. That is mostly two fonts beyond the natural
    // one.
    constexpr int Narrowest = 50;
    constexpr int Widest = 99;
    QFont font = given;
    const auto widthAt = [&](int stretch) {
        font.setStretch(stretch);
        return textEnd(font, widest);
    };
    int fits = Narrowest - 1; // the widest stretch known to fit
    int tooWide = Widest + 1; // the narrowest stretch known not to
    int next = room * 100 / natural;
    while (tooWide - fits > 1) {
        const int stretch = std::clamp(next, fits + 1, tooWide - 1);
        const int width = widthAt(stretch);
        // The next stretch in proportion to this width rather than the
        // natural one: a narrow family's face, drawn unscaled at 100, is
        // scaled from its own stretch below that, and runs far from the
        // natural width's proportion.
        const int inProportion = stretch * room / width;
        if (width <= room) {
            fits = stretch;
            next = std::max(inProportion, stretch + 1);
        } else {
            tooWide = stretch;
            next = std::min(inProportion, stretch - 1);
        }
    }
    const int found = std::max(fits, Narrowest);
    // A family with a condensed face switches faces at some stretch, though,
    // and there the width may drop as the stretch grows (the condensed face
    // drawn wider than the regular one drawn narrower). Each face serves one
    // run of stretches, and the natural font is the one at 100: if the face
    // found is the natural one, it serves every stretch above the one found
    // and the stretch next to it settles it. If not, every stretch above
    // the one found is tried, widest first.
    const auto faceOf = [](const QFont &of) {
        const QFontInfo face(of);
        return std::pair(face.family(), face.styleName());
    };
    font.setStretch(found);
    if (found < Widest && faceOf(font) != faceOf(given)) {
        for (int stretch = Widest; stretch > found; --stretch) {
            if (widthAt(stretch) <= room) {
                return font;
            }
        }
        font.setStretch(found);
    }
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
    const QFont result = fitWidthOnce(font, widest, room);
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

} // namespace sorvel

#include "fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <fontconfig/fontconfig.h>

namespace forms {

QFont formFont(Face face, int pixelSize, bool bold)
{
    // DejaVu Sans grew out of the same humanist design as Verdana. The old
    // sans serif the layouts were measured with is a bitmap face whose
    // small sizes run as wide as Liberation Sans (Arial's metrics), but whose
    // large sizes run narrower: there Liberation Sans Narrow keeps a line
    // such as "Correct answer was: TSU" on its panel.
    QString family = QStringLiteral("DejaVu Sans");
    if (face == Face::MsSansSerif) {
        family = pixelSize >= 17 ? QStringLiteral("Liberation Sans Narrow")
                                 : QStringLiteral("Liberation Sans");
    }
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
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

QFont fitWidth(QFont font, const QString &widest, int room)
{
    if (textEnd(font, widest) <= room) {
        return font;
    }
    // Qt draws a stretch that the face lacks itself. A narrow face is
    // already condensed, so there a stretch below 100 may still widen it;
    // such a font does not fit either, and the search goes on.
    for (int stretch = 99; stretch >= 50; --stretch) {
        font.setStretch(stretch);
        if (textEnd(font, widest) <= room) {
            break;
        }
    }
    return font;
}

void loadFontConfiguration()
{
    FcInit();
}

} // namespace forms

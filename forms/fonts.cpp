#include "fonts.h"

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

void loadFontConfiguration()
{
    FcInit();
}

} // namespace forms

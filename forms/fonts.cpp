#include "fonts.h"

namespace forms {

QFont formFont(Face face, int pixelSize, bool bold)
{
    // Liberation Sans keeps Arial's narrow metrics, close to the old sans
    // serif the layouts were measured with; DejaVu Sans grew out of the same
    // humanist design as Verdana.
    QFont font(face == Face::Verdana ? QStringLiteral("DejaVu Sans")
                                     : QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace forms

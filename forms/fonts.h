#pragma once

#include <QFont>

namespace forms {

// The faces the windows are laid out for. A Linux desktop has neither, so
// each maps to an installed look-alike in one place: here.
enum class Face { MsSansSerif, Verdana };

// A font of the given face at a pixel height (layouts are in pixels).
QFont formFont(Face face, int pixelSize, bool bold = false);

} // namespace forms

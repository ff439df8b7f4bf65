#pragma once

#include <QFont>

namespace forms {

// The faces the windows are laid out for. A Linux desktop has neither, so
// each maps to an installed look-alike in one place: here.
enum class Face { MsSansSerif, Verdana };

// A font of the given face at a pixel height (layouts are in pixels).
QFont formFont(Face face, int pixelSize, bool bold = false);

// Reads the desktop's font configuration and its caches, the largest part of
// the first text layout's cost. Safe on any thread, and before the
// application object exists; the font database takes what it has read.
void loadFontConfiguration();

} // namespace forms

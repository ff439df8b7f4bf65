#pragma once

#include <QFont>
#include <QStringList>
#include <functional>

namespace sorvel {

// The faces the windows are laid out for. A Linux desktop has neither, so
// each maps to an installed look-alike in one place: here.
enum class Face { MsSansSerif, Verdana };

// A font of the given face at a pixel height (layouts are in pixels).
QFont formFont(Face face, int pixelSize, bool bold = false);

// Every family formFont() may name.
QStringList formFamilies();

// The font narrowed by its face's horizontal stretch just enough that the
// text `widest` ends within `room` pixels of where it starts; the font
// itself where the text fits already. The look-alike faces run wider than
// the originals in places, and a label's designed place stays where it is.
// Each answer is kept: the same question again costs no font loading.
QFont fitWidth(QFont font, const QString &widest, int room);

// Loads the font for text layout on this thread, so that the first label
// laid out in it does not wait for the loading.
void readyFont(const QFont &font);

// For tests: forgets every answer fitWidth() has kept, so that the next
// question is answered afresh, as in a program just started.
void forgetFittedFonts();

// For tests: while set, hears of every font formFont() gives and readyFont()
// readies ("font …") and every line fitWidth() is asked to fit ("line …"),
// each in a line of text that names the font in full; the same question
// gives the same line. Nothing, to stop.
void watchFontRequests(std::function<void(const QString &request)> watch);

} // namespace sorvel

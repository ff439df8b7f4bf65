#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <thread>
#include <vector>

namespace sorvel {

// Qt lists every face fontconfig offers in its font database before the
// first text is drawn, and fontconfig weighs every face offered at each font
// loaded: on a Japanese learner's desktop (thousands of faces) both cost
// tens of milliseconds where a few dozen faces cost a few. So the program
// offers Qt only the faces its windows draw with.
//
// Two configurations of the desktop's own are read, each with the desktop's
// rules (hinting, antialiasing, the families preferred): one with every face,
// which fontconfig makes its current one, and a second whose faces are
// chosen once the desktop's fonts are known. The faces kept are every face
// of the families the windows name, of the families the desktop's fonts name
// (the menus keep the desktop's font), and of the family the desktop draws
// Japanese in beside them, for names typed through an input method. No file,
// setting or environment variable changes: a program the player starts (the
// browser) sees every face.

// Reads the desktop's font configuration and its caches (the largest part of
// the first text's cost), chooses the windows' own faces among them and
// reads a second copy of the desktop's rules for them, on a thread of its
// own while Qt connects to the display; where the desktop has too few faces
// for narrowing them to pay, only the first. Made before the application
// object; its end waits for the thread.
class FontConfigurationReading
{
public:
    FontConfigurationReading();
    // For tests: narrowing where the desktop has at least that many faces.
    explicit FontConfigurationReading(int fewestFacesToNarrow);
    ~FontConfigurationReading();
    FontConfigurationReading(const FontConfigurationReading &) = delete;
    FontConfigurationReading &operator=(const FontConfigurationReading &) = delete;

private:
    std::thread thread_;
};

// Makes the configuration of the windows' faces fontconfig's current one.
// On the main thread, once the application object exists (the desktop's
// fonts are known then), and before anything lists or loads a font. Waits
// for the reading above, if one was started; where none was, where
// fontconfig cannot be set up, or where narrowing would not pay, every face
// stays offered.
void offerWindowFaces();

// Makes sure that text in a font is drawn as the desktop would have drawn
// it with every face offered: where a character of it would have come from a
// face no longer offered, every face is offered again, once, Qt lists them
// anew and each window lays its text out again. For what the player types
// (the name). On the main thread.
void offerFacesFor(const QFont &font, const QString &text);

// How many faces fontconfig offers now; for tests.
int offeredFaceCount();

// The choice itself, apart from the process's configuration, for tests:
// which of `faces` to keep for text set in `families`, Japanese text among
// it in `japaneseIn`, under the rules of `config`.
std::vector<bool> chooseWindowFaces(FcConfig *config, const FcFontSet *faces,
                                    const QStringList &families, const QStringList &japaneseIn);

} // namespace sorvel

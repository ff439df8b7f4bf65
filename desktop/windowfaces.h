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
//
// The choice is remembered for the next start (facememory.h): where the
// desktop's fonts and font settings are as they were, a start reads only the
// desktop's rules and the faces kept, and every face is read beside the
// program once its windows are made, to judge the name by and to check that
// the choice still holds.

// Reads the desktop's font configuration and its caches (the largest part of
// the first text's cost), chooses the windows' own faces among them and
// reads a second copy of the desktop's rules for them, on a thread of its
// own while Qt connects to the display; where the desktop has too few faces
// for narrowing them to pay, only the first. Where an earlier start's
// choice still holds, reads only the rules and the faces it kept. Made
// before the application object; its end waits for the thread, and for what
// was left to do beside the program.
class FontConfigurationReading
{
public:
    FontConfigurationReading();
    // For tests: narrowing where the desktop has at least that many faces,
    // the choice remembered in `memoryFile`.
    FontConfigurationReading(int fewestFacesToNarrow, const QString &memoryFile);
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

// Once the windows are made: after a start that offered the faces chosen
// at an earlier one, every face is read beside the program (at a lower
// priority), to judge a name by and to check that the choice still holds.
// On the main thread; offerFacesFor() starts it itself where a name needs
// every face first.
void readEveryFaceBeside();

// How many faces fontconfig offers now; for tests.
int offeredFaceCount();

// Whether the faces offered now are those chosen at an earlier start, as
// remembered; for tests.
bool facesAsRemembered();

// The choice itself, apart from the process's configuration, for tests:
// which of `faces` to keep for text set in `families`, Japanese text among
// it in `japaneseIn`, under the rules of `config`.
std::vector<bool> chooseWindowFaces(FcConfig *config, const FcFontSet *faces,
                                    const QStringList &families, const QStringList &japaneseIn);

} // namespace sorvel

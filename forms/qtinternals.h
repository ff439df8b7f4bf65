#pragma once

#include <QMargins>
#include <QPoint>
#include <optional>

class QLineEdit;
class QWidget;

namespace forms {

// Where the program leans on how Qt works inside rather than on what it
// documents: each function below names the behaviour it relies on, checked
// with Qt 6.4 and 6.8, and tests/tst_x11placement.cpp fails, on a real X
// server, if Qt stops behaving so. docs/ARCHITECTURE.md lists them.

// Places a top-level window so that its outer frame's top-left corner comes
// to outer, in the screen's pixels. On X11 the window manager is told to put
// the frame there (the window's gravity, told again as Qt maps a hidden
// window), and resolves that against the frame it really draws, known or
// not; a window that asked for no frame is placed by its client area.
// Elsewhere Qt places the client area inside the frame given.
// Relies on: Qt sends a window its Show event before it makes the platform
// window visible, and writes WM_NORMAL_HINTS (the gravity from the position
// policy, the size steps) as it maps it and whenever it places a window on
// screen; the steps it writes there, rewritten here, stay as long as Qt
// writes no hints again.
void placeOuter(QWidget *window, QPoint outer, const std::optional<QMargins> &frame);

// Places a window whose native window is not made yet, at logical: by its
// frame (byFrame) or by its client area. Relies on: Qt takes a top-level
// widget's move() before its native window is made as the frame's place and
// setGeometry() as the client area's, and tells the window manager so (the
// window's gravity) when it makes the native window.
void placeBeforeMade(QWidget *window, QPoint logical, bool byFrame);

// Handles events until the window's first frame has gone to the window
// system, or the wait runs out (patienceMs). The player's keys, clicks and
// close requests are held back meanwhile, in order, for the next full turn
// of the event loop. Relies on: the paint and the flush of a frame to the
// window system run within the handling of one event, and the X11 platform
// counts a window manager's close request (WM_DELETE_WINDOW) as user input,
// which ExcludeUserInputEvents holds back.
void waitForFirstFrame(QWidget *window, int patienceMs);

// Makes a text box take the keys as typed, whatever a desktop input method
// (a Japanese one composing kana, say) would make of them: the box tells the
// input method it takes no composed text. For boxes that hold romaji or
// digits. Dead keys then give their bare character in the box.
// Relies on: Qt asks the focused object whether it takes an input method
// with an InputMethodQuery event that its event filters see, and goes by
// the answer alone (a line edit answers yes whatever its attributes or
// hints say). The filter has the box answer first by calling its event()
// directly, past the box's other filters installed before this one.
void takeKeysAsTyped(QLineEdit *box);

// Tells a screen reader once more, after the focus change under way, that
// control has the focus, if it still has. For a handler that moves the focus
// on while another control is taking it. Relies on: Qt tells accessibility
// of a focus change only once the widget taking the focus has handled its
// FocusIn, so the control that had the focus moved away from it is told of
// last.
void tellFocusAgain(QWidget *control);

} // namespace forms

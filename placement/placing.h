#pragma once

#include "pixels.h"

class QWidget;

namespace sorvel {

// How a place reaches the X server through Qt. Here the program leans on how
// Qt works inside rather than on what it documents: each function names the
// behaviour it relies on, checked with Qt 6.4 and 6.8, and
// tests/tst_x11placement.cpp fails, on a real X server, if Qt stops behaving
// so. docs/ARCHITECTURE.md lists every such piece of the program.

// Places a top-level window so that its outer frame's top-left corner comes
// to outer. On X11 the window manager is told to put the frame there (the
// window's gravity, told again as Qt maps a hidden window), and resolves
// that against the frame it really draws, known or not; a window that asked
// for no frame is placed by its client area. Elsewhere Qt places the client
// area inside the frame it knows of.
// Relies on: Qt sends a window its Show event before it makes the platform
// window visible, and writes WM_NORMAL_HINTS (the gravity from the position
// policy, the size steps) as it maps it and whenever it places a window on
// screen; the steps it writes there, rewritten here, stay as long as Qt
// writes no hints again.
void placeOuter(QWidget *window, ScreenPoint outer);

// Places a window whose native window is not made yet, at logical: by its
// frame (byFrame) or by its client area. Relies on: Qt takes a top-level
// widget's move() before its native window is made as the frame's place and
// setGeometry() as the client area's, and tells the window manager so (the
// window's gravity) when it makes the native window.
void placeBeforeMade(QWidget *window, QPoint logical, bool byFrame);

} // namespace sorvel

#pragma once

class QWidget;

namespace sorvel {

// Handles events until the window's first frame has gone to the window
// system, or the wait runs out (patienceMs). The player's keys, clicks and
// close requests are held back meanwhile, in order, for the next full turn
// of the event loop. Relies on how Qt works inside (tests/tst_x11placement.cpp
// pins it): the paint and the flush of a frame to the window system run
// within the handling of one event, and the X11 platform counts a window
// manager's close request (WM_DELETE_WINDOW) as user input, which
// ExcludeUserInputEvents holds back.
void waitForFirstFrame(QWidget *window, int patienceMs);

} // namespace sorvel

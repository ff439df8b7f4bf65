#pragma once

#include "frames.h"
#include "pixels.h"

#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

namespace sorvel {

// Where one of the program's top-level windows comes up: the place of its
// outer frame's top-left corner, in the screen's own pixels, and the frame
// around it. A hidden window keeps its place and comes up there when next
// shown; a window on screen has its place read from the X server (the
// client area's corner less the frame the window manager publishes), since
// the player may have moved it. What is known of frames is kept in the frame
// memory (frames.h); how a place reaches the X server is placing.h's.
class WindowPlace
{
public:
    // A window of the kind given, to come up first at designed, in logical
    // pixels, before its native window is made; its first window of the
    // kind asks the window manager which frame it will get, now.
    WindowPlace(QWidget *window, FrameKind kind, QPoint designed);

    // Where its outer frame's top-left corner stands, or, while hidden, where
    // it stood or has been placed since.
    ScreenPoint place() const;
    // Moves the outer frame's top-left corner there. A hidden window is
    // placed before the window system shows it again, so that it comes up
    // there at once.
    void moveTo(ScreenPoint at);
    // Places the window again where it belongs as Qt is about to show it:
    // Qt may have moved it as it gave it its final size.
    void placeAgain();

    // The frame around it, or the one it had when last on screen, or the
    // one its kind gets. Empty while nobody knows.
    std::optional<ScreenFrame> frame() const;
    // Asks the window manager which frame it will get, unless that is known
    // or asked already. Never waits for the answer.
    void askFrame();
    // Before the window is shown: learns the frame of its kind, if it is not
    // known (FrameMemory::learnBeforeShowing).
    void learnFrame();
    // The whole window's size, frame included; a frame nobody knows yet
    // counts as one as large as common desktops draw. larger: for a window
    // with the same frame and a client area larger by that much, in logical
    // pixels.
    ScreenSize outerSize(QSize larger = QSize(0, 0)) const;
    // The window is going from screen: keeps where it stood and the frame
    // it had.
    void remember();

private:
    QWidget *window_;
    FrameKind kind_;
    ScreenPoint place_;
};

} // namespace sorvel

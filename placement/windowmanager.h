#pragma once

#include "pixels.h"

#include <cstdint>
#include <optional>

class QWidget;

namespace sorvel {

// Which window manager runs, as far as frames go.
enum class WindowManager {
    None,    // no window manager: no frames
    Answers, // one that takes the frame request (_NET_REQUEST_FRAME_EXTENTS)
    Other,   // one that does not: its frames show only around windows on screen
};

// The window manager running, as last seen: found once, and again only
// after one has started, gone or changed what it supports (the root
// window's properties and the manager's check window tell, as the event
// loop reads their events). None without X11.
WindowManager windowManager();

// Which window manager that is: a number that changes each time the one
// found differs from the one before (one has started, gone, or replaced the
// last). A frame learnt under one manager says nothing of another's, so
// whatever is known of frames is kept with the number it was learnt under.
unsigned windowManagerSerial();

// Asks the window manager which frame it will put around a window not on
// screen yet, by its native id; the answer comes, if at all, as the frame
// the window manager publishes on that window. Returns at once; false when
// the window manager takes no such question.
bool requestFrame(uintptr_t window);

// The frame the window manager has published on a window, by its native id,
// if it has; none without X11.
std::optional<ScreenFrame> publishedFrame(uintptr_t window);

// What the X server says of a window now, one or two round trips each (the
// frame memory keeps what it says of frames, frames.h):
// the frame the window manager has put around a window on screen; none
// known while it has not framed it (or where it publishes no frame), zero
// where no window manager runs;
std::optional<ScreenFrame> frameAround(const QWidget *window);
// where the top-left corner of its client area stands on the screen.
ScreenPoint clientOnScreen(const QWidget *window);

} // namespace sorvel

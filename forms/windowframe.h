#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace forms {

// The frame the window manager will put around a window that has not been
// shown yet, asked of the window manager itself (EWMH's
// _NET_REQUEST_FRAME_EXTENTS): it answers for the window's own hints, title,
// decorations and fixed size, which must be set by then. On X11 it makes the
// native window if there is none yet. Empty where nobody can answer: no X11,
// no window manager, or one that does not know the request or stays silent
// (given up after 200 ms). Takes a few milliseconds under a window manager.
std::optional<QMargins> askFrame(QWidget *window);

} // namespace forms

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

// The frame the windows of one kind get (titled windows, borderless ones,
// message boxes): asked of the window manager before the first of them is
// shown, then the one last seen around any of them.
class FrameOfKind
{
public:
    // What is known; no frame before anything was asked or seen.
    QMargins margins() const { return margins_.value_or(QMargins()); }
    bool known() const { return margins_.has_value(); }
    // Asks the window manager, unless already known. Nobody answers where
    // there is no window manager: there is no frame.
    void askOnce(QWidget *window)
    {
        if (!margins_) {
            margins_ = askFrame(window).value_or(QMargins());
        }
    }
    // The frame seen around a window of the kind; a window not framed yet
    // tells nothing.
    void seen(const QMargins &margins)
    {
        if (!margins.isNull()) {
            margins_ = margins;
        }
    }

private:
    std::optional<QMargins> margins_;
};

} // namespace forms

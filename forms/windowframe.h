#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

class QScreen;
class QWidget;
class QWindow;

namespace forms {

// Frames and places in the screen's own pixels. Qt gives a program places
// and sizes in logical pixels, which on a scaled desktop are fractions of the
// screen's (a 1-pixel border is two thirds of a logical pixel at 150 %): a
// place read through them and given back moves a window by a pixel. The
// windows' places are therefore read from and given to the window system in
// its own pixels; without X11 (the offscreen platform) Qt's logical places,
// scaled, stand in.

// The frame the windows of one kind get (titled windows, borderless ones,
// message boxes), in the screen's pixels: the window manager's answer to a
// question asked before the first of them is shown, then the one last seen
// around any of them. The question never waits for its answer: it is read
// when the first window is about to be shown, and one that has not come by
// then (a window manager that answers only once the window is mapped, or
// never) leaves the frame unknown until a window of the kind is seen framed.
class FrameOfKind
{
public:
    // A kind whose frame is known from the start (none, for windows that
    // ask for none), or not.
    explicit FrameOfKind(std::optional<QMargins> known = std::nullopt) : margins_(known) {}

    // Whether the frame is known: answered, seen, or where no window manager
    // runs, none at all.
    bool known() const { return margins_.has_value(); }
    // The frame known, if it is.
    std::optional<QMargins> margins() const { return margins_; }
    // The frame to keep room for on screen: the one known, or else the one
    // last seen around a titled window of another kind, or else one as large
    // as common desktops draw, on the given screen.
    QMargins room(const QScreen *screen) const;

    // Asks the window manager for the frame of window, a window of the kind
    // not shown yet, unless the frame is known or already asked for. Makes
    // the native window; its hints (title, decorations, fixed size) must be
    // set by then, since the answer follows them. Returns at once.
    void ask(QWidget *window);
    // The same for a bare window standing in for one of the kind.
    void ask(QWindow *window);
    // Takes the answer to the question asked, if it has come; to be called
    // when a window of the kind is about to be shown.
    void takeAnswer();
    // The frame seen around a window of the kind; a window not framed yet
    // tells nothing.
    void seen(const std::optional<QMargins> &margins);

private:
    void askNative(uintptr_t id);

    std::optional<QMargins> margins_;
    uintptr_t asked_ = 0; // the window the question named, while unanswered
};

// The frame the window manager has put around a window on screen, in the
// screen's pixels; none known while it has not framed it (or where it
// publishes no frame), zero where no window manager runs.
std::optional<QMargins> frameAround(const QWidget *window);

// Where the top-left corner of a window's client area stands on the screen,
// in the screen's pixels, as the window system has it.
QPoint clientOnScreen(const QWidget *window);

// Places a top-level window so that its outer frame's top-left corner comes
// to outer, in the screen's pixels. On X11 the window manager is told to put
// the frame there (the window's gravity, told again as Qt maps a hidden
// window), and resolves that against the frame it really draws, known or
// not; a window that asked for no frame is placed by its client area.
// Elsewhere Qt places the client area inside the frame given.
void placeOuter(QWidget *window, QPoint outer, const std::optional<QMargins> &frame);

// The screens' own pixels and Qt's logical ones. Qt keeps each screen's
// top-left corner at the same place in both and scales around it, by that
// screen's ratio: pixels = origin + (logical - origin) * ratio. A place is
// converted with the screen it lies on, never with a widget's own ratio,
// which Qt may not have brought up to date (offscreen, Qt 6.8 takes a native
// window for unscaled).

// The screen a place lies on, in the screens' pixels or in logical ones; for
// a place on none (a window dragged partly off the desktop), the nearest.
QScreen *screenAtPixel(QPoint pixels);
QScreen *screenAtLogical(QPoint logical);

// A place, from logical pixels to the screen's and back.
QPoint toScreenPixels(const QScreen *screen, QPoint logical);
QPoint toLogicalPixels(const QScreen *screen, QPoint pixels);
// A length (a size, an offset between two places) in the screen's pixels:
// rounded once, half away from zero, so that an offset and its opposite
// take a window back where it was.
int toScreenPixels(const QScreen *screen, int length);
QSize toScreenPixels(const QScreen *screen, QSize logical);
QMargins toScreenPixels(const QScreen *screen, QMargins logical);
QPoint offsetInScreenPixels(const QScreen *screen, QPoint offset);
// The screen's available area, in its own pixels.
QRect availableArea(const QScreen *screen);

} // namespace forms

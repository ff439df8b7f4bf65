#pragma once

#include <QMargins>
#include <cstdint>
#include <optional>

class QScreen;
class QWidget;
class QWindow;

namespace forms {

// A frame as learnt under the window manager that ran then
// (windowManagerSerial): unknown again once another runs.
class LearntFrame
{
public:
    void learn(const std::optional<QMargins> &margins);
    // The frame learnt, while the window manager it was learnt under runs.
    std::optional<QMargins> margins() const;

private:
    std::optional<QMargins> margins_;
    unsigned serial_ = 0;
};

// The frame the windows of one kind get (titled windows, borderless ones,
// message boxes), in the screen's pixels: the window manager's answer to a
// question asked before the first of them is shown, then the one last seen
// around any of them. The question never waits for its answer: it is read
// when the first window is about to be shown, and one that has not come by
// then (a window manager that answers only once the window is mapped, or
// never) leaves the frame unknown until a window of the kind is seen framed.
// What is known holds for the window manager it was learnt under: once
// another runs (one starts after the program, or replaces the last), the
// frame is unknown again, and asked for anew.
class FrameOfKind
{
public:
    // A kind whose frame is known from the start (none, for windows that
    // ask for none), or not.
    explicit FrameOfKind(std::optional<QMargins> known = std::nullopt)
        : fixed_(known), margins_(known)
    {
    }

    // Whether the frame is known: answered, seen, or where no window manager
    // runs, none at all.
    bool known() const { return margins().has_value(); }
    // The frame known, if it is.
    std::optional<QMargins> margins() const;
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
    // Forgets what was learnt under a window manager that no longer runs.
    void forgetIfStale();

    std::optional<QMargins> fixed_; // known whatever the window manager
    std::optional<QMargins> margins_;
    uintptr_t asked_ = 0; // the window the question named, while unanswered
    unsigned serial_ = 0; // the window manager both were learnt under
};

} // namespace forms

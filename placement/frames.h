#pragma once

#include "pixels.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

class QScreen;
class QWidget;
class QWindow;

namespace sorvel {

// The kinds of frame a window manager puts around the program's windows.
enum class FrameKind {
    Titled,     // the start, quiz, results and help windows
    Borderless, // the about window, which asks for none
    Box,        // the message and confirmation boxes
};

// What is known of the frames the window manager puts around the program's
// windows, kept in one place:
// - each window's frame: the one around it now, as the X server last told
//   it, or the one it had when last on screen;
// - each kind's: the window manager's answer to a question asked before the
//   first window of the kind is shown, then the frame last seen around one;
// - the frame last seen around any titled window, the best guess for a kind
//   not seen yet.
// What the X server told of a window's frame holds until an event says it
// changed: the window manager published another frame (_NET_FRAME_EXTENTS),
// or reparented, moved, mapped or unmapped the window. Everything known
// holds only for the window manager it was learnt under
// (windowManagerSerial): once another runs (one starts after the program,
// or replaces the last), nothing is known, and the frame is asked for anew.
// The question never waits for its answer: a window manager that answers
// only once a window is mapped, or never, leaves a kind's frame unknown
// until a window of the kind is seen framed.
class FrameMemory final : public QAbstractNativeEventFilter
{
public:
    FrameMemory();
    ~FrameMemory() override;
    FrameMemory(const FrameMemory &) = delete;
    FrameMemory &operator=(const FrameMemory &) = delete;

    // A window of the program's, of the kind given, whose frame is kept
    // until it is destroyed.
    void add(QWidget *window, FrameKind kind);

    // The frame around a window now: none while it is not on screen, or not
    // framed yet; zero where no window manager runs.
    std::optional<ScreenFrame> around(const QWidget *window);
    // A window's frame: the one around it now, or the one it had when last
    // on screen, or the one its kind gets. Empty while nobody knows.
    std::optional<ScreenFrame> of(const QWidget *window);
    // The window is going from screen: the frame around it is kept, for it
    // and for its kind, and returned.
    std::optional<ScreenFrame> leaving(const QWidget *window);
    // Before a window is shown: its kind's frame is learnt, if it is not
    // known, from the answer to the question asked, or else from a window
    // of the kind on screen; else the question goes out again.
    void learnBeforeShowing(QWidget *window);

    // The frame a kind gets, if known: answered, seen, or where no window
    // manager runs, none at all.
    std::optional<ScreenFrame> ofKind(FrameKind kind);
    // The frame to keep room for on the screen given: the kind's, or else
    // the one last seen around a titled window of another kind, or else one
    // as large as common desktops draw.
    ScreenFrame room(FrameKind kind, const QScreen *screen);
    // Asks the window manager which frame a window of the program's, not
    // shown yet, will get, unless its own frame or its kind's is known, or
    // the kind's is already asked for. Makes the native window; its hints
    // (title, decorations, fixed size) must be set by then, since the answer
    // follows them. Returns at once.
    void ask(QWidget *window);
    // The same for a bare window standing in for one of the kind.
    void ask(FrameKind kind, QWindow *window);
    // Takes the answer to the kind's question, if it has come.
    void takeAnswer(FrameKind kind);
    // The frame seen around a window of the kind; a window not framed yet
    // tells nothing.
    void seen(FrameKind kind, const std::optional<ScreenFrame> &frame);

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

private:
    // A frame, and the window manager it was learnt under.
    struct Learnt
    {
        std::optional<ScreenFrame> frame;
        unsigned serial = 0;
    };
    struct Window
    {
        FrameKind kind;
        Learnt last;   // when it was last on screen
        Learnt around; // what the X server last told, until an event says otherwise
    };
    struct Kind
    {
        std::optional<ScreenFrame> fixed; // known whatever the window manager
        Learnt learnt;
        uintptr_t asked = 0; // the window the question named, while unanswered
    };

    Kind &kind(FrameKind kind);
    // Forgets what was learnt of a kind under a window manager that no
    // longer runs.
    void forgetIfStale(Kind &kind);
    // Asks for the kind's frame through the window nativeId names, making
    // it, unless the frame is known or asked for already.
    void askKind(Kind &kind, bool topLevel, const std::function<uintptr_t()> &nativeId);
    std::optional<ScreenFrame> known(const Learnt &learnt) const;
    void listen();

    std::unordered_map<const QWidget *, Window> windows_;
    Kind kinds_[3];
    Learnt titledSeen_;
    bool listening_ = false;
    // Holds the connections that forget a window as it goes: they go with
    // the memory, which may go before the windows it kept.
    QObject connections_;
};

// The program's frame memory.
FrameMemory &frames();

} // namespace sorvel

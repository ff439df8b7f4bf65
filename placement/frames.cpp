#include "frames.h"

#include "windowmanager.h"
#include "x11.h"

#include <QCoreApplication>
#include <QLayout>
#include <QWidget>
#include <QWindow>
#include <cstring>

namespace sorvel {

namespace {

// A frame at least as large as common desktops draw: GNOME's and KDE's
// 37-pixel title bars, icewm's 5-pixel borders. Room for it on screen is
// room for the frame the window will really get.
constexpr QMargins CommonFrame(5, 37, 5, 5);

// The window an event of the X server's says something of, if it may be
// that its frame changed: the window manager published a frame on it, or
// reparented, moved (a frame's border can change with it), mapped or
// unmapped it.
xcb_window_t frameMayHaveChanged(xcb_connection_t *c, const xcb_generic_event_t &event)
{
    const auto window = [&event](auto typed) {
        std::memcpy(&typed, &event, sizeof typed);
        return typed.window;
    };
    switch (event.response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        xcb_property_notify_event_t change;
        std::memcpy(&change, &event, sizeof change);
        return change.atom == x11::atoms(c).extents ? change.window : xcb_window_t{XCB_WINDOW_NONE};
    }
    case XCB_REPARENT_NOTIFY:
        return window(xcb_reparent_notify_event_t{});
    case XCB_CONFIGURE_NOTIFY:
        return window(xcb_configure_notify_event_t{});
    case XCB_MAP_NOTIFY:
        return window(xcb_map_notify_event_t{});
    case XCB_UNMAP_NOTIFY:
        return window(xcb_unmap_notify_event_t{});
    default:
        return XCB_WINDOW_NONE;
    }
}

} // namespace

FrameMemory::FrameMemory()
{
    // A window without a frame is its own outer frame: nothing to ask.
    kind(FrameKind::Borderless).fixed = ScreenFrame();
    kind(FrameKind::Borderless).learnt.frame = ScreenFrame();
}

FrameMemory::~FrameMemory()
{
    if (listening_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

FrameMemory &frames()
{
    static FrameMemory memory;
    return memory;
}

FrameMemory::Kind &FrameMemory::kind(FrameKind kind)
{
    return kinds_[static_cast<int>(kind)];
}

std::optional<ScreenFrame> FrameMemory::known(const Learnt &learnt) const
{
    return learnt.serial == windowManagerSerial() ? learnt.frame : std::nullopt;
}

void FrameMemory::add(QWidget *window, FrameKind kind)
{
    windows_[window] = Window{kind, {}, {}};
    QObject::connect(window, &QObject::destroyed, &connections_,
                     [this, window] { windows_.erase(window); });
    listen();
}

void FrameMemory::listen()
{
    if (!listening_ && x11::connection() && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        listening_ = true;
    }
}

bool FrameMemory::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    xcb_connection_t *c = x11::connection();
    if (!c || windows_.empty() || type != "xcb_generic_event_t") {
        return false;
    }
    const xcb_window_t changed = frameMayHaveChanged(c, x11::copyHandedEvent(message));
    if (changed == XCB_WINDOW_NONE) {
        return false;
    }
    for (auto &[widget, known] : windows_) {
        if (widget->internalWinId() == changed) {
            known.around = {};
        }
    }
    return false;
}

std::optional<ScreenFrame> FrameMemory::around(const QWidget *window)
{
    const auto found = windows_.find(window);
    // Off X11 there are no events to tell of a change: Qt's own account,
    // read each time.
    if (found == windows_.end() || !x11::connection()) {
        return frameAround(window);
    }
    Learnt &told = found->second.around;
    if (const std::optional<ScreenFrame> kept = known(told)) {
        return kept;
    }
    // Kept only once the window is framed: until then the events that frame
    // it may still be on their way.
    told = {frameAround(window), windowManagerSerial()};
    return told.frame;
}

std::optional<ScreenFrame> FrameMemory::of(const QWidget *window)
{
    if (window->isVisible()) {
        if (std::optional<ScreenFrame> now = around(window)) {
            return now;
        }
    }
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return std::nullopt;
    }
    if (std::optional<ScreenFrame> last = known(found->second.last)) {
        return last;
    }
    return ofKind(found->second.kind);
}

std::optional<ScreenFrame> FrameMemory::leaving(const QWidget *window)
{
    const auto found = windows_.find(window);
    if (found == windows_.end() || !window->isVisible() ||
        !window->testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt;
    }
    // Still on screen: its frame is the one the user last saw. A window
    // hidden again before the window manager framed it tells nothing.
    const std::optional<ScreenFrame> frame = around(window);
    found->second.around = {};
    if (frame) {
        found->second.last = {frame, windowManagerSerial()};
        seen(found->second.kind, frame);
    }
    return frame;
}

void FrameMemory::learnBeforeShowing(QWidget *window)
{
    const auto found = windows_.find(window);
    if (found == windows_.end() || window->isVisible() || known(found->second.last)) {
        return;
    }
    const FrameKind its = found->second.kind;
    takeAnswer(its);
    if (ofKind(its)) {
        return;
    }
    // A window manager that has come or changed since the question was
    // asked has not answered it: a window of the kind on screen shows the
    // frame it draws, or the question goes out again.
    for (const auto &[other, known] : windows_) {
        if (other != window && known.kind == its && other->isVisible()) {
            if (const std::optional<ScreenFrame> frame = around(other)) {
                seen(its, frame);
                return;
            }
        }
    }
    ask(window);
}

std::optional<ScreenFrame> FrameMemory::ofKind(FrameKind of)
{
    const Kind &k = kind(of);
    return k.learnt.serial == windowManagerSerial() ? k.learnt.frame : k.fixed;
}

void FrameMemory::forgetIfStale(Kind &k)
{
    const unsigned serial = windowManagerSerial();
    if (k.learnt.serial != serial) {
        k.learnt = {k.fixed, serial};
        k.asked = 0;
    }
}

ScreenFrame FrameMemory::room(FrameKind of, const QScreen *screen)
{
    if (const std::optional<ScreenFrame> frame = ofKind(of)) {
        return *frame;
    }
    return known(titledSeen_).value_or(toScreenPixels(screen, CommonFrame));
}

void FrameMemory::ask(QWidget *window)
{
    const auto found = windows_.find(window);
    if (found == windows_.end() || known(found->second.last)) {
        return;
    }
    askKind(kind(found->second.kind), window->isWindow(), [window] {
        // The window manager answers for the window's hints: its fixed size
        // among them, which its layout sets.
        if (QLayout *layout = window->layout()) {
            layout->activate();
        }
        return static_cast<uintptr_t>(window->winId());
    });
}

void FrameMemory::ask(FrameKind of, QWindow *window)
{
    askKind(kind(of), true, [window] { return static_cast<uintptr_t>(window->winId()); });
}

void FrameMemory::askKind(Kind &k, bool topLevel, const std::function<uintptr_t()> &nativeId)
{
    forgetIfStale(k);
    if (k.learnt.frame || k.asked) {
        return;
    }
    if (!x11::connection() || !topLevel) {
        // The offscreen platform: no window manager to ask, and no frame
        // known before a window is shown.
        k.learnt.frame = ScreenFrame();
        return;
    }
    // Made here whoever runs: the window is asked about by its native id.
    const uintptr_t id = nativeId();
    switch (windowManager()) {
    case WindowManager::None:
        k.learnt.frame = ScreenFrame();
        return;
    case WindowManager::Other:
        return;
    case WindowManager::Answers:
        if (requestFrame(id)) {
            k.asked = id;
        }
        return;
    }
}

void FrameMemory::takeAnswer(FrameKind of)
{
    Kind &k = kind(of);
    forgetIfStale(k);
    if (k.learnt.frame || !k.asked) {
        return;
    }
    // The answer is a property on the window asked about; the server has it
    // once the window manager has set it, and one read tells.
    if (const std::optional<ScreenFrame> answer = publishedFrame(k.asked)) {
        k.learnt.frame = answer;
        k.asked = 0;
    }
}

void FrameMemory::seen(FrameKind of, const std::optional<ScreenFrame> &frame)
{
    Kind &k = kind(of);
    forgetIfStale(k);
    if (frame) {
        k.learnt.frame = frame;
        k.asked = 0;
        if (frame->pixels().top() > 0) {
            titledSeen_ = {frame, windowManagerSerial()};
        }
    }
}

} // namespace sorvel

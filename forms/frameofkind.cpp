#include "frameofkind.h"

#include "screenpixels.h"
#include "windowmanager.h"
#include "x11.h"

#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

// A frame at least as large as common desktops draw: GNOME's and KDE's
// 37-pixel title bars, icewm's 5-pixel borders. Room for it on screen is
// room for the frame the window will really get.
constexpr QMargins CommonFrame(5, 37, 5, 5);

// The frame last seen around any window with a title bar, of whatever kind,
// under the window manager that runs: the best guess for a kind not seen yet.
LearntFrame &titledFrameSeen()
{
    static LearntFrame frame;
    return frame;
}

} // namespace

void LearntFrame::learn(const std::optional<QMargins> &margins)
{
    margins_ = margins;
    serial_ = windowManagerSerial();
}

std::optional<QMargins> LearntFrame::margins() const
{
    return serial_ == windowManagerSerial() ? margins_ : std::nullopt;
}

std::optional<QMargins> FrameOfKind::margins() const
{
    return serial_ == windowManagerSerial() ? margins_ : fixed_;
}

void FrameOfKind::forgetIfStale()
{
    const unsigned serial = windowManagerSerial();
    if (serial_ != serial) {
        margins_ = fixed_;
        asked_ = 0;
        serial_ = serial;
    }
}

QMargins FrameOfKind::room(const QScreen *screen) const
{
    if (const std::optional<QMargins> known = margins()) {
        return *known;
    }
    return titledFrameSeen().margins().value_or(toScreenPixels(screen, CommonFrame));
}

void FrameOfKind::ask(QWidget *window)
{
    forgetIfStale();
    if (margins_ || asked_) {
        return;
    }
    if (!x11::connection() || !window->isWindow()) {
        // The offscreen platform: no window manager to ask, and no frame
        // known before a window is shown.
        margins_ = QMargins();
        return;
    }
    askNative(static_cast<uintptr_t>(window->winId()));
}

void FrameOfKind::ask(QWindow *window)
{
    forgetIfStale();
    if (margins_ || asked_) {
        return;
    }
    if (!x11::connection()) {
        margins_ = QMargins();
        return;
    }
    askNative(static_cast<uintptr_t>(window->winId()));
}

void FrameOfKind::askNative(uintptr_t id)
{
    switch (windowManager()) {
    case WindowManager::None:
        margins_ = QMargins();
        return;
    case WindowManager::Other:
        return;
    case WindowManager::Answers:
        if (requestFrame(id)) {
            asked_ = id;
        }
        return;
    }
}

void FrameOfKind::takeAnswer()
{
    forgetIfStale();
    if (margins_ || !asked_) {
        return;
    }
    // The answer is a property on the window asked about; the server has it
    // once the window manager has set it, and one read tells.
    if (const std::optional<QMargins> answer = publishedFrame(asked_)) {
        margins_ = answer;
        asked_ = 0;
    }
}

void FrameOfKind::seen(const std::optional<QMargins> &margins)
{
    forgetIfStale();
    if (margins) {
        margins_ = margins;
        asked_ = 0;
        if (margins->top() > 0) {
            titledFrameSeen().learn(margins);
        }
    }
}

} // namespace forms

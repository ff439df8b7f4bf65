#include "windowplace.h"

#include "placing.h"
#include "windowmanager.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace sorvel {

WindowPlace::WindowPlace(QWidget *window, FrameKind kind, QPoint designed)
    : window_(window), kind_(kind), place_(toScreenPixels(screenAtLogical(designed), designed))
{
    placeBeforeMade(window, designed, kind != FrameKind::Borderless);
    frames().add(window, kind);
}

ScreenPoint WindowPlace::place() const
{
    if (!window_->isVisible()) {
        return place_;
    }
    // The window system's own account; until the window manager has framed
    // the window, the place it was given.
    const std::optional<ScreenFrame> around = frames().around(window_);
    return around ? outerCorner(clientOnScreen(window_), *around) : place_;
}

void WindowPlace::moveTo(ScreenPoint at)
{
    place_ = at;
    const QWindow *native = window_->windowHandle();
    if (!native || !native->handle()) {
        placeBeforeMade(window_, toLogicalPixels(screenAt(at), at), kind_ != FrameKind::Borderless);
    }
    placeOuter(window_, at);
}

void WindowPlace::placeAgain()
{
    placeOuter(window_, place_);
}

std::optional<ScreenFrame> WindowPlace::frame() const
{
    return frames().of(window_);
}

void WindowPlace::askFrame()
{
    frames().ask(window_);
}

void WindowPlace::learnFrame()
{
    frames().learnBeforeShowing(window_);
}

ScreenSize WindowPlace::outerSize(QSize larger) const
{
    if (!window_->isVisible() && window_->layout()) {
        window_->layout()->activate(); // a window never shown takes its fixed size here
    }
    // On the screen it stands on, or is to come up on; the whole size is
    // rounded once, as the window system rounds it.
    const QScreen *on = screenAt(place());
    const ScreenFrame frame = frames().of(window_).value_or(frames().room(kind_, on));
    return withFrame(toScreenPixels(on, window_->size() + larger), frame);
}

void WindowPlace::remember()
{
    if (const std::optional<ScreenFrame> frame = frames().leaving(window_)) {
        place_ = outerCorner(clientOnScreen(window_), *frame);
    }
}

} // namespace sorvel

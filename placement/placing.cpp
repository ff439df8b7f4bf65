#include "placing.h"

#include "x11.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace sorvel {

namespace {

// Moves a native window to a place on the screen given: its frame there, as
// Qt has told the window manager (placeOuter). Its size goes with it, as Qt
// gives it to the window manager for the window's fixed size: Qt's own
// account of a window's size in the screen's pixels can lose a pixel to the
// rounding of its corners at some places.
void moveNative(xcb_connection_t *c, QWidget *window, const QScreen *on, ScreenPoint at)
{
    const QSize size = toScreenPixels(on, window->size()).pixels();
    const uint32_t values[] = {
        static_cast<uint32_t>(at.pixels().x()), static_cast<uint32_t>(at.pixels().y()),
        static_cast<uint32_t>(size.width()), static_cast<uint32_t>(size.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
}

// Qt 6.4 tells the window manager that a window on a scaled desktop is
// resized in steps of the scale, rounded (2 pixels at 150 %), and a window
// manager that keeps to them (openbox) cuts a window of fixed, odd size by a
// pixel when it is moved. Steps of one pixel keep it whole; returns whether
// the steps were changed. Qt knows nothing of it: the next hints it writes
// bring its own steps back.
bool wholeSizeSteps(xcb_connection_t *c, QWidget *window)
{
    constexpr uint32_t ResizeSteps = 1U << 6; // PResizeInc
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::vector<uint32_t> hints =
        x11::property(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    // flags, 4 obsolete, minimum, maximum, steps (width, height at 9, 10)
    if (hints.size() < 11 || !(hints[0] & ResizeSteps) || (hints[9] <= 1 && hints[10] <= 1)) {
        return false;
    }
    hints[9] = 1;
    hints[10] = 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<uint32_t>(hints.size()),
                        hints.data());
    return true;
}

// The place in the screen's pixels where a window not on screen yet is to
// come up.
const char *const PlaceOnShow = "sorvelPlaceOnShow";
// Whether that place is the frame's (or else the client area's).
const char *const PlacedByFrame = "sorvelPlacedByFrame";

// Tells the window manager where a window goes as Qt maps it. Qt sends the
// window its Show event just before it maps it, and writes the window's
// WM_NORMAL_HINTS then: the gravity as its position policy has it (the
// frame's corner after setFramePosition, the client area's after
// setPosition), and its own size steps.
class PlaceOnShowFilter final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *handle = qobject_cast<QWindow *>(watched);
        if (event->type() != QEvent::Show || !handle) {
            return false;
        }
        const QVariant outer = handle->property(PlaceOnShow);
        auto *widget = QWidget::find(handle->winId());
        xcb_connection_t *c = x11::connection();
        if (!outer.isValid() || !widget || !c) {
            return false;
        }
        handle->setProperty(PlaceOnShow, QVariant());
        const ScreenPoint at(outer.toPoint());
        const QScreen *on = screenAt(at);
        if (handle->property(PlacedByFrame).toBool()) {
            handle->setFramePosition(toLogicalPixels(on, at));
        }
        moveNative(c, widget, on, at);
        // Qt tells the window manager the window's size steps again as it
        // maps it: once mapped, the window keeps its own size.
        QPointer<QWidget> shown = widget;
        QMetaObject::invokeMethod(
            widget,
            [shown, c, at] {
                if (shown && wholeSizeSteps(c, shown)) {
                    moveNative(c, shown, screenAt(at), at);
                }
            },
            Qt::QueuedConnection);
        return false;
    }
};

PlaceOnShowFilter &placeOnShow()
{
    static PlaceOnShowFilter filter;
    return filter;
}

} // namespace

void placeOuter(QWidget *window, ScreenPoint outer)
{
    // Qt is given the place in logical pixels, converted once on the screen
    // it lies on, so that its own account of the window agrees; the X server
    // is given it in its own.
    const QScreen *on = screenAt(outer);
    const QRect logical(toLogicalPixels(on, outer), window->size());
    xcb_connection_t *c = x11::connection();
    QWindow *handle = window->windowHandle();
    if (c && handle && (window->windowFlags() & Qt::FramelessWindowHint)) {
        // A window without a frame is its own outer frame; placed by its
        // client area, it stands there whatever the window manager makes of
        // its wish for no frame at first (fluxbox frames it for a moment)
        // or answers when asked (icewm answers with a frame).
        if (window->geometry() != logical) {
            window->setGeometry(logical);
        }
        if (handle->geometry() != logical) {
            handle->setGeometry(logical);
        }
        if (handle->isVisible()) {
            wholeSizeSteps(c, window);
        } else {
            handle->setProperty(PlaceOnShow, outer.pixels());
            handle->setProperty(PlacedByFrame, false);
            handle->installEventFilter(&placeOnShow());
        }
        moveNative(c, window, on, outer);
        return;
    }
    if (c) {
        // The window manager is told to put the frame at the place: it knows
        // the frame it draws. Qt tells it so (the frame's, not the client
        // area's, gravity) while it has the window's position as the
        // frame's; an unmapped window's own geometry is brought in step
        // first, or Qt would move it again as it maps it, and tell the window
        // manager otherwise.
        if (handle && !handle->isVisible()) {
            // Qt brings its window's geometry in step with the widget's as
            // it maps it, and tells the window manager to place the client
            // area then; the frame's place is told it last, just before.
            if (window->geometry() != logical) {
                window->setGeometry(logical);
            }
            handle->setProperty(PlaceOnShow, outer.pixels());
            handle->setProperty(PlacedByFrame, true);
            handle->installEventFilter(&placeOnShow());
            moveNative(c, window, on, outer);
            return;
        }
        if (handle) {
            handle->setFramePosition(logical.topLeft());
            wholeSizeSteps(c, window); // which Qt has just told again
        }
        // Qt's logical place may be a pixel off the screen's own.
        moveNative(c, window, on, outer);
        return;
    }
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        return; // Qt keeps a place given before as the frame's
    }
    // Elsewhere Qt places the client area, inside the frame it knows of
    // (none before the window is framed).
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const QRect client(logical.topLeft() + QPoint(frame.left(), frame.top()), window->size());
    if (client != window->geometry()) {
        window->setGeometry(client);
    }
}

void placeBeforeMade(QWidget *window, QPoint logical, bool byFrame)
{
    if (byFrame) {
        // The window manager is told to put the frame, not the client area,
        // there, and it knows the frame it draws.
        window->move(logical);
    } else {
        // A window without a frame is placed by its client area: a window
        // manager may frame it for a moment as it maps it (fluxbox does),
        // and would then put that frame there.
        window->setGeometry(QRect(logical, window->size()));
    }
}

} // namespace sorvel

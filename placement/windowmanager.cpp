#include "windowmanager.h"

#include "pixels.h"
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <vector>

namespace sorvel {

namespace {

using x11::reply;

// Which window manager runs, read from the server. One that has gone may
// leave its root properties behind; its check window, which names itself,
// goes with it. Three round trips.
WindowManager findWindowManager(xcb_connection_t *c, xcb_window_t &checkWindow)
{
    const x11::Atoms &names = x11::atoms(c);
    const xcb_window_t root = x11::rootWindow(c);
    const std::vector<uint32_t> check =
        x11::property(c, root, names.supportingCheck, XCB_ATOM_WINDOW);
    if (check.size() != 1 ||
        x11::property(c, check[0], names.supportingCheck, XCB_ATOM_WINDOW) != check) {
        checkWindow = XCB_WINDOW_NONE;
        return WindowManager::None;
    }
    checkWindow = check[0];
    const std::vector<uint32_t> supported = x11::property(c, root, names.supported, XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), names.request) != supported.end()
               ? WindowManager::Answers
               : WindowManager::Other;
}

// Adds to what this connection hears of a window; false if the window has
// gone (the error is taken here, not reported).
bool listenTo(xcb_connection_t *c, xcb_window_t window, uint32_t events)
{
    const auto current =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!current) {
        return false;
    }
    if ((current->your_event_mask & events) == events) {
        return true;
    }
    const uint32_t mask = current->your_event_mask | events;
    const auto failure = reply(xcb_request_check(
        c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask)));
    return !failure;
}

// The window manager found, kept until an event says it may have changed: a
// root property it announces itself by changes (one starts, or changes what
// it supports), or its check window is destroyed (it has gone).
class WindowManagerWatch final : public QAbstractNativeEventFilter
{
public:
    WindowManager current(xcb_connection_t *c)
    {
        if (on_ != c || !known_) {
            if (on_ != c) {
                // The root window's property changes, which Qt listens to
                // as well; asked for here so as not to depend on that.
                listenTo(c, x11::rootWindow(c), XCB_EVENT_MASK_PROPERTY_CHANGE);
                if (!installed_) {
                    QCoreApplication::instance()->installNativeEventFilter(this);
                    installed_ = true;
                }
                on_ = c;
            }
            const WindowManager before = manager_;
            const xcb_window_t checkBefore = check_;
            manager_ = findWindowManager(c, check_);
            // Its check window's end is its own: heard of from now on, or
            // gone already.
            if (check_ != XCB_WINDOW_NONE &&
                !listenTo(c, check_, XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
                manager_ = WindowManager::None;
                check_ = XCB_WINDOW_NONE;
            }
            // A new manager has a check window of its own, even where it
            // replaces one of the same kind.
            if (manager_ != before || check_ != checkBefore) {
                ++serial_;
            }
            known_ = true;
        }
        return manager_;
    }

    unsigned serial(xcb_connection_t *c)
    {
        current(c);
        return serial_;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (!known_ || type != "xcb_generic_event_t") {
            return false;
        }
        const xcb_generic_event_t event = x11::copyHandedEvent(message);
        switch (event.response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY: {
            xcb_property_notify_event_t change;
            std::memcpy(&change, &event, sizeof change);
            const x11::Atoms &names = x11::atoms(on_);
            if (change.window == x11::rootWindow(on_) &&
                (change.atom == names.supportingCheck || change.atom == names.supported)) {
                known_ = false;
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            xcb_destroy_notify_event_t destroyed;
            std::memcpy(&destroyed, &event, sizeof destroyed);
            if (destroyed.window == check_) {
                known_ = false;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    xcb_connection_t *on_ = nullptr;
    bool installed_ = false;
    bool known_ = false;
    WindowManager manager_ = WindowManager::None;
    xcb_window_t check_ = XCB_WINDOW_NONE;
    unsigned serial_ = 0;
};

WindowManagerWatch &watch()
{
    static WindowManagerWatch w;
    return w;
}

} // namespace

WindowManager windowManager()
{
    xcb_connection_t *c = x11::connection();
    return c ? watch().current(c) : WindowManager::None;
}

unsigned windowManagerSerial()
{
    xcb_connection_t *c = x11::connection();
    return c ? watch().serial(c) : 0;
}

bool requestFrame(uintptr_t window)
{
    xcb_connection_t *c = x11::connection();
    if (!c || windowManager() != WindowManager::Answers) {
        return false;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window);
    request.type = x11::atoms(c).request;
    xcb_send_event(c, 0, x11::rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
    return true;
}

namespace {
std::optional<ScreenFrame> typed(const std::optional<QMargins> &frame)
{
    return frame ? std::optional(ScreenFrame(*frame)) : std::nullopt;
}
} // namespace

std::optional<ScreenFrame> publishedFrame(uintptr_t window)
{
    xcb_connection_t *c = x11::connection();
    return c ? typed(x11::publishedFrame(c, static_cast<xcb_window_t>(window))) : std::nullopt;
}

std::optional<ScreenFrame> frameAround(const QWidget *window)
{
    if (xcb_connection_t *c = x11::connection()) {
        if (!window->testAttribute(Qt::WA_WState_Created)) {
            return std::nullopt;
        }
        if (windowManager() == WindowManager::None) {
            return ScreenFrame();
        }
        // Framed, the window sits in the window manager's frame, no longer
        // on the root window; the frame published before (an answer to the
        // frame question, or the last showing's) is not around it yet. A
        // window manager that draws no frames (dwm) leaves the window on the
        // root window: once it has mapped it there, the window's frame is
        // the one it publishes, if any, and the border it has given the
        // window itself (dwm draws its borders so).
        const auto id = static_cast<xcb_window_t>(window->winId());
        const auto treeCookie = xcb_query_tree(c, id);
        const auto attributesCookie = xcb_get_window_attributes(c, id);
        const auto geometryCookie = xcb_get_geometry(c, id);
        const auto tree = reply(xcb_query_tree_reply(c, treeCookie, nullptr));
        const auto attributes =
            reply(xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
        const auto geometry = reply(xcb_get_geometry_reply(c, geometryCookie, nullptr));
        if (!tree || !attributes || !geometry) {
            return std::nullopt;
        }
        if (tree->parent != tree->root) {
            return typed(x11::publishedFrame(c, id));
        }
        if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            return std::nullopt;
        }
        const int border = geometry->border_width;
        return ScreenFrame(x11::publishedFrame(c, id).value_or(QMargins()) +
                           QMargins(border, border, border, border));
    }
    // Elsewhere Qt's own account, which has no frame before the window is
    // framed.
    const QWindow *handle = window->windowHandle();
    if (!handle || !window->isVisible()) {
        return std::nullopt;
    }
    return toScreenPixels(window->screen(), handle->frameMargins());
}

ScreenPoint clientOnScreen(const QWidget *window)
{
    if (xcb_connection_t *c = x11::connection();
        c && window->testAttribute(Qt::WA_WState_Created)) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        const auto onRoot = [&](xcb_window_t root) {
            return reply(xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr));
        };
        auto answer = onRoot(x11::rootWindow(c));
        // A window put on another of the display's X screens than the one
        // Qt opens windows on: the server translates nothing across screens
        // (it answers 0, 0), so the corner is read against that screen's
        // own root.
        if (answer && !answer->same_screen) {
            if (const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr))) {
                answer = onRoot(tree->root);
            }
        }
        if (answer && answer->same_screen) {
            return ScreenPoint({answer->dst_x, answer->dst_y});
        }
    }
    const QPoint logical = window->geometry().topLeft();
    return toScreenPixels(screenAtLogical(logical), logical);
}

} // namespace sorvel

#include "windowframe.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace forms {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

struct Atoms
{
    xcb_atom_t supported, supportingCheck, request, extents;
};

Atoms internAtoms(xcb_connection_t *c)
{
    // All four requests go out before the first answer is read: one round trip.
    const char *names[] = {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK",
                           "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i) {
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    }
    xcb_atom_t atoms[4];
    for (int i = 0; i < 4; ++i) {
        const auto answer = reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return {atoms[0], atoms[1], atoms[2], atoms[3]};
}

// A property of 32-bit values (window ids, atoms, cardinals); empty if unset.
std::vector<uint32_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type)
{
    const auto answer = reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr));
    if (!answer || answer->format != 32 || answer->type != type) {
        return {};
    }
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(answer.get()));
    return {values, values + xcb_get_property_value_length(answer.get()) / 4};
}

// Whether a window manager runs that answers _NET_REQUEST_FRAME_EXTENTS. A
// manager that has gone may leave its root properties behind; its check
// window, which names itself, goes with it.
bool managerAnswersFrameRequests(xcb_connection_t *c, xcb_window_t root, const Atoms &atoms)
{
    const std::vector<uint32_t> check = property(c, root, atoms.supportingCheck, XCB_ATOM_WINDOW);
    if (check.size() != 1 ||
        property(c, check[0], atoms.supportingCheck, XCB_ATOM_WINDOW) != check) {
        return false;
    }
    const std::vector<uint32_t> supported = property(c, root, atoms.supported, XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), atoms.request) != supported.end();
}

} // namespace

std::optional<QMargins> askFrame(QWidget *window)
{
    // Other platforms (the offscreen one too) may offer an X11 connection of
    // their own, but no windows on it.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow()) {
        return std::nullopt;
    }
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    const Atoms atoms = internAtoms(c);
    if (!managerAnswersFrameRequests(c, geometry->root, atoms)) {
        return std::nullopt;
    }

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atoms.request;
    xcb_send_event(c, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);

    // The answer is a property on the window; Qt's own event reader takes the
    // event that announces it, so the property is read until it is there.
    // Both window managers tried answer within a few milliseconds; one that
    // stays silent costs the wait below once per kind of window.
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 200ms;
    for (;;) {
        const std::vector<uint32_t> extents = property(c, id, atoms.extents, XCB_ATOM_CARDINAL);
        if (extents.size() == 4) {
            // Left, right, top, bottom, in the screen's pixels.
            const qreal scale = window->devicePixelRatioF();
            const auto logical = [scale](uint32_t pixels) { return qRound(pixels / scale); };
            return QMargins(logical(extents[0]), logical(extents[2]), logical(extents[1]),
                            logical(extents[3]));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(500us);
    }
}

} // namespace forms

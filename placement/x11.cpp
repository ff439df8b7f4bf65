#include "x11.h"

#include <QGuiApplication>
#include <cstring>

namespace sorvel::x11 {

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto *native = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    // A display may have several X screens, each with a root window of its
    // own; Qt opens its windows on the one its display name gives (":0.1" is
    // screen 1), as xcb_connect reads it from DISPLAY. The program is given
    // no other display name (Qt's -display option).
    static xcb_connection_t *foundOn = nullptr;
    static xcb_window_t root = XCB_WINDOW_NONE;
    if (foundOn != c) {
        char *host = nullptr;
        int display = 0;
        int screen = 0;
        if (!xcb_parse_display(nullptr, &host, &display, &screen)) {
            screen = 0;
        }
        std::free(host);
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (; screen > 0 && roots.rem > 1; --screen) {
            xcb_screen_next(&roots);
        }
        root = roots.data->root;
        foundOn = c;
    }
    return root;
}

xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    const auto answer = reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
}

const Atoms &atoms(xcb_connection_t *c)
{
    static xcb_connection_t *internedOn = nullptr;
    static Atoms atoms{};
    if (internedOn == c) {
        return atoms;
    }
    // All four requests go out before the first answer is read: one round trip.
    const char *names[] = {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK",
                           "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i) {
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    }
    xcb_atom_t found[4];
    for (int i = 0; i < 4; ++i) {
        const auto answer = reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        found[i] = answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    atoms = {found[0], found[1], found[2], found[3]};
    internedOn = c;
    return atoms;
}

xcb_generic_event_t copyHandedEvent(const void *message)
{
    struct CoreEvent
    {
        uint32_t words[8];
    };
    static_assert(sizeof(CoreEvent) == 32);
    // One read of the whole event, as plain loads (no library call).
    const CoreEvent whole = *static_cast<const CoreEvent *>(message);
    xcb_generic_event_t copy{};
    std::memcpy(&copy, &whole, sizeof whole);
    return copy;
}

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

std::optional<QMargins> publishedFrame(xcb_connection_t *c, xcb_window_t window)
{
    const std::vector<uint32_t> extents = property(c, window, atoms(c).extents, XCB_ATOM_CARDINAL);
    if (extents.size() != 4) {
        return std::nullopt;
    }
    const auto side = [](uint32_t pixels) { return static_cast<int>(pixels); };
    return QMargins(side(extents[0]), side(extents[2]), side(extents[1]), side(extents[3]));
}

} // namespace sorvel::x11

#include "launchfeedback.h"

#include "x11.h"

#include <QWidget>
#include <algorithm>
#include <cstring>

namespace sorvel {

QByteArray launchRemoveMessage(const QByteArray &launchId)
{
    QByteArray value = launchId;
    if (value.contains(' ') || value.contains('"') || value.contains('\\')) {
        value.replace('\\', "\\\\").replace('"', "\\\"");
        value = '"' + value + '"';
    }
    return "remove: ID=" + value;
}

void nameLaunchOnWindow(const QByteArray &launchId, QWidget *window)
{
    xcb_connection_t *c = launchId.isEmpty() ? nullptr : x11::connection();
    if (!c) {
        return;
    }
    // Both names asked before either answer is read: one round trip.
    const auto name = xcb_intern_atom(c, 0, 15, "_NET_STARTUP_ID");
    const auto type = xcb_intern_atom(c, 0, 11, "UTF8_STRING");
    const auto nameAtom = x11::reply(xcb_intern_atom_reply(c, name, nullptr));
    const auto typeAtom = x11::reply(xcb_intern_atom_reply(c, type, nullptr));
    if (!nameAtom || !typeAtom) {
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        nameAtom->atom, typeAtom->atom, 8, static_cast<uint32_t>(launchId.size()),
                        launchId.constData());
    xcb_flush(c);
}

void endLaunchFeedback(const QByteArray &launchId, const QWidget *shown)
{
    xcb_connection_t *c = launchId.isEmpty() ? nullptr : x11::connection();
    if (!c) {
        return;
    }
    // The launcher listens on the root window of the screen the window is on.
    const auto window = static_cast<xcb_window_t>(shown->winId());
    const auto tree = x11::reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) {
        return;
    }
    const xcb_atom_t begin = x11::intern(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = x11::intern(c, "_NET_STARTUP_INFO");
    // The message with its closing zero byte, in pieces of 20 bytes, the
    // first typed as the beginning; every listener on the root window's
    // property changes (the launcher) reads them.
    const QByteArray message = launchRemoveMessage(launchId) + '\0';
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + at,
                    static_cast<size_t>(std::min<qsizetype>(20, message.size() - at)));
        xcb_send_event(c, 0, tree->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
    xcb_flush(c);
}

} // namespace sorvel

/*
 * Tells the desktop launcher, through X11 client messages, that the program it started is up. The
 * text is built and quoted first, then cut into fixed-size events that go to the root window of
 * the screen holding the shown window. Without an id, the xcb platform, a connection or a reply
 * about the window tree, nothing is sent.
 */
#include "launchfeedback.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace forms {

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

QByteArray launchRemoveMessage(const QByteArray &launchId)
{
    QByteArray value = launchId;
    if (value.contains(' ') || value.contains('"') || value.contains('\\')) {
        // Backslashes are doubled first; the other order would double those added before quotes.
        // The id a"b becomes "a\"b" with its outer quotes.
        value.replace('\\', "\\\\").replace('"', "\\\"");
        value = '"' + value + '"';
    }
    return "remove: ID=" + value;
}

void endLaunchFeedback(const QByteArray &launchId, const QWidget *shown)
{
    if (launchId.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    auto *native = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = native ? native->connection() : nullptr;
    if (!c) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(shown->winId());
    // The reply names the root of the window's own screen, where the events must go.
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!tree) {
        return;
    }
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(c, "_NET_STARTUP_INFO");
    // The message with its closing zero byte, in pieces of 20 bytes, the
    // first typed as the beginning; every listener on the root window's
    // property changes (the launcher) reads them.
    const QByteArray message = launchRemoveMessage(launchId) + '\0';
    // A 30-byte id makes 11 + 30 + 1 = 42 bytes, so three events carrying 20, 20 and 2; the zeroed
    // event pads the last.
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
    // xcb buffers requests, so the events might otherwise wait unsent.
    xcb_flush(c);
}

} // namespace forms

#pragma once

#include <QMargins>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace sorvel::x11 {

// An answer from the server, freed when it goes.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

// The X11 connection the windows live on; none on other platforms (the
// offscreen one may offer a connection of its own, but no windows on it).
xcb_connection_t *connection();

// The root window of the X screen Qt opens its windows on: where the
// window manager of the program's windows announces itself and takes its
// requests.
xcb_window_t rootWindow(xcb_connection_t *c);

// The atom of that name. One round trip.
xcb_atom_t intern(xcb_connection_t *c, const char *name);

// The atoms the window-manager code speaks, interned once per connection.
struct Atoms
{
    xcb_atom_t supported, supportingCheck, request, extents;
};
const Atoms &atoms(xcb_connection_t *c);

// A property of 32-bit values (window ids, atoms, cardinals); empty if unset
// or of another type. One round trip.
std::vector<uint32_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type);

// A copy of the event Qt hands a native event filter ("xcb_generic_event_t"),
// its first 32 bytes, which hold every core event whole; read once, here, and
// nowhere else. Qt's X11 thread read the event off the socket into memory
// libxcb allocated there, and handed it to the main thread through Qt's own
// locks, which ThreadSanitizer does not see: this read is the one its
// suppressions list (tests/tsan.supp), so it lives in a function of its own.
xcb_generic_event_t copyHandedEvent(const void *message);

// The frame a window manager has published on a window (_NET_FRAME_EXTENTS:
// left, right, top, bottom, in the screen's pixels), if it has.
std::optional<QMargins> publishedFrame(xcb_connection_t *c, xcb_window_t window);

} // namespace sorvel::x11

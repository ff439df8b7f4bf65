"""A stand-in window manager, of the kinds the program meets.

By default it lists _NET_REQUEST_FRAME_EXTENTS among what it supports, as
fluxbox does, takes every such request and answers none: a window's frame is
told only once the window is managed. Otherwise it is a small window manager:
it frames each window it maps with a title bar, puts the frame where the
window asks by the window's gravity (the frame's corner there for NorthWest,
the client area for Static), publishes the frame (_NET_FRAME_EXTENTS) once it
manages the window, and keeps _NET_CLIENT_LIST. It writes one line to the log
named on its command line for each frame request it took, with the window it
named, once any answer is with the X server.

The end-to-end desktops (wm_desktop.sh) and the window-manager tests
(tests/tst_x11placement.cpp) run it as other kinds too:
  --unlisted    does not list the request, as KDE's Wayland session does
                through Xwayland
  --answer      answers each frame request at once, as openbox does
  --mute        lists the request but never publishes a frame at all
  --bare        frames nothing (dwm): maps each window on the root window
                with a 1-pixel border of its own, and publishes nothing
  --bare-published  the same, publishing a frame of 2 pixels all round
  --title N     the title bar's height (24 unless given)

Usage: silent_wm.py LOG [--unlisted | --answer | --mute | --bare |
                         --bare-published] [--title N]
"""

import argparse

from Xlib import X, Xatom, Xutil, display, error

BARE_BORDER = 1  # the border a manager that frames nothing gives a window
BARE_PUBLISHED = [2, 2, 2, 2]  # the frame --bare-published publishes


def main(log_path, mode="silent", title=24):
    TITLE = title  # the title bar's height; no borders
    bare = mode in ("bare", "bare-published")
    d = display.Display()
    # The program's windows may go at any moment; a request about one that
    # has gone fails, and that is no fault of anybody's.
    d.set_error_handler(lambda *_: None)
    root = d.screen().root
    atom = d.intern_atom
    log = open(log_path, "w", buffering=1)

    # The windows are its own before it says it runs.
    root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    d.sync()
    check = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
    for w in (root, check):
        w.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    supported = [atom("_NET_CLIENT_LIST")]
    if mode != "bare":
        supported.append(atom("_NET_FRAME_EXTENTS"))
    if mode in ("silent", "answer", "mute"):
        supported.append(atom("_NET_REQUEST_FRAME_EXTENTS"))
    root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, supported)
    d.sync()

    frames = {}  # client id -> (client, frame)

    def publish_clients():
        root.change_property(atom("_NET_CLIENT_LIST"), Xatom.WINDOW, 32, list(frames))

    def frame_corner(client, x, y):
        """Where the frame goes for a client asking for x, y."""
        try:
            hints = client.get_wm_normal_hints()
        except error.XError:
            hints = None
        static = hints and hints.flags & Xutil.PWinGravity and hints.win_gravity == X.StaticGravity
        return (x, y - TITLE) if static else (x, y)

    def manage_bare(client):
        client.configure(border_width=BARE_BORDER)
        if mode == "bare-published":
            client.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32,
                                   BARE_PUBLISHED)
        client.map()
        frames[client.id] = (client, None)
        publish_clients()

    def manage(client):
        if bare:
            manage_bare(client)
            return
        g = client.get_geometry()
        fx, fy = frame_corner(client, g.x, g.y)
        frame = root.create_window(fx, fy, g.width, g.height + TITLE, 0, X.CopyFromParent,
                                   background_pixel=d.screen().black_pixel,
                                   event_mask=X.SubstructureRedirectMask
                                   | X.SubstructureNotifyMask)
        client.change_save_set(X.SetModeInsert)
        client.reparent(frame, 0, TITLE)
        # Published before the window shows, so that whoever sees it on
        # screen finds its frame told.
        if mode != "mute":
            client.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32,
                                   [0, 0, TITLE, 0])
        frame.map()
        client.map()
        frames[client.id] = (client, frame)
        publish_clients()

    def unmanage(client_id):
        client, frame = frames.pop(client_id)
        if frame is None:
            publish_clients()
            return
        try:
            g = frame.get_geometry()
            client.reparent(root, g.x, g.y + TITLE)
        except error.XError:
            pass
        frame.destroy()
        publish_clients()

    while True:
        try:
            e = d.next_event()
        except error.ConnectionClosedError:
            return  # the X server has gone
        try:
            if e.type == X.MapRequest:
                if e.window.id in frames:
                    e.window.map()
                else:
                    manage(e.window)
            elif e.type == X.ConfigureRequest:
                w = e.window
                if w.id in frames and frames[w.id][1] is not None:
                    client, frame = frames[w.id]
                    changes = {}
                    if e.value_mask & (X.CWX | X.CWY):
                        g = frame.get_geometry()
                        x = e.x if e.value_mask & X.CWX else g.x
                        y = e.y if e.value_mask & X.CWY else g.y + TITLE
                        changes["x"], changes["y"] = frame_corner(client, x, y)
                    if e.value_mask & (X.CWWidth | X.CWHeight):
                        cg = client.get_geometry()
                        width = e.width if e.value_mask & X.CWWidth else cg.width
                        height = e.height if e.value_mask & X.CWHeight else cg.height
                        client.configure(width=width, height=height)
                        changes["width"], changes["height"] = width, height + TITLE
                    if changes:
                        frame.configure(**changes)
                else:
                    args = {name: getattr(e, name) for name, bit in (
                        ("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth),
                        ("height", X.CWHeight)) if e.value_mask & bit}
                    w.configure(**args)
            elif (e.type == X.UnmapNotify and e.window.id in frames
                  and (e.event.id != root.id or frames[e.window.id][1] is None)):
                unmanage(e.window.id)
            elif e.type == X.DestroyNotify and e.window.id in frames:
                unmanage(e.window.id)
            elif e.type == X.ClientMessage and e.client_type == atom("_NET_REQUEST_FRAME_EXTENTS"):
                if mode == "answer":
                    e.window.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32,
                                             [0, 0, TITLE, 0])
                    # The answer is with the X server before the line says
                    # so: a test reads the frame as soon as it sees the line.
                    d.sync()
                    log.write(f"frame request for {e.window.id:#x}, answered\n")
                else:
                    log.write(f"frame request for {e.window.id:#x}, not answered\n")
        except error.XError:
            pass
        d.flush()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="A stand-in window manager.")
    parser.add_argument("log")
    kinds = parser.add_mutually_exclusive_group()
    for kind in ("unlisted", "answer", "mute", "bare", "bare-published"):
        kinds.add_argument("--" + kind, dest="mode", action="store_const", const=kind)
    parser.add_argument("--title", type=int, default=24)
    args = parser.parse_args()
    main(args.log, args.mode or "silent", args.title)

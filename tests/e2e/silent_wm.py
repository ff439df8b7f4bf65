"""A window manager that never answers the frame question.

It lists _NET_REQUEST_FRAME_EXTENTS among what it supports, as fluxbox does,
takes every such request and answers none; with --unlisted it does not list
it, as KDE's Wayland session does through Xwayland. Otherwise it is a small window
manager: it frames each window it maps with a title bar, puts the frame
where the window asks by the window's gravity (the frame's corner there for
NorthWest, the client area for Static), publishes the frame
(_NET_FRAME_EXTENTS) once the window is on screen, and keeps
_NET_CLIENT_LIST. It writes one line to the log named on its command line
for each frame request it took, with the window it named.

Usage: silent_wm.py LOG [--unlisted]
"""

import sys

from Xlib import X, Xatom, Xutil, display, error

TITLE = 24  # the title bar's height; no borders


def main(log_path, unlisted=False):
    d = display.Display()
    # The program's windows may go at any moment; a request about one that
    # has gone fails, and that is no fault of anybody's.
    d.set_error_handler(lambda *_: None)
    root = d.screen().root
    atom = d.intern_atom
    log = open(log_path, "w", buffering=1)

    check = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
    for w in (root, check):
        w.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    supported = [atom("_NET_FRAME_EXTENTS"), atom("_NET_CLIENT_LIST")]
    if not unlisted:
        supported.append(atom("_NET_REQUEST_FRAME_EXTENTS"))
    root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, supported)
    root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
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

    def manage(client):
        g = client.get_geometry()
        fx, fy = frame_corner(client, g.x, g.y)
        frame = root.create_window(fx, fy, g.width, g.height + TITLE, 0, X.CopyFromParent,
                                   background_pixel=d.screen().black_pixel,
                                   event_mask=X.SubstructureRedirectMask
                                   | X.SubstructureNotifyMask)
        client.change_save_set(X.SetModeInsert)
        client.reparent(frame, 0, TITLE)
        frame.map()
        client.map()
        frames[client.id] = (client, frame)
        client.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32, [0, 0, TITLE, 0])
        publish_clients()

    def unmanage(client_id):
        client, frame = frames.pop(client_id)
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
                if w.id in frames:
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
            elif e.type == X.UnmapNotify and e.window.id in frames and e.event.id != root.id:
                unmanage(e.window.id)
            elif e.type == X.DestroyNotify and e.window.id in frames:
                unmanage(e.window.id)
            elif e.type == X.ClientMessage and e.client_type == atom("_NET_REQUEST_FRAME_EXTENTS"):
                log.write(f"frame request for {e.window.id:#x}, not answered\n")
        except error.XError:
            pass
        d.flush()


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or sys.argv[2:] not in ([], ["--unlisted"]):
        sys.exit("usage: silent_wm.py LOG [--unlisted]")
    main(sys.argv[1], sys.argv[2:] == ["--unlisted"])

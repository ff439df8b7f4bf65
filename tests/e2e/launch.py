"""The program launched as a desktop's menu or dock launches it.

A launcher that shows launch feedback (a busy cursor, a spinning dock icon)
starts the program with a launch id in DESKTOP_STARTUP_ID and waits for the
program to say, over the X server, that its window is up: the feedback ends
with a "remove" message carrying that id. The program must send it as its
start window shows, name the launch on that window before it maps (the
_NET_STARTUP_ID property, by which the window manager ties the window to its
launch), pass the id on to no program it starts, and change its
own environment only while it runs one thread: glibc guards a change of the
environment against no concurrent read, and the program reads fonts and
pictures on other threads from its first moments.

Runs under a window manager (launch.sh starts openbox), twice: with Qt's own
look, then as under GNOME, where Qt loads GTK for its look and GTK reads the
environment too. The program runs with environment_spy preloaded, which notes every change of the environment and
every thread started, in order. The player watches the root window for the
launch messages, waits for the start window, then closes it (the close
request, answered Yes), so that the program's whole life is in the spy's
notes.

Usage: launch.py PROGRAM SPY WORK_FOLDER
"""

import os
import sys
import threading
import time

from Xlib import X, display

from early_input import StartWindowWatch, ended
from play_quiz import (BUTTON, Failure, Screen, focus_is, log, player_env, running,
                       visible_windows, wait_for)

LAUNCH_ID = "sorvel-launch-test-4711_TIME123456"


class LaunchMessages:
    """The startup-notification messages sent to the root window, put
    together from their 20-byte pieces."""

    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.PropertyChangeMask)
        self.begin = self.display.intern_atom("_NET_STARTUP_INFO_BEGIN")
        self.more = self.display.intern_atom("_NET_STARTUP_INFO")
        self.display.sync()
        self.partial = {}
        self.messages = []

    def read(self):
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type != X.ClientMessage or event.client_type not in (self.begin,
                                                                          self.more):
                continue
            sender = event.window.id
            if event.client_type == self.begin:
                self.partial[sender] = b""
            piece = bytes(event.data[1])
            self.partial[sender] = self.partial.get(sender, b"") + piece
            if b"\0" in piece:
                text = self.partial.pop(sender).split(b"\0")[0].decode(errors="replace")
                log(f"launch message: {text}")
                self.messages.append(text)
        return self.messages


class LaunchNamed:
    """Watches every window made on the root window, from the moment it is
    made: the launch id it is named with (_NET_STARTUP_ID), and whether it
    was named before it mapped. A thread of its own, so that a window is
    watched within moments of its making, long before the program maps it."""

    def __init__(self):
        self.display = display.Display()
        # A window may go before it is watched (another client's, most of
        # them); asking after it then fails, and that is no fault.
        self.display.set_error_handler(lambda *_: None)
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.name = self.display.intern_atom("_NET_STARTUP_ID")
        self.display.sync()
        self.named = {}  # window -> the id, once named
        self.order = {}  # window -> "named first", "mapped first" or "watched late"
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def read_name(self, window):
        value = window.get_full_property(self.name, X.AnyPropertyType)
        if value is not None and value.property_type == self.display.intern_atom("UTF8_STRING"):
            self.named[window.id] = bytes(value.value).decode(errors="replace")

    def watch(self):
        while not self.stop.is_set():
            while self.display.pending_events():
                event = self.display.next_event()
                try:
                    self.handle(event)
                except Exception:  # noqa: BLE001 - the window has gone
                    pass
            time.sleep(0.0005)

    def handle(self, event):
        if event.type == X.CreateNotify and event.parent.id == self.root.id:
            window = event.window
            window.change_attributes(event_mask=X.PropertyChangeMask | X.StructureNotifyMask)
            # Asked after the events are: a name given or a map made since
            # is told by an event as well.
            self.read_name(window)
            mapped = window.get_attributes().map_state != X.IsUnmapped
            if mapped:
                self.order[window.id] = "watched late"
            elif window.id in self.named:
                self.order[window.id] = "named first"
        elif event.type == X.PropertyNotify and event.atom == self.name:
            self.read_name(event.window)
            if event.window.id in self.named:
                self.order.setdefault(event.window.id, "named first")
        elif event.type == X.MapNotify and event.window.id == event.event.id:
            self.order.setdefault(event.window.id, "mapped first")

    def close(self):
        self.stop.set()
        self.thread.join()
        self.display.close()


def run(app, spy, work, **desktop):
    notes = os.path.join(work, "environment.log")
    messages = LaunchMessages()
    named = LaunchNamed()
    env = player_env(work, DESKTOP_STARTUP_ID=LAUNCH_ID, LD_PRELOAD=spy,
                     SORVEL_ENVIRONMENT_SPY=notes, **desktop)
    with running(app, work, env) as program:
        screen = Screen(program.pid)
        start_x = wait_for("the start window on screen", visible_windows)[0]
        log(f"start window {start_x} on screen")
        named.close()
        order = named.order.get(start_x)
        log(f"start window named '{named.named.get(start_x)}': {order}")
        if named.named.get(start_x) != LAUNCH_ID:
            raise Failure(f"the start window is named with the launch id "
                          f"'{named.named.get(start_x)}', not '{LAUNCH_ID}'")
        if order == "mapped first":
            raise Failure("the start window was named with the launch id only once it had mapped")
        wanted = f"remove: ID={LAUNCH_ID}"
        wait_for("the launch feedback's end", lambda: wanted in messages.read(),
                 seen=lambda: f"the messages {messages.messages}")
        log("the launch feedback ended")

        # The whole life: the close request once the start window takes
        # input, then Yes.
        screen.wait("the start window taking input",
                    lambda: (lambda w: w and w.find(BUTTON, "Start").enabled)(screen.start()))
        watch = StartWindowWatch()
        watch.close_request(watch.display.create_resource_object("window", start_x))
        screen.wait("Yes with the focus in the Confirm box",
                    lambda: focus_is(screen.confirm(), BUTTON, "&Yes")
                    or focus_is(screen.confirm(), BUTTON, "Yes"))
        watch.keys(watch.display.create_resource_object(
            "window", watch.display.get_input_focus().focus.id), [["Return"]])
        code = wait_for("the program to end", lambda: ended(program))
        if code != "0":
            raise Failure(f"the program exited with {code}")
    if messages.read().count(wanted) != 1:
        raise Failure(f"the launch messages were {messages.messages}, not one '{wanted}'")

    with open(notes) as f:
        lines = [line.strip() for line in f]
    if not any(line.startswith("thread") for line in lines):
        raise Failure(f"the spy saw no thread started: {lines}")
    late = [line for line in lines if line.startswith("change") and "after a second thread" in line]
    if late:
        raise Failure("the environment changed while a second thread ran: " + "; ".join(late))
    log(f"no change of the environment once a second thread ran ({len(lines)} notes)")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: launch.py PROGRAM SPY WORK_FOLDER")
    try:
        run(*sys.argv[1:])
        log("again as under GNOME, with Qt's GTK look")
        run(*sys.argv[1:], XDG_CURRENT_DESKTOP="GNOME", QT_QPA_PLATFORMTHEME="gtk3")
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)

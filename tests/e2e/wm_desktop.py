"""A player at the keyboard, sitting at the real program on a desktop.

Runs inside a D-Bus session on a display of its own with a real window manager
(wm_desktop.sh sets them up). Under a window manager each window sits in a
frame, and every place the program gives is that frame's outer top-left
corner; this player reads it the way the window manager tells it: the client
window's place on the screen less the frame extents the manager publishes
(_NET_FRAME_EXTENTS).

The player never focuses a window itself: it types only once the window it
expects has become the active one by the program's own doing. It plays four
quizzes in a row, opens About and Help! from both windows, moves the help
window by its title bar and finds it there again, leaves the results through
the window manager's close request, meets the count box's two complaints,
starts over through File > New and quits through the start window's close
box. After every hand-over it checks the outer place of each window that came
up, that it appeared there at once and stayed, and that it is the active
window; each message or confirmation box, that it stands in the middle of the
screen, frame included; and as a quiz ends, that the results come up without
the start window being mapped even for a moment on the way. It prints every
place it measured.

On a scaled desktop (Xft.dpi above 96, set on the root window before the
program starts) every place and offset the program's rules name is scaled
with it, and a window handed another's place stands there to the screen's
pixel; a place that the scale makes fractional may come out either side.

Every place is where the program's rules put the window on a screen large
enough for everything; on a smaller screen, pulled back just as far as it
takes to keep the window (and, for the start window, the quiz window that
will come up over it) inside the screen's available area.

With two monitors side by side, each window handed a place stays on the
monitor of the window it is placed by, pulled back inside that monitor's
part of the available area, and each box stands in the middle of the
monitor it is on. After the first quiz the player drags the start window
onto the right monitor, near its bottom edge, and plays on there.

Under dwm, which frames nothing, a window's outer corner is its own, on the
root window, border included.

With openbox-late, the program starts before any window manager, as a
session's autostart can start it: the player starts openbox and a panel along
the bottom of the screen once the start window is up, opens the help window
straight from the start window, plays a quiz, opens About and Help! again,
and then, in the middle of a second quiz, has a new openbox replace the
first. Every window must come up with its title bar, wholly inside the
available area, where the hand-over rules put it.
"""

import os
import subprocess
import sys
import time

from Xlib import X, Xatom, Xutil, display, error, protocol

from play_quiz import (BUTTON, MENU_ITEM, PROBLEMS, RADIO_BUTTON, TEXT, TITLE, WAIT, Failure,
                       Screen, carry_on, centred, choose_easy_and_name, focus_is, key, log,
                       role_name, run, running, type_text, wait_for)

SETTLE = 0.4  # seconds a window must stand still to count as settled
START_DESIGNED = (992, 755)
HELP_DESIGNED = (262, 165)

def stand_still(what, first, probe):
    """The places probe() gave, starting from first, until the last had not
    changed for SETTLE seconds; fails when they keep changing for WAIT
    seconds. A moment with no place (no frame published) is skipped."""
    seen = [first]
    still_since = time.monotonic()
    deadline = still_since + WAIT
    while time.monotonic() - still_since < SETTLE:
        place = probe()
        if place is not None and place != seen[-1]:
            seen.append(place)
            still_since = time.monotonic()
        if time.monotonic() > deadline:
            raise Failure(f"{what} never stood still: {seen}")
        time.sleep(0.01)
    return seen


# The program's windows, told apart by title and client width (in logical
# pixels).
KINDS = {(TITLE, 523): "start", (TITLE, 528): "quiz", (TITLE, 520): "results",
         (TITLE, 849): "help", ("About...", 224): "about"}
SCALE = 1.0  # the screen's pixels per logical pixel (Xft.dpi / 96)
# The frame the program keeps room for while it knows none: a window manager
# that has not answered its question by the time the start window comes up
# (fluxbox never does) leaves it pulled back this much further.
COMMON_FRAME = (5, 5, 37, 5)  # left, right, top, bottom
# The monitors, (x, y, width, height) each in the screen's pixels, left to
# right; empty for one monitor as large as the screen.
MONITORS = []


def scaled(point):
    """A place or offset of the program's rules, in the screen's pixels."""
    return tuple(v * SCALE for v in point)


def same_place(place, expected):
    """Whether a measured place is the expected one: exactly, or within the
    half pixel that a fractional expected place leaves."""
    return all(abs(p - e) <= 0.5 for p, e in zip(place, expected))


class Desktop:
    """The X server and window manager's view of the program's windows."""

    def __init__(self, pid):
        self.pid = pid
        self.d = display.Display()
        self.root = self.d.screen().root
        self.atom = lambda name: self.d.intern_atom(name)

    def _property(self, window, name, kind=Xatom.CARDINAL):
        try:
            prop = window.get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return list(prop.value) if prop else None

    def manager_ready(self, frames=True):
        """Whether the window manager runs; one that frames windows, once it
        says it publishes their frames."""
        check = self._property(self.root, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
        supported = self._property(self.root, "_NET_SUPPORTED", Xatom.ATOM) or []
        return bool(check) and (not frames or self.atom("_NET_FRAME_EXTENTS") in supported)

    def _shown(self):
        """(window, title, client width) of each of the program's windows on
        screen that the window manager manages now."""
        for wid in self._property(self.root, "_NET_CLIENT_LIST", Xatom.WINDOW) or []:
            w = self.d.create_resource_object("window", wid)
            try:
                if (self._property(w, "_NET_WM_PID") or [None])[0] != self.pid:
                    continue
                if w.get_attributes().map_state != X.IsViewable:
                    continue
                yield w, w.get_wm_name(), w.get_geometry().width
            except error.XError:
                continue

    def managed(self):
        """The program's own windows on screen, by kind."""
        found = {}
        for w, name, width in self._shown():
            for (title, logical), kind in KINDS.items():
                if name == title and abs(width - logical * SCALE) < 1:
                    found[kind] = w
        return found

    def box(self, title):
        """The message or confirmation box of that title on screen, or None."""
        return next((w for w, name, _ in self._shown() if name == title), None)

    def workarea(self, at=None):
        """The available area: x, y, width, height; with two monitors, the
        part of it on the monitor that holds the place at (or the nearest
        one)."""
        area = self._property(self.root, "_NET_WORKAREA")
        if area and len(area) >= 4:
            area = tuple(area[:4])
        else:
            g = self.root.get_geometry()
            area = 0, 0, g.width, g.height
        if not MONITORS or at is None:
            return area

        def distance(m):
            dx = max(m[0] - at[0], at[0] - (m[0] + m[2] - 1), 0)
            dy = max(m[1] - at[1], at[1] - (m[1] + m[3] - 1), 0)
            return dx * dx + dy * dy

        m = min(MONITORS, key=distance)
        left, top = max(m[0], area[0]), max(m[1], area[1])
        right = min(m[0] + m[2], area[0] + area[2])
        bottom = min(m[1] + m[3], area[1] + area[3])
        return left, top, right - left, bottom - top

    def visible(self):
        return sorted(self.managed())

    def unmanaged_start(self):
        """The start window on screen while no window manager runs: a child
        of the root window, viewable."""
        for w in self.root.query_tree().children:
            try:
                if ((self._property(w, "_NET_WM_PID") or [None])[0] == self.pid
                        and w.get_wm_name() == TITLE
                        and w.get_attributes().map_state == X.IsViewable):
                    return w
            except error.XError:
                continue
        return None

    def panel(self, height):
        """A panel along the bottom of the screen, as a desktop's taskbar
        stands (tint2, lxpanel): a dock window that keeps its strip of the
        screen from other windows. It stays while this connection does."""
        g = self.root.get_geometry()
        w = self.root.create_window(0, g.height - height, g.width, height, 0,
                                    X.CopyFromParent, X.InputOutput, X.CopyFromParent,
                                    background_pixel=self.d.screen().black_pixel)
        w.change_property(self.atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                          [self.atom("_NET_WM_WINDOW_TYPE_DOCK")])
        w.change_property(self.atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32,
                          [0, 0, 0, height])
        w.change_property(self.atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                          [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, g.width - 1])
        w.map()
        self.d.sync()
        return w

    def on_root(self, w):
        """The window's own geometry, where it is a child of the root window
        (a window manager that frames nothing leaves it there), else None."""
        try:
            if w.query_tree().parent.id != self.root.id:
                return None
            return w.get_geometry()
        except error.XError:
            return None

    def outer(self, w):
        """The outer frame's top-left corner, or None while the window
        manager has not published the frame yet."""
        extents = self._property(w, "_NET_FRAME_EXTENTS")
        if not extents:
            unframed = self.on_root(w)
            if unframed is not None:
                # Its outer corner is its own: border included.
                return unframed.x, unframed.y
        if not extents and self.borderless(w):
            extents = [0, 0, 0, 0]  # some managers publish no extents for no frame
        if not extents or len(extents) != 4:
            return None
        try:
            at = self.root.translate_coords(w, 0, 0)
        except error.XError:
            return None
        return at.x - extents[0], at.y - extents[2]

    def outer_size(self, w):
        """The window's size with its frame (its own border, on the root
        window)."""
        extents = self._property(w, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        g = w.get_geometry()
        border = 2 * g.border_width
        return (g.width + extents[0] + extents[1] + border,
                g.height + extents[2] + extents[3] + border)

    def client_size(self, w):
        g = w.get_geometry()
        return g.width, g.height

    def borderless(self, w):
        """Whether the window asked for no frame (Motif hints, no decorations)."""
        hints = self._property(w, "_MOTIF_WM_HINTS", self.atom("_MOTIF_WM_HINTS"))
        return bool(hints) and len(hints) >= 3 and hints[0] & 2 and hints[2] == 0

    def active(self):
        return (self._property(self.root, "_NET_ACTIVE_WINDOW", Xatom.WINDOW) or [None])[0]

    def has_focus(self, w):
        """Whether the X keyboard focus is in w or one of its children. A
        window may go in the middle of a hand-over: then it is not w."""
        try:
            focus = self.d.get_input_focus().focus
            while focus not in (None, X.NONE, X.PointerRoot, self.root):
                if focus.id == w.id:
                    return True
                focus = focus.query_tree().parent
        except error.XError:
            pass
        return False

    def size_hints(self, w):
        return w.get_wm_normal_hints()

    def request_close(self, w):
        """What the close box does: WM_DELETE_WINDOW to the client."""
        event = protocol.event.ClientMessage(
            window=w, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        w.send_event(event)
        self.d.flush()


class Maps:
    """Each time one window of the program is mapped, however briefly: the X
    server tells a connection of its own (StructureNotify on the client
    window), so that a window mapped and unmapped again between two looks is
    still seen."""

    def __init__(self, wid):
        self.d = display.Display()
        self.wid = wid
        self.d.create_resource_object("window", wid).change_attributes(
            event_mask=X.StructureNotifyMask)
        self.d.sync()

    def since_last(self):
        """How many times the window was mapped since the last call."""
        self.d.sync()  # every event of the requests made so far is in
        maps = 0
        while self.d.pending_events():
            event = self.d.next_event()
            if event.type == X.MapNotify and event.window.id == self.wid:
                maps += 1
        return maps


class Player:
    def __init__(self, program, desktop, screen):
        self.program = program
        self.desktop = desktop
        self.screen = screen
        self.places = []  # (step, window, place) in the order measured
        self.sizes = {}  # each kind of window's outer size, once seen
        self.clients = {}  # and its size without the frame
        self.sizes_checked = set()
        self.start_maps = None  # the start window's maps, once it is up

    # --- waiting for the desktop ---------------------------------------------

    def window(self, kind):
        return self.desktop.managed().get(kind)

    def expect_visible(self, step, kinds):
        wait_for(f"{step}: exactly {kinds} on screen",
                 lambda: self.desktop.visible() == sorted(kinds),
                 seen=lambda: f"{self.desktop.visible()}")

    def inside(self, at, *rooms, on=None):
        """Where a window asked to stand at `at` stands: pulled back just far
        enough that boxes of the given sizes there lie inside the available
        area of the monitor that holds the place on (by default at)."""
        ax, ay, aw, ah = self.desktop.workarea(on or at)
        width, height = max(r[0] for r in rooms), max(r[1] for r in rooms)
        return (max(ax, min(at[0], ax + aw - width)), max(ay, min(at[1], ay + ah - height)))

    def room(self, kind):
        """The room a window keeps on screen: the start window also keeps
        room for the quiz window, which comes up where it stands."""
        kinds = ["start", "quiz"] if kind == "start" else [kind]
        return [self.sizes[k] for k in kinds if k in self.sizes]

    def expect_place(self, step, kind, at, pulled_back=True, on=None):
        """Waits until the window stands settled at its place; fails unless
        that place is `at` (pulled back inside the monitor of the place on,
        by default at, as the program does, unless pulled_back is False) and
        the window first appeared there. `at` None checks nothing but that
        it stood still."""
        w = wait_for(f"{step}: the {kind} window mapped", lambda: self.window(kind),
                     seen=lambda: f"{self.desktop.visible()}")
        first = wait_for(f"{step}: the {kind} window's frame",
                         lambda: self.desktop.outer(w), seen=lambda: "no frame extents")
        self.sizes[kind] = self.desktop.outer_size(w)
        self.clients[kind] = self.desktop.client_size(w)
        if at is None:
            expected = None
        elif pulled_back:
            expected = self.inside(at, *self.room(kind), on=on)
        else:
            expected = tuple(at)
        seen = stand_still(f"{step}: the {kind} window", first, lambda: self.desktop.outer(w))
        place = seen[-1]
        self.places.append((step, kind, place))
        log(f"{step}: {kind} window at {place}, frame "
            f"{self.desktop._property(w, '_NET_FRAME_EXTENTS')}")
        with carry_on():
            if expected is not None and not same_place(place, expected):
                raise Failure(f"{step}: the {kind} window stands at {place}, "
                              f"expected {expected}")
        with carry_on():
            if len(seen) > 1:
                raise Failure(f"{step}: the {kind} window jumped: {' -> '.join(map(str, seen))}")
        self.check_fixed_size(kind, w)
        return place

    def expect_active(self, step, kind, role, name):
        """The window is the active one, holds the X keyboard focus, and the
        focus inside it is on the given control."""
        w = self.window(kind)
        wait_for(f"{step}: the {kind} window active with the keyboard focus",
                 lambda: w is not None and self.desktop.active() == w.id
                 and self.desktop.has_focus(w),
                 seen=lambda: f"active {self.desktop.active()}, {kind} is "
                              f"{w.id if w else None}")
        if role is not None:
            finder = {"start": self.screen.start, "quiz": self.screen.quiz,
                      "results": self.screen.results}[kind]
            self.screen.wait(f"{step}: the focus on {role_name(role)} '{name}' "
                             f"in the {kind} window",
                             lambda: focus_is(finder(), role, name))

    def check_fixed_size(self, kind, w):
        if kind in self.sizes_checked:
            return
        self.sizes_checked.add(kind)
        hints = self.desktop.size_hints(w)
        size = w.get_geometry()
        with carry_on():
            has_both = hints.flags & Xutil.PMinSize and hints.flags & Xutil.PMaxSize
            if not has_both or (hints.min_width, hints.min_height) != (
                    hints.max_width, hints.max_height) or (hints.min_width, hints.min_height) != (
                    size.width, size.height):
                raise Failure(f"the {kind} window ({size.width} x {size.height}) may be resized: "
                              f"minimum {hints.min_width} x {hints.min_height}, maximum "
                              f"{hints.max_width} x {hints.max_height}, flags {hints.flags:#x}")
        log(f"{kind} window: fixed at {size.width} x {size.height}")

    # --- the player's moves ---------------------------------------------------

    def menu(self, kind, *path):
        """Opens a menu item from the keyboard: Alt, then arrows."""
        finder = {"start": self.screen.start, "quiz": self.screen.quiz}[kind]
        key("alt")
        self.screen.wait(f"the {kind} window's File menu open",
                         lambda: focus_is(finder(), MENU_ITEM, "File"))
        if path[0] == "Help":
            key("Right")
            self.screen.wait(f"the {kind} window's Help menu open",
                             lambda: focus_is(finder(), MENU_ITEM, "Help"))
        for _ in range(1 + (path[1] in ("Exit", "Help!"))):
            key("Down")
        self.screen.wait(f"{path[1]} highlighted", lambda: focus_is(finder(), MENU_ITEM, path[1]))
        key("Return")

    def tab_to(self, role, name, move="Tab"):
        """Tab through the start window's controls to the given one."""
        for _ in range(8):
            now = self.screen.wait("the focus in the start window",
                                   lambda: self.screen.start() and self.screen.start().focus())
            if (now.role, now.name) == (role, name):
                return
            key(move)
            self.screen.wait("the focus to move on", lambda: (lambda f: f and (
                f.role, f.name) != (now.role, now.name))(self.screen.start().focus()))
        raise Failure(f"Tab never reached {role_name(role)} '{name}' in the start window")

    def click(self, x, y):
        run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def click_title(self, kind):
        w = self.window(kind)
        x, y = self.desktop.outer(w)
        top = self.desktop._property(w, "_NET_FRAME_EXTENTS")[2]
        self.click(x + 200, y + top // 2)
        run("xdotool", "mousemove", "--sync", "5", "5")

    def close_about(self, step):
        # The about window has no keys; the player clicks "Click here to close."
        at = self.desktop.outer(self.window("about"))
        self.click(round(at[0] + 140 * SCALE), round(at[1] + 182 * SCALE))
        # Out of the way of the windows: where the window manager focuses
        # the window under the pointer (dwm), it would choose otherwise.
        run("xdotool", "mousemove", "--sync", "5", "5")
        wait_for(f"{step}: the about window gone", lambda: "about" not in self.desktop.visible(),
                 seen=lambda: f"{self.desktop.visible()}")

    def drag_title(self, kind, dx, dy):
        """Moves a window by its title bar with the mouse, as a user does;
        without a title bar (dwm), as the window manager's own move does: a
        request to the window manager to move it."""
        w = self.window(kind)
        x, y = self.desktop.outer(w)
        extents = self.desktop._property(w, "_NET_FRAME_EXTENTS")
        if not extents:
            run("xdotool", "windowmove", str(w.id), str(x + dx), str(y + dy))
            wait_for(f"the {kind} window moved by the user",
                     lambda: self.desktop.outer(w) == (x + dx, y + dy),
                     seen=lambda: f"it at {self.desktop.outer(w)}")
            return
        top = extents[2]
        grab_x, grab_y = x + 200, y + top // 2
        run("xdotool", "mousemove", "--sync", str(grab_x), str(grab_y), "mousedown", "1")
        steps = 10
        for i in range(1, steps + 1):
            run("xdotool", "mousemove", "--sync", str(grab_x + dx * i // steps),
                str(grab_y + dy * i // steps))
            time.sleep(0.02)
        run("xdotool", "mouseup", "1")
        # Window managers differ in how far the first motion of a drag moves
        # the window: where it ends up is read afterwards.
        wait_for(f"the {kind} window moved by the user",
                 lambda: self.desktop.outer(w) not in (None, (x, y)),
                 seen=lambda: f"it at {self.desktop.outer(w)}")
        place, still_since = self.desktop.outer(w), time.monotonic()
        while time.monotonic() - still_since < SETTLE:
            if self.desktop.outer(w) != place:
                place, still_since = self.desktop.outer(w), time.monotonic()
            time.sleep(0.01)
        run("xdotool", "mousemove", "--sync", "5", "5")

    def expect_centred(self, step, title):
        """The box of that title stands still in the middle of the screen's
        available area, frame included."""
        w = wait_for(f"{step}: the '{title}' box mapped", lambda: self.desktop.box(title),
                     seen=lambda: "no such box")
        place = wait_for(f"{step}: the '{title}' box's frame", lambda: self.desktop.outer(w),
                         seen=lambda: "no frame extents")
        place = stand_still(f"{step}: the '{title}' box", place, lambda: self.desktop.outer(w))[-1]
        box = (*place, *self.desktop.outer_size(w))
        log(f"{step}: '{title}' box at {place}, {box[2]} x {box[3]} with its frame "
            f"{self.desktop._property(w, '_NET_FRAME_EXTENTS')}")
        area = self.desktop.workarea((box[0] + box[2] // 2, box[1] + box[3] // 2))
        with carry_on():
            if not centred(box, area):
                raise Failure(f"{step}: the '{title}' box ({box[2]} x {box[3]}) stands at "
                              f"{place}, not in the middle of {area}")

    def confirm_yes(self, step):
        self.screen.wait(f"{step}: the Confirm box with the focus on Yes",
                         lambda: (lambda box: focus_is(box, BUTTON, "&Yes")
                                  or focus_is(box, BUTTON, "Yes"))(self.screen.confirm()))
        self.expect_centred(step, "Confirm")
        key("Return")

    def count_box_complaint(self, typed, text):
        """Types into the count box and presses Enter: a box with the given
        text, in the middle of the screen; OK leads back to the count box."""
        if typed:
            type_text(typed)
        key("Return")
        step = f"the count box, Enter on '{typed}'"
        box = self.screen.wait(f"{step}: the message box",
                               lambda: self.screen.box("Sorvel-Katakana"))
        with carry_on():
            if text not in [n.name for n in box.labels()]:
                raise Failure(f"{step}: the box says {[n.name for n in box.labels()]}, "
                              f"expected '{text}'")
        self.expect_centred(step, "Sorvel-Katakana")
        key("Return")
        self.screen.wait(f"{step}: back in the count box",
                         lambda: focus_is(self.screen.start(), TEXT, "Number of questions"))
        if typed:
            key("BackSpace")

    def answer_questions(self, count):
        """Answers count questions, each with Next. The start window's maps
        are counted from the last Next on: a Next that ends the quiz leads to
        the results alone (expect_results)."""
        for question in range(1, count + 1):
            if question == count:
                self.start_maps.since_last()
            self.screen.wait(f"question {question}: an empty answer box with the focus",
                             lambda: focus_is(self.screen.quiz(), TEXT, "Your answer")
                             and self.screen.quiz().find(TEXT, "Your answer").text == "")
            type_text("x")
            key("Return")
            self.screen.wait(f"question {question}: the focus on Next",
                             lambda: focus_is(self.screen.quiz(), BUTTON, "Next"))
            key("Return")

    # --- the game --------------------------------------------------------------

    def expect_quiz(self, step, start_at, pulled_back=True):
        """The quiz window, just started, where the start window stood and
        active, with the focus in the answer box. Returns its place."""
        self.expect_visible(step, ["quiz"])
        quiz_at = self.expect_place(step, "quiz", start_at, pulled_back=pulled_back)
        self.expect_active(step, "quiz", TEXT, "Your answer")
        return quiz_at

    def expect_results(self, step, quiz_at):
        """The results, after the last Next, where the quiz window stood, and
        active; the start window was never mapped on the way there."""
        self.expect_visible(step, ["results"])
        self.expect_place(step, "results", (quiz_at[0], quiz_at[1] + 50 * SCALE), on=quiz_at)
        self.expect_active(step, "results", BUTTON, "Close")
        with carry_on():
            maps = self.start_maps.since_last()
            if maps:
                raise Failure(f"{step}: the start window flashed on screen on the way to the "
                              f"results (mapped {maps} times)")

    def close_results(self, step, quiz_at):
        """The results' Close button (row 15): the start window comes up 50
        pixels above where the quiz window stood. Returns its place."""
        key("Return")
        self.expect_visible(step, ["start"])
        start_at = self.expect_place(step, "start", (quiz_at[0], quiz_at[1] - 50 * SCALE),
                                     on=quiz_at)
        self.expect_active(step, "start", None, None)
        return start_at

    def quit_from_start(self):
        """The start window's close box, confirmed (row 6): the program ends
        with 0."""
        self.desktop.request_close(self.window("start"))
        self.confirm_yes("row 6, start closed by its close box")
        try:
            code = self.program.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program still runs {WAIT:.0f} s after quitting was confirmed")
        if code != 0:
            raise Failure(f"the program exited with {code}")
        log("the program exited with 0")

    def about_and_help(self, kind, at, help_place):
        """About and Help! from the start or quiz window, each closed again;
        returns where the help window stood."""
        row_about, row_help = {"start": (4, 7), "quiz": (7, 8)}[kind]
        offset = {"start": (150, 85), "quiz": (150, 150)}[kind]
        focus = {"start": (BUTTON, "Start"), "quiz": (TEXT, "Your answer")}[kind]

        self.menu(kind, "Help", "About")
        step = f"row {row_about}, {kind} Help > About"
        self.expect_visible(step, [kind, "about"])
        offset = scaled(offset)
        self.expect_place(step, "about", (at[0] + offset[0], at[1] + offset[1]))
        self.expect_active(step, "about", None, None)
        self.close_about("row 17, about closed")
        self.expect_active(f"row 17, back to {kind}", kind, *focus)

        self.menu(kind, "Help", "Help!")
        step = f"row {5 if kind == 'start' else 8}, {kind} Help > Help!"
        self.expect_visible(step, [kind, "help"])
        place = self.expect_place(step, "help", help_place)
        self.expect_active(step, "help", None, None)
        if kind == "start":
            self.drag_title("help", -100, -80)
            place = self.desktop.outer(self.window("help"))
            log(f"the user moved the help window to {place}")
            self.expect_active("help moved", "help", None, None)
        key("Return")  # its Close button has the focus
        step = "row 18, help closed"
        wait_for(f"{step}: the help window gone", lambda: "help" not in self.desktop.visible(),
                 seen=lambda: f"{self.desktop.visible()}")
        self.expect_active(f"{step}, back to {kind}", kind, *focus)
        self.expect_place(f"{step}, back to {kind}", kind, at)
        return place

    def play_silent(self, work, listed):
        """Under a window manager that never answers the frame question: the
        program asked where the manager offers to answer (listed), not
        elsewhere, did not wait for an answer, and the start window's frame
        still comes up at its place."""
        self.expect_place("start-up", "start", scaled(START_DESIGNED), pulled_back=False)
        with open(os.path.join(work, "requests.log")) as taken:
            requests = taken.read().splitlines()
        log(f"frame requests taken: {'; '.join(requests) or 'none'}")
        with carry_on():
            if listed and not requests:
                raise Failure("the program never asked the window manager for a frame")
            if not listed and requests:
                raise Failure("the program asked a window manager that does not offer to answer")
        self.program.terminate()
        self.program.wait(timeout=WAIT)

    def play_late(self, manager_command):
        """The program first, then the window manager with a panel; later a
        new window manager replaces it in the middle of a quiz."""
        wait_for("the start window, with no window manager yet",
                 lambda: self.desktop.unmanaged_start(), seen=lambda: "not mapped")
        self.screen.wait("the focus on Start",
                         lambda: focus_is(self.screen.start(), BUTTON, "Start"))
        g = self.desktop.root.get_geometry()
        panel_height = round(30 * SCALE)
        self.desktop.panel(panel_height)
        managers = [subprocess.Popen(manager_command, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)]
        try:
            self.play_late_managed(manager_command, managers, g, panel_height)
        finally:
            for m in managers:
                m.terminate()
                m.wait(timeout=WAIT)

    def play_late_managed(self, manager_command, managers, g, panel_height):
        wait_for("openbox to manage the screen with the panel's strip kept",
                 lambda: self.desktop.manager_ready()
                 and self.desktop.workarea()[3] == g.height - panel_height,
                 seen=lambda: f"work area {self.desktop.workarea()}")
        start = wait_for("the start window managed and framed",
                         lambda: self.window("start")
                         and self.desktop.outer(self.window("start")),
                         seen=lambda: f"{self.desktop.visible()}")
        start_at = stand_still("the start window framed", self.desktop.outer(self.window("start")),
                               lambda: self.desktop.outer(self.window("start")))[-1]
        log(f"openbox started after the program: the start window framed at {start_at}")
        self.start_maps = Maps(self.window("start").id)
        size = self.desktop.outer_size(self.window("start"))
        ax, ay, aw, ah = self.desktop.workarea()
        log(f"the start window framed: {size[0]} x {size[1]}, the available area "
            f"{ax}, {ay}, {aw} x {ah}")
        with carry_on():
            if not (ax <= start_at[0] and start_at[0] + size[0] <= ax + aw
                    and ay <= start_at[1] and start_at[1] + size[1] <= ay + ah):
                raise Failure(f"the start window, framed at {start_at}, {size[0]} x {size[1]}, "
                              f"is not wholly inside the available area {ax}, {ay}, {aw} x {ah}")
        # Framing it took the keyboard focus away; the player clicks the
        # title bar, as a user would.
        self.click_title("start")
        self.expect_active("openbox started", "start", BUTTON, "Start")

        # Help! straight from the start window: the first titled window
        # shown since the window manager came.
        self.menu("start", "Help", "Help!")
        step = "row 5, start Help > Help!, the first window since openbox came"
        self.expect_visible(step, ["start", "help"])
        self.expect_place(step, "help", scaled(HELP_DESIGNED))
        self.expect_active(step, "help", None, None)
        key("Return")
        wait_for("row 18, help closed", lambda: "help" not in self.desktop.visible(),
                 seen=lambda: f"{self.desktop.visible()}")
        self.expect_active("row 18, help closed, back to start", "start", BUTTON, "Start")

        # A quiz, its results, back to the start window.
        choose_easy_and_name(self.screen)
        key("Return")
        step = "row 1, quiz 1 started by the Start button"
        quiz_at = self.expect_quiz(step, start_at)
        self.answer_questions(10)
        self.expect_results("rows 13 and 14, results of quiz 1", quiz_at)
        start_at = self.close_results("row 15, results closed by their Close button", quiz_at)
        help_at = self.about_and_help("start", start_at, scaled(HELP_DESIGNED))

        # A second quiz; after its first answer a new openbox replaces the
        # one running, as a restart after a crash does.
        key("Return")
        step = "row 2, quiz 2 started by the Start button"
        quiz_at = self.expect_quiz(step, start_at, pulled_back=False)
        self.answer_questions(1)
        before = self.desktop._property(self.desktop.root, "_NET_SUPPORTING_WM_CHECK",
                                        Xatom.WINDOW)
        managers.append(subprocess.Popen([*manager_command, "--replace"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("the first openbox replaced", lambda: managers[0].poll() is not None)
        wait_for("the new openbox managing the screen",
                 lambda: self.desktop.manager_ready()
                 and self.desktop._property(self.desktop.root, "_NET_SUPPORTING_WM_CHECK",
                                            Xatom.WINDOW) != before
                 and self.window("quiz") and self.desktop.outer(self.window("quiz")),
                 seen=lambda: f"{self.desktop.visible()}")
        quiz_at = stand_still("the quiz window framed again", self.desktop.outer(self.window("quiz")),
                              lambda: self.desktop.outer(self.window("quiz")))[-1]
        log(f"openbox replaced in mid-quiz: the quiz window framed at {quiz_at}")
        self.click_title("quiz")
        self.expect_active("the new openbox", "quiz", TEXT, "Your answer")
        self.about_and_help("quiz", quiz_at, help_at)
        self.answer_questions(9)
        self.expect_results("rows 13 and 14, results of quiz 2", quiz_at)
        start_at = self.close_results("row 15, results of quiz 2 closed", quiz_at)
        self.about_and_help("start", start_at, help_at)

        self.quit_from_start()

    def play(self):
        wait_for("the start window", lambda: self.window("start"))
        # Its designed place, pulled back for the quiz window's room, which is
        # checked once the quiz window has shown its size.
        start_at = self.expect_place("start-up", "start", None)
        self.expect_active("start-up", "start", BUTTON, "Start")
        self.start_maps = Maps(self.window("start").id)

        help_at = self.about_and_help("start", start_at, scaled(HELP_DESIGNED))

        # Quiz 1: Easy, a name, the Start button (row 1).
        choose_easy_and_name(self.screen)
        key("Return")
        step = "row 1, quiz 1 started by the Start button"
        quiz_at = self.expect_quiz(step, start_at, pulled_back=False)
        with carry_on():
            designed = self.inside(scaled(START_DESIGNED), *self.room("start"))
            left, right, top, bottom = (round(side * SCALE) for side in COMMON_FRAME)
            assumed = self.inside(scaled(START_DESIGNED), *[
                (self.clients[k][0] + left + right, self.clients[k][1] + top + bottom)
                for k in ("start", "quiz")])
            if not same_place(start_at, designed) and not same_place(start_at, assumed):
                raise Failure(f"start-up: the start window stood at {start_at}, expected "
                              f"{designed}: {START_DESIGNED} kept inside the screen with room "
                              f"for the quiz window ({self.sizes['quiz'][0]} x "
                              f"{self.sizes['quiz'][1]}), or {assumed} with room for a "
                              f"frame of {COMMON_FRAME} around it")

        self.about_and_help("quiz", quiz_at, help_at)
        self.answer_questions(10)
        self.expect_results("rows 13 and 14, results of quiz 1", quiz_at)
        start_at = self.close_results("row 15, results closed by their Close button", quiz_at)
        # The user moves the start window: the next quiz comes up there. Up
        # and left, so that the quiz window fits there on every screen; with
        # two monitors, onto the right one, so low that the quiz window,
        # which is taller, is pulled back inside it (the left monitor is
        # taller still).
        if MONITORS:
            right = MONITORS[-1]
            width, height = self.sizes["start"]
            to = (right[0] + (right[2] - width) // 2, right[1] + right[3] - height - 10)
            self.drag_title("start", to[0] - start_at[0], to[1] - start_at[1])
        else:
            self.drag_title("start", -60, -40)
        start_at = self.desktop.outer(self.window("start"))
        log(f"the user moved the start window to {start_at}")
        self.expect_active("start moved", "start", None, None)

        # Quiz 2: Custom, 3 questions, Enter in the count box (row 3).
        self.tab_to(RADIO_BUTTON, "Easy (10)")
        for _ in range(4):
            key("Down")
        self.screen.wait("the focus in the count box",
                         lambda: focus_is(self.screen.start(), TEXT, "Number of questions"))
        self.count_box_complaint("", "'' is not a valid integer value.")
        self.count_box_complaint("0", "Check your selection.")
        type_text("3")
        key("Return")
        step = "row 3, quiz 2 started by Enter in the count box"
        quiz_at = self.expect_quiz(step, start_at)
        self.answer_questions(3)
        self.expect_results("rows 13 and 14, results of quiz 2", quiz_at)

        # The results closed by the window manager (row 16): the quiz
        # window's confirmation, then the start window where the quiz stood.
        self.desktop.request_close(self.window("results"))
        self.confirm_yes("row 16, results closed by the window manager")
        step = "rows 16 and 10, results closed, quiz confirmed"
        self.expect_visible(step, ["start"])
        start_at = self.expect_place(step, "start", quiz_at)
        self.expect_active(step, "start", None, None)

        # Quiz 3: Custom still chosen, the Start button (row 2), then
        # File > New (row 9).
        # Back from the count box: forward, Tab would pass the Custom button,
        # which hands the focus straight back to the box.
        self.tab_to(BUTTON, "Start", "shift+Tab")
        key("Return")
        step = "row 2, quiz 3 started by the Start button, Custom"
        quiz_at = self.expect_quiz(step, start_at, pulled_back=False)
        self.answer_questions(1)
        self.menu("quiz", "File", "New")
        self.confirm_yes("row 9, File > New")
        step = "row 9, File > New confirmed"
        self.expect_visible(step, ["start"])
        start_at = self.expect_place(step, "start", quiz_at)
        self.expect_active(step, "start", None, None)

        # Quiz 4, left by the quiz window's close box (row 10).
        self.screen.wait("the focus on Start",
                         lambda: focus_is(self.screen.start(), BUTTON, "Start"))
        key("Return")
        step = "row 2, quiz 4 started"
        quiz_at = self.expect_quiz(step, start_at, pulled_back=False)
        self.desktop.request_close(self.window("quiz"))
        self.confirm_yes("row 10, quiz closed by its close box")
        step = "row 10, quiz close confirmed"
        self.expect_visible(step, ["start"])
        self.expect_place(step, "start", quiz_at)
        self.expect_active(step, "start", None, None)

        # The start window's close box, confirmed (row 6).
        self.quit_from_start()


def main(app, manager, work, dpi, monitors=""):
    global SCALE, MONITORS
    MONITORS = [tuple(int(v) for v in m.split(",")) for m in monitors.split(";") if m]
    probe = Desktop(0)
    late = manager.endswith("-late")
    if not late:
        wait_for(f"{manager} to manage the screen",
                 lambda: probe.manager_ready(frames=manager != "dwm"),
                 seen=lambda: "no window manager")
    if int(dpi) != 96:
        # What a desktop set to a larger scale writes for its programs.
        probe.root.change_property(probe.atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                   f"Xft.dpi:\t{dpi}\n".encode())
        probe.d.sync()
        SCALE = int(dpi) / 96
    with running(app, work) as program:
        player = Player(program, Desktop(program.pid), Screen(program.pid))
        try:
            if manager in ("silent", "unlisted"):
                player.play_silent(work, listed=manager == "silent")
            elif late:
                player.play_late(os.environ["LATE_MANAGER"].split())
            else:
                player.play()
        finally:
            print(f"\nOuter places measured under {manager} at Xft.dpi {dpi}:")
            for step, kind, place in player.places:
                print(f"  {step:<50} {kind:<8} {place[0]:>5}, {place[1]}")
    if PROBLEMS:
        raise Failure("\n      ".join(PROBLEMS))


if __name__ == "__main__":
    if len(sys.argv) not in (5, 6):
        sys.exit("usage: wm_desktop.py PROGRAM WINDOW_MANAGER WORK_FOLDER DPI [MONITORS]")
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)

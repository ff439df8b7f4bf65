"""A player at the keyboard, sitting at the real program in an X server.

Runs inside a D-Bus session on a display of its own (play_quiz.sh sets both
up). It reads the screen two ways: window positions and keyboard focus from
the X server, and what the windows say (labels, focus, enabled states) through
the screen-reader interface, AT-SPI. The katakana on screen is recognised the
way a player who knows them would: the pixels under the glyph view are matched
against the program's own glyph pictures.

The player chooses Easy, types a name, answers ten questions (seven right,
three wrong, in both accepted cases and in mixed case), reads the results,
goes back to the start window, starts a second quiz, answers one question and
quits through the quiz window's File > Exit: one question, and the program
ends.

The windows' title carries the program's version, which ctest hands in as
SORVEL_VERSION.
"""

import os
import struct
import subprocess
import sys
import time
from contextlib import contextmanager
from functools import cached_property

import gi
from Xlib import display as xdisplay
from Xlib.ext import damage

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

try:
    TITLE = "SORVEL-K v" + os.environ["SORVEL_VERSION"]
except KeyError:
    sys.exit("SORVEL_VERSION is not set: the version of the program under test, "
             "as ctest sets it")
WAIT = 20.0  # seconds any single wait may take before the test gives up
POLL = 0.05
PLAYER = "Aiko"
QUESTIONS = 10
WRONG_ON = {3, 6, 9}  # questions answered wrongly on purpose


class Failure(Exception):
    pass


# Checks that failed without stopping the game, reported at its end.
PROBLEMS = []


@contextmanager
def carry_on():
    """A check that fails inside is reported at the end; the game goes on,
    so one fault does not hide the ones after it."""
    try:
        yield
    except Failure as failure:
        log(f"FAIL: {failure}")
        PROBLEMS.append(str(failure))


T0 = time.monotonic()


def log(text):
    print(f"[{time.monotonic() - T0:6.2f}s] {text}", flush=True)


def run(*args, check=True):
    try:
        done = subprocess.run(args, capture_output=True, timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure(f"'{' '.join(args)}' did not finish within {WAIT:.0f} s")
    if check and done.returncode != 0:
        err = done.stderr.decode(errors="replace").strip()
        raise Failure(f"'{' '.join(args)}' failed ({done.returncode}): {err}")
    return done.stdout


def wait_for(what, probe, timeout=WAIT, seen=None):
    """Polls probe() until it returns something true; fails after timeout,
    telling what was awaited and, through seen(), what was found instead."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except (AttributeError, GLib.Error):
            value = None  # the window or control is not there (yet)
        if value:
            return value
        if time.monotonic() > deadline:
            try:
                found = seen() if seen else "nothing useful"
            except (AttributeError, GLib.Error) as error:
                found = f"nothing readable ({error})"
            raise Failure(f"waited {timeout:.0f} s for {what}; found {found}")
        time.sleep(POLL)


# --- The X server's view: windows, positions, focus --------------------------

def key(*keys):
    run("xdotool", "key", "--clearmodifiers", *keys)


def type_text(text):
    run("xdotool", "type", "--delay", "30", "--", text)


def visible_windows(title=TITLE):
    out = run("xdotool", "search", "--onlyvisible", "--name", "^" + title.replace(".", r"\.") + "$",
              check=False)
    return sorted(int(w) for w in out.split())


def geometry(window):
    """x, y, width, height of a window that has no frame around it."""
    out = run("xdotool", "getwindowgeometry", "--shell", str(window)).decode()
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def top_left(window):
    return geometry(window)[:2]


def centred(box, area):
    """Whether a box (x, y, width, height) stands in the middle of an area,
    to the half pixel that an odd difference of sizes leaves."""
    return all(abs(2 * box[i] + box[i + 2] - 2 * area[i] - area[i + 2]) <= 1 for i in (0, 1))


def focused_window():
    out = run("xdotool", "getwindowfocus", check=False).split()
    return int(out[0]) if out else None


class Repaints:
    """Where the program has drawn on one of its windows, as the X server
    reports it (the DAMAGE extension). A report comes once the pixels are on
    screen, so a grab taken after it shows them."""

    def __init__(self, window):
        self.display = xdisplay.Display()
        if not self.display.has_extension("DAMAGE"):
            raise Failure("the X server has no DAMAGE extension")
        self.display.damage_query_version()
        self.window = self.display.create_resource_object("window", window)
        self.window.damage_create(damage.DamageReportRawRectangles)
        self.display.sync()
        self.areas = []

    def _read(self):
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == self.display.extension_event.DamageNotify:
                self.areas.append((event.area.x, event.area.y,
                                   event.area.width, event.area.height))

    def forget(self):
        """From now on, only what is drawn after this counts."""
        self.display.sync()
        self._read()
        self.areas = []

    def drawn_over(self, x, y, width, height, wider_than=0):
        """Whether the program has drawn over this part of the screen since
        the last forget(), in an area wider than wider_than pixels."""
        self._read()
        origin = self.display.screen().root.translate_coords(self.window, 0, 0)
        x, y = x - origin.x, y - origin.y
        return any(ax < x + width and x < ax + aw and ay < y + height and y < ay + ah
                   and aw > wider_than
                   for ax, ay, aw, ah in self.areas)

    def close(self):
        self.display.close()


def expect_position(name, window, expected):
    with carry_on():
        wait_for(f"the {name} window's top-left corner at {expected}",
                 lambda: top_left(window) == expected,
                 timeout=2.0, seen=lambda: f"it at {top_left(window)}")


# --- The screen reader's view -----------------------------------------------

# Facts that never change for a control: its role, and its name unless it is
# a label. Everything else is read afresh at every poll, children too: the
# program gives a control a new accessible object when it takes the focus
# with a new description.
_fixed = {}


def fixed(acc, what, read):
    if (acc, what) not in _fixed:
        _fixed[(acc, what)] = read()
    return _fixed[(acc, what)]


# Roles are compared by AT-SPI's constants, never by their names: the names
# change between releases of libatspi (a push button is "push button" in
# 2.46 and "button" in 2.56).
BUTTON = Atspi.Role.PUSH_BUTTON
RADIO_BUTTON = Atspi.Role.RADIO_BUTTON
TEXT = Atspi.Role.TEXT
LABEL = Atspi.Role.LABEL
MENU_BAR = Atspi.Role.MENU_BAR
MENU_ITEM = Atspi.Role.MENU_ITEM
POPUP_MENU = Atspi.Role.POPUP_MENU
FOCUSABLE = {BUTTON, TEXT, RADIO_BUTTON, MENU_BAR, MENU_ITEM}


def role_name(role):
    """A role as the messages tell it, the same whatever the release."""
    return role.value_nick.replace("-", " ")


class Node:
    """One accessible object. Each property is read from the program on first
    use, so a Node tells the state at the moment of the poll that made it."""

    def __init__(self, acc):
        self.acc = acc

    @cached_property
    def role(self):
        return fixed(self.acc, "role", self.acc.get_role)

    @cached_property
    def name(self):
        def read():
            return self.acc.get_name() or ""
        return read() if self.role == LABEL else fixed(self.acc, "name", read)

    @cached_property
    def states(self):
        return self.acc.get_state_set()

    @property
    def focused(self):
        return self.states.contains(Atspi.StateType.FOCUSED)

    @property
    def enabled(self):
        return self.states.contains(Atspi.StateType.ENABLED)

    @property
    def checked(self):
        return self.states.contains(Atspi.StateType.CHECKED)

    @property
    def showing(self):
        return self.states.contains(Atspi.StateType.SHOWING)

    @cached_property
    def text(self):
        return Atspi.Text.get_text(self.acc, 0, -1)

    @cached_property
    def extents(self):
        e = self.acc.get_extents(Atspi.CoordType.SCREEN)
        return e.x, e.y, e.width, e.height

    @cached_property
    def children(self):
        def read():
            found = (self.acc.get_child_at_index(i) for i in range(self.acc.get_child_count()))
            return [c for c in found if c is not None]
        return [Node(c) for c in read()]

    def all(self):
        yield self
        if self.role == POPUP_MENU and not self.showing:
            return
        for c in self.children:
            yield from c.all()

    def find(self, role, name):
        """The first control of this role (any role if None) and name."""
        return next((n for n in self.all()
                     if (role is None or n.role == role) and n.name == name), None)

    def labels(self):
        return [n for n in self.all() if n.role == LABEL and n.name]

    def focus(self):
        """The innermost control with the keyboard focus."""
        focused = None
        for n in self.all():
            if n.role in FOCUSABLE and n.focused:
                focused = n
        return focused

    def describe(self):
        f = self.focus()
        return f"'{self.name}' ({role_name(self.role)}), focus on " + \
            (f"{role_name(f.role)} '{f.name}'" if f else "nothing")


class Screen:
    def __init__(self, pid):
        self.pid = pid
        self.app = None

    def windows(self):
        """The program's top-level windows that the screen reader lists."""
        try:
            if self.app is None:
                desktop = Atspi.get_desktop(0)
                desktop.clear_cache()  # the program may have joined since
                for app in (desktop.get_child_at_index(i)
                            for i in range(desktop.get_child_count())):
                    if app is not None and app.get_process_id() == self.pid:
                        # Read the live state every time, never a cached copy.
                        app.set_cache_mask(Atspi.Cache.NONE)
                        self.app = app
                        break
                else:
                    return []
            return [Node(w) for w in
                    (self.app.get_child_at_index(j) for j in range(self.app.get_child_count()))
                    if w is not None]
        except GLib.Error:
            return []

    def window(self, marker_role, marker_name):
        """The showing window holding the given control, or None."""
        for w in self.windows():
            if w.showing and w.find(marker_role, marker_name):
                return w
        return None

    def start(self):
        return self.window(RADIO_BUTTON, "Easy (10)")

    def quiz(self):
        return self.window(TEXT, "Your answer")

    def results(self):
        return self.window(BUTTON, "Close")

    def box(self, title):
        """The showing message or confirmation box of that title, or None."""
        for w in self.windows():
            if w.showing and w.name == title:
                return w
        return None

    def confirm(self):
        return self.box("Confirm")

    def describe(self):
        shown = [w.describe() for w in self.windows() if w.showing]
        return "windows: " + ("; ".join(shown) if shown else "none")

    def wait(self, what, probe, timeout=WAIT):
        return wait_for(what, probe, timeout, seen=self.describe)


def focus_is(window, role, name):
    f = window.focus() if window else None
    return f is not None and f.role == role and f.name == name


def answer_box_holds(quiz, text):
    return focus_is(quiz, TEXT, "Your answer") and quiz.find(TEXT, "Your answer").text == text


# --- Recognising the katakana ------------------------------------------------

def read_bmp(path):
    """An 8-bit palette BMP as packed RGB rows, top row first."""
    data = open(path, "rb").read()
    offset, header = struct.unpack_from("<II", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    colours = struct.unpack_from("<I", data, 46)[0] or 256
    if bits != 8 or compression != 0:
        raise Failure(f"{path}: not an uncompressed 8-bit picture")
    palette = [data[14 + header + 4 * i:14 + header + 4 * i + 3][::-1] for i in range(colours)]
    stride = (width + 3) & ~3
    rows = [data[offset + r * stride:offset + r * stride + width] for r in range(abs(height))]
    if height > 0:
        rows.reverse()
    return (width, abs(height)), b"".join(palette[p] for row in rows for p in row)


def load_glyphs(folder):
    glyphs = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".bmp"):
            glyphs[name[:-4]] = read_bmp(os.path.join(folder, name))
    if len(glyphs) != 66:
        raise Failure(f"{folder} holds {len(glyphs)} glyph pictures, not 66")
    return glyphs


def grab(x, y, width, height):
    ppm = run("import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
              "+repage", "-depth", "8", "ppm:-")
    fields = ppm.split(maxsplit=4)
    if fields[0] != b"P6" or (int(fields[1]), int(fields[2])) != (width, height):
        raise Failure("screen capture gave no picture of the expected size")
    return fields[4]


def reading_on_screen(screen, glyphs, repaints=None):
    """The reading of the glyph now shown in the quiz window. With repaints,
    only once the program has drawn over the glyph view since they were last
    forgotten: the same character drawn twice in a row looks no different,
    and the picture on screen may still be the one before."""
    size = next(iter(glyphs.values()))[0]
    by_pixels = {rgb: reading for reading, (_, rgb) in glyphs.items()}

    def probe():
        quiz = screen.quiz()
        view = quiz.find(None, "Katakana character to read") if quiz else None
        if not view or not view.extents:
            return None
        if repaints and not repaints.drawn_over(*view.extents):
            return None
        return by_pixels.get(grab(view.extents[0], view.extents[1], *size))

    return wait_for("a katakana from the glyph pictures, drawn anew in the quiz window's "
                    "glyph view", probe,
                    seen=lambda: "no new drawing there, or pixels matching none of the 66 "
                                 "pictures")


# --- The game -----------------------------------------------------------------

def answer_for(question, reading):
    """What the player types: right answers alternate between the lower-case
    and the upper-case reading; wrong ones are the reading in mixed case, or
    doubled for a one-letter reading."""
    if question in WRONG_ON:
        return reading[0] + reading[1:].lower() if len(reading) > 1 else reading.lower() * 2
    return reading.lower() if question % 2 else reading


def choose_easy_and_name(screen):
    """From the start window's Start button: Easy, the player's name, and
    back to Start, from the keyboard."""
    steps = [(["Tab"], RADIO_BUTTON, "Easy (10)"),
             (["space"], RADIO_BUTTON, "Easy (10)"),
             (["Tab"], TEXT, "Name"),
             (None, TEXT, "Name"),
             (["shift+Tab"], RADIO_BUTTON, "Easy (10)"),
             (["shift+Tab"], BUTTON, "Start")]
    for keys, role, name in steps:
        if keys:
            key(*keys)
        else:
            type_text(PLAYER)
            screen.wait(f"'{PLAYER}' in the name box",
                        lambda: (screen.start().find(TEXT, "Name").text == PLAYER))
        screen.wait(f"the focus on {role_name(role)} '{name}' after {keys or 'typing the name'}",
                    lambda: focus_is(screen.start(), role, name))
    if not screen.start().find(RADIO_BUTTON, "Easy (10)").checked:
        raise Failure("Space left the Easy radio button unselected")


def player_env(work, **extra):
    """The environment the players start the program in: X11, the
    screen-reader bridge on, and the session's own runtime folder."""
    return dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                XDG_RUNTIME_DIR=work, **extra)


@contextmanager
def running(app, work, env=None):
    """Runs the program for the block: its output goes to app.log and its
    process id to app.pid, which xsession.sh's clean-up reads; at the end it
    is stopped if it still runs."""
    with open(os.path.join(work, "app.log"), "wb") as out:
        program = subprocess.Popen([app], env=env or player_env(work), stdout=out,
                                   stderr=subprocess.STDOUT)
    with open(os.path.join(work, "app.pid"), "w") as f:
        f.write(str(program.pid))
    try:
        yield program
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        # Waited for: its number may now be another process's.
        os.remove(os.path.join(work, "app.pid"))


def play(app, glyph_folder, work):
    glyphs = load_glyphs(glyph_folder)
    with running(app, work) as program:
        drive(program, Screen(program.pid), glyphs)


def play_question(screen, glyphs, quiz_x, question, repaints=None):
    """Reads the katakana, types the answer the game plan gives, presses
    Enter and checks the verdict. Returns the reading and the verdict."""
    screen.wait(f"question {question}: an empty answer box with the focus",
                lambda: answer_box_holds(screen.quiz(), ""))
    if focused_window() != quiz_x:
        raise Failure(f"question {question}: X keyboard focus on {focused_window()}, "
                      f"not on the quiz window {quiz_x}")
    reading = reading_on_screen(screen, glyphs, repaints)
    typed = answer_for(question, reading)
    type_text(typed)
    screen.wait(f"question {question}: '{typed}' in the answer box",
                lambda: answer_box_holds(screen.quiz(), typed))
    key("Return")

    verdict = "Mistake" if question in WRONG_ON else "Correct"
    lines = [f"You entered: {typed}", f"Correct answer was: {reading}", verdict,
             f"{question}/{QUESTIONS}"]
    screen.wait(f"question {question}: the verdict with the focus on Next",
                lambda: focus_is(screen.quiz(), BUTTON, "Next"))
    quiz = screen.quiz()
    shown = [n.name for n in quiz.labels()]
    for line in lines:
        if line not in shown:
            raise Failure(f"question {question} ('{reading}' on screen, '{typed}' typed): "
                          f"expected the line '{line}', the window shows {shown}")
    if quiz.find(TEXT, "Your answer").enabled or quiz.find(BUTTON, "Check").enabled:
        raise Failure(f"question {question}: answer box or Check still enabled after "
                      "the verdict")
    log(f"question {question}: '{reading}', typed '{typed}': {verdict}")
    return reading, verdict


def drive(program, screen, glyphs):
    # The start window.
    start_x = wait_for("the start window to be mapped", lambda: visible_windows(),
                       seen=lambda: "no visible window")
    if len(start_x) != 1:
        raise Failure(f"{len(start_x)} windows titled '{TITLE}' at start-up, expected 1")
    start_x = start_x[0]
    start_at = top_left(start_x)
    log(f"start window {start_x:#x} at {start_at}")
    screen.wait("the start window with the focus on Start",
                lambda: focus_is(screen.start(), BUTTON, "Start"))
    wait_for("the X keyboard focus in the start window",
             lambda: focused_window() == start_x, seen=lambda: f"{focused_window()}")

    choose_easy_and_name(screen)
    key("Return")

    # The quiz window takes the start window's place.
    quiz_x = wait_for("the quiz window to be mapped",
                      lambda: [w for w in visible_windows() if w != start_x],
                      seen=lambda: f"visible: {visible_windows()}")[0]
    screen.wait("the quiz window with the focus in the answer box",
                lambda: focus_is(screen.quiz(), TEXT, "Your answer"))
    wait_for("the start window to disappear", lambda: start_x not in visible_windows(),
             seen=lambda: "it still visible")
    expect_position("quiz", quiz_x, start_at)
    quiz_at = top_left(quiz_x)
    log(f"quiz window {quiz_x:#x} at {quiz_at}")

    # Ten questions. From the second on, the new katakana is read only once
    # the program has drawn over the glyph view after Next.
    repaints = Repaints(quiz_x)
    right = wrong = 0
    for question in range(1, QUESTIONS + 1):
        reading, verdict = play_question(screen, glyphs, quiz_x, question,
                                         repaints if question > 1 else None)
        right += verdict == "Correct"
        wrong += verdict == "Mistake"
        repaints.forget()
        key("Return")

    # The results window, 50 pixels below the quiz window's top.
    results_x = wait_for("the results window to be mapped",
                         lambda: [w for w in visible_windows() if w not in (start_x, quiz_x)],
                         seen=lambda: f"visible: {visible_windows()}")[0]
    results = screen.wait("the results window with the focus on Close",
                          lambda: focus_is(screen.results(), BUTTON, "Close")
                          and screen.results())
    wait_for("the quiz and start windows to disappear",
             lambda: visible_windows() == [results_x], seen=lambda: f"{visible_windows()}")
    expect_position("results", results_x, (quiz_at[0], quiz_at[1] + 50))
    log(f"results window {results_x:#x} at {top_left(results_x)}")
    # The value lines stand one under another: name, questions, correct,
    # mistakes, score; each is named with the caption painted beside it.
    values = [n.name for n in sorted(results.labels(), key=lambda n: n.extents[1])]
    score = f"{round(right * 100 / QUESTIONS)}%"
    expected = [f"Name: {PLAYER}", f"Questions taken: {QUESTIONS}", f"Correct answers: {right}",
                f"Wrong answers: {wrong}", f"Percentage: {score}"]
    with carry_on():
        if values != expected:
            raise Failure(f"results show {values}, expected {expected}")
    log(f"results: {values}")

    # Close leads back to the start window, 50 pixels above the quiz window.
    key("Return")
    wait_for("the start window alone on screen", lambda: visible_windows() == [start_x],
             seen=lambda: f"visible: {visible_windows()}")
    expect_position("start", start_x, (quiz_at[0], quiz_at[1] - 50))
    log(f"start window back at {top_left(start_x)}")
    wait_for("the X keyboard focus in the start window",
             lambda: focused_window() == start_x, seen=lambda: f"{focused_window()}")

    # A second quiz of the same length, one question into it.
    screen.wait("the start window with the focus on Start",
                lambda: focus_is(screen.start(), BUTTON, "Start"))
    repaints.forget()
    key("Return")
    wait_for("the quiz window alone on screen", lambda: visible_windows() == [quiz_x],
             seen=lambda: f"visible: {visible_windows()}")
    play_question(screen, glyphs, quiz_x, 1, repaints)
    repaints.close()

    # File > Exit in the quiz window, confirmed with Enter: the program ends
    # with no other question.
    key("alt")
    for item in ("File", "New", "Exit"):
        screen.wait(f"{item} highlighted in the quiz window's menu",
                    lambda: focus_is(screen.quiz(), MENU_ITEM, item))
        key("Down" if item != "Exit" else "Return")
    box = screen.wait("the Confirm box", screen.confirm)
    # No window manager here: the box is its own frame, on the whole screen.
    with carry_on():
        box_x = wait_for("the Confirm box mapped", lambda: visible_windows("Confirm"),
                         seen=lambda: "none")[0]
        width, height = map(int, run("xdotool", "getdisplaygeometry").split())
        if not centred(geometry(box_x), (0, 0, width, height)):
            raise Failure(f"the Confirm box stands at {geometry(box_x)}, not in the middle of "
                          f"the {width} x {height} screen")
    question = [n.name for n in box.labels()]
    if "Are you really want to quit?" not in question:
        raise Failure(f"the Confirm box asks {question}")
    if not focus_is(box, BUTTON, "&Yes") and not focus_is(box, BUTTON, "Yes"):
        raise Failure(f"the Confirm box does not offer Yes first: {box.describe()}")
    key("Return")

    def ended():
        code = program.poll()
        if code is not None:
            return str(code)
        box = screen.confirm()
        asked = [n.name for n in box.labels()] if box else []
        if asked and "Are you really want to quit?" not in asked:
            raise Failure(f"after quitting was confirmed, the program asks {asked}")
        return None

    code = wait_for("the program to end", ended, seen=lambda: "it still running")
    if code != "0":
        raise Failure(f"the program exited with {code}")
    log("the program exited with 0")
    if PROBLEMS:
        raise Failure("\n      ".join(PROBLEMS))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: play_quiz.py PROGRAM GLYPH_FOLDER WORK_FOLDER")
    try:
        play(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)

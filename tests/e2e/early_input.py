"""A player who does not wait: input sent the moment the start window maps.

The program shows its start window first and makes its other four windows
once that window's first frame is out. Whatever arrives meanwhile must wait
until all five windows exist, or be refused; nothing may reach a window that
is not made yet. Each case starts the real program (play_quiz.py's session:
Xvfb, no window manager, the screen-reader bus), watches the X server for the
start window's map, and at that very moment sends:

  close          the window manager's close request (WM_DELETE_WINDOW): the
                 question is asked once, and Yes ends the program with 0;
  keys           keys through XTest, as typed: Shift+Tab to the name box,
                 "Ken", Tab to Start, Tab to Easy, Shift+Tab back to Start,
                 Enter: handled in that order once the windows exist, so the
                 quiz starts;
  screen reader  a screen reader's presses, over AT-SPI, of Easy and Start,
                 as early as the accessibility bus lets them through: either
                 refused while the start window takes no input, or handled
                 once the windows exist (the quiz starts); never a crash.
                 The start window takes no input only until its first frame
                 is out, before the bus lists it, so on the machines tried
                 (CI among them) the presses come once it takes input,
                 0.3 to 0.9 s after the start, and are handled; the refusal
                 is not reached there. Whether the other four windows were
                 made by the press the bus does not tell (it lists only the
                 windows on screen), and on these machines they were: the
                 case passes with the handlers' making-first switched off.
                 So it shows the presses of a real screen reader handled in
                 the real program, no more; a press while windows are still
                 missing is played by tst_startup's screenReaderPressesWait,
                 which holds their making back.

Usage: early_input.py PROGRAM WORK_FOLDER CASE
"""

import sys
import time

from Xlib import XK, X, display, protocol
from Xlib.ext import xtest

from play_quiz import (BUTTON, RADIO_BUTTON, TEXT, TITLE, WAIT, Atspi, Failure, Screen, focus_is,
                       log, running, wait_for)

# Keys as a quick player types them, each a list of key names pressed
# together.
KEYS = [["Shift_L", "Tab"], ["K"], ["e"], ["n"], ["Tab"], ["Tab"], ["Shift_L", "Tab"],
        ["Return"]]


class StartWindowWatch:
    """The X server's view of the moment the program maps its start window."""

    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()

    def mapped(self):
        """Blocks until a window with the program's title maps; returns it."""
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type == X.MapNotify:
                    window = event.window
                    try:
                        if window.get_wm_name() == TITLE:
                            return window
                    except Exception:  # noqa: BLE001 - gone again, or not ours
                        pass
            time.sleep(0.0005)
        raise Failure(f"no '{TITLE}' window mapped within {WAIT:.0f} s")

    def atom(self, name):
        return self.display.intern_atom(name)

    def close_request(self, window):
        event = protocol.event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.display.flush()

    def keys(self, window, keys):
        # No window manager gives the new window the keyboard: the player's
        # first click would. Here the keys follow at once.
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        for chord in keys:
            codes = [self.display.keysym_to_keycode(XK.string_to_keysym(name))
                     for name in chord]
            for code in codes:
                xtest.fake_input(self.display, X.KeyPress, code)
            for code in reversed(codes):
                xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.flush()


def press_as_screen_reader(screen):
    """Presses Easy and Start through AT-SPI as soon as the start window is
    listed; returns whether Start told the screen reader, just before, that
    it took input."""
    start = wait_for("the start window on the accessibility bus", screen.start,
                     seen=screen.describe)
    start_took_input = start.find(BUTTON, "Start").enabled
    for role, name in ((RADIO_BUTTON, "Easy (10)"), (BUTTON, "Start")):
        Atspi.Action.do_action(start.find(role, name).acc, 0)
    return start_took_input


def ended(program):
    code = program.poll()
    return None if code is None else str(code)


def run_case(app, work, case):
    watch = StartWindowWatch()
    with running(app, work) as program:
        screen = Screen(program.pid)
        window = watch.mapped()
        if case == "close":
            watch.close_request(window)
            log("close request sent as the start window mapped")
            box = screen.wait("the Confirm box", screen.confirm)
            asked = [n.name for n in box.labels()]
            if "Are you really want to quit?" not in asked:
                raise Failure(f"the Confirm box asks {asked}")
            screen.wait("Yes with the focus",
                        lambda: focus_is(screen.confirm(), BUTTON, "&Yes")
                        or focus_is(screen.confirm(), BUTTON, "Yes"))
            watch.keys(watch.display.create_resource_object(
                "window", watch.display.get_input_focus().focus.id), [["Return"]])
            code = wait_for("the program to end", lambda: ended(program),
                            seen=lambda: "it still running; " + screen.describe())
            if code != "0":
                raise Failure(f"the program exited with {code}")
            log("asked once; Yes ended the program with 0")
        elif case == "keys":
            watch.keys(window, KEYS)
            log("keys sent as the start window mapped")
            quiz = screen.wait("the quiz window, started by the keys",
                               lambda: screen.quiz() if screen.start() is None else None)
            screen.wait("the focus in the answer box",
                        lambda: focus_is(quiz, TEXT, "Your answer"))
            log("the keys were handled in order: the quiz started")
        elif case == "screen reader":
            took_input = press_as_screen_reader(screen)
            log("pressed Easy and Start through AT-SPI; Start said it "
                + ("took input" if took_input else "took no input yet"))
            time.sleep(0.2)
            if ended(program) is not None:
                raise Failure(f"the program ended ({ended(program)}) right after the "
                              "presses: one reached a window not made yet")
            if took_input:
                # Pressed once the windows existed: the presses are handled.
                screen.wait("the quiz window, started by the presses",
                            lambda: focus_is(screen.quiz(), TEXT, "Your answer"))
            else:
                # Refused, as the screen reader was told: the start window
                # takes input again, with nothing chosen.
                start = screen.wait("the start window taking input, the focus on Start",
                                    lambda: (lambda w: w if focus_is(w, BUTTON, "Start")
                                             and w.find(BUTTON, "Start").enabled
                                             else None)(screen.start()))
                if start.find(RADIO_BUTTON, "Easy (10)").checked:
                    raise Failure("a press refused while the start window took no input "
                                  "chose Easy all the same")
            if ended(program) is not None:
                raise Failure(f"the program ended ({ended(program)}) after the presses")
            log("the presses did what the screen reader was told")
        else:
            raise Failure(f"no such case: {case}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: early_input.py PROGRAM WORK_FOLDER CASE")
    try:
        run_case(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)

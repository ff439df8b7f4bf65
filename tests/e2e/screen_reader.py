"""A keyboard-only player who listens to a screen reader, at the real program.

Runs inside the D-Bus session and on the display that screen_reader.sh sets
up. At each moment a screen reader speaks of (the focus coming to a
control) the player reads through AT-SPI what the focused control tells it:
its role, name and description. With --orca, Orca itself runs in the session
too, and the player also waits for Orca's own words in its log.

The game: on the start window, Custom by the arrow keys (the focus moves on
into the count box), a count of 2, the name by Shift+Tab, Shift+Tab back to
Custom and Up to Extreme (66), Down to Custom again, Enter. Then two
questions, one right and one wrong, each judged with Enter and left with
Enter on Next, and the results window.
"""

import os
import re
import signal
import subprocess
import sys
import time

from play_quiz import (BUTTON, PLAYER, RADIO_BUTTON, TEXT, Failure, Repaints, Screen, focus_is,
                       key, load_glyphs, log, reading_on_screen, role_name, running, type_text,
                       visible_windows, wait_for)

QUESTIONS = 2


def description(node):
    return node.acc.get_description() or ""


def focused(screen, window, role, name, described=None):
    """Waits for the focus on the control of that role and name in the window
    (a Screen method's name), with that description when one is given, and
    returns the control."""
    def probe():
        w = getattr(screen, window)()
        f = w.focus() if w else None
        if f is None or f.role != role or f.name != name:
            return None
        if described is not None and description(f) != described:
            return None
        return f

    def seen():
        w = getattr(screen, window)()
        f = w.focus() if w else None
        return (f"focus on {role_name(f.role)} '{f.name}' described '{description(f)}'" if f
                else screen.describe())

    what = f"the focus on {role_name(role)} '{name}'" + \
        (f" described '{described}'" if described is not None else "")
    return wait_for(what, probe, seen=seen)


def spoken(text):
    """Words as said, without the full stops that end sentences."""
    return re.sub(r"\.(?=\s|$)", "", text).strip()


def role_said(node):
    """The name Orca gives the control's role: the one AT-SPI gives it,
    which differs between releases (a button is "push button" in libatspi
    2.46 and "button" in 2.56)."""
    return node.acc.get_localized_role_name()


class Orca:
    """Orca, started in the session, and what it has said so far."""

    SAID = re.compile(r"SPEECH OUTPUT: '(.*)'(\s*\{[^{}]*\})?\s*$")
    READY = "READY: Orca's event loop runs"  # orca_logged.py writes it

    def __init__(self, here, work):
        self.log_path = os.path.join(work, "orca.log")
        preferences = os.path.join(work, "orca-preferences")
        os.makedirs(preferences, exist_ok=True)
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"), XDG_RUNTIME_DIR=work)
        with open(os.path.join(work, "orca-launch.log"), "wb") as out:
            self.process = subprocess.Popen(
                [sys.executable, os.path.join(here, "orca_logged.py"), self.log_path, preferences],
                env=env, stdout=out, stderr=subprocess.STDOUT)
        self.heard = 0  # utterances already matched
        wait_for("Orca to start listening",
                 lambda: self.process.poll() is None and self.READY in self._text().splitlines(),
                 seen=lambda: f"Orca {'running' if self.process.poll() is None else 'ended'}")

    def _text(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def utterances(self):
        return [m.group(1) for m in map(self.SAID.search, self._text().splitlines()) if m]

    def says(self, *lines):
        """Waits until Orca has said these lines one after another, after
        what it was heard saying before, and returns the utterances. Its
        releases cut the same words into utterances differently (43 says
        "Extreme (66)", then "selected radio button"; 48 says "Extreme (66)
        selected radio button.") and end sentences with a full stop or not:
        what counts is a run of whole utterances that together say the lines
        in order and nothing else, whatever their full stops."""
        wanted = spoken(" ".join(lines))

        def probe():
            said = [spoken(u) for u in self.utterances()]
            for first in range(self.heard, len(said)):
                run = said[first]
                for last in range(first, len(said)):
                    if last > first:
                        run += " " + said[last]
                    if run == wanted:
                        self.heard = last + 1
                        return said[first:last + 1]
                    if not wanted.startswith(run + " "):
                        break
            return None

        found = wait_for(f"Orca to say {lines}", probe,
                         seen=lambda: f"it said {self.utterances()[self.heard:]}")
        log(f"Orca said: {found}")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def choose_length(screen, orca):
    """Custom and back to Extreme by the keyboard alone, then Custom with a
    count of 2 and the player's name."""
    focused(screen, "start", BUTTON, "Start")
    key("Tab")
    focused(screen, "start", RADIO_BUTTON, "Easy (10)")
    for _ in range(4):
        key("Down")
    count = focused(screen, "start", TEXT, "Number of questions")
    if orca:
        orca.says(f"Number of questions {role_said(count)}")
    type_text(str(QUESTIONS))
    key("shift+Tab")
    focused(screen, "start", BUTTON, "Start")
    key("shift+Tab")
    focused(screen, "start", TEXT, "Name")
    type_text(PLAYER)
    # Back into the lengths: the focus stays on Custom, and Up chooses the
    # length above it.
    key("shift+Tab")
    focused(screen, "start", RADIO_BUTTON, "Custom")
    key("Up")
    extreme = focused(screen, "start", RADIO_BUTTON, "Extreme (66)")
    if not extreme.checked:
        raise Failure("Up from Custom moved the focus to Extreme (66) without choosing it")
    if orca:
        orca.says("Extreme (66)", f"selected {role_said(extreme)}")
    key("Down")
    count = focused(screen, "start", TEXT, "Number of questions")
    if count.text != str(QUESTIONS):
        raise Failure(f"the count box holds '{count.text}' after Custom was chosen again")
    key("Return")


def play(app, glyph_folder, work, with_orca):
    here = os.path.dirname(os.path.abspath(__file__))
    glyphs = load_glyphs(glyph_folder)
    orca = Orca(here, work) if with_orca else None
    try:
        with running(app, work) as program:
            drive(Screen(program.pid), glyphs, orca)
    finally:
        if orca:
            orca.stop()


def drive(screen, glyphs, orca):
    wait_for("the start window on the accessibility bus", screen.start,
             seen=screen.describe)
    choose_length(screen, orca)

    repaints = None
    right = 0
    for question in range(1, QUESTIONS + 1):
        asked = f"Question {question} of {QUESTIONS}"
        answer = focused(screen, "quiz", TEXT, "Your answer", asked)
        if orca:
            orca.says(f"Your answer {role_said(answer)}", asked)
        if repaints is None:
            # The quiz window is the only one on screen now.
            repaints = Repaints(visible_windows()[0])
            reading = reading_on_screen(screen, glyphs)
        else:
            reading = reading_on_screen(screen, glyphs, repaints)
        picture = screen.quiz().find(None, "Katakana character to read")
        if picture is None or description(picture):
            raise Failure("the glyph view is not named 'Katakana character to read' alone: "
                          f"described '{description(picture) if picture else ''}'")

        typed = reading.lower() if question == 1 else "qq"
        verdict = "Correct" if question == 1 else "Mistake"
        right += question == 1
        type_text(typed)
        wait_for(f"'{typed}' in the answer box",
                 lambda: focus_is(screen.quiz(), TEXT, "Your answer")
                 and screen.quiz().focus().text == typed)
        key("Return")
        judged = (f"{verdict}. You entered: {typed}. Correct answer was: {reading}. "
                  f"{question} of {QUESTIONS} answered.")
        next_button = focused(screen, "quiz", BUTTON, "Next", judged)
        if orca:
            orca.says(f"Next {role_said(next_button)}", judged)
        log(f"question {question}: '{reading}', typed '{typed}': {verdict}")
        repaints.forget()
        key("Return")
    repaints.close()

    wrong = QUESTIONS - right
    score = f"{round(right * 100 / QUESTIONS)}%"
    result = (f"Name: {PLAYER}. Questions taken: {QUESTIONS}. Correct answers: {right}. "
              f"Wrong answers: {wrong}. Percentage: {score}.")
    close = focused(screen, "results", BUTTON, "Close", result)
    if orca:
        orca.says(f"Close {role_said(close)}", result)
    # Each value is named with the caption painted beside it.
    values = [n.name for n in sorted(screen.results().labels(), key=lambda n: n.extents[1])]
    expected = [f"Name: {PLAYER}", f"Questions taken: {QUESTIONS}", f"Correct answers: {right}",
                f"Wrong answers: {wrong}", f"Percentage: {score}"]
    if values != expected:
        raise Failure(f"the results window's labels are named {values}, expected {expected}")
    log(f"results: {values}")


if __name__ == "__main__":
    args = sys.argv[1:]
    with_orca = "--orca" in args
    args = [a for a in args if a != "--orca"]
    if len(args) != 3:
        sys.exit("usage: screen_reader.py [--orca] PROGRAM GLYPH_FOLDER WORK_FOLDER")
    started = time.monotonic()
    try:
        play(*args, with_orca)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)
    log(f"done in {time.monotonic() - started:.1f} s")

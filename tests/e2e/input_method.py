"""A learner with a Japanese input method switched on, at the real program.

Runs inside the desktop session that input_method.sh sets up: mozc in
hiragana mode through ibus or fcitx5. First a bare line edit shows that the
input method composes (`ka` and Enter give か); then, in the program, the
player

- clicks the name box, types `tanaka` and Enter: the name box holds たなか;
- empties it, types `tanaka` again and, with the name still composing,
  clicks Custom: the name box holds たなか, the composition kept;
- types `12` in the count box and presses Enter: a quiz of 12 starts;
- reads two katakana and types their romaji: the answer box holds the
  letters as typed, and the first Enter judges them "Correct".

Each step logs what the box held, so a failing run tells what the input
method made of the keys.
"""

import os
import subprocess
import sys

from play_quiz import (BUTTON, PROBLEMS, RADIO_BUTTON, TEXT, WAIT, Failure, Repaints, Screen,
                       answer_box_holds, carry_on, focus_is, focused_window, grab, key,
                       load_glyphs, log, reading_on_screen, run, type_text, visible_windows,
                       wait_for)

FRAMEWORK = os.environ.get("FRAMEWORK", "")
PROBE_TITLE = "Input method probe"
NAME_TYPED, NAME_KEPT = "tanaka", "たなか"
COUNT = 12
QUESTIONS_PLAYED = 2


def program_env(work):
    return dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                XDG_RUNTIME_DIR=os.environ.get("XDG_RUNTIME_DIR", work))


def patience():
    """How long a wait may take: once a check has failed, the run fails
    anyway, and the checks after it only tell what else went wrong."""
    return 5.0 if PROBLEMS else WAIT


def wait_listening(what):
    """Until the input method composes in the focused box. fcitx5's Qt
    frontend makes a window's input context only after the window has come
    up, and keys typed before that pass it by. Under ibus, keys typed as soon
    as a window has the focus reached the input method in every run here."""
    if FRAMEWORK == "fcitx5":
        wait_for(f"fcitx5 switched on in {what} (fcitx5-remote: 2)",
                 lambda: run("fcitx5-remote", check=False).strip() == b"2",
                 seen=lambda: f"fcitx5-remote: {run('fcitx5-remote', check=False).strip()}")


def click(node):
    x, y, width, height = node.extents
    run("xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2),
        "click", "1")


def prove_input_method(probe, work):
    """ka and Enter in a bare line edit: か when the input method composes,
    the letters themselves when it passes keys through."""
    out_path = os.path.join(work, "probe.out")
    with open(out_path, "wb") as out, open(os.path.join(work, "probe.log"), "wb") as err:
        process = subprocess.Popen([probe], env=program_env(work), stdout=out, stderr=err)
    try:
        window = wait_for("the probe's window to be mapped",
                          lambda: visible_windows(PROBE_TITLE), seen=lambda: "none")[0]
        wait_for("the X keyboard focus on the probe's window",
                 lambda: focused_window() == window, seen=lambda: f"{focused_window()}")
        wait_listening("the probe's line edit")
        type_text("ka")
        key("Return")

        def committed():
            with open(out_path, encoding="utf-8") as f:
                return f.read().split()
        lines = wait_for("text in the probe's line edit after 'ka' and Enter", committed,
                         seen=lambda: "the line edit empty")
        if lines[0] != "か":
            raise Failure(f"the input method passes keys through: 'ka' and Enter gave "
                          f"{lines} in a bare line edit, not ['か']; is mozc's server running?")
        log(f"{FRAMEWORK} with mozc composes: 'ka' and Enter gave "
            f"'{lines[0]}' in a bare line edit")
    finally:
        process.kill()
        process.wait()


def text_end(node):
    """The rightmost column of dark pixels inside a text box: where its text
    ends, give or take the text cursor standing after it."""
    x, y, width, height = node.extents
    x, y, width, height = x + 2, y + 2, width - 4, height - 4
    pixels = grab(x, y, width, height)
    dark = [column for row in range(height) for column in range(width)
            if sum(pixels[3 * (row * width + column):3 * (row * width + column) + 3]) < 384]
    return max(dark, default=-1)


def name_and_count(screen, start_x):
    """The name left composing, then Custom clicked, 12 typed and Enter.
    Returns the length of the quiz that started."""
    start = screen.start()

    def name_text():
        return screen.start().find(TEXT, "Name").text
    click(start.find(TEXT, "Name"))
    screen.wait("the focus in the name box", lambda: focus_is(screen.start(), TEXT, "Name"))
    wait_listening("the name box")
    type_text(NAME_TYPED)
    key("Return")
    wait_for(f"'{NAME_KEPT}' in the name box after '{NAME_TYPED}' and Enter",
             lambda: name_text() == NAME_KEPT, seen=lambda: f"'{name_text()}'")
    log(f"name box after '{NAME_TYPED}' and Enter: '{name_text()}'")
    # Where the name ends on screen: a composition drawn as far has taken
    # every key, and only then does the player click elsewhere.
    end = wait_for(f"'{NAME_KEPT}' drawn in the name box",
                   lambda: max(text_end(start.find(TEXT, "Name")), 0),
                   seen=lambda: "the box blank")
    key("ctrl+a", "BackSpace")
    wait_for("the name box emptied", lambda: name_text() == "",
             seen=lambda: f"'{name_text()}'")
    type_text(NAME_TYPED)
    wait_for(f"'{NAME_TYPED}' composed and drawn as far as '{NAME_KEPT}' was",
             lambda: abs(text_end(start.find(TEXT, "Name")) - end) <= 2,
             seen=lambda: f"the drawing ending at column {text_end(start.find(TEXT, 'Name'))}, "
                          f"not {end}")
    log(f"name box while '{NAME_TYPED}' composes: '{name_text()}', drawn to column "
        f"{text_end(start.find(TEXT, 'Name'))} ('{NAME_KEPT}' was drawn to {end})")
    click(start.find(RADIO_BUTTON, "Custom"))
    with carry_on():
        wait_for(f"'{NAME_KEPT}' in the name box after the click on Custom",
                 lambda: name_text() == NAME_KEPT, seen=lambda: f"'{name_text()}'")
    log(f"name box after the click on Custom: '{name_text()}'")

    def count_text():
        return screen.start().find(TEXT, "Number of questions").text
    screen.wait("the focus in the count box",
                lambda: focus_is(screen.start(), TEXT, "Number of questions"))
    type_text(str(COUNT))
    with carry_on():
        screen.wait(f"'{COUNT}' in the count box", lambda: count_text() == str(COUNT),
                    timeout=patience())
    log(f"count box after typing '{COUNT}': '{count_text()}'")
    key("Return")
    with carry_on():
        screen.wait("the quiz window after Enter in the count box", screen.quiz,
                    timeout=patience())
        return COUNT
    log(f"count box after Enter: '{count_text()}'; no quiz started. Easy and Start instead")
    click(screen.start().find(RADIO_BUTTON, "Easy (10)"))
    click(screen.start().find(BUTTON, "Start"))
    screen.wait("the quiz window after Easy and Start", screen.quiz)
    return 10


def answer(screen, glyphs, length, question, repaints):
    """Reads the katakana, types its romaji and presses Enter once."""
    screen.wait(f"question {question}: an empty answer box with the focus",
                lambda: answer_box_holds(screen.quiz(), ""))
    reading = reading_on_screen(screen, glyphs, repaints)
    typed = reading.lower()

    def held():
        return screen.quiz().find(TEXT, "Your answer").text
    type_text(typed)
    with carry_on():
        screen.wait(f"question {question}: '{typed}' in the answer box",
                    lambda: answer_box_holds(screen.quiz(), typed), timeout=patience())
    log(f"question {question}: '{reading}' on screen, answer box after typing '{typed}': "
        f"'{held()}'")
    key("Return")
    lines = [f"You entered: {typed}", "Correct", f"{question}/{length}"]
    try:
        screen.wait(f"question {question}: the verdict after the first Enter",
                    lambda: focus_is(screen.quiz(), BUTTON, "Next"),
                    timeout=patience())
    except Failure:
        log(f"question {question}: no verdict after the first Enter; the answer box holds "
            f"'{held()}'")
        raise
    shown = [n.name for n in screen.quiz().labels()]
    missing = [line for line in lines if line not in shown]
    if missing:
        raise Failure(f"question {question}: '{typed}' typed and Enter; the quiz window "
                      f"shows {shown}, not {missing}")
    log(f"question {question}: the first Enter judged it: {shown}")


def play(app, probe, glyph_folder, work):
    prove_input_method(probe, work)
    glyphs = load_glyphs(glyph_folder)
    with open(os.path.join(work, "app.log"), "wb") as out:
        program = subprocess.Popen([app], env=program_env(work), stdout=out,
                                   stderr=subprocess.STDOUT)
    screen = Screen(program.pid)
    try:
        start_x = wait_for("the start window to be mapped", lambda: visible_windows(),
                           seen=lambda: "no visible window")[0]
        screen.wait("the start window with the focus on Start",
                    lambda: focus_is(screen.start(), BUTTON, "Start"))
        wait_for("the X keyboard focus in the start window",
                 lambda: focused_window() == start_x, seen=lambda: f"{focused_window()}")
        length = name_and_count(screen, start_x)
        quiz_x = wait_for("the quiz window to be mapped",
                          lambda: [w for w in visible_windows() if w != start_x],
                          seen=lambda: f"visible: {visible_windows()}")[0]
        repaints = Repaints(quiz_x)
        for question in range(1, QUESTIONS_PLAYED + 1):
            answer(screen, glyphs, length, question, repaints if question > 1 else None)
            repaints.forget()
            key("Return")
        repaints.close()
    except Failure as failure:
        PROBLEMS.append(str(failure))
    finally:
        program.kill()
        program.wait()
    if PROBLEMS:
        raise Failure("\n      ".join(PROBLEMS))
    log("every box took the keys as a learner with mozc switched on means them")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: input_method.py PROGRAM PROBE GLYPH_FOLDER WORK_FOLDER")
    try:
        play(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)

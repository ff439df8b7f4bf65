"""What a screen reader finds of the program in a GNOME session.

Under GNOME, Qt loads its GTK platform theme, and GTK would register an
application of its own on the accessibility bus beside Qt's: a screen reader
would then list two applications for the program, one of them empty. Runs
inside the D-Bus session and on the display that gnome_a11y.sh sets up.
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from play_quiz import (TITLE, WAIT, Failure, key, log, player_env, running,  # noqa: E402
                       wait_for)


def applications(pid):
    """The applications on the accessibility bus that belong to the process,
    each with the names of its top-level windows."""
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    found = []
    for app in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count())):
        try:
            if app is None or app.get_process_id() != pid:
                continue
            windows = (app.get_child_at_index(j) for j in range(app.get_child_count()))
            found.append((app.get_name(), [w.get_name() for w in windows if w is not None]))
        except GLib.Error:
            continue
    return found


def showing(pid, window):
    """The program's applications, once one of them lists the window."""
    return wait_for(f"the '{window}' window on the accessibility bus",
                    lambda: (lambda apps: any(window in names for _, names in apps) and apps)(
                        applications(pid)),
                    seen=lambda: f"{applications(pid)}")


def only_one(step, found):
    log(f"{step}: applications of the program's process: {found}")
    if len(found) != 1:
        raise Failure(f"{step}: a screen reader lists {len(found)} applications for the "
                      f"program, (name, windows) {found}; expected one")


def main(app, work):
    env = player_env(work, XDG_CURRENT_DESKTOP="GNOME")
    env.pop("QT_QPA_PLATFORMTHEME", None)
    env.pop("NO_AT_BRIDGE", None)
    with running(app, work, env) as program:
        # Each toolkit registers as its application object is made: GTK's
        # inside the theme that Qt loads, then Qt's, then Qt's windows.
        only_one("start-up", showing(program.pid, TITLE))
        # The program at work: File > Exit asks for confirmation in a box.
        key("alt")
        key("Down")
        key("Return")
        only_one("the quit confirmation", showing(program.pid, "Confirm"))
        key("Return")
        if program.wait(timeout=WAIT) != 0:
            raise Failure(f"the program exited with {program.returncode}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: gnome_a11y.py PROGRAM WORK_FOLDER")
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        sys.exit(1)

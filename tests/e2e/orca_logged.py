"""Starts Orca, the GNOME screen reader, for a test, and writes down what it
would say. Usage: orca_logged.py LOG PREFERENCES_FOLDER

Orca runs without a speech server and without braille: it then writes every
utterance to its debug log as a line "SPEECH OUTPUT: '...'". The log is
written line by line, so that a player can wait for an utterance as soon as
it is said. Its preferences are read from a folder of the test's own.

Once Orca has set itself up and its event loop runs (it then hears every
event it listens for), a line READY is written to the log. Orca's own start-up
messages differ between its releases (43 logs "Startup complete", 48 does
not), so the line is written here, from the loop Orca enters last.

Orca's own launcher refuses to start while the same user runs Orca anywhere
on the machine (it looks for processes named orca): a developer's own screen
reader would fail the test. This start leaves that check out; the Orca
started here listens only to the test's own session bus.
"""

import shutil
import sys

if len(sys.argv) != 3:
    sys.exit("usage: orca_logged.py LOG PREFERENCES_FOLDER")
log_path, preferences = sys.argv[1:]

launcher = shutil.which("orca")
if launcher is None:
    sys.exit("orca is missing; run scripts/setup.sh")
with open(launcher, encoding="utf-8") as source:
    code = compile(source.read(), launcher, "exec")
orca_launcher = {"__name__": "orca_launcher", "__file__": launcher}
exec(code, orca_launcher)  # defines the launcher's functions; starts nothing

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from orca import debug  # noqa: E402  (the launcher sets up the import path)

READY = "READY: Orca's event loop runs"


def event_loop_then_ready(run_loop=Atspi.event_main):
    """Orca's last step of its start-up, in every release: AT-SPI's event
    loop, entered once everything Orca listens for is registered. The line
    goes out from inside the loop, once it runs."""
    def ready():
        debug.debugFile.write(READY + "\n")
        return GLib.SOURCE_REMOVE

    GLib.idle_add(ready)
    run_loop()


Atspi.event_main = event_loop_then_ready

orca_launcher["otherOrcas"] = lambda: []
debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(log_path, "w", encoding="utf-8", buffering=1)
sys.argv = ["orca", "--disable", "speech", "--disable", "braille", "--user-prefs", preferences]
sys.exit(orca_launcher["main"]())

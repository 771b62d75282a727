"""Starts Orca (its own start script, /usr/bin/orca) for one test session: ORCA_ARGS...

Orca's start script allows one Orca per user on the whole machine: it refuses to start while
another process named "orca" runs, and --replace kills every one of them, the test sessions
of others included. Each test session has its own D-Bus and AT-SPI bus, so its Orca disturbs
no other: this runs the script's main() without that check and without taking the name "orca".
"""

import os
import sys

SCRIPT = "/usr/bin/orca"
# This folder holds the tests' orca.py, which would stand in for Orca's own package.
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path = [p for p in sys.path if os.path.abspath(p or ".") != HERE]

with open(SCRIPT, encoding="utf-8") as f:
    code = compile(f.read(), SCRIPT, "exec")
namespace = {"__name__": "orca_for_one_session", "__file__": SCRIPT}
exec(code, namespace)
# Orca 51 and later keep their settings in GSettings and read no orca-customizations.py: a
# setting the test asked for (orca.start(settings=...)) is set on its presenter at run time.
if os.environ.get("QV_ORCA_SPEAK_POSITIONS") == "1":
    try:
        from orca import speech_presenter  # noqa: E402

        speech_presenter.get_presenter().set_speak_position_in_set(True)
    except (ImportError, AttributeError):
        pass  # an older Orca: its customizations file has the setting
# The check and the renaming by their names in Orca up to 48 and from 51 on (other_orcas,
# set_process_name): left in, Orca 51 refused to start while any process of the user's named
# "orca" ran, another test session's or the desktop's own.
namespace["otherOrcas"] = namespace["other_orcas"] = lambda: []
namespace["setProcessName"] = lambda name: None
namespace["set_process_name"] = lambda name: True
sys.argv = ["orca", *sys.argv[1:]]
sys.exit(namespace["main"]())

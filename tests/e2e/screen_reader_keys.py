#!/usr/bin/python3
"""Keys typed while a screen reader listens to the keyboard and answers late: a stand-in for
one (lib/slow_listener.py) answers every key after 0.3 s, later than Qt's AT-SPI bridge waits
(100 ms), and keeps q for itself. Typed into the menu tree's text box, a, q and b leave "ab":
the key kept never reaches the program, the others come in order. Run without
screen-reader-keys, Qt's bridge gives up on the answers and hands the keys on: q is typed too.

usage (inside tests/e2e/lib/session.sh): screen_reader_keys.py PROGRAM
"""

import os
import subprocess
import time

import atspi
import e2e
import ui
import x11
from menutree import MenuTree, start

ANSWER_AFTER = 0.3


def test(t: e2e.Test) -> None:
    t.step("a screen reader that answers each key late and keeps q")
    listener = subprocess.Popen(
        [os.environ.get("QV_E2E_PYTHON", "/usr/bin/python3"),
         os.path.join(os.path.dirname(__file__), "lib", "slow_listener.py"), "q",
         str(ANSWER_AFTER)],
        stdout=subprocess.PIPE, text=True)
    try:
        t.check_equal(listener.stdout.readline().strip(), "listening", "the listener")
        t.step("the menu tree window opens; its text box has the focus")
        prog, wid, frame, scr = start(t)
        ui.choose(scr, frame, "主演/主演1/歌曲", settle=0)
        mt = MenuTree(t, prog, frame, scr)
        scr.click(mt.text, settle=0)
        prog.wait(lambda: atspi.has_state(mt.text, "focused"), 5,
                  what="the text box to have focus")
        t.step("a, q, b typed: the screen reader keeps q, the others arrive in order")
        with t.fault("screen-reader-keys", "keys answered later than Qt's bridge waits"):
            # Apart enough that no answer waits longer than the program's bound for a registry
            # that has hung (1.5 s), which lets keys go on unheld.
            x11.type_text("aqb", delay_ms=400, settle=0)
            prog.wait(lambda: "".join(mt.text_lines()) == "ab", 3 * 6 * ANSWER_AFTER + 5,
                      what=f"the text to read 'ab' (now {mt.text_lines()!r})")
            time.sleep(2 * ANSWER_AFTER)
            t.check_equal("".join(mt.text_lines()), "ab", "the text, the kept key left out")
        x11.close(wid)
        t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")
    finally:
        listener.terminate()
        answers = listener.communicate(timeout=5)[0].strip()
        print(f"[{t.name}]    the listener: {answers.splitlines()}", flush=True)


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""The frame's own keys with the Orca screen reader running, checked by what Orca says: Alt+-
opens the active sheet's control menu with its first entry that can be chosen lit and said, the
arrow keys go on through it, Escape goes back to the sheet; Window > More Windows... says which
window is the current one. Orca's wording differs between
releases (a full stop or none after a name): the checks hold the words, not the punctuation.

usage (inside tests/e2e/lib/session.sh): screen_reader_frame.py PROGRAM
"""

import re

import e2e
from screen_reader import Reader, open_sheet


def said(words: str):
    """An utterance that is exactly `words`, with or without a closing full stop."""
    pattern = re.compile("^" + re.escape(words) + r"\.?$")
    return lambda line: pattern.match(line) is not None


def test(t: e2e.Test) -> None:
    r = Reader(t)
    try:
        t.step("Alt+- names the control menu's first entry; Down the next; Escape the sheet")
        open_sheet(r, 1, 1)
        sheet = said("Untitled for Sheet 1:1 frame")
        for round in (1, 2):
            r.say("alt+minus", said("Move"), what=f"Alt+- #{round}: Move, the first entry lit")
            r.say("Down", said("Size"), what=f"Down #{round}: Size")
            r.say("Escape", sheet, what=f"Escape #{round}: back on the sheet")

        t.step("More Windows... names the list and then its current window, the active sheet")
        for n in range(2, 11):
            r.say("alt+f n Return", said(f"Untitled for Sheet 1:{n} frame"),
                  what=f"File > New > Untitled for Sheet 1, #{n}")
        r.orca.wait_idle(quiet=1.5, timeout=20.0)
        heard = r.say("alt+w m", lambda line: line.startswith("List with 10 items"),
                      said("Untitled for Sheet 1:10"), what="Alt+W, M: the list and its current window")
        lines = heard.settle(quiet=1.5)
        t.check(lines.index(next(l for l in lines if l.startswith("List with 10 items")))
                < lines.index(next(l for l in lines if said("Untitled for Sheet 1:10")(l))),
                "the current window is said after the list", str(lines))
        r.say("Escape", said("Untitled for Sheet 1:10 frame"), what="Escape: back on the sheet")
    finally:
        r.stop()


e2e.main(test, name="screen_reader_frame")

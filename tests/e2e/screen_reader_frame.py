#!/usr/bin/python3
"""The frame's own keys with the Orca screen reader running, checked by what Orca says: Alt+-
opens the active sheet's control menu with its first entry that can be chosen lit and said, the
arrow keys go on through it, Escape goes back to the sheet. Orca's wording differs between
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
    finally:
        r.stop()


e2e.main(test, name="screen_reader_frame")

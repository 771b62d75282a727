#!/usr/bin/python3
"""The frame's own keys with the Orca screen reader running, checked by what Orca says: Alt+-
opens the active sheet's control menu, named after the sheet, with its first entry that can be
chosen lit and said (and the frame not named again, as if the user had gone to it), the arrow
keys go on through it, Escape goes back to the sheet, said once; its Maximize, Restore and
Minimize say the sheet's new state; Window > More Windows... says which
window is the current one. Orca's wording differs between
releases (a full stop or none after a name): the checks hold the words, not the punctuation.

usage (inside tests/e2e/lib/session.sh): screen_reader_frame.py PROGRAM
"""

import re

import e2e
import orca
from screen_reader import FRAME, Reader, open_sheet


def said(words: str):
    """An utterance that is exactly `words`, with or without a closing full stop."""
    pattern = re.compile("^" + re.escape(words) + r"\.?$")
    return lambda line: pattern.match(line) is not None


def escape_to(r: Reader, name: str, what: str) -> orca.Heard:
    """Escape closes the control menu: the focus is back on the sheet `name`, which Orca says
    ("NAME frame"). Orca 48, when the program has closed the menu before it takes in the
    Escape, makes the sheet its focus without a word (a plain Qt MDI program whose control menu
    opens with its first entry lit does the same): there Orca's own account shows it on the
    sheet (Reader.check). Answers what Orca said from the Escape on."""
    return r.say("Escape", said(f"{name} frame"), what=what)


def test(t: e2e.Test) -> None:
    r = Reader(t)
    try:
        t.step("Alt+- names the control menu's first entry; Down the next; Escape the sheet")
        open_sheet(r, 1, 1)
        sheet = said("Untitled for Sheet 1:1 frame")
        menu = lambda line: "Untitled for Sheet 1:1 control menu" in line  # noqa: E731
        for round in (1, 2):
            heard = r.say("alt+minus", menu, said("Move"),
                          what=f"Alt+- #{round}: the control menu named, Move, its first entry lit")
            lines = heard.settle(quiet=1.0)
            # Qt tells the popup's taking of the keyboard as the frame's activation; Orca 48
            # and later do not name an active window again for it (Qt's news without the
            # workaround: test_key_path, aPopupOverTheActiveWindowIsNotToldAsItsActivation).
            if e2e.FAULT_RUN == "popup-activation-news" and r.orca.major() >= 48:
                t.skip(f"Orca {r.orca.major()} names no window again on its activation news")
            with t.fault("popup-activation-news", f"Alt+- #{round}: the frame named again"):
                t.check(not any(FRAME(l) for l in lines),
                        f"Alt+- #{round}: the frame is not named", str(lines))
            if r.orca.major() < 48:
                # Orca 48 and later say the focus first and the menu's news after it.
                t.check(lines.index(next(l for l in lines if menu(l)))
                        < lines.index(next(l for l in lines if said("Move")(l))),
                        f"Alt+- #{round}: the menu is named before its entry", str(lines))
            r.say("Down", said("Size"), what=f"Down #{round}: Size")
            what = f"Escape #{round}: back on the sheet"
            heard = escape_to(r, "Untitled for Sheet 1:1", what=what)
            if r.orca.major() < 48:  # where Orca always names the sheet it went back to
                lines = heard.settle(quiet=1.5)
                t.check([l for l in lines if sheet(l) or FRAME(l)]
                        == ["Untitled for Sheet 1:1 frame"],
                        f"{what}: the sheet is named once, the frame not at all", str(lines))

        t.step("the control menu's Maximize, Restore and Minimize: the sheet's new state is said")
        for key, state in (("x", "maximized"), ("r", "restored"), ("n", "minimized"),
                           ("r", "restored")):
            r.say("alt+minus", menu, what=f"Alt+- before {state}")
            r.say(key, f"Untitled for Sheet 1:1 {state}", what=f"{key.upper()}: {state}")

        t.step("More Windows... names the list and then its current window, the active sheet")
        for n in range(2, 11):
            r.say("alt+f n Return", said(f"Untitled for Sheet 1:{n} frame"),
                  what=f"File > New > Untitled for Sheet 1, #{n}")
        r.orca.wait_idle(quiet=1.5, timeout=20.0)
        # The list, with its label before it (Orca 48 and later) or not: the label's words,
        # with no access key's "&" among them.
        listed = re.compile(r"^(Select Window:? )?List with 10 items")
        current = said("Untitled for Sheet 1:10")
        what = "Alt+W, M: the list and its current window"
        heard = r.say("alt+w m", current, what=what)
        lines = heard.settle(quiet=1.5)
        if e2e.FAULT_RUN == "label-name-without-ampersand" and r.orca.major() < 51:
            # Qt's news of the label's name with its "&": test_client_area,
            # theWindowListsLabelIsToldWithoutItsAmpersand.
            t.skip(f"Orca {r.orca.major()} does not say the list's label with the '&' Qt told")
        with t.fault("label-name-without-ampersand", f"{what}: the label said with its '&'"):
            t.check(not any("&" in l for l in lines), f"{what}: no access key's '&' said",
                    str(lines))
        if r.orca.major() >= 48 and not any(listed.search(l) for l in lines):
            # Orca 48 took the M in once the window was up, and with it the list, without a
            # word (as with Escape above): it said the window and the current window only.
            # (Where am I, keypad Enter, reaches the program too in this X session: not asked.)
            t.check(heard.took_in_silently("list", "Select Window"),
                    f"{what}: Orca said {lines}, and took the list in without a word",
                    "Orca's account of the focus:\n" + heard.trace())
        else:
            r.check(heard, listed, what=what)
            t.check(lines.index(next(l for l in lines if listed.search(l)))
                    < lines.index(next(l for l in lines if current(l))),
                    "the current window is said after the list", str(lines))
        escape_to(r, "Untitled for Sheet 1:10", what="Escape: back on the sheet")
    finally:
        r.stop()


e2e.main(test, name="screen_reader_frame")

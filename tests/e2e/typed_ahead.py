#!/usr/bin/python3
"""Keys typed while the program cannot take them are carried out, all and in order, as a
desktop's input queue promises: the program is stopped (SIGSTOP), ten File > New commands
are typed as Alt+F, N, [Down...], Enter, and the program goes on (SIGCONT). Ten sheets open,
of the kinds typed, the last one typed active; then the same at once with no stop. Keys typed
ahead of a modal dialog that one of them opens go to that dialog, and the keys after the one that
closes it go back to the frame, in order: Help > About, then Escape or Enter, then File > New
commands, typed while the program is stopped. Keys typed while a menu is open, and the first of
them chooses in it, are carried out too.

usage (inside tests/e2e/lib/session.sh): typed_ahead.py PROGRAM
"""

import os
import signal
import time

import atspi
import e2e
import ui
import x11

KIND = {n: f"Untitled for Sheet {n}" for n in (1, 2, 3)}
# The kind each of the ten commands asks for: the first kind, then each Down one further.
KINDS = [1, 2, 1, 3, 1, 1, 2, 3, 3, 1]


def expected_titles(kinds: list[int]) -> list[str]:
    count: dict[int, int] = {}
    titles = []
    for kind in kinds:
        count[kind] = count.get(kind, 0) + 1
        titles.append(f"{KIND[kind]}:{count[kind]}")
    return titles


def type_news(kinds: list[int]) -> None:
    for kind in kinds:
        x11.key("alt+f", "n", *(["Down"] * (kind - 1)), "Return", delay_ms=5, settle=0)


def news(kinds: list[int]) -> list[str]:
    keys = []
    for kind in kinds:
        keys += ["alt+f", "n", *(["Down"] * (kind - 1)), "Return"]
    return keys


ABOUT_ESCAPE = ["alt+h", "a", "Escape"]
ABOUT_ENTER = ["alt+h", "a", "Return"]  # the About box's OK is its default button
# Typed while the program is stopped: (what, keys, the kinds of the sheets they open).
AHEAD_OF_DIALOGS = [
    ("Help > About, Escape, File > New", ABOUT_ESCAPE + news([1]), [1]),
    ("Help > About twice, closed by Escape and by Enter, File > New twice",
     ABOUT_ESCAPE + ABOUT_ENTER + news([2, 1]), [2, 1]),
    ("Help > About, Escape, ten File > New", ABOUT_ESCAPE + news(KINDS), KINDS),
    ("ten File > New with Help > About, Escape after the fifth",
     news(KINDS[:5]) + ABOUT_ESCAPE + news(KINDS[5:]), KINDS),
]


MENU_KEYS = {("File", "New"): ["alt+f", "n"]}
# With a menu open: (the kinds of the sheets open first, the menu, the keys typed, the kinds of
# the sheets they open).
IN_AN_OPEN_MENU = [
    ([], ("File", "New"), ["Return", *news([2, 1, 3])], [1, 2, 1, 3]),
    ([1], ("File", "New"), ["Down", "Return", *news([1, 3, 1])], [2, 1, 3, 1]),
]


def type_while_stopped(prog, frame, keys: list[str], sheets: int) -> None:
    """Types KEYS while the program is stopped, then gives it time to open SHEETS sheets (the
    checks after it say what happened)."""
    os.kill(prog.pid, signal.SIGSTOP)
    try:
        x11.key(*keys, delay_ms=5, settle=0)
    finally:
        os.kill(prog.pid, signal.SIGCONT)
    try:
        prog.wait(lambda: len(ui.sheets(frame)) >= sheets, 20, what=f"{sheets} sheets")
    except e2e.Failure:
        pass
    time.sleep(1.0)


def close_all(prog, frame) -> None:
    for _ in ui.sheets(frame):
        x11.key("ctrl+w", settle=0.1)
    prog.wait(lambda: not ui.sheets(frame), 10, what="every sheet to close")


def test(t: e2e.Test) -> None:
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    ui.wait_sheet_kinds(prog, frame)
    x11.activate(wid)
    want = expected_titles(KINDS)

    for stopped in (True, False):
        how = "while the program is stopped" if stopped else "as fast as xdotool types"
        t.step(f"ten File > New commands typed {how}")
        if stopped:
            os.kill(prog.pid, signal.SIGSTOP)
        try:
            type_news(KINDS)
        finally:
            if stopped:
                os.kill(prog.pid, signal.SIGCONT)
        try:
            prog.wait(lambda: len(ui.sheets(frame)) >= len(KINDS), 20,
                      what=f"{len(KINDS)} sheets")
        except e2e.Failure:
            pass  # the comparison below says what opened
        time.sleep(1.0)  # a late eleventh would show now
        t.check_equal(sorted(ui.sheet_titles(frame)), sorted(want), f"the sheets typed {how}")
        prog.wait(lambda: ui.active_sheet(frame) == want[-1], 10,
                  what=f"the last sheet typed, {want[-1]!r}, to be active "
                       f"(now {ui.active_sheet(frame)!r})")
        t.check(not ui.any_menu_open(frame), "no menu is left open")
        t.screenshot("stopped" if stopped else "unstopped")
        close_all(prog, frame)

    for case, (what, keys, kinds) in enumerate(AHEAD_OF_DIALOGS, 1):
        t.step(f"typed while the program is stopped: {what}")
        want = expected_titles(kinds)
        type_while_stopped(prog, frame, keys, len(want))
        about_open = bool(x11.search("^About$", pid=prog.pid))
        t.screenshot(f"dialog-typed-ahead-{case}")
        with t.fault("keys-ahead-of-modal", "keys typed ahead of the About box"):
            t.check(not about_open, "the About box closed by the key typed ahead of it")
            t.check_equal(sorted(ui.sheet_titles(frame)), sorted(want), "the sheets typed")
        if not about_open:
            prog.wait(lambda: ui.active_sheet(frame) == want[-1], 10,
                      what=f"the last sheet typed, {want[-1]!r}, to be active "
                           f"(now {ui.active_sheet(frame)!r})")
            t.check(not ui.any_menu_open(frame), "no menu is left open")
        while x11.search("^About$", pid=prog.pid):
            x11.key("Escape", settle=0.5)
        x11.activate(wid)
        close_all(prog, frame)

    # A menu holds the keyboard while it is open: the keys typed while the program is stopped
    # are all reported on it, and the first of them closes it.
    for case, (first, opened, keys, kinds) in enumerate(IN_AN_OPEN_MENU, 1):
        t.step(f"with {len(first)} sheets and {' > '.join(opened)} open, typed while the "
               f"program is stopped: {' '.join(keys)}")
        want = expected_titles(first + kinds)
        if first:
            type_news(first)
            prog.wait(lambda: len(ui.sheets(frame)) == len(first), 10, what="the first sheets")
        x11.key(*MENU_KEYS[opened], delay_ms=30, settle=0)
        prog.wait(lambda: ui.any_menu_open(frame), 10, what="the menu to open")
        time.sleep(0.3)
        type_while_stopped(prog, frame, keys, len(want))
        t.screenshot(f"menu-typed-ahead-{case}")
        t.check_equal(sorted(ui.sheet_titles(frame)), sorted(want), "the sheets typed")
        prog.wait(lambda: ui.active_sheet(frame) == want[-1], 10,
                  what=f"the last sheet typed, {want[-1]!r}, to be active "
                       f"(now {ui.active_sheet(frame)!r})")
        t.check(not ui.any_menu_open(frame), "no menu is left open")
        close_all(prog, frame)

    t.step("the frame closes as usual")
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=20), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""Keys typed while the program cannot take them are carried out, all and in order, as a
desktop's input queue promises: the program is stopped (SIGSTOP), ten File > New commands
are typed as Alt+F, N, [Down...], Enter, and the program goes on (SIGCONT). Ten sheets open,
of the kinds typed, the last one typed active; then the same at once with no stop.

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


def close_all(prog, frame) -> None:
    for _ in ui.sheets(frame):
        x11.key("ctrl+w", settle=0.1)
    prog.wait(lambda: not ui.sheets(frame), 10, what="every sheet to close")


def test(t: e2e.Test) -> None:
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    prog.wait(lambda: atspi.menu_labels(atspi.menu_item(frame, "File/New"))[:1] == [KIND[1]],
              10, what="File > New to list the sheet kinds")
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

    t.step("the frame closes as usual")
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=20), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

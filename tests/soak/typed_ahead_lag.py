#!/usr/bin/python3
"""File > New commands typed faster than the program can take them, with no signal: the
program lags behind the keyboard once it holds many sheets. First QV_LAG_SHEETS sheets (default
1800) are opened by typing Alt+F, N, Enter in chunks, each typed in one go; then
QV_LAG_SEQUENCES more (default 150) are typed in one go, and once the program has settled the
sheets opened are counted against the commands typed. Every command typed must open its sheet.
Not part of CTest (it runs for many minutes): run it by hand, e.g.

    tests/e2e/lib/session.sh --timeout 3600 -- /usr/bin/python3 tests/soak/typed_ahead_lag.py \\
        build/bin/quorvenda

It prints, per chunk, the sheets open, the commands typed and lost, and the seconds the program
took to catch up, then the same for the last run; it fails when a command was lost.
"""

from __future__ import annotations

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "lib"))

import atspi  # noqa: E402
import e2e  # noqa: E402
import x11  # noqa: E402

CHUNK = 50
NEW = ["alt+f", "n", "Return"]


def test(t: e2e.Test) -> None:
    sheets_wanted = int(os.environ.get("QV_LAG_SHEETS", "1800"))
    sequences = int(os.environ.get("QV_LAG_SEQUENCES", "150"))
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    area = atspi.find(frame, role=atspi.Role.LAYERED_PANE, max_depth=3)
    t.check(area is not None, "the frame's client area is there")
    empty = area.get_child_count()
    x11.activate(wid)

    def count() -> int:
        return area.get_child_count() - empty

    def type_and_settle(n: int, quiet: float) -> tuple[int, float]:
        """Types n commands in one go; answers the sheets they opened and the seconds the
        program took to open them (until `quiet` seconds pass with no new sheet)."""
        before = count()
        start = time.monotonic()
        x11.key(*(NEW * n), delay_ms=5, settle=0)
        last, last_change = before, time.monotonic()
        while time.monotonic() - last_change < quiet:
            time.sleep(0.5)
            now = count()
            if now != last:
                last, last_change = now, time.monotonic()
            if now - before >= n and time.monotonic() - last_change >= 1.0:
                break  # all there: a late extra one would have shown by now
        return last - before, last_change - start

    t.step(f"open {sheets_wanted} sheets, {CHUNK} commands typed at a time")
    typed = lost = 0
    while count() < sheets_wanted:
        opened, took = type_and_settle(CHUNK, quiet=15.0)
        typed += CHUNK
        lost += CHUNK - opened
        print(f"[lag] {count()} sheets open; chunk of {CHUNK}: {CHUNK - opened} lost, "
              f"{took:.1f} s to catch up", flush=True)
    print(f"[lag] filling: {lost} of {typed} commands lost", flush=True)

    t.step(f"{sequences} File > New commands typed in one go with {count()} sheets open")
    opened, took = type_and_settle(sequences, quiet=60.0)
    print(f"[lag] RESULT: {sequences - opened} of {sequences} lost with {count() - opened} "
          f"sheets open; {took:.1f} s to catch up", flush=True)
    t.screenshot("lagging")
    t.check_equal(lost, 0, "commands lost while the sheets were opened")
    t.check_equal(opened, sequences, "sheets opened by the commands typed in one go")
    prog.stop()


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""Signals ask the program to quit, as a desktop session that ends or a user's `kill` does:
SIGTERM, SIGINT and SIGHUP each with no sheet, with three sheets, and with each dialog open
(Toolbars, About, the "Menu Error" box of File > Open..., Print Setup). The program says
why on standard error, closes the dialog, closes the frame with its sheets as File > Exit
does and ends with status 0. A second signal before it has quit ends it at once, by that
signal.

usage (inside tests/e2e/lib/session.sh): signals.py PROGRAM
"""

import os
import signal
import time

import atspi
import e2e
import ui
import x11

SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]
SHEET_KINDS = ["Untitled for Sheet 1", "Untitled for Sheet 2", "Untitled for Sheet 3"]
# (what is open, the menu command that opens it, the window's title)
DIALOGS = [("the Toolbars dialog", "File/Toolbars...", "Toolbars"),
           ("the About box", "Help/About...", "About"),
           ("the Menu Error box", "File/Open...", "Menu Error"),
           ("the Print Setup dialog", "File/Print Setup...", "Print Setup")]


def start(t: e2e.Test, run: int):
    prog = t.launch(log_name=f"program-{run}.log")
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    x11.activate(wid)
    return prog, wid, frame


def open_sheets(prog, frame) -> None:
    for kind in SHEET_KINDS:
        atspi.press(frame, f"File/New/{kind}", wait=True)
    prog.wait(lambda: len(ui.sheet_titles(frame)) == 3, 10, what="three sheets")


def quits(t: e2e.Test, prog, sig: signal.Signals, what: str) -> None:
    sent = time.monotonic()
    os.kill(prog.pid, sig)
    status = prog.wait_exit(timeout=15)
    took = time.monotonic() - sent
    t.check_equal(status, 0, f"{sig.name} with {what}: exit status")
    log = prog.log()
    t.check(f"quorvenda: {sig.name}: quitting as File > Exit does" in log,
            f"{sig.name} with {what}: the reason on standard error", log[-400:])
    t.check(took < 5, f"{sig.name} with {what}: ended within 5 s", f"{took:.2f} s")


def test(t: e2e.Test) -> None:
    run = 0
    for sig in SIGNALS:
        t.step(f"{sig.name} with no sheet open")
        run += 1
        prog, wid, frame = start(t, run)
        quits(t, prog, sig, "no sheet")

        t.step(f"{sig.name} with three sheets open")
        run += 1
        prog, wid, frame = start(t, run)
        open_sheets(prog, frame)
        quits(t, prog, sig, "three sheets")

        for what, command, title in DIALOGS:
            t.step(f"{sig.name} with a sheet and {what} open")
            run += 1
            prog, wid, frame = start(t, run)
            atspi.press(frame, "File/New/Untitled for Sheet 1", wait=True)
            atspi.press(frame, command)  # the command answers once its window closes
            prog.window(title, timeout=15)
            quits(t, prog, sig, what)

    # Two signals before the program could act on the first: it is stopped while they
    # arrive, so that both are pending when it goes on.
    for first, second in zip(SIGNALS, SIGNALS[1:] + SIGNALS[:1]):
        t.step(f"{first.name} and {second.name} in a row, with three sheets and About open")
        run += 1
        prog, wid, frame = start(t, run)
        open_sheets(prog, frame)
        atspi.press(frame, "Help/About...")
        prog.window("About", timeout=15)
        os.kill(prog.pid, signal.SIGSTOP)
        os.kill(prog.pid, first)
        os.kill(prog.pid, second)
        os.kill(prog.pid, signal.SIGCONT)
        status = prog.wait_exit(timeout=5)
        t.check(status in (-first, -second), f"{first.name} and {second.name}: the program "
                f"ended at once, by the signal", f"status {status}")
        t.check("a second signal while quitting: ending now" in prog.log(),
                f"{first.name} and {second.name}: the reason on standard error",
                prog.log()[-400:])

if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""The program started under a limit on its address space (`ulimit -v`), from one that leaves
it barely room to start up to a comfortable one, a few runs at each (what fails first varies
from run to run). Each run either works (the frame is drawn, a menu command opens a sheet,
SIGTERM quits with status 0) or says on standard error that memory is short and ends with
status 1 within a few seconds. Never a hang, never a window left undrawn.

Then with standard output and standard error a full pipe as well, at limits where libraries
short of memory write their warnings to standard error themselves (fontconfig, as Qt prepares
the fonts): the program shows its frame and SIGTERM ends it, or it ends on its own with status
1; never a hang.

Not under the sanitizers: their own reservations of address space do not fit such a limit.

usage (inside tests/e2e/lib/session.sh): memory_limit.py PROGRAM
"""

import os
import resource
import signal
import subprocess
import sys
import time

import atspi
import e2e
from output_streams import QUIT_WITHIN, full_pipe
import shots
import ui
import x11

# Megabytes of address space. The program needs about 100 for its libraries, fonts and heap.
LIMITS_MB = [96, 112, 128, 160, 192, 208, 224, 256]
RUNS = 2
# How long a run may take to show its frame or to end (the program gives its first window
# 10 s to be drawn under a limit), on a loaded machine.
START_WITHIN = 20.0
# Where there is room enough, it works.
ROOMY_MB = 256
SHORT = "not enough memory"
# Limits at which a library's warning into a full pipe held the program before its frame (at
# 84 MB; below about 80 the dynamic loader cannot map the libraries, and its own message waits
# for the pipe before the program has started at all).
FULL_PIPE_LIMITS_MB = [84, 88, 96, 128]


def limited(megabytes: int):
    def apply():
        size = megabytes << 20
        resource.setrlimit(resource.RLIMIT_AS, (size, size))
    return apply


def drawn(t: e2e.Test, wid: int, name: str) -> bool:
    """Whether the frame's menu bar shows: a light ground with the titles' ink on it."""
    path = t.screenshot(name, wid)
    _, _, width, _ = x11.geometry(wid)
    strip = (0, 0, min(width, 400), 30)
    rows = shots.grey(path, strip)
    ground = sorted(v for row in rows for v in row)[len(rows) * len(rows[0]) // 2]
    return ground > 128 and shots.ink_box(path, strip) is not None


def frame_of(prog, deadline: float):
    """The program's frame once it shows, by the deadline; None if it does not or the program
    ends first."""
    wid = None
    while time.monotonic() < deadline and prog.running() and wid is None:
        wid = (x11.search("^Frame$", pid=prog.pid) or [None])[0]
        time.sleep(0.1)
    return wid


def ended(t: e2e.Test, prog, what: str) -> str:
    """The run ended on its own: with status 1, saying memory is short."""
    t.check_equal(prog.wait_exit(), 1, f"{what}: it ended: exit status")
    t.check(SHORT in prog.log(), f"{what}: it says memory is short", prog.log()[-400:])
    return "ended"


def one_run(t: e2e.Test, megabytes: int, run: int) -> str:
    """Runs the program once under the limit; answers how it went."""
    what = f"{megabytes} MB, run {run}"
    prog = t.launch(log_name=f"program-{megabytes}-{run}.log", preexec_fn=limited(megabytes))
    deadline = time.monotonic() + START_WITHIN
    wid = frame_of(prog, deadline)
    if not prog.running():
        return ended(t, prog, what)
    t.check(wid is not None, f"{what}: the frame shows within {START_WITHIN:g} s or the "
            "program ends", prog.log()[-400:])
    try:
        x11.wait_maximized(wid)
    except x11.X11Error:
        pass  # a slow window manager: the frame is looked at where it is
    # The frame is drawn within the time a start may take, or the program has ended.
    ok = False
    while time.monotonic() < deadline + 5 and prog.running() and not ok:
        time.sleep(0.5)
        try:
            ok = drawn(t, wid, f"frame-{megabytes}-{run}")
        except x11.X11Error:
            # A window whose program stopped answering, then ended, may hold the screenshot up.
            if prog.running():
                raise
    if not prog.running():
        return ended(t, prog, what)
    t.check(ok, f"{what}: the frame is drawn")
    frame = atspi.frame(prog.app, "Frame")
    x11.activate(wid)
    try:
        atspi.press(frame, "File/New/Untitled for Sheet 1", wait=True)
        prog.wait(lambda: len(ui.sheet_titles(frame)) == 1, 10, what=f"a sheet at {what}")
    except Exception:  # noqa: BLE001 - whatever failed, a program that ended is judged below
        # A program that ends as it answers drops its bus connection a moment before the
        # process is gone.
        gone_by = time.monotonic() + 2.0
        while prog.running() and time.monotonic() < gone_by:
            time.sleep(0.05)
        if prog.running():
            raise
    if not prog.running():
        # Memory ran short for the sheet: said, and ended.
        return ended(t, prog, what)
    os.kill(prog.pid, signal.SIGTERM)
    t.check_equal(prog.wait_exit(timeout=10), 0, f"{what}: SIGTERM quits: exit status")
    return "worked"


def full_pipe_run(t: e2e.Test, megabytes: int) -> str:
    """Runs the program once under the limit with its output streams a full pipe."""
    what = f"{megabytes} MB, standard error a full pipe"
    r, w = full_pipe()
    try:
        prog = t.launch(log_name=f"program-{megabytes}-full.log", stdout=w, stderr=w,
                        preexec_fn=limited(megabytes))
        os.close(w)
        w = -1
        wid = frame_of(prog, time.monotonic() + START_WITHIN)
        if not prog.running():
            t.check_equal(prog.wait_exit(), 1, f"{what}: it ended: exit status")
            return "ended"
        t.check(wid is not None, f"{what}: the frame shows within {START_WITHIN:g} s or the "
                "program ends")
        sent = time.monotonic()
        os.kill(prog.pid, signal.SIGTERM)
        status = prog.wait_exit(timeout=START_WITHIN)
        took = time.monotonic() - sent
        # Quitting, it may still find memory short (status 1, within the stall watch's time).
        t.check(status == 0 and took < QUIT_WITHIN or status == 1,
                f"{what}: SIGTERM ends it", f"status {status} after {took:.2f} s")
        return "worked" if status == 0 else "ended"
    finally:
        os.close(r)
        if w >= 0:
            os.close(w)


def test(t: e2e.Test) -> None:
    for megabytes in FULL_PIPE_LIMITS_MB:
        t.step(f"under a limit of {megabytes} MB, standard error a full pipe")
        print(f"[memory_limit] {megabytes} MB, full pipe: {full_pipe_run(t, megabytes)}",
              flush=True)
    outcomes = {}
    for megabytes in LIMITS_MB:
        for run in range(1, RUNS + 1):
            t.step(f"under a limit of {megabytes} MB, run {run}")
            outcomes[(megabytes, run)] = one_run(t, megabytes, run)
    print(f"[memory_limit] outcomes: {outcomes}", flush=True)
    t.check(all(outcomes[(ROOMY_MB, run)] == "worked" for run in range(1, RUNS + 1)),
            f"at {ROOMY_MB} MB the program works", str(outcomes))


def under_sanitizer(program: str) -> bool:
    out = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return "libasan" in out or "libubsan" in out


if __name__ == "__main__":
    if len(sys.argv) > 1 and under_sanitizer(sys.argv[1]):
        print("[memory_limit] skipped: a sanitizer build")
        sys.exit(77)
    e2e.main(test)

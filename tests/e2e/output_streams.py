#!/usr/bin/python3
"""The program's output streams stuck or gone, as when it was started from a pipe that nobody
reads any more: standard error a full pipe, standard output and standard error one full
pipe, standard error a pipe whose reader has gone, each with Qt's own messages switched on
as well (every window event logged). In every case the frame appears and answers, SIGTERM
quits it with status 0 within a second, and two signals while it is stopped end it at once.

usage (inside tests/e2e/lib/session.sh): output_streams.py PROGRAM
"""

import os
import signal
import subprocess
import time

import atspi
import e2e
import ui
import x11

# Much of Qt's output: a line for every event of the X connection.
QT_CHATTER = {"QT_LOGGING_RULES": "qt.qpa.events.debug=true;qt.qpa.xcb.debug=true"}
QUIT_WITHIN = 1.0


def full_pipe() -> tuple[int, int]:
    """A pipe filled to the brim, its reading end kept but never read."""
    r, w = os.pipe()
    os.set_blocking(w, False)
    for size in (65536, 4096, 1):
        try:
            while True:
                os.write(w, b"x" * size)
        except BlockingIOError:
            pass
    os.set_blocking(w, True)  # the program gets it as a shell would give it: blocking
    return r, w


def gone_pipe() -> tuple[int, int]:
    r, w = os.pipe()
    os.close(r)
    return -1, w


# (what, how standard output and standard error are made: "log", "full", "gone", "same")
STREAMS = [("standard error a full pipe", "log", "full"),
           ("standard output and standard error one full pipe", "full", "same"),
           ("standard error a pipe whose reader has gone", "log", "gone")]


def launch(t: e2e.Test, run: int, out: str, err: str, env: dict):
    """Starts the program with its streams so; answers it and the descriptors to close."""
    keep: list[int] = []

    def stream(kind: str):
        if kind == "log":
            return None
        r, w = full_pipe() if kind == "full" else gone_pipe()
        keep.extend(fd for fd in (r, w) if fd >= 0)
        return w

    stdout = stream(out)
    stderr = subprocess.STDOUT if err == "same" else stream(err)
    prog = t.launch(log_name=f"program-{run}.log", stdout=stdout, stderr=stderr, env=env)
    # The program has its own copies of the writing ends; the reading ends stay open here
    # (nobody reads them) until the case is over.
    return prog, keep


def answers(t: e2e.Test, prog, what: str):
    """The frame appears and a menu command works."""
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    x11.activate(wid)
    atspi.press(frame, "File/New/Untitled for Sheet 1", wait=True)
    prog.wait(lambda: len(ui.sheet_titles(frame)) == 1, 10, what=f"a sheet, {what}")
    return wid, frame


def test(t: e2e.Test) -> None:
    run = 0
    for what, out, err in STREAMS:
        for chatter in (False, True):
            label = what + (", with Qt's messages on" if chatter else "")
            env = dict(QT_CHATTER) if chatter else {}

            t.step(f"{label}: the frame answers; SIGTERM quits it")
            run += 1
            prog, keep = launch(t, run, out, err, env)
            try:
                answers(t, prog, label)
                sent = time.monotonic()
                os.kill(prog.pid, signal.SIGTERM)
                status = prog.wait_exit(timeout=10)
                took = time.monotonic() - sent
                t.check_equal(status, 0, f"{label}: exit status")
                t.check(took < QUIT_WITHIN, f"{label}: ended within {QUIT_WITHIN:g} s",
                        f"{took:.2f} s")
            finally:
                prog.stop()
                for fd in keep:
                    os.close(fd)

            t.step(f"{label}: two signals while it is stopped end it at once")
            run += 1
            prog, keep = launch(t, run, out, err, env)
            try:
                answers(t, prog, label)
                os.kill(prog.pid, signal.SIGSTOP)
                os.kill(prog.pid, signal.SIGTERM)
                os.kill(prog.pid, signal.SIGHUP)
                sent = time.monotonic()
                os.kill(prog.pid, signal.SIGCONT)
                status = prog.wait_exit(timeout=10)
                took = time.monotonic() - sent
                t.check(status in (-signal.SIGTERM, -signal.SIGHUP),
                        f"{label}: ended by the second signal", f"status {status}")
                t.check(took < QUIT_WITHIN, f"{label}: at once", f"{took:.2f} s")
            finally:
                prog.stop()
                for fd in keep:
                    os.close(fd)


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""The program's output streams stuck or gone, as when it was started from a pipe that nobody
reads any more: standard error a full pipe, standard output and standard error one full
pipe, standard error a pipe whose reader has gone, each with Qt's own messages switched on
as well (every window event logged), and each with a library that writes to standard error
itself (fontconfig's warnings about a configuration it cannot fully read, written as Qt
prepares the fonts). In every case the frame appears and answers, SIGTERM quits it with
status 0 within a second, and two signals while it is stopped end it at once.

Standard error a pipe that is read: every line of the library's and of the program's arrives,
whole and in order.

usage (inside tests/e2e/lib/session.sh): output_streams.py PROGRAM
"""

import os
import signal
import re
import subprocess
import threading
import time

import atspi
import e2e
import ui
import x11

# Much of Qt's output: a line for every event of the X connection.
QT_CHATTER = {"QT_LOGGING_RULES": "qt.qpa.events.debug=true;qt.qpa.xcb.debug=true"}
QUIT_WITHIN = 1.0
# Far more of fontconfig's warnings than a pipe holds (about 100 bytes each).
FONT_WARNINGS = 3000
WARNING = re.compile(r'^Fontconfig warning: "[^"]*", line (\d+): unknown element '
                     r'"a-setting-nobody-knows"$')
QUITTING = "quorvenda: SIGTERM: quitting as File > Exit does"


def library_warnings() -> dict:
    """The environment for fontconfig to warn FONT_WARNINGS times on standard error: the
    system's configuration, then that many elements it does not know, one a line."""
    path = os.path.join(x11.artifacts_dir(), "warning-fonts.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                '<fontconfig>\n<include ignore_missing="no">/etc/fonts/fonts.conf</include>\n')
        f.write("<a-setting-nobody-knows/>\n" * FONT_WARNINGS)
        f.write("</fontconfig>\n")
    return {"FONTCONFIG_FILE": path}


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


def read_pipe_whole(t: e2e.Test) -> None:
    """Standard error a pipe that is read, with the library's warnings: what
    arrives holds every warning, whole and in order, and the program's own line after them."""
    t.step("standard error a pipe that is read: every line arrives, whole and in order")
    r, w = os.pipe()
    arrived = bytearray()

    def reader():
        while chunk := os.read(r, 65536):
            arrived.extend(chunk)

    thread = threading.Thread(target=reader, daemon=True)
    thread.start()
    env = library_warnings()
    prog = t.launch(log_name="program-read.log", stdout=w, stderr=w, env=env)
    os.close(w)
    try:
        answers(t, prog, "standard error read")
        os.kill(prog.pid, signal.SIGTERM)
        t.check_equal(prog.wait_exit(timeout=10), 0, "exit status")
    finally:
        prog.stop()
    thread.join(timeout=10)
    os.close(r)
    lines = arrived.decode("utf-8", "replace").splitlines()
    warnings = [i for i, line in enumerate(lines) if line.startswith("Fontconfig warning")]
    numbers = [WARNING.match(lines[i]) for i in warnings]
    t.check(all(numbers), "every warning arrived whole",
            next((lines[i] for i, m in zip(warnings, numbers) if not m), ""))
    # fontconfig may read its configuration more than once: each reading warns from the first
    # unknown line to the last.
    got = [int(m.group(1)) for m in numbers if m]
    first = min(got, default=0)
    expected = [first + i % FONT_WARNINGS for i in range(len(got))]
    t.check(len(got) >= FONT_WARNINGS and len(got) % FONT_WARNINGS == 0 and got == expected,
            f"every one of the {FONT_WARNINGS} warnings arrived, in order",
            f"{len(got)} warnings; first out of order at "
            f"{next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), None)}")
    quitting = [i for i, line in enumerate(lines) if line == QUITTING]
    t.check(len(quitting) == 1 and warnings and quitting[0] > warnings[-1],
            "the program's own line arrived once, after the warnings",
            f"at {quitting}, last warning at {warnings[-1] if warnings else None}")


def test(t: e2e.Test) -> None:
    read_pipe_whole(t)
    run = 0
    for what, out, err in STREAMS:
        for extra in ("", "qt", "library"):
            label = what + {"": "", "qt": ", with Qt's messages on",
                            "library": ", with a library's own warnings"}[extra]
            env = {"": {}, "qt": dict(QT_CHATTER), "library": library_warnings()}[extra]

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

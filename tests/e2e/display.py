#!/usr/bin/python3
"""The display the program runs on, from outside: on an 8-bit X display, where nothing can be
drawn, the program says why and ends with status 1 (it neither crashes nor opens black
windows); when the X server goes away under it (with a sheet and a dialog open), it ends
within a second with Qt's one-line message and status 1. Each case runs on an X server of
its own, which the test starts and ends.

usage (inside tests/e2e/lib/session.sh): display.py PROGRAM
"""

import os
import signal
import subprocess
import time

import atspi
import e2e
import x11


class XServer:
    """An Xvfb of the test's own (no window manager), on a free display number."""

    def __init__(self, screen: str):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen,
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise e2e.Failure(f"Xvfb with screen {screen} did not start")
        self.display = f":{number}"

    def end(self) -> None:
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)


def launch_on(t: e2e.Test, server: XServer, log_name: str):
    # The test's own server asks for no authorization.
    return t.launch(env={"DISPLAY": server.display, "XAUTHORITY": ""}, log_name=log_name)


def test(t: e2e.Test) -> None:
    t.step("an 8-bit display: the program says why it cannot draw and ends with status 1")
    server = XServer("1280x800x8")
    try:
        prog = launch_on(t, server, "program-8bit.log")
        status = prog.wait_exit(timeout=20)
    finally:
        server.end()
    t.check_equal(status, 1, "exit status on an 8-bit display")
    log = prog.log()
    t.check("the display shows 8 bits a pixel" in log, "the reason on standard error", log[-300:])

    t.step("the X server goes away under the running program, a sheet and a dialog open")
    server = XServer("1280x1024x24")
    try:
        prog = launch_on(t, server, "program-xgone.log")
        old = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = server.display
        try:
            prog.wait(lambda: x11.search("^Frame$", pid=prog.pid), 30, what="the frame")
            frame = atspi.frame(prog.app, "Frame")
            atspi.press(frame, "File/New/Untitled for Sheet 1", wait=True)
            atspi.press(frame, "Help/About...")
            prog.wait(lambda: x11.search("^About$", pid=prog.pid), 15, what="the About box")
        finally:
            if old is not None:
                os.environ["DISPLAY"] = old
        gone = time.monotonic()
        server.proc.send_signal(signal.SIGKILL)
        status = prog.wait_exit(timeout=10)
        took = time.monotonic() - gone
    finally:
        server.end()
    t.check_equal(status, 1, "exit status once the X server is gone")
    t.check(took < 1.0, "it ended within a second", f"{took * 1000:.0f} ms")
    print(f"[display]    the program ended {took * 1000:.0f} ms after the X server", flush=True)
    log = prog.log()
    t.check("connection" in log.lower() and "broke" in log.lower(),
            "Qt's message on standard error", log[-300:])


if __name__ == "__main__":
    e2e.main(test)

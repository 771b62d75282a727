#!/usr/bin/python3
"""The desktop's buses hanging: with the D-Bus session bus or the accessibility bus stopped
(SIGSTOP) the program's frame still appears within a few seconds, standard error says which
bus was left out, and the program works and ends as usual. With both buses answering nothing
is said and a screen reader finds the program.

usage (inside tests/e2e/lib/session.sh): buses.py PROGRAM
"""

import os
import signal
import time

import atspi
import e2e
import x11

BOUND_S = 8.0  # the program asks each bus for 1.5 s at most, then starts in well under a second


def processes() -> list[tuple[int, list[bytes], list[bytes]]]:
    """(pid, command line, environment) of this user's processes."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/cmdline", "rb") as f:
                cmd = f.read().split(b"\0")
            with open(f"/proc/{name}/environ", "rb") as f:
                env = f.read().split(b"\0")
            with open(f"/proc/{name}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        found.append((int(name), cmd, env, parent))
    return found


def session_buses() -> dict[str, int]:
    """The daemons of this test's own session (tests/e2e/lib/session.sh started them): the
    session bus and the accessibility bus that its launcher started."""
    address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    procs = processes()
    session = [p for p, cmd, _, _ in procs if cmd[0].endswith(b"dbus-daemon")
               and f"--address={address}".encode() in cmd]
    launcher = [p for p, cmd, env, _ in procs if cmd[0].endswith(b"at-spi-bus-launcher")
                and f"DBUS_SESSION_BUS_ADDRESS={address}".encode() in env]
    a11y = [p for p, cmd, _, parent in procs if cmd[0].endswith(b"dbus-daemon")
            and launcher and parent == launcher[0]]
    if len(session) != 1 or len(a11y) != 1:
        raise e2e.Failure(f"the session's buses: session {session}, accessibility {a11y}")
    return {"D-Bus session bus": session[0], "accessibility bus": a11y[0]}


def test(t: e2e.Test) -> None:
    buses = session_buses()
    for run, (bus, pid) in enumerate(buses.items(), start=1):
        t.step(f"the {bus} stopped: the frame appears all the same, and stderr says why")
        os.kill(pid, signal.SIGSTOP)
        try:
            started = time.monotonic()
            prog = t.launch(log_name=f"program-{run}.log")
            wid = prog.window("Frame", timeout=BOUND_S + 20)
            took = time.monotonic() - started
            t.check(took < BOUND_S, f"the frame appeared within {BOUND_S:g} s", f"{took:.1f} s")
            print(f"[buses]    the frame appeared after {took:.2f} s", flush=True)
            log = prog.log()
            t.check(f"quorvenda: the {bus} does not answer within 1500 ms" in log,
                    "standard error names the bus", log[-300:])
            t.step("it works: Help > About by keys opens the box, Escape closes it; Alt+F4 "
                   "ends the program with status 0")
            x11.activate(wid)
            x11.key("alt+h", "a", settle=0)
            prog.wait(lambda: x11.search("^About$", pid=prog.pid), 10, what="the About box")
            x11.key("Escape", settle=0)
            prog.wait(lambda: not x11.search("^About$", pid=prog.pid), 10,
                      what="the About box to close")
            x11.close(wid)
            t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")
        finally:
            os.kill(pid, signal.SIGCONT)

    t.step("both buses answering: nothing is said, and a screen reader finds the program")
    prog = t.launch(log_name="program-healthy.log")
    wid = prog.window("Frame", timeout=30)
    atspi.frame(prog.app, "Frame")
    t.check("does not answer" not in prog.log(), "nothing said about the buses", prog.log())
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

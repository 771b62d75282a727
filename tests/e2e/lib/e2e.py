"""Running one end-to-end test: start the program, check steps, report, clean up.

    import e2e, atspi, x11

    def test(t: e2e.Test):
        prog = t.launch()                      # the program under test, accessible
        wid = prog.window("Frame")             # its X window id (fails fast if it dies)
        t.check(x11.is_maximized(wid), "the frame is maximized")
        ...

    e2e.main(test)

A run without one of the program's workarounds (tests/e2e/CMakeLists.txt, WORKAROUND_OFF)
shows the fault it is there for: the steps inside `with t.fault("name", "what")` must fail in
that run, which then ends there as passed; in every other run they must hold. On a Qt that has
not the fault the run is skipped, saying so.

    with t.fault("paste-guard", "a middle click with no owner of the selection"):
        ...

The program is the first command-line argument of the test script (tests/e2e/CMakeLists.txt
passes ${CMAKE_BINARY_DIR}/bin/quorvenda), else $QV_PROGRAM. Run a test script inside
tests/e2e/lib/session.sh. On failure the test prints what failed, saves a screenshot and
the program's accessible tree into the artefacts folder and exits 1; the program's output
is in <artefacts>/program.log.
"""

from __future__ import annotations

import contextlib
import os
import re
import signal
import subprocess
import sys
import time
import traceback
from typing import Callable, Optional, Sequence

import atspi
import x11


class Failure(AssertionError):
    pass


# The workaround this run is without: QV_WORKAROUNDS_OFF switches it off in the program, and
# QV_FAULT_PROBE names a program that answers whether the running Qt has its fault.
FAULT_RUN = os.environ.get("QV_FAULT_RUN", "")


class FaultShown(Exception):
    """The run without a workaround came upon its fault where the test said it would."""


class Skipped(Exception):
    """The run cannot show what it is for here (Test.skip): it ends as skipped, saying why."""


class Program:
    """A started program: its process, log file, and (once found) its accessible."""

    def __init__(self, proc: subprocess.Popen, log_path: str, app_name: str):
        self.proc = proc
        self.pid = proc.pid
        self.log_path = log_path
        self.app_name = app_name
        self._app = None

    @property
    def app(self):
        """The program's AT-SPI application accessible (waits for it to appear)."""
        if self._app is None:
            self._app = self.wait(lambda: atspi.find_app(self.app_name, timeout=0.5, pid=self.pid),
                                  timeout=20, what=f"{self.app_name!r} on the AT-SPI bus")
        return self._app

    def wait(self, fn: Callable[[], object], timeout: float = 10.0, what: str = "condition",
             interval: float = 0.1):
        """Calls fn until it returns something true, and returns that. Fails at once when
        the program has ended, and after `timeout` seconds. Errors that fn raises (not
        found yet) count as 'not yet'."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            if self.proc.poll() is not None:
                raise Failure(f"the program ended (status {self.proc.returncode}) while "
                              f"waiting for {what}")
            try:
                value = fn()
                if value:
                    return value
            except (atspi.AtspiError, x11.X11Error, atspi.GLib.Error) as e:
                last = e
            if time.monotonic() >= deadline:
                raise Failure(f"timed out after {timeout:g}s waiting for {what}"
                              + (f" ({last})" if last else ""))
            time.sleep(interval)

    def window(self, title: str = "Frame", timeout: float = 30.0) -> int:
        """The X window id of this program's mapped window titled `title`."""
        return self.wait(lambda: (x11.search("^" + re.escape(title) + "$", pid=self.pid) or [None])[0],
                         timeout, what=f"a window titled {title!r}")

    def running(self) -> bool:
        return self.proc.poll() is None

    def wait_exit(self, timeout: float = 15.0) -> int:
        """Waits for the program to end; returns its exit status (negative: signal)."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not exit within {timeout:g}s") from None

    def stop(self) -> None:
        """Ends the program if it still runs (SIGTERM, then SIGKILL)."""
        if self.proc.poll() is not None:
            return
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(timeout=5)

    def log(self) -> str:
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""


class Test:
    def __init__(self, name: str, program: str):
        self.name = name
        self.program = program
        self.programs: list[Program] = []
        self.steps = 0

    def step(self, text: str) -> None:
        """Prints what the test does next (shows in CTest's output on failure)."""
        self.steps += 1
        print(f"[{self.name}] {self.steps}. {text}", flush=True)

    def check(self, condition: object, what: str, detail: str = "") -> None:
        if not condition:
            raise Failure(f"{what}: no{(' - ' + detail) if detail else ''}")
        print(f"[{self.name}]    ok: {what}", flush=True)

    def check_equal(self, actual, expected, what: str) -> None:
        if actual != expected:
            raise Failure(f"{what}: got {actual!r}, expected {expected!r}")
        print(f"[{self.name}]    ok: {what} = {actual!r}", flush=True)

    def skip(self, why: str) -> None:
        """Ends the run as skipped (exit status 77), saying why."""
        raise Skipped(why)

    @contextlib.contextmanager
    def fault(self, workaround: str, what: str):
        """The steps inside show the fault that `workaround` is there for. In the run without
        it they must fail, and the run ends there as passed; in any other run they hold."""
        if workaround != FAULT_RUN:
            yield
            return
        try:
            yield
        except (Failure, atspi.AtspiError, x11.X11Error) as e:
            print(f"[{self.name}]    the fault, without {workaround}: {what}: {e}", flush=True)
            raise FaultShown() from None
        raise Failure(f"without {workaround}, {what}: it held, the fault did not show")

    def launch(self, args: Sequence[str] = (), env: Optional[dict] = None,
               app_name: str = "quorvenda", log_name: str = "program.log",
               stdout: Optional[int] = None, stderr: Optional[int] = None,
               preexec_fn: Optional[Callable[[], None]] = None) -> Program:
        """Starts the program with accessibility on; output goes to the artefacts folder,
        or standard output and standard error to the descriptors given."""
        full_env = dict(os.environ)
        full_env.update({"QT_ACCESSIBILITY": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        full_env.pop("QT_QPA_PLATFORM", None)
        if env:
            full_env.update(env)
        log_path = os.path.join(x11.artifacts_dir(), log_name)
        log = open(log_path, "wb")
        proc = subprocess.Popen([self.program, *args], stdin=subprocess.DEVNULL,
                                stdout=log if stdout is None else stdout,
                                stderr=subprocess.STDOUT if stderr is None else stderr,
                                env=full_env, preexec_fn=preexec_fn)
        log.close()
        prog = Program(proc, log_path, app_name)
        self.programs.append(prog)
        return prog

    def screenshot(self, name: str, wid: Optional[int] = None) -> str:
        path = x11.screenshot(name, wid)
        print(f"[{self.name}]    screenshot: {path}", flush=True)
        return path

    def _save_diagnostics(self) -> None:
        try:
            self.screenshot("failure")
        except Exception as e:  # noqa: BLE001 - diagnostics must not hide the failure
            print(f"[{self.name}] (no screenshot: {e})")
        for prog in self.programs:
            if prog.running() and prog._app is not None:
                try:
                    tree = atspi.dump(prog._app)
                    path = os.path.join(x11.artifacts_dir(), "accessible-tree.log")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(tree + "\n")
                    print(f"[{self.name}]    accessible tree: {path}")
                except Exception as e:  # noqa: BLE001
                    print(f"[{self.name}] (no accessible tree: {e})")
            text = prog.log().strip()
            if text:
                tail = "\n".join(text.splitlines()[-30:])
                print(f"[{self.name}] program output ({prog.log_path}), last lines:\n{tail}")


def _qt_without_fault(workaround: str) -> str:
    """Why the run without `workaround` is skipped: the running Qt has not its fault ("" when
    it has it)."""
    probe = subprocess.run([os.environ["QV_FAULT_PROBE"], workaround], capture_output=True,
                           text=True, check=False)
    if probe.returncode == 0:
        return ""
    if probe.returncode == 1:
        return f"Qt {probe.stdout.strip()} has not the fault {workaround} works around"
    raise SystemExit(f"{probe.args}: {probe.stderr.strip() or probe.returncode}")


def main(test_fn: Callable[[Test], None], name: Optional[str] = None) -> None:
    """Runs test_fn(Test) and exits: 0 passed, 1 failed."""
    name = name or os.path.splitext(os.path.basename(sys.argv[0]))[0]
    program = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("QV_PROGRAM", "")
    if not program or not os.access(program, os.X_OK):
        print(f"[{name}] FAIL: no program to test ({program!r} is not executable)")
        sys.exit(1)
    t = Test(name, program)
    started = time.monotonic()
    status = 0
    if FAULT_RUN:
        skip = _qt_without_fault(FAULT_RUN)
        if skip:
            print(f"[{name}] skipped: {skip}", flush=True)
            sys.exit(77)
        print(f"[{name}] without the workaround {FAULT_RUN}: its fault must show", flush=True)
    try:
        test_fn(t)
        if FAULT_RUN:
            raise Failure(f"the run without {FAULT_RUN} never came to the steps that show its "
                          "fault")
    except FaultShown:
        pass
    except Skipped as e:
        print(f"[{name}] skipped: {e}", flush=True)
        status = 77
    except (Failure, atspi.AtspiError, x11.X11Error) as e:
        print(f"[{name}] FAIL: {e}", flush=True)
        t._save_diagnostics()
        status = 1
    except Exception:  # noqa: BLE001
        print(f"[{name}] FAIL: unexpected error\n{traceback.format_exc()}", flush=True)
        t._save_diagnostics()
        status = 1
    finally:
        for prog in t.programs:
            prog.stop()
    outcome = {0: "passed", 77: "skipped"}.get(status, "FAILED")
    print(f"[{name}] {outcome} in {time.monotonic() - started:.1f}s")
    sys.exit(status)

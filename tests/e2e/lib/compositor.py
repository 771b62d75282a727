"""A Wayland compositor for one test: Debian's weston, run inside the session's X display
with its X11 backend (so that X input reaches its clients), its socket in a runtime folder
of its own, quiet (no panel, no screen lock, no idle blanking).

    with compositor.Compositor() as comp:
        prog = t.launch(env=comp.client_env())   # the program on Qt's Wayland platform
        ...
        comp.stop()                               # the compositor goes away
"""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile
import time

import x11

WESTON_INI = """\
[core]
idle-time=0

[shell]
panel-position=none
locking=false
"""


class Compositor:
    def __init__(self, width: int = 1280, height: int = 800):
        self.width, self.height = width, height
        self.runtime = tempfile.mkdtemp(prefix="wayland-", dir=os.environ.get("XDG_RUNTIME_DIR"))
        os.chmod(self.runtime, 0o700)
        self.socket = f"qv-wayland-{os.getpid()}"
        self.proc: subprocess.Popen | None = None
        self.log_path = os.path.join(x11.artifacts_dir(), "weston.log")
        self.log_start = 0

    def __enter__(self) -> "Compositor":
        self.start()
        return self

    def __exit__(self, exc_type, exc, tb) -> None:
        if exc_type is not None:
            self.report()
            if self.running():
                try:  # what the output showed when the test failed, before it goes
                    x11.screenshot("failure-on-output")
                except x11.X11Error:
                    pass
        self.stop()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def start(self, timeout: float = 20.0) -> None:
        if shutil.which("weston") is None:
            raise x11.X11Error("no weston (install scripts/packages.txt)")
        ini = os.path.join(self.runtime, "weston.ini")
        with open(ini, "w", encoding="utf-8") as f:
            f.write(WESTON_INI)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(
                ["weston", f"--config={ini}", "--backend=x11-backend.so", "--use-pixman",
                 f"--width={self.width}", f"--height={self.height}", f"--socket={self.socket}",
                 "--idle-time=0"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, env=env)
        path = os.path.join(self.runtime, self.socket)
        deadline = time.monotonic() + timeout
        while not os.path.exists(path) or not self._window_shown():
            if self.proc.poll() is not None:
                raise x11.X11Error(f"weston ended with status {self.proc.returncode} "
                                   f"(see {self.log_path})")
            if time.monotonic() > deadline:
                raise x11.X11Error(f"weston made no socket within {timeout:g}s")
            time.sleep(0.1)
        # With no window manager the keyboard goes to the window under the pointer.
        self.home_pointer()
        self.log_start = os.path.getsize(self.log_path)  # what follows its start-up banner

    @staticmethod
    def home_pointer() -> None:
        """Puts the pointer at the output's top left corner, for X and weston alike: weston's
        X11 backend moves its own pointer by the X pointer's motion and stops it at the
        output's edges, so after this the two agree as long as the pointer stays inside."""
        x11.mouse_move(1, 1, settle=0.1)
        x11.mouse_move(0, 0, settle=0.2)

    @staticmethod
    def _window_shown() -> bool:
        """Whether weston's output window is on the X display (it sets no name that xdotool
        searches, so the window tree is read)."""
        tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                              text=True, timeout=10).stdout
        return '"Weston Compositor' in tree

    def client_env(self) -> dict:
        """The environment of a Qt program that is to run on this compositor only."""
        env = {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": self.socket,
               "XDG_RUNTIME_DIR": self.runtime, "XDG_SESSION_TYPE": "wayland", "DISPLAY": ""}
        asan = os.environ.get("ASAN_OPTIONS")
        if asan is not None:
            # Under the sanitizer, allocation stacks taken through the unwind tables: the Wayland
            # libraries keep no frame pointers, so the fast unwinder stops at their first frame
            # and a leak of theirs could not be matched by its library in lsan.supp.
            env["ASAN_OPTIONS"] = asan + ":fast_unwind_on_malloc=0"
        return env

    def report(self, lines: int = 40) -> None:
        """Says whether weston is still up and what it logged last, so that a test that fails
        because a client lost its connection can be read from the test's output alone: a
        crash of weston's shows as its signal and backtrace there."""
        if self.proc is None:
            return
        state = "running" if self.running() else f"ended with status {self.proc.returncode}"
        try:
            with open(self.log_path, "rb") as f:
                f.seek(self.log_start)
                tail = f.read().decode("utf-8", "replace").splitlines()[-lines:]
        except OSError as e:
            tail = [f"(no log: {e})"]
        print(f"weston: {state}; its log since start-up ({self.log_path}), last lines:",
              flush=True)
        print("\n".join(tail) or "(nothing)", flush=True)

    def running(self) -> bool:
        return self.proc is not None and self.proc.poll() is None

    def stop(self) -> None:
        if not self.running():
            return
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(timeout=5)

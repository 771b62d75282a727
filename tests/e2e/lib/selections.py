"""The X primary selection and the clipboard, owned by another client: xclip serves one
payload in the background (one process a selection), or nobody owns them."""

from __future__ import annotations

import os
import signal
import subprocess
import time


class Owner:
    def __init__(self):
        self.procs: list[subprocess.Popen] = []

    def offer(self, target: str | None, data: bytes, wait: float = 0.0) -> bool:
        """Owns both selections with `data` as `target` (None: nobody owns them). With `wait`,
        waits up to that many seconds until xclip owns them; answers whether it does."""
        self.release()
        if target is None:
            return True
        for selection in ("primary", "clipboard"):
            proc = subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-t", target,
                                     "-i"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            proc.stdin.write(data)
            proc.stdin.close()
            self.procs.append(proc)
        # xclip owns the selections once it has read its input.
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline and not self.owned(target):
            time.sleep(0.05)
        return wait <= 0 or self.owned(target)

    def owned(self, target: str) -> bool:
        for selection in ("primary", "clipboard"):
            out = subprocess.run(["xclip", "-o", "-selection", selection, "-t", "TARGETS"],
                                 capture_output=True, text=True, timeout=5).stdout
            if target not in out.split():
                return False
        return True

    def stop(self) -> None:
        """Stops the owning processes (SIGSTOP): they own the selections and never answer."""
        for proc in self.procs:
            os.kill(proc.pid, signal.SIGSTOP)

    def resume(self) -> None:
        for proc in self.procs:
            if proc.poll() is None:
                os.kill(proc.pid, signal.SIGCONT)

    def release(self) -> None:
        self.resume()
        for proc in self.procs:
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
        self.procs.clear()
        # With its owner gone a selection has none (xsel -c clears what is left).
        for flag in ("-p", "-b"):
            subprocess.run(["xsel", flag, "-c"], capture_output=True, timeout=5)

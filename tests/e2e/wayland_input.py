#!/usr/bin/python3
"""Random input on a Wayland compositor (weston, Qt's Wayland platform): keys alone and in the
sequences that run menu commands (File > New, Window's arrangements, the dialogs, the control
and context menus), typed at once or at a user's pace, clicks of each button and pointer moves
anywhere on the output, and bursts of keys typed while the program is stopped, so that they
all come at once when it goes on. Weston ends a program that asks for a popup it does not
allow (on a menu it has closed, for one); whatever comes, the program must go on. It may end
by its own File > Exit, and then starts again.

usage (inside tests/e2e/lib/session.sh --no-wm): wayland_input.py PROGRAM [SECONDS [SEED]]
"""

import os
import random
import signal
import sys
import time

import atspi
import compositor
import e2e
import x11

KEYS = ["alt+f", "alt+e", "alt+w", "alt+h", "n", "o", "c", "t", "a", "v", "l", "x", "1",
        "Down", "Up", "Right", "Left", "Return", "Escape", "Tab", "space", "F10", "Menu",
        "shift+F10", "ctrl+F4", "ctrl+F6", "alt+minus", "ctrl+o", "ctrl+w"]


def command_keys(rng: random.Random) -> list[str]:
    """The keys of one menu command, as a user types them."""
    if rng.random() < 0.4:  # File > New, the commonest, through a submenu
        return ["alt+f", "n", *(["Down"] * rng.randint(0, 2)), rng.choice(["Return", "Right"])]
    return rng.choice([
        ["alt+w", rng.choice("vhlca")],
        ["alt+w", "Down", "Down", "Return"],
        ["alt+e", "Down", "Return"],
        ["alt+f", "t"], ["alt+h", "a"], ["alt+f", "u"],
        ["alt+f", "Right", "Right", "Down", "Return"],
        ["alt+minus", "Down", "Return"],
        ["shift+F10", "Down", "Return"],
    ])


class Run:
    def __init__(self, t: e2e.Test, comp: compositor.Compositor, seed: int):
        self.t, self.comp, self.rng = t, comp, random.Random(seed)
        self.actions = self.ends = 0
        self.launch()

    def launch(self) -> None:
        self.prog = self.t.launch(env=self.comp.client_env(),
                                  log_name=f"program-{self.ends + 1}.log")
        self.prog.wait(lambda: atspi.frame(self.prog.app, "Frame", timeout=1), 30,
                       what="the frame on the AT-SPI bus")
        time.sleep(0.5)

    def point(self) -> tuple[int, int]:
        """Somewhere on the frame, which fills the output but for a strip at its foot: a click
        on weston's background there would take the keyboard from the program."""
        return (self.rng.randint(5, self.comp.width - 5), self.rng.randint(5, self.comp.height - 60))

    def one_action(self) -> None:
        rng = self.rng
        pace = rng.choice([0, 0, 0.05, 0.3])
        r = rng.random()
        if r < 0.25:
            x11.key(*command_keys(rng), settle=rng.choice([0, 0, 0.3, 1.0]))
        elif r < 0.5:
            x11.key(*(rng.choice(KEYS) for _ in range(rng.randint(1, 4))), settle=pace)
        elif r < 0.7:
            x, y = self.point()
            x11.mouse_move(x, y, settle=0)
            x11.click(x, y, button=rng.choice([1, 1, 1, 2, 3]), settle=pace)
        elif r < 0.78:
            x11.mouse_move(*self.point(), settle=pace)
        elif r < 0.95:
            # Keys that come while the program is busy reach it all at once.
            # Escape first: a menu command needs no dialog or menu in its way.
            keys = ["Escape", "Escape", *command_keys(rng)] if rng.random() < 0.7 else \
                [rng.choice(KEYS) for _ in range(rng.randint(2, 5))]
            os.kill(self.prog.proc.pid, signal.SIGSTOP)
            try:
                x11.key(*keys, settle=0.05)
            finally:
                os.kill(self.prog.proc.pid, signal.SIGCONT)
        else:
            time.sleep(0.5)
        self.actions += 1
        if self.actions % 50 == 0:
            self.comp.home_pointer()  # weston's pointer and the X pointer agree again

    def check(self) -> None:
        if not self.comp.running():
            raise e2e.Failure(f"weston ended after {self.actions} actions (see weston.log)")
        if self.prog.running():
            return
        status = self.prog.proc.wait()
        if status != 0:
            raise e2e.Failure(f"the program ended with status {status} after {self.actions} "
                              f"actions:\n{self.prog.log()[-600:]}")
        self.ends += 1  # File > Exit, among the random keys
        self.launch()


def test(t: e2e.Test) -> None:
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else int(time.time())
    with compositor.Compositor() as comp:
        t.step(f"random input for {seconds:g}s on weston (seed {seed})")
        run = Run(t, comp, seed)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            run.one_action()
            run.check()
        time.sleep(1)
        run.check()
        t.screenshot("end")
        t.check(True, f"{run.actions} actions, the program going on "
                      f"(ended by its own Exit {run.ends} times)")


if __name__ == "__main__":
    e2e.main(test)

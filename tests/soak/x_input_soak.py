#!/usr/bin/python3
"""A long run of real X input against the real program, from outside: keys, left, middle
and right clicks, double clicks, wheel turns, drags of sheets, icons and the toolbar, typed
text and pastes (another X client owning the selections with text, a picture, an empty
text or nothing, or owning them and stopped: the program must keep answering), second short
runs beside it with standard error a full pipe or under `ulimit -v` (they must quit with 0, or
end with 1 saying memory is short, never hang), menu commands by mouse, the window manager's close on every window, a
modal dialog destroyed by another X client (XDestroyWindow) and File > New commands typed
while the program is stopped (SIGSTOP).
Not part of CTest: run it by hand (tests/soak/run.sh) against the sanitizer build.

Each minute it reports the actions so far, crashes (the program ended with a status other
than 0), sanitizer reports in its output, hangs (no answer
to an AT-SPI call within 5 s; a gdb backtrace of every thread is saved), the program's
resident memory and, under the sanitizers, the heap in use; for each case brought about from
outside, its faults of its tries: dialogs left on a destroyed window (wedged), File > New
commands typed ahead that opened no sheet (lost), pastes from a stopped owner that held the
program up (stalled), second runs with a full pipe or under `ulimit -v` that hung or ended
otherwise than they must. Each of those fails the soak. A program that ended is started
again and the run goes on. The summary states the memory goals: from minute 15 to minute 60
of one run, resident memory (on the release build) rises by at most 5 %, and the heap in use
under the sanitizers by at most 1 MB; a goal missed over the whole window fails the soak too.

usage (inside tests/e2e/lib/session.sh): x_input_soak.py PROGRAM
environment: QV_SOAK_MINUTES (default 30), QV_SEED (default: from the clock), QV_SOAK_END
(`kill`: at the end every window closes and the program is killed, so that a heap profiler
run with it keeps what was still allocated, in the same state for runs of any length)
"""

from __future__ import annotations

import os
import random
import re
import resource
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "lib"))

import atspi  # noqa: E402
import e2e  # noqa: E402
import selections  # noqa: E402
import ui  # noqa: E402
import x11  # noqa: E402
from atspi import Gio, GLib  # noqa: E402

Role = atspi.Role
SANITIZER = re.compile(r"ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|"
                       r"SUMMARY: UndefinedBehaviorSanitizer")
HANG_SECONDS = 5.0
MAX_SHEETS = 8
# The menu tree's text box grows with each press of its button; past this many characters
# the soak closes that sheet (the next press of the menu opens it afresh), so that what the
# program holds stays within a band and growth of memory is growth it should not have.
MAX_TEXT = 8000

# Menu commands chosen by mouse. Printing is left out: the print system is shared by the
# machine, and its own tests drive it.
MENU_PATHS = [
    "File/New/Untitled for Sheet 1", "File/New/Untitled for Sheet 2",
    "File/New/Untitled for Sheet 3", "File/Open...", "File/Close", "File/Toolbars...",
    "Edit/Undo", "Edit/Cut", "Edit/Copy", "Edit/Paste", "Edit/Clear",
    "Window/Tile Vertical", "Window/Tile Horizontal", "Window/Layer", "Window/Cascade",
    "Window/Arrange Icons", "主演/主演1/歌曲", "Help/About...", "Help/Help Index",
]
KEYS = ["ctrl+o", "ctrl+w", "ctrl+z", "ctrl+x", "ctrl+c", "ctrl+v", "shift+Insert", "F1",
        "Escape", "Return", "Tab", "shift+Tab", "space", "Up", "Down", "Left", "Right",
        "alt+f", "alt+e", "alt+w", "alt+h", "F10", "ctrl+F4", "ctrl+F6", "alt+minus",
        "Home", "End", "Delete", "BackSpace", "alt+space"]
# Modal dialogs another X client destroys: (the keys that open one, its title).
MODALS = [(("alt+h", "a"), "About"), (("alt+f", "t"), "Toolbars"), (("ctrl+o",), "Menu Error")]
TEXTS = ["hello", "Menu 歌曲", "a\nb", "   ", "0123456789", "x" * 40, "&File", "\t"]


class Selections:
    """The primary selection and the clipboard, owned by xclip with one payload, or by
    nobody."""

    PAYLOADS = [(None, b""), ("UTF8_STRING", "soak 歌曲 text".encode()),
                ("image/png", bytes.fromhex("89504e470d0a1a0a")), ("UTF8_STRING", b""),
                ("application/x-odd", b"\x00\xff")]

    def __init__(self):
        self.owner = selections.Owner()

    def offer(self, rng: random.Random) -> str:
        target, data = rng.choice(self.PAYLOADS)
        self.owner.offer(target, data)
        if target is None:
            return "selections: nobody owns them"
        return f"selections: {target} ({len(data)} bytes)"

    def release(self) -> None:
        self.owner.release()


class Soak:
    # The memory goals, read after a warm-up: from minute GOAL_FROM to minute GOAL_TO of one
    # run of the program, resident memory (of the release build) rises by at most
    # RSS_GOAL_PERCENT, and the heap in use under the sanitizers by at most HEAP_GOAL_BYTES.
    GOAL_FROM, GOAL_TO = 15, 60
    RSS_GOAL_PERCENT = 5.0
    HEAP_GOAL_BYTES = 1 << 20

    def __init__(self, t: e2e.Test, minutes: float, seed: int):
        self.t = t
        self.rng = random.Random(seed)
        self.seed = seed
        self.minutes = minutes
        self.actions = 0
        self.crashes = 0
        self.sanitizer_reports = 0
        self.hangs = 0
        self.destroyed = 0  # modal dialogs destroyed by another X client
        self.wedged = 0  # of those, the ones that stayed in the way
        self.typed_ahead = 0  # File > New commands typed while the program was stopped
        self.lost = 0  # of those, the ones that opened no sheet
        self.stopped_pastes = 0  # pastes (one or five gestures) from a stopped selection owner
        self.stalled = 0  # of those, the ones that held the program up
        self.side_runs = 0  # short second runs, numbered for their logs
        # Second runs by case: standard error a full pipe, and an address space too small
        # for the threads the program starts (`ulimit -v`); tries and faults of each.
        self.pipe_runs, self.pipe_faults = 0, 0
        self.ulimit_runs, self.ulimit_faults = 0, 0
        self.ulimit_short = 0  # of the ulimit -v runs, those that ended short of memory
        self.ulimit_no_thread = 0  # and those that told of a thread that could not start
        self.heap_misses = 0  # minutes of a sanitizer build whose heap in use was not read
        self.heap_miss_why = ""  # what gdb said the last time
        self.heap_retries = 0  # questions to gdb that had to be asked again
        self.heap_bytes: dict[int, tuple[int, int]] = {}  # minute: (run, heap in use, bytes)
        self._sanitizer_build: bool | None = None
        self.exits = 0
        self.runs = 0
        # (minute, run, resident kB, heap in use kB or 0, sanitizer's stack store kB or 0,
        #  anonymous resident kB, the sanitizer's allocator resident kB or 0, its shadow
        #  resident kB or 0)
        self.memory: list[tuple[int, int, int, int, int, int, int, int]] = []
        self.recent: list[str] = []
        self.selections = Selections()
        self.prog = None
        self.fronted = 0  # how often the frame had to be brought back
        self.frame_state = ""  # the frame's _NET_WM_STATE as last seen
        self.state_changes = 0
        self.exit_rects: list[tuple[int, int, int, int]] | None = None
        self.log_offset = 0
        self.rss_samples: list[int] = []  # this minute's readings of resident memory, kB
        self.threads_seen: set[str] = set()  # the running program's threads seen so far
        self.threads_started = 0  # threads first seen this minute
        self.threads_now = 0
        self.out = os.path.join(x11.artifacts_dir(), "soak.log")

    # --- reporting ------------------------------------------------------------------

    def say(self, text: str) -> None:
        line = f"[soak {time.strftime('%H:%M:%S')}] {text}"
        print(line, flush=True)
        with open(self.out, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def note(self, what: str) -> None:
        self.actions += 1
        self.recent = (self.recent + [f"#{self.actions} {what}"])[-25:]

    def sample_memory(self) -> None:
        rss = self.rss_kb()
        if rss:
            self.rss_samples.append(rss)
        self.sample_threads()

    def sample_threads(self) -> None:
        # Every thread a program starts maps a stack (under the sanitizer, its shadow and a
        # stack for the frames it checks too): threads that come and go make resident memory
        # swing. Seen at each reading, so one that lives between two readings is missed.
        try:
            tids = set(os.listdir(f"/proc/{self.prog.pid}/task"))
        except (OSError, AttributeError):
            return
        if self.threads_seen:
            self.threads_started += len(tids - self.threads_seen)
        self.threads_seen |= tids
        self.threads_now = len(tids)

    def minute_report(self, minute: int) -> None:
        # A single reading depends on what the last seconds freed (under the sanitizer, what
        # sits in its quarantine): the minute's figure is the median of its readings.
        self.sample_memory()
        samples = sorted(self.rss_samples)
        self.rss_samples = []
        rss = samples[len(samples) // 2] if samples else 0
        heap_bytes, depot, allocator = self.sanitizer_memory()
        heap = heap_bytes // 1024
        shadow = self.shadow_kb() if heap_bytes else 0
        parts = self.rss_parts_kb()
        anon = dict(parts).get("anon", 0)
        if rss:
            self.memory.append((minute, self.runs, rss, heap, depot, anon, allocator, shadow))
        if heap_bytes:
            self.heap_bytes[minute] = (self.runs, heap_bytes)
        memory = (f"{rss / 1024:.1f} MB (median of {len(samples)} readings, "
                  f"{samples[0] / 1024:.1f} to {samples[-1] / 1024:.1f})" if rss else "-")
        if parts:
            memory += " [" + ", ".join(f"{name} {kb / 1024:.1f}" for name, kb in parts) + "]"
        if heap_bytes:
            memory += (f" (heap in use {heap_bytes} bytes, the sanitizer's store of "
                       f"allocation stacks {depot / 1024:.0f} MB, its allocator resident "
                       f"{allocator / 1024:.0f} MB, its shadow {shadow / 1024:.1f} MB)")
        elif self.sanitizer_build():
            self.heap_misses += 1
            memory += f" (heap in use not read: {self.heap_miss_why})"
        memory += self.since_warm_up(minute, rss)
        if minute % 5 == 1:
            try:
                x11.screenshot(f"minute-{minute}")
            except x11.X11Error:
                pass
        self.say(f"minute {minute}: actions {self.actions}, crashes {self.crashes}, "
                 f"sanitizer reports {self.sanitizer_reports}, hangs {self.hangs}, "
                 f"{self.case_counts()}, "
                 f"normal ends {self.exits}, runs {self.runs}, rss {memory}, "
                 f"threads {self.threads_now} ({self.threads_started} new), "
                 f"sheets open {len(self.sheets())}, text box {self.text_size()}, "
                 f"frame brought back {self.fronted} times")
        self.threads_started = 0

    def case_counts(self) -> str:
        """The faults of each case the desktop brings about from outside, of its tries."""
        return (f"wedged {self.wedged} of {self.destroyed} modal dialogs destroyed, "
                f"lost {self.lost} of {self.typed_ahead} typed ahead, "
                f"stalled {self.stalled} of {self.stopped_pastes} pastes from a stopped owner, "
                f"full-pipe faults {self.pipe_faults} of {self.pipe_runs}, "
                f"ulimit -v faults {self.ulimit_faults} of {self.ulimit_runs}")

    def since_warm_up(self, minute: int, rss: int) -> str:
        """The minute against the end of the warm-up (GOAL_FROM), within one run."""
        base = next((m for m in self.memory if m[0] == self.GOAL_FROM), None)
        if minute <= self.GOAL_FROM or base is None or base[1] != self.runs or not rss:
            return ""
        text = f", since minute {self.GOAL_FROM}: rss {(rss - base[2]) * 100.0 / base[2]:+.1f} %"
        heap_base = self.heap_bytes.get(self.GOAL_FROM)
        heap_now = self.heap_bytes.get(minute)
        if heap_base and heap_now and heap_base[0] == heap_now[0]:
            text += f", heap in use {heap_now[1] - heap_base[1]:+d} bytes"
        return text

    def rss_kb(self) -> int:
        try:
            with open(f"/proc/{self.prog.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except (OSError, AttributeError):
            pass
        return 0

    def rss_parts_kb(self) -> list[tuple[str, int]]:
        """Resident memory by kind: the program's own (anonymous: heap, stacks), pages of
        files (libraries, fonts: they come in as first used and stay), shared memory (the
        images shared with the X server, sized by the windows)."""
        parts = []
        try:
            with open(f"/proc/{self.prog.pid}/status") as f:
                for line in f:
                    for field, name in (("RssAnon:", "anon"), ("RssFile:", "file"),
                                        ("RssShmem:", "shared")):
                        if line.startswith(field):
                            parts.append((name, int(line.split()[1])))
        except (OSError, AttributeError, ValueError):
            return []
        return parts

    # Where AddressSanitizer keeps its shadow on x86-64: a byte for every eight bytes of the
    # program's memory, below and above the gap it leaves unmapped.
    SHADOW_RANGES = ((0x00007FFF8000, 0x00008FFF7000), (0x02008FFF7000, 0x10007FFF8000))

    def shadow_kb(self) -> int:
        """The resident memory of the sanitizer's shadow, kB. The allocator maps more memory
        for a size of block whenever that size reaches a new peak and never unmaps it; the
        shadow of what it mapped stays resident even after the pages themselves are given
        back, so it rises with each new peak and does not come down."""
        total, inside = 0, False
        try:
            with open(f"/proc/{self.prog.pid}/smaps") as f:
                for line in f:
                    if line[0] in "0123456789abcdef" and "-" in line.split(" ", 1)[0]:
                        start = int(line.split("-", 1)[0], 16)
                        inside = any(lo <= start < hi for lo, hi in self.SHADOW_RANGES)
                    elif inside and line.startswith("Rss:"):
                        total += int(line.split()[1])
        except (OSError, AttributeError, ValueError):
            return 0
        return total

    def sanitizer_build(self) -> bool:
        if self._sanitizer_build is None:
            self._sanitizer_build = "libasan" in subprocess.run(
                ["ldd", self.t.program], capture_output=True, text=True).stdout
        return self._sanitizer_build

    def sanitizer_memory(self) -> tuple[int, int, int]:
        """For a sanitizer build: the heap the program holds, as AddressSanitizer counts it,
        in bytes; the size of the sanitizer's own store of allocation stacks, which only
        grows (a new path to malloc adds to it), and the resident memory of its allocator for
        small blocks (the heap, the quarantine of freed blocks and the pages each size of
        block keeps), in kB; zeros for a plain build, or when gdb could not tell (why, in
        heap_miss_why). Asked through gdb, which stops the program for a second or two: a
        machine under load can make it slow, so it has a few tries and time for each."""
        if not self.sanitizer_build():
            return 0, 0, 0
        if not self.prog or not self.prog.running():
            self.heap_miss_why = "the program was not running"
            return 0, 0, 0
        heap = None
        for attempt in range(3):
            if attempt:
                time.sleep(2)
            # First with the sanitizer's library alone read (quicker on a loaded machine,
            # and nothing read from another library can get in the way), then as a whole.
            heap, why = self.gdb_heap_in_use(only_the_sanitizer=attempt == 0)
            if heap is not None:
                break
            self.heap_miss_why = why
            self.heap_retries += 1
        if heap is None:
            return 0, 0, 0
        time.sleep(0.5)  # the statistics go to the program's standard error
        depot, allocator = None, None
        try:
            with open(self.prog.log_path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            depot = re.findall(r"StackDepot: \d+ ids; (\d+)M allocated", text)
            allocator = re.findall(r"SizeClassAllocator64: \d+M mapped \((\d+)M rss\)", text)
        except OSError:
            pass
        return (heap, int(depot[-1]) * 1024 if depot else 0,
                int(allocator[-1]) * 1024 if allocator else 0)

    def gdb_heap_in_use(self, only_the_sanitizer: bool) -> tuple[int | None, str]:
        """One question to gdb: the heap in use in bytes (and the sanitizer's statistics
        printed to the program's standard error), or None and what went wrong."""
        libraries = (["-iex", "set auto-solib-add off", "-ex", "sharedlibrary libasan"]
                     if only_the_sanitizer else [])
        try:
            done = subprocess.run(
                ["gdb", "-p", str(self.prog.pid), "-batch", "-nx", "-iex", "set auto-load off",
                 *libraries,
                 "-ex", "print (unsigned long)__sanitizer_get_current_allocated_bytes()",
                 "-ex", "call (void)__asan_print_accumulated_stats()"],
                capture_output=True, text=True, timeout=120)
        except subprocess.TimeoutExpired:
            return None, "gdb gave no answer within 120 s"
        heap = re.search(r"^\$1 = (\d+)", done.stdout, re.M)
        if heap:
            return int(heap.group(1)), ""
        said = [line for line in (done.stderr + done.stdout).splitlines() if line.strip()]
        return None, f"gdb status {done.returncode}: " + " | ".join(said[-3:])[:300]

    def scan_log(self) -> None:
        """Counts the sanitizer reports the running program wrote since the last look."""
        if not self.prog:
            return
        try:
            with open(self.prog.log_path, encoding="utf-8", errors="replace") as f:
                f.seek(self.log_offset)
                text = f.read()
                self.log_offset = f.tell()
        except OSError:
            return
        found = len(re.findall(r"ERROR: \w+Sanitizer|SUMMARY: UndefinedBehaviorSanitizer|"
                               r"runtime error:", text))
        if found:
            self.sanitizer_reports += found
            self.say(f"sanitizer report(s) in {self.prog.log_path}:\n"
                     + "\n".join(text.splitlines()[:40]))

    # --- the program ----------------------------------------------------------------

    def launch(self) -> None:
        self.runs += 1
        self.prog = self.t.launch(log_name=f"program-{self.runs}.log")
        self.frame_state = ""
        self.log_offset = 0
        self.rss_samples = []
        self.threads_seen = set()
        self.threads_started = 0
        self.wid = self.prog.window("Frame", timeout=60)
        x11.wait_maximized(self.wid)
        self.frame = atspi.frame(self.prog.app, "Frame", timeout=30)
        self.scr = ui.Screen(self.prog, self.frame, self.wid)
        x11.activate(self.wid)

    def check_alive(self, restart: bool = True) -> None:
        if self.prog.running():
            return
        status = self.prog.proc.returncode
        self.scan_log()
        # Status 0: a way of ending the program was found (the frame's close box, Alt+F4,
        # File > Exit reached by keys); anything else is a crash.
        if status == 0:
            self.exits += 1
            # The action that told it to end may come before the one it was found gone in.
            self.say("the program ended normally; last actions:\n  " +
                     "\n  ".join(self.recent[-5:]))
        else:
            self.crashes += 1
            self.say(f"CRASH: the program ended with status {status}, log "
                     f"{self.prog.log_path}; last actions:\n  " + "\n  ".join(self.recent))
        if restart:
            self.launch()

    def answers(self) -> bool:
        """True when the program answers an AT-SPI call within HANG_SECONDS."""
        try:
            bus = atspi._accessibility_bus()
            bus.call_sync(self.prog.app.app.bus_name, "/org/a11y/atspi/accessible/root",
                          "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "ChildCount")),
                          None, Gio.DBusCallFlags.NONE, int(HANG_SECONDS * 1000), None)
            return True
        except GLib.Error as e:
            if "Timeout" in str(e) or "timed out" in str(e).lower():
                return False
            return True  # not a hang: the program is gone or the bus said no

    def check_answering(self) -> None:
        if not self.prog.running() or self.answers():
            return
        self.hangs += 1
        path = os.path.join(x11.artifacts_dir(), f"hang-{self.hangs}.txt")
        self.say(f"HANG: no answer within {HANG_SECONDS:g}s; backtrace in {path}; last "
                 "actions:\n  " + "\n  ".join(self.recent))
        with open(path, "w") as f:
            subprocess.run(["gdb", "-p", str(self.prog.pid), "-batch", "-ex",
                            "thread apply all bt"], stdout=f, stderr=subprocess.STDOUT,
                           timeout=120)
        # It may come back; if not within a minute, it is ended and started again.
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and self.prog.running() and not self.answers():
            time.sleep(1)
        if self.prog.running() and not self.answers():
            self.say("still no answer after a minute: ended and started again")
            self.prog.proc.kill()
            self.prog.proc.wait()
            self.scan_log()
            self.launch()
            return
        self.check_alive()

    # --- where things are -----------------------------------------------------------

    def screen_point(self) -> tuple[int, int]:
        """A point inside the frame (its window manager's title bar and the desktop behind it
        are the window manager's, not the program's), off the toolbar's Exit button."""
        try:
            x, y, w, h = x11.geometry(self.wid)
        except x11.X11Error:
            x, y = 0, 0
            w, h = x11.screen_size()
        for _ in range(20):
            point = x + self.rng.randrange(0, max(1, w)), y + self.rng.randrange(0, max(1, h))
            if not self.on_exit_button(*point):
                break
        return point

    def on_exit_button(self, x: int, y: int) -> bool:
        """Whether a point is on (or next to) the toolbar's Exit button, docked or floating:
        like File > Exit, it waits for the end of the soak. Looked up once an action, since
        the toolbar moves."""
        if self.exit_rects is None:
            self.exit_rects = []
            try:
                for bar in atspi.find_all(self.prog.app, role=Role.TOOL_BAR, max_depth=4):
                    for button in atspi.children(bar):
                        if atspi.name(button).startswith("Exit"):
                            self.exit_rects.append(self.scr.rect(button))
            except (atspi.AtspiError, GLib.Error):
                pass
        margin = 6
        return any(bx - margin <= x < bx + bw + margin and by - margin <= y < by + bh + margin
                   for bx, by, bw, bh in self.exit_rects)

    def follow_frame_state(self) -> None:
        """Tells the first changes of the frame's window state (maximized, hidden...) with the
        actions that came before: what a run looks like depends on it."""
        state = " ".join(sorted(x11.net_wm_state(self.wid))) or "none"
        if state != self.frame_state and self.frame_state:
            self.state_changes += 1
            if self.state_changes <= 10:
                self.say(f"the frame's state went from {self.frame_state} to {state} after: " +
                         "; ".join(self.recent[-3:]))
        self.frame_state = state

    def keep_in_front(self) -> None:
        """A user brings the program back when the window manager has hidden it (iconified
        through its window menu, say, with no task bar to click): unless one of the program's
        own windows is active, the frame is activated again."""
        active = x11.active_window()
        if active is not None:
            out = subprocess.run(["xdotool", "getwindowpid", str(active)], capture_output=True,
                                 text=True, timeout=5).stdout.strip()
            if out == str(self.prog.pid):
                return
        self.fronted += 1
        why = (f"{'window ' + str(active) if active else 'no window'} was active, the frame's "
               f"state: {self.frame_state or 'none'}")
        if self.fronted <= 10:  # enough to tell what keeps sending the frame away
            self.say(f"the frame brought back ({why}) after: " + "; ".join(self.recent[-3:]))
        x11._run(["xdotool", "windowactivate", "--sync", str(self.wid)], timeout=10, check=False)
        time.sleep(0.1)

    def sheets(self) -> list:
        try:
            return ui.sheets(self.frame)
        except (atspi.AtspiError, GLib.Error):
            return []

    def in_frame(self, x: int, y: int) -> bool:
        """Whether a point is inside the frame. A sheet scrolled out of the client area has
        its title bar off the screen, where xdotool puts the pointer on the nearest edge:
        the window manager's title bar (a double click there restores the frame) or the
        desktop. Such aims are not the program's to answer."""
        try:
            fx, fy, fw, fh = x11.geometry(self.wid)
        except x11.X11Error:
            return False
        return fx <= x < fx + fw and fy <= y < fy + fh

    def aim(self, acc, dx: float = 0.5, dy: float = 0.5) -> tuple[int, int]:
        """A point on a control, or anywhere inside the frame when the control lies outside
        it (on a sheet scrolled out of the client area)."""
        point = self.scr.centre(acc, dx, dy)
        if self.in_frame(*point) and not self.on_exit_button(*point):
            return point
        return self.screen_point()

    def title_buttons_in_sight(self, sheet) -> bool:
        """Whether a sheet's title bar buttons (its close box at the right end) lie inside
        the frame, not on a sheet scrolled out of the client area."""
        x, y, w, _ = ui.extents(sheet)
        return self.in_frame(*self.scr.to_x(x + w - 16, y + 11))

    def title_bar(self, sheet) -> tuple[int, int]:
        x, y, w, _ = ui.extents(sheet)
        point = self.scr.to_x(x + w * self.rng.uniform(0.2, 0.6), y + 10)
        if self.in_frame(*point) and not self.on_exit_button(*point):
            return point
        return self.screen_point()

    def text_size(self) -> str:
        """How much text the menu tree's text box holds (it grows with every press of its
        button), to tell that growth apart from memory that should not grow."""
        box = self.text_box()
        if box is None:
            return "closed"
        chars = self.text_chars(box)
        return "-" if chars is None else f"{chars} chars"

    def text_chars(self, box) -> int | None:
        try:
            return box.get_character_count()
        except (GLib.Error, NotImplementedError, TypeError):
            return None

    def text_box(self):
        for sheet in self.sheets():
            if atspi.name(sheet) == "Untitled":
                return atspi.find(sheet, role=Role.TEXT)
        return None

    # --- actions --------------------------------------------------------------------

    def act_menu(self) -> None:
        path = self.rng.choice(MENU_PATHS)
        # Like a user, the soak keeps a handful of sheets open rather than an ever longer
        # row: with MAX_SHEETS open, File > New closes one instead. What is open then stays
        # within a band, and memory that keeps growing is growth the program should not have.
        if path.startswith("File/New/") and len(self.sheets()) >= MAX_SHEETS:
            path = "File/Close"
        self.note(f"menu {path} by mouse")
        try:
            ui.choose(self.scr, self.frame, path, settle=0.2)
        except (atspi.AtspiError, GLib.Error, x11.X11Error):
            x11.key("Escape", settle=0.1)  # a modal window is in the way, or a menu moved

    def act_key(self) -> None:
        key = self.rng.choice(KEYS)
        self.note(f"key {key}")
        x11.key(key, settle=0.1)
        if key == "alt+space":
            # The window manager's window menu for the frame (Iconify, Close...): looked at,
            # then left, since its Close waits for the end of the soak.
            x11.key("Escape", settle=0.1)

    def act_click(self) -> None:
        button = self.rng.choice([1, 1, 2, 3])
        x, y = self.screen_point()
        self.note(f"click {button} at {x},{y}")
        x11.click(x, y, button=button, settle=0.15)
        if button == 3:  # a context menu may be open: choose something in it, or leave it
            if self.rng.random() < 0.5:
                x11.key("Down", "Return", settle=0.15)
            else:
                x11.key("Escape", settle=0.1)

    def act_double(self) -> None:
        sheets = self.sheets()
        if sheets and self.rng.random() < 0.7:
            x, y = self.title_bar(self.rng.choice(sheets))
            what = "a sheet's title bar"
        else:
            x, y = self.screen_point()
            what = "anywhere"
        self.note(f"double click on {what} at {x},{y}")
        x11.mouse_move(x, y, settle=0)
        x11._run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"])
        time.sleep(0.15)

    def act_drag(self) -> None:
        sheets = self.sheets()
        choice = self.rng.random()
        if sheets and choice < 0.5:
            x0, y0 = self.title_bar(self.rng.choice(sheets))
            what = "a sheet (or icon) by its title bar"
        elif choice < 0.65:
            x0, y0 = 5, 58  # the toolbar's handle, below the menu bar
            what = "the toolbar by its handle"
        else:
            x0, y0 = self.screen_point()
            what = "from anywhere"
        x1, y1 = self.screen_point()
        self.note(f"drag {what} {x0},{y0} -> {x1},{y1}")
        x11.drag(x0, y0, x1, y1, steps=self.rng.randrange(2, 8), settle=0.15)

    def act_wheel(self) -> None:
        x, y = self.screen_point()
        button = self.rng.choice([4, 5, 6, 7])
        count = self.rng.randrange(1, 6)
        self.note(f"wheel {button} x{count} at {x},{y}")
        x11.mouse_move(x, y, settle=0)
        x11._run(["xdotool", "click", "--repeat", str(count), "--delay", "20", str(button)])
        time.sleep(0.1)

    def act_type(self) -> None:
        box = self.text_box() if self.rng.random() < 0.6 else None
        text = self.rng.choice(TEXTS)
        if box is not None:
            try:
                x11.click(*self.aim(box), settle=0.1)
            except (atspi.AtspiError, GLib.Error):
                pass
        self.note(f"type {text!r}" + (" into the menu tree's text box" if box else ""))
        x11.type_text(text, settle=0.1)

    def act_paste(self) -> None:
        if self.rng.random() < 0.4:
            self.note(self.selections.offer(self.rng))
            time.sleep(0.1)
        box = self.text_box()
        gesture = self.rng.choice(["middle", "shift+Insert", "ctrl+v"])
        if box is not None and self.rng.random() < 0.8:
            try:
                x, y = self.aim(box, self.rng.random(), self.rng.random())
            except (atspi.AtspiError, GLib.Error):
                x, y = self.screen_point()
            where = "the menu tree's text box"
        else:
            x, y = self.screen_point()
            where = "anywhere"
        self.note(f"paste by {gesture} into {where} at {x},{y}")
        if gesture == "middle":
            x11.click(x, y, button=2, settle=0.15)
        else:
            x11.click(x, y, settle=0.05)
            x11.key(gesture, settle=0.15)

    def act_wm_close(self) -> None:
        # The frame's own close ends the program: it is the soak's last action (end_run), so
        # that one run of the program lasts the whole soak and its memory can be followed.
        if x11.active_window() == self.wid:
            return self.act_key()
        self.note("the window manager's close (Alt+F4) on the active window")
        x11.key("alt+F4", settle=0.3)

    def end_run(self) -> None:
        if os.environ.get("QV_SOAK_END") == "kill":
            self.close_all_and_kill()
        else:
            self.close_frame()

    def close_all_and_kill(self) -> None:
        """Menus, dialogs and every window in the client area closed, a few seconds for what
        they leave to go, then SIGKILL: what is still allocated then is what the program
        holds with nothing open. Two runs of one seed and different lengths, each under a
        heap profiler (heaptrack), then differ by what the longer one gained."""
        for _ in range(3):
            x11.key("Escape", settle=0.2)
        for _ in range(4 * MAX_SHEETS):
            if not self.prog.running() or not self.sheets():
                break
            try:
                self.keep_in_front()
            except (x11.X11Error, subprocess.TimeoutExpired):
                pass
            x11.key("ctrl+F4", settle=0.4)
        time.sleep(8)
        if self.prog.running():
            self.say(f"{len(self.sheets())} windows left open; resident memory "
                     f"{self.rss_kb() / 1024:.1f} MB; killed")
            self.prog.proc.kill()
            self.prog.proc.wait()

    def close_frame(self) -> None:
        """The window manager's close on the frame, as a user ends the day: dialogs and menus
        in the way are closed first (Alt+F4 on each), then the frame; the program must end
        with status 0."""
        deadline = time.monotonic() + 60
        while self.prog.running() and time.monotonic() < deadline:
            x11.key("Escape", settle=0.1)
            try:
                self.keep_in_front()
            except (x11.X11Error, subprocess.TimeoutExpired):
                pass
            self.note("the window manager's close (Alt+F4) at the end of the soak")
            x11.key("alt+F4", settle=0.5)
            try:
                self.prog.wait_exit(timeout=3)
            except e2e.Failure:
                pass
        if self.prog.running():
            self.say("the program did not end within a minute of Alt+F4 on the frame")
            self.hangs += 1
            self.prog.proc.kill()
            self.prog.proc.wait()
            return
        self.check_alive(restart=False)

    def act_sheet_close_box(self) -> None:
        sheets = self.sheets()
        if not sheets:
            return self.act_menu()
        sheet = self.rng.choice(sheets)
        which = self.rng.choice(["close", "maximize", "minimize"])
        if not self.title_buttons_in_sight(sheet):
            return self.act_click()  # out of sight: a user scrolls, or clicks elsewhere
        self.note(f"the {which} button of {atspi.name(sheet)!r}")
        try:
            self.scr.sheet_button(sheet, which, settle=0.15)
        except (atspi.AtspiError, GLib.Error):
            pass

    def act_tree_button(self) -> None:
        for sheet in self.sheets():
            if atspi.name(sheet) == "Untitled":
                box = atspi.find(sheet, role=Role.TEXT)
                if (box is not None and (self.text_chars(box) or 0) > MAX_TEXT
                        and self.title_buttons_in_sight(sheet)):
                    self.note("the close button of the menu tree, its text box full")
                    self.scr.sheet_button(sheet, "close", settle=0.2)
                    return
                button = atspi.find(sheet, role=Role.PUSH_BUTTON, name="none")
                if button is not None:
                    try:
                        point = self.aim(button)
                        self.note(f"press 'none' in the menu tree (aimed at {point[0]},{point[1]})")
                        x11.click(*point, settle=0.2)
                    except (atspi.AtspiError, GLib.Error):
                        pass
                    return
        self.note("menu 主演/主演1/歌曲 by mouse")
        try:
            ui.choose(self.scr, self.frame, "主演/主演1/歌曲", settle=0.2)
        except (atspi.AtspiError, GLib.Error, x11.X11Error):
            x11.key("Escape", settle=0.1)

    def window_open(self, title: str) -> bool:
        return bool(x11.search("^" + re.escape(title) + "$", pid=self.prog.pid))

    def act_destroy_modal(self) -> None:
        """A modal dialog opened by keys and destroyed by another X client: it must close as
        its close box would, and leave the frame answering."""
        keys, title = self.rng.choice(MODALS)
        if x11.active_window() != self.wid:
            return self.act_key()
        x11.key("Escape", "Escape", settle=0.1)  # out of any menu
        self.note(f"{title} opened by keys, then destroyed by another X client")
        x11.key(*keys, settle=0)
        try:
            dialog = self.prog.window(title, timeout=5)
        except e2e.Failure:
            return  # it did not open (the program ended, or the keys went elsewhere)
        x11.destroy_window(dialog)
        self.destroyed += 1
        try:
            self.prog.wait(lambda: not self.window_open(title), 5, what=f"{title!r} to close")
        except e2e.Failure:
            if self.prog.running():
                self.wedged += 1
                self.say(f"WEDGED: {title!r} still open 5 s after its window was destroyed; "
                         "last actions:\n  " + "\n  ".join(self.recent[-5:]))
                x11.key("Escape", settle=0.2)

    def act_typed_ahead(self) -> None:
        """One to three File > New commands typed while the program is stopped: once it goes
        on, each must have opened its sheet."""
        count = self.rng.randint(1, 3)
        before = self.sheets()
        if (len(before) + count > MAX_SHEETS or x11.active_window() != self.wid or
                ui.active_sheet(self.frame) == "Untitled"):  # the menu tree has no File > New
            return self.act_key()
        x11.key("Escape", "Escape", settle=0.2)  # out of any menu
        downs = [self.rng.randint(0, 2) for _ in range(count)]
        self.note(f"{count} File > New typed while the program is stopped (Down {downs})")
        self.typed_ahead += count
        os.kill(self.prog.pid, signal.SIGSTOP)
        try:
            for down in downs:
                x11.key("alt+f", "n", *(["Down"] * down), "Return", delay_ms=5, settle=0)
        finally:
            os.kill(self.prog.pid, signal.SIGCONT)
        try:
            self.prog.wait(lambda: len(self.sheets()) >= len(before) + count, 10,
                           what=f"{count} more sheets")
        except e2e.Failure:
            if self.prog.running():
                opened = len(self.sheets()) - len(before)
                self.lost += count - max(0, opened)
                self.say(f"LOST: {count} File > New typed ahead opened {opened} sheets; last "
                         "actions:\n  " + "\n  ".join(self.recent[-5:]))

    def act_paste_stopped_owner(self) -> None:
        """A paste from a selection owner that has stopped (SIGSTOP): the program must keep
        answering, and a key typed behind the paste must not wait for it."""
        box = self.text_box()
        gesture = self.rng.choice(["middle", "shift+Insert", "ctrl+v"])
        count = self.rng.choice([1, 1, 5])
        self.selections.owner.offer("UTF8_STRING", b"from a stopped owner", wait=2)
        self.selections.owner.stop()
        self.note(f"{count} x paste by {gesture} from a stopped selection owner")
        self.stopped_pastes += 1
        try:
            if box is not None:
                x, y = self.aim(box, 0.5, 0.8)
            else:
                x, y = self.screen_point()
            started = time.monotonic()
            for _ in range(count):
                if gesture == "middle":
                    x11.click(x, y, button=2, settle=0)
                else:
                    x11.key(gesture, settle=0)
            answered = self.answers()
            took = time.monotonic() - started
            if self.prog.running() and (not answered or took > 1.5):
                self.stalled += 1
                self.say(f"STALLED: {count} paste(s) from a stopped owner held the program "
                         f"{took:.1f} s; last actions:\n  " + "\n  ".join(self.recent[-5:]))
        finally:
            self.selections.owner.release()

    # Second runs beside the soak's: (what, how) - stdout/stderr a full pipe, or an address
    # space limited to so many megabytes (release builds only). The limits reach from where a
    # thread cannot start (86 to 92 MB for the release build on Debian 12 with 15 processors:
    # "QThread::start: Thread creation error") through where a window cannot be drawn to where
    # the program fits.
    SIDE_RUNS = [("stderr a full pipe", "pipe"), ("stderr a full pipe", "pipe"),
                 ("ulimit -v 88 MB", 88), ("ulimit -v 96 MB", 96), ("ulimit -v 128 MB", 128),
                 ("ulimit -v 192 MB", 192), ("ulimit -v 224 MB", 224)]

    def act_side_run(self) -> None:
        """A second, short run of the program beside the soak's: with standard error a full
        pipe it must quit on SIGTERM with status 0 within a second; under `ulimit -v` it must
        work (quit with 0) or end with status 1 saying memory is short; never hang."""
        what, how = self.rng.choice(self.SIDE_RUNS)
        if how != "pipe" and self.sanitizer_build():
            what, how = self.SIDE_RUNS[0]  # the sanitizer does not fit a limit
        self.note(f"a second run with {what}")
        self.side_runs += 1
        keep: list[int] = []
        kwargs: dict = {"log_name": f"side-{self.side_runs}.log"}
        if how == "pipe":
            r, w = os.pipe()
            os.set_blocking(w, False)
            try:
                while True:
                    os.write(w, b"x" * 4096)
            except BlockingIOError:
                pass
            os.set_blocking(w, True)
            keep += [r, w]
            kwargs["stderr"] = w
        else:
            size = how << 20
            kwargs["preexec_fn"] = lambda: resource.setrlimit(resource.RLIMIT_AS, (size, size))
        side = self.t.launch(**kwargs)
        self.t.programs.remove(side)  # not the soak's program
        fault = ""
        try:
            deadline = time.monotonic() + 30
            shown = False
            while time.monotonic() < deadline and side.running():
                # Seen once is enough: a window the window manager is taking over is unmapped
                # for a moment, and a second look can fall into that moment.
                if x11.search("^Frame$", pid=side.pid):
                    shown = True
                    break
                time.sleep(0.2)
            if not side.running():
                status = side.proc.returncode
                if how == "pipe" or status != 1 or "not enough memory" not in side.log():
                    fault = f"ended at its start with status {status}"
            elif not shown:
                fault = "no frame within 30 s"
            else:
                time.sleep(1.0)
                sent = time.monotonic()
                os.kill(side.pid, signal.SIGTERM)
                # Short of memory, a frame may be up with its main thread waiting for a
                # thread that never started: the program ends itself within 10 s, with 1.
                wait = 1.0 if how == "pipe" else 15.0
                try:
                    status = side.proc.wait(timeout=wait + 9)
                    took = time.monotonic() - sent
                    short = how != "pipe" and status == 1 and "not enough memory" in side.log()
                    if (status != 0 and not short) or took > wait:
                        fault = f"SIGTERM: status {status} after {took:.1f} s"
                except subprocess.TimeoutExpired:
                    fault = f"SIGTERM: still running after {wait + 9:g} s"
        finally:
            if side.running():
                side.proc.kill()
                side.proc.wait(timeout=10)
            for fd in keep:
                os.close(fd)
        if how == "pipe":
            self.pipe_runs += 1
            self.pipe_faults += bool(fault)
        else:
            self.ulimit_runs += 1
            self.ulimit_faults += bool(fault)
            # Which way the limit took it: both are sound, and the soak tells whether the
            # run reached the case of a thread that could not start at all.
            said = side.log()
            self.ulimit_short += "not enough memory" in said
            self.ulimit_no_thread += "Thread creation error" in said or (
                "thread could not start" in said)
        if fault:
            self.say(f"SIDE: a second run with {what}: {fault}, log {side.log_path}")
        x11.activate(self.wid)

    ACTIONS = [("menu", 18), ("key", 16), ("click", 16), ("double", 6), ("drag", 8),
               ("wheel", 6), ("type", 6), ("paste", 8), ("wm_close", 4),
               ("sheet_close_box", 6), ("tree_button", 3), ("destroy_modal", 2),
               ("typed_ahead", 3), ("paste_stopped_owner", 2), ("side_run", 1)]

    def exit_in_reach(self) -> bool:
        """True while an open menu shows File > Exit, where the next key (Return, its access
        key x in typed text) or click could end the program."""
        # The menus hang under their titles in the menu bar, shown or not.
        for title in atspi.children(atspi.menu_bar(self.frame, timeout=1.0)):
            if atspi.name(title) != "File":
                continue
            for menu in atspi.children(title):
                for item in atspi.children(menu):
                    if atspi.name(item).startswith("Exit"):
                        return atspi.has_state(item, "showing")
        return False

    def hold_back_the_end(self) -> None:
        """Like the frame's own close, the ways to end the program wait for the end of the
        soak, so that one run of the program lasts it all and its memory can be followed:
        an open File menu is closed before the next action, the window manager's window menu
        at once (its Close ends the program too), and no aim falls on the toolbar's Exit."""
        try:
            if self.exit_in_reach():
                self.note("Escape twice: File > Exit is in reach")
                x11.key("Escape", "Escape", settle=0.1)
        except (atspi.AtspiError, GLib.Error):
            pass

    def one_action(self) -> None:
        names = [n for n, _ in self.ACTIONS]
        weights = [w for _, w in self.ACTIONS]
        name = self.rng.choices(names, weights)[0]
        self.exit_rects = None
        self.hold_back_the_end()
        try:
            getattr(self, "act_" + name)()
        except (atspi.AtspiError, GLib.Error, x11.X11Error, e2e.Failure) as e:
            self.recent.append(f"  ({name} could not be done: {str(e)[:120]})")

    WARM_UP = ["File/New/Untitled for Sheet 1", "File/New/Untitled for Sheet 2",
               "File/New/Untitled for Sheet 3", "主演/主演1/歌曲", "File/Open...",
               "File/Toolbars...", "Help/About...", "Help/Help Index"]

    def warm_up(self) -> None:
        """The run's first actions open what a working day has open at its busiest: sheets
        of each kind up to MAX_SHEETS, the menu tree with its text box filled to MAX_TEXT,
        and each dialog once (closed again by Escape). What memory the program needs for
        them it then has from the first minute, and the random walk of what is open cannot
        reach beyond it later. (The text matters to the sanitizer's allocator: each length
        of text passes through blocks of its own size, which it keeps apart.)"""
        for path in self.WARM_UP:
            self.note(f"warm-up: menu {path} by mouse")
            try:
                ui.choose(self.scr, self.frame, path, settle=0.5)
            except (atspi.AtspiError, GLib.Error, x11.X11Error):
                pass
            if path.startswith("主演"):
                self.fill_text_box()
            elif not path.startswith("File/New/"):
                x11.key("Escape", settle=0.3)
            self.check_alive()
        kinds = self.WARM_UP[:3]
        for _ in range(2 * MAX_SHEETS):
            if len(self.sheets()) >= MAX_SHEETS or not self.prog.running():
                break
            path = kinds[len(self.sheets()) % len(kinds)]
            self.note(f"warm-up: menu {path} by mouse")
            try:
                ui.choose(self.scr, self.frame, path, settle=0.3)
            except (atspi.AtspiError, GLib.Error, x11.X11Error):
                x11.key("Escape", settle=0.1)
                break
        self.say(f"warm-up done: {len(self.sheets())} sheets open")

    def fill_text_box(self) -> None:
        """Presses the menu tree's button until its text box passes MAX_TEXT, which closes
        the menu tree, and opens it again."""
        presses, longest = 0, 0
        for presses in range(4 * MAX_TEXT // 400):
            box = self.text_box()
            if box is None:
                break
            longest = max(longest, self.text_chars(box) or 0)
            self.act_tree_button()
        self.act_tree_button()
        self.say(f"warm-up: {presses} presses of the menu tree's button filled its text box "
                 f"to {longest} characters; the menu tree closed and opened again (its text "
                 f"box: {self.text_size()})")

    # --- the run ------------------------------------------------------------------------

    def run(self) -> None:
        self.say(f"seed {self.seed} (QV_SEED={self.seed}), {self.minutes:g} minutes")
        self.launch()
        started = time.monotonic()
        self.warm_up()
        next_minute = 1
        last_poll = time.monotonic()
        try:
            while time.monotonic() - started < self.minutes * 60:
                self.one_action()
                self.check_alive()
                if self.prog.running():
                    try:
                        self.follow_frame_state()
                        self.keep_in_front()
                    except (x11.X11Error, subprocess.TimeoutExpired):
                        pass
                if time.monotonic() - last_poll > 3:
                    self.check_answering()
                    self.sample_memory()
                    last_poll = time.monotonic()
                if time.monotonic() - started >= next_minute * 60:
                    self.scan_log()
                    self.minute_report(next_minute)
                    next_minute += 1
            self.end_run()
        finally:
            self.selections.release()
        self.scan_log()
        self.summary()

    def summary(self) -> None:
        # Memory is compared within one run of the program (a run that ended starts afresh):
        # the longest run, from its fifth minute to its last.
        runs: dict[int, list[tuple[int, int, int, int, int, int, int, int]]] = {}
        for sample in self.memory:
            runs.setdefault(sample[1], []).append(sample)
        longest = max(runs.values(), key=len, default=[])
        growth = "-"
        if len(longest) >= 6:
            def change(index: int) -> float:
                return (longest[-1][index] - longest[4][index]) * 100.0 / longest[4][index]
            # Flat means every minute from the fifth on, not only the last one.
            highest = max(sample[2] for sample in longest[4:])
            growth = (f"resident {change(2):+.1f} % (at most "
                      f"{(highest - longest[4][2]) * 100.0 / longest[4][2]:+.1f} %)")
            if len(longest) >= 14:
                # A single minute's figure depends on what the last seconds freed (under the
                # sanitizer, a large image in its quarantine weighs megabytes): the trend is
                # also given as the mean of minutes 5 to 9 against that of the last five.
                early = sum(sample[2] for sample in longest[4:9]) / 5
                late = sum(sample[2] for sample in longest[-5:]) / 5
                growth += (f", the last five minutes against minutes 5 to 9 "
                           f"{(late - early) * 100.0 / early:+.1f} %")
                # The fifth minute alone is one median, which under the sanitizer lands
                # anywhere within a few per cent: each minute is also given against the
                # mean of minutes 5 to 9.
                spread = [(sample[2] - early) * 100.0 / early for sample in longest[4:]]
                growth += (f", each minute against that mean {min(spread):+.1f} to "
                           f"{max(spread):+.1f} %")
            if longest[4][5]:
                growth += f" (anonymous {change(5):+.1f} %)"
            if longest[4][3]:
                # The stack store is the sanitizer's, not the program's: resident memory is
                # also given without it.
                first, last = longest[4][2] - longest[4][4], longest[-1][2] - longest[-1][4]
                growth += (f", {(last - first) * 100.0 / first:+.1f} % without the "
                           f"sanitizer's stack store, heap in use {change(3):+.1f} %")
                if longest[4][6]:
                    # What the sanitizer's allocator holds beyond the heap: its quarantine
                    # and the pages each size of block keeps once used.
                    def own(sample) -> int:
                        return sample[2] - sample[4] - (sample[6] - sample[3])
                    first, last = own(longest[4]), own(longest[-1])
                    growth += (f", {(last - first) * 100.0 / first:+.1f} % without the stack "
                               f"store and the allocator's spare memory (the allocator "
                               f"resident {change(6):+.1f} %)")
                if longest[4][7]:
                    first, last = longest[4][2] - longest[4][7], longest[-1][2] - longest[-1][7]
                    growth += (f", {(last - first) * 100.0 / first:+.1f} % without the "
                               f"shadow (the shadow {longest[4][7] / 1024:.1f} to "
                               f"{longest[-1][7] / 1024:.1f} MB)")
            growth += f" over the longest run ({len(longest)} minutes)"
        goals, missed = self.memory_goals()
        self.say(f"done: {self.actions} actions in {self.minutes:g} minutes (seed {self.seed}): "
                 f"{self.crashes} crashes, {self.sanitizer_reports} sanitizer reports, "
                 f"{self.hangs} hangs, {self.wedged} of {self.destroyed} modal dialogs "
                 f"destroyed by another X client left wedged, "
                 f"{self.lost} of {self.typed_ahead} File > New typed ahead lost, "
                 f"{self.stalled} of {self.stopped_pastes} pastes from a stopped owner that "
                 f"held the program up, {self.pipe_faults} of {self.pipe_runs} second runs "
                 f"with standard error a full pipe and {self.ulimit_faults} of "
                 f"{self.ulimit_runs} under ulimit -v that failed ({self.ulimit_short} "
                 f"of these ended short of memory, {self.ulimit_no_thread} told of a thread "
                 "that could not start), "
                 f"{self.exits} normal ends, {self.runs} runs; resident "
                 f"memory from its fifth minute: {growth}")
        self.say("memory goals: " + goals)
        faults = [what for what, count in (
            ("crashes", self.crashes), ("sanitizer reports", self.sanitizer_reports),
            ("hangs", self.hangs), ("wedged", self.wedged), ("lost", self.lost),
            ("stalled", self.stalled), ("full-pipe faults", self.pipe_faults),
            ("ulimit -v faults", self.ulimit_faults)) if count]
        faults += missed
        if faults:
            raise e2e.Failure(f"the soak found faults ({', '.join(faults)}; see soak.log)")

    def memory_goals(self) -> tuple[str, list[str]]:
        """Both memory goals as measured: resident memory and, under the sanitizers, the heap
        in use, each from minute GOAL_FROM to GOAL_TO (or the last minute of a shorter soak)
        of the run that was going at minute GOAL_FROM. A goal is judged only over the whole
        window; the names of those missed come back with the text."""
        missed: list[str] = []
        rss = {m[0]: (m[1], m[2]) for m in self.memory}
        heap = self.heap_bytes
        parts = []
        for name, readings, unit in (("resident memory", rss, "kB"), ("heap in use", heap, "B")):
            if name == "heap in use" and not self.sanitizer_build():
                parts.append("heap in use: read under the sanitizers only")
                continue
            base = readings.get(self.GOAL_FROM)
            if base is None:
                parts.append(f"{name}: no reading at minute {self.GOAL_FROM}")
                continue
            run, first = base
            window = [(m, v) for m, (r, v) in sorted(readings.items())
                      if self.GOAL_FROM <= m <= self.GOAL_TO and r == run]
            end, last = window[-1]
            top_minute, top = max(window, key=lambda mv: mv[1])
            gaps = (end - self.GOAL_FROM + 1) - len(window)
            restarted = any(m > end and r != run for m, (r, _) in readings.items())
            if name == "resident memory":
                goal = f"goal at most +{self.RSS_GOAL_PERCENT:g} %"
                rise = (top - first) * 100.0 / first
                held = rise <= self.RSS_GOAL_PERCENT
                text = (f"resident memory minute {self.GOAL_FROM} -> {end}: "
                        f"{first / 1024:.1f} -> {last / 1024:.1f} MB, "
                        f"{(last - first) * 100.0 / first:+.1f} % (highest {rise:+.1f} % at "
                        f"minute {top_minute}; {goal}")
                if self.sanitizer_build():
                    text += ", read on the release build"
            else:
                goal = f"goal at most +{self.HEAP_GOAL_BYTES} bytes"
                held = top - first <= self.HEAP_GOAL_BYTES
                text = (f"heap in use under the sanitizers minute {self.GOAL_FROM} -> {end}: "
                        f"{first} -> {last} bytes, {last - first:+d} bytes (highest "
                        f"{top - first:+d} at minute {top_minute}; {goal}")
            if gaps:
                text += f", {gaps} minute(s) without a reading"
            if end < self.GOAL_TO:
                why = (f"the program was started again after minute {end}" if restarted else
                       f"the soak ended at minute {end}")
                text += f": not judged, {why})"
            elif held:
                text += ": met)"
            else:
                text += ": NOT MET)"
                if name == "heap in use" or not self.sanitizer_build():
                    missed.append(f"{name} goal not met")
            parts.append(text)
        if self.sanitizer_build():
            parts.append(f"{self.heap_misses} minute(s) whose heap in use could not be read, "
                         f"{self.heap_retries} question(s) to gdb asked again"
                         + (f" (the last failure: {self.heap_miss_why})"
                            if self.heap_retries else ""))
        return "; ".join(parts), missed


def test(t: e2e.Test) -> None:
    minutes = float(os.environ.get("QV_SOAK_MINUTES", "30"))
    seed = int(os.environ.get("QV_SEED", str(int(time.time()))))
    workdir = os.path.join(os.environ.get("HOME", "/tmp"), "soak-cwd")
    os.makedirs(workdir, exist_ok=True)
    os.chdir(workdir)  # whatever a file dialog does, it does in here
    Soak(t, minutes, seed).run()


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""Prints that do not reach the printer, as a user meets them, against the test CUPS queue:
the queue rejects jobs, is disabled, there is no printer at all, the printer chosen in Print
Setup is removed, the print server hangs (SIGSTOP) during Ctrl+P and while Print Setup
opens, the print server is stopped. Each time the user is told in plain words which printer
and what happened, nothing lands on another printer, the window answers a screen reader all
along (no poll waits two seconds, while the server is given three), and the program goes
on: once the queue is put right the next Ctrl+P prints.
Last, Alt+F4 while a print waits on a hung server neither freezes nor ends the program
in the middle of the print; closing it afterwards ends it with status 0.

usage: inside scripts/cups-pdf-printer.sh run OUTDIR -- tests/e2e/lib/session.sh -- \
       print_failures.py PROGRAM   (CMake's PRINTER option does this)
"""

import os
import signal
import subprocess
import time

import atspi
import checks
import e2e
import ui
import x11
from printing import pdfs, wait_pdfs

Role = atspi.Role
GONE = "qv-print-gone"
PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"


def sh(*args: str) -> None:
    subprocess.run(args, check=True, capture_output=True, text=True, timeout=30)


def drawn_size(pdf: str) -> tuple[int, int]:
    """The size of what is drawn on the first page (anything not white), in pixels at 20 dpi."""
    pgm = subprocess.run(["pdftoppm", "-gray", "-r", "20", "-f", "1", "-l", "1", pdf],
                         capture_output=True, timeout=30, check=True).stdout
    fields = pgm.split(maxsplit=4)  # P5, width, height, maximum, pixels
    w, h, pixels = int(fields[1]), int(fields[2]), fields[4]
    xs, ys = [], []
    for y in range(h):
        for x in range(w):
            if pixels[y * w + x] < 250:
                xs.append(x)
                ys.append(y)
    return (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else (0, 0)


def cupsd_pid() -> int:
    """The cupsd that scripts/cups-pdf-printer.sh started (the one to stop and hang)."""
    state = os.environ.get("QV_CUPS_STATE_DIR", "/run/quorvenda-cups")
    try:
        with open(os.path.join(state, "cupsd.pid")) as f:
            pid = int(f.read().strip())
        with open(f"/proc/{pid}/comm") as f:
            return pid if f.read().strip() == "cupsd" else 0
    except (OSError, ValueError):
        return 0


class Answering:
    """Asks the program's accessible tree for the status line again and again and keeps the
    longest time one answer took: a frozen program answers nothing."""

    def __init__(self, frame):
        self.frame = frame
        self.longest = 0.0
        self.lines: set[str] = set()

    def poll(self) -> None:
        start = time.monotonic()
        self.lines.add(ui.status_line(self.frame))
        self.longest = max(self.longest, time.monotonic() - start)


def message(t: e2e.Test, prog: e2e.Program, frame, answering: Answering, within: float) -> str:
    """Waits for the "Printing" box while polling the window; answers its text."""
    start = time.monotonic()
    box = None
    while box is None:
        if prog.proc.poll() is not None:
            raise e2e.Failure(f"the program ended (status {prog.proc.returncode})")
        answering.poll()
        box = next((w for w in atspi.top_levels(prog.app) if atspi.name(w) == "Printing"), None)
        if box is None and time.monotonic() - start > within:
            raise e2e.Failure(f"no 'Printing' box within {within:g} s")
        time.sleep(0.1)
    took = time.monotonic() - start
    text = " ".join(atspi.name(a) for a in atspi.find_all(box, role=Role.LABEL) if atspi.name(a))
    # A program stuck in a call to the print server would take the whole wait (3 s or more)
    # to answer; a loaded machine takes a good part of a second now and then.
    t.check(answering.longest < 2.0, "the window answered all along",
            f"longest answer {answering.longest:.2f} s, the box after {took:.1f} s")
    print(f"    the box after {took:.1f} s; longest answer meanwhile {answering.longest:.2f} s;"
          f" status lines seen {sorted(answering.lines)}")
    sid = prog.window("Printing")
    prog.wait(lambda: x11.active_window() == sid, 5, what="the box to be active")
    x11.key("Return", settle=0)
    checks.wait_window_gone(prog, prog.app, "Printing")
    return text


def print_and_expect(t, prog, frame, wid, out, words: list[str], within: float = 10.0,
                     keys=("ctrl+p",), showing: str = "") -> str:
    """Ctrl+P (or `keys`) brings the "Printing" box with `words`; `showing`: a status line
    the window shows while it waits."""
    before = len(pdfs(out))
    x11.activate(wid)
    answering = Answering(frame)
    x11.key(*keys, settle=0)
    text = message(t, prog, frame, answering, within)
    if showing:
        t.check(showing in answering.lines, f"the status line showed {showing!r} meanwhile",
                str(sorted(answering.lines)))
    for word in words:
        t.check(word in text, f"the message says {word!r}", text)
    t.check('""' not in text, "the message names no empty printer", text)
    prog.wait(lambda: x11.active_window() == wid, 5, what="the frame to be active again")
    t.check_equal(ui.status_line(frame), "", "the status line afterwards")
    time.sleep(1.5)
    t.check_equal(len(pdfs(out)), before, "PDF files (nothing printed elsewhere)")
    print(f"    told: {text}")
    return text


def prints(t, prog, frame, wid, out, count: int) -> None:
    x11.activate(wid)
    x11.key("ctrl+p", settle=0)
    t.check_equal(len(wait_pdfs(out, count)), count, "PDF files after Ctrl+P")
    # The PDF is there before the server calls the job done, and the program follows the job
    # until then: a server stopped in that time is this print's hang, not the next one's.
    prog.wait(lambda: ui.status_line(frame) == "", 10, what="the print to be followed to its end")
    t.check("Printing" not in ui.top_level_names(prog.app), "no message for a good print")


def choose_printer(prog, wid, name: str, landscape: bool = False) -> None:
    """File > Print Setup, the printer picked by typing its name, maybe Landscape, OK."""
    x11.activate(wid)
    x11.key("alt+f", "u", settle=0)
    sid = prog.window("Print Setup", timeout=15)
    prog.wait(lambda: x11.active_window() == sid, 5, what="Print Setup to be active")
    x11.key("alt+p", settle=0.2)
    x11.type_text(name, settle=0)
    time.sleep(0.3)
    if landscape:
        x11.key("alt+l", settle=0.2)
    x11.screenshot(f"print-setup-{name}")
    x11.key("Return", settle=0)
    checks.wait_window_gone(prog, prog.app, "Print Setup")
    prog.wait(lambda: x11.active_window() == wid, 5, what="the frame to be active again")


def test(t: e2e.Test) -> None:
    out = os.environ.get("QV_PDF_OUT")
    queue = os.environ.get("QV_PRINTER", "")
    if not out or not queue or "QV_CUPS_PDF_PRINTER_SH" not in os.environ:
        raise e2e.Failure("run me through scripts/cups-pdf-printer.sh run (CMake's PRINTER)")
    helper = os.environ["QV_CUPS_PDF_PRINTER_SH"]

    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    x11.activate(wid)
    x11.key("alt+f", "n", "Return", settle=0)
    prog.wait(lambda: ui.active_sheet(frame) == "Untitled for Sheet 1:1", 10,
              what="the sheet to be active")
    prints(t, prog, frame, wid, out, 1)

    t.step("the default queue rejects jobs: Ctrl+P says so")
    sh("cupsreject", queue)
    try:
        print_and_expect(t, prog, frame, wid, out, [f'"{queue}"', "does not accept jobs"])
    finally:
        sh("cupsaccept", queue)
    prints(t, prog, frame, wid, out, 2)

    t.step("the default queue is disabled: the job waits there, and the user is told")
    sh("cupsdisable", queue)
    try:
        print_and_expect(t, prog, frame, wid, out,
                         ['"Untitled for Sheet 1:1"', f'"{queue}"', "stopped"])
    finally:
        sh("cupsenable", queue)
    t.check_equal(len(wait_pdfs(out, 3)), 3, "PDF files once the queue is enabled again")

    t.step("no printer at all: Ctrl+P says so and what to do; Print Setup shows no printer")
    sh("lpadmin", "-x", queue)
    try:
        print_and_expect(t, prog, frame, wid, out,
                         ["no printer on this computer", "Add a printer"])
        x11.key("alt+f", "u", settle=0)
        setup = atspi.window(prog.app, "Print Setup", timeout=15)
        note = " ".join(atspi.name(a) for a in atspi.find_all(setup, role=Role.LABEL))
        t.check("no printer on this computer" in note, "Print Setup says there is no printer",
                note)
        ok = atspi.find(setup, role=Role.PUSH_BUTTON, name="OK")
        t.check(ok is not None and not atspi.has_state(ok, "enabled"), "its OK is disabled")
        t.screenshot("print-setup-no-printer")
        x11.key("Escape", settle=0)
        checks.wait_window_gone(prog, prog.app, "Print Setup")
    finally:
        sh(helper, "setup", out)
    prints(t, prog, frame, wid, out, 4)

    t.step("the printer chosen in Print Setup is removed: nothing prints on another one")
    sh("lpadmin", "-p", GONE, "-E", "-v", f"cups-pdf:/{GONE}", "-P", PPD)
    try:
        choose_printer(prog, wid, GONE)
    finally:
        sh("lpadmin", "-x", GONE)
    print_and_expect(t, prog, frame, wid, out, [f'"{GONE}"', "no longer exists"])
    t.step("Print Setup back on the test queue, in landscape: the next print is landscape")
    choose_printer(prog, wid, queue, landscape=True)
    prints(t, prog, frame, wid, out, 5)
    # The queue's paper stays portrait: a landscape page comes out turned, the sheet's picture
    # (wider than high) standing upright on it.
    newest = max(pdfs(out), key=os.path.getmtime)
    width, height = drawn_size(newest)
    t.check(height > width, "the sheet is printed turned, as landscape on portrait paper",
            f"drawn {width} x {height} in {newest}")

    pid = cupsd_pid()
    if not pid:
        print("    (the cupsd is not the one the test printer started: not stopped or hung)")
    else:
        t.step("the print server hangs (SIGSTOP) during Ctrl+P and while Print Setup opens")
        os.kill(pid, signal.SIGSTOP)
        try:
            start = time.monotonic()
            print_and_expect(t, prog, frame, wid, out, ["did not answer within 3 seconds"],
                             showing="Printing active sheet...")
            print(f"    the hang was told and answered after {time.monotonic() - start:.1f} s")
            print_and_expect(t, prog, frame, wid, out,
                             ["Print Setup", "did not answer within 3 seconds"],
                             keys=("alt+f", "u"))
        finally:
            os.kill(pid, signal.SIGCONT)
        prints(t, prog, frame, wid, out, 6)

        t.step("the print server is stopped: Ctrl+P says so; started again, Ctrl+P prints")
        os.kill(pid, signal.SIGTERM)
        try:
            prog.wait(lambda: not os.path.exists(f"/proc/{pid}"), 15, what="cupsd to end")
            print_and_expect(t, prog, frame, wid, out, ["not running"])
        finally:
            sh(helper, "setup", out)
        prints(t, prog, frame, wid, out, 7)

    pid = cupsd_pid()
    if not pid:
        t.step("the program goes on: Exit ends it with status 0")
        x11.key("alt+f", "x", settle=0)
        t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")
        return
    t.step("Alt+F4 while Ctrl+P waits on a hung server: the hang is told, the program goes on")
    os.kill(pid, signal.SIGSTOP)
    try:
        x11.activate(wid)
        answering = Answering(frame)
        x11.key("ctrl+p", settle=0.5)
        x11.key("alt+F4", settle=0)
        text = message(t, prog, frame, answering, 10)
        t.check("did not answer within 3 seconds" in text, "the hang is told", text)
    finally:
        os.kill(pid, signal.SIGCONT)
    # The close came while the program waited, held back with the other input, and the box
    # that followed took it, as a modal box does; the frame is there and closes now.
    prog.wait(lambda: x11.active_window() == wid, 5, what="the frame to be active again")
    t.check_equal(ui.sheet_titles(frame), ["Untitled for Sheet 1:1"], "the sheets")
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "closed: exit status")

if __name__ == "__main__":
    e2e.main(test)

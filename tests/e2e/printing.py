#!/usr/bin/python3
"""Printing as a user does it, to a real CUPS queue that writes PDF files: with no sheet open
Ctrl+P prints nothing; with a sheet active Ctrl+P, File > Print by mouse and Alt+F P each
print one job of one page; the status line shows a line of text ("Printing active
sheet...") while the job is made, caught in screenshots taken one after another, and is
empty afterwards; the job is named after the sheet; Print Setup, cancelled, changes nothing.

usage: inside scripts/cups-pdf-printer.sh run OUTDIR -- tests/e2e/lib/session.sh -- \
       printing.py PROGRAM   (CMake's PRINTER option does this)
"""

import glob
import os
import subprocess
import time

import atspi
import checks
import e2e
import shots
import ui
import x11
from atspi import Atspi, GLib

Role = atspi.Role


def pdfs(out: str) -> list[str]:
    return sorted(glob.glob(os.path.join(out, "*.pdf")))


def wait_pdfs(out: str, count: int) -> list[str]:
    """Waits until `count` PDF files are in `out` and the queue is empty."""
    helper = os.environ["QV_CUPS_PDF_PRINTER_SH"]
    proc = subprocess.run([helper, "wait", out, str(count), "60"], capture_output=True,
                          text=True, timeout=90)
    if proc.returncode != 0:
        raise e2e.Failure(f"no {count} PDF file(s) in {out}: {proc.stderr.strip()}")
    return pdfs(out)


def pages(path: str) -> int:
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=30).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    raise e2e.Failure(f"pdfinfo read no page count from {path}: {out!r}")


class NameChanges:
    """The changes of a label's text that the program announces to assistive technologies."""

    def __init__(self):
        self.seen: list[str] = []
        self.listener = Atspi.EventListener.new(self._on_event)
        self.listener.register("object:property-change:accessible-name")
        time.sleep(0.5)
        self.pump()
        self.seen.clear()

    def _on_event(self, event):
        try:
            if event.source.get_role() == Role.LABEL:
                self.seen.append(event.type)
        except GLib.Error:
            pass

    def pump(self) -> None:
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def close(self) -> None:
        self.listener.deregister("object:property-change:accessible-name")


def test(t: e2e.Test) -> None:
    out = os.environ.get("QV_PDF_OUT")
    if not out or "QV_CUPS_PDF_PRINTER_SH" not in os.environ:
        raise e2e.Failure("run me through scripts/cups-pdf-printer.sh run (CMake's PRINTER)")
    printer = os.environ.get("QV_PRINTER", "")
    default = subprocess.run(["lpstat", "-d"], capture_output=True, text=True).stdout
    t.check(printer and printer in default, "the test queue is the default printer", default)

    t.step("start; with no sheet open Ctrl+P and a click on File > Print print nothing")
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    scr = ui.Screen(prog, frame, wid)
    x11.activate(wid)
    x11.key("ctrl+p", settle=0)
    ui.choose(scr, frame, "File/Print", settle=0.2)
    x11.key("Escape", "Escape", settle=0)
    time.sleep(2)
    t.check_equal(pdfs(out), [], "PDF files")
    t.check_equal(ui.status_line(frame), "", "the status line")

    t.step("open a sheet; Ctrl+P prints it: one job, one page, the status line empty after")
    x11.key("alt+f", "n", "Return", settle=0)
    prog.wait(lambda: ui.active_sheet(frame) == "Untitled for Sheet 1:1", 10,
              what="the sheet to be active")
    bar_x, bar_y, bar_w, bar_h = scr.rect(atspi.status_bar(frame))
    line = (bar_x, bar_y, bar_w // 2, bar_h)  # the left half: where the help text stands
    announced = NameChanges()
    try:
        with shots.Burst(line, "status-while-printing") as burst:
            time.sleep(0.2)
            pressed = time.monotonic()
            x11.key("ctrl+p", settle=0)
            landed = wait_pdfs(out, 1)
            ui.wait_status_line(prog, frame, "")
            time.sleep(0.2)
        t.check_equal(len(landed), 1, "PDF files after Ctrl+P")
        t.check_equal(pages(landed[0]), 1, "pages in the PDF")
        # The queue names its files after the job: the job carries the sheet's title.
        t.check(os.path.basename(landed[0]).startswith("Untitled_for_Sheet_1_1"),
                "the job is named after the sheet", landed[0])
        t.check(True, "the status line is empty once the job is done")
        # The line shows a text while the job is made: dark ink from its left end.
        inked = [(ts, path, shots.ink_box(path, (0, 0, line[2], line[3])))
                 for ts, path in burst.shots]
        during = [(ts, path, box) for ts, path, box in inked if ts >= pressed and box]
        t.check(during and all(box is None for ts, _, box in inked if ts < pressed),
                "the status line shows a text while the sheet prints, and not before",
                f"{len(burst.shots)} shots, ink in {[round(ts - pressed, 2) for ts, _, _ in during]}")
        _, kept, box = during[0]
        t.check(box[0] < 12 and 60 < box[2] < line[2] // 2,
                "a line of text at the left end of the status bar", f"ink {box} in {kept}")
        t.check(inked[-1][2] is None, "and none once the job is done")
        burst.remove(keep=kept)
        print(f"    the status line while printing: {kept}")
        # Qt tells a screen reader that the line's text changed, twice (set, then emptied); it
        # sends no text with the event, and the program answers no question while it prints.
        prog.wait(lambda: (announced.pump(), len(announced.seen) >= 2)[1], 5,
                  what=f"two changes of the status line's text (seen {len(announced.seen)})")
        t.check(True, "a screen reader is told of both changes of the status line")
    finally:
        announced.close()
    t.screenshot("after-print")

    t.step("File > Print by mouse and Alt+F, P print one job each")
    ui.choose(scr, frame, "File/Print", settle=0)
    t.check_equal(len(wait_pdfs(out, 2)), 2, "PDF files after File > Print")
    x11.key("alt+f", "p", settle=0)
    landed = wait_pdfs(out, 3)
    t.check_equal(len(landed), 3, "PDF files after Alt+F, P")
    t.check(all(pages(p) == 1 for p in landed), "each job is one page")
    t.check_equal(ui.status_line(frame), "", "the status line")

    t.step("Print Setup, cancelled, changes nothing: the next job goes to the same queue")
    x11.key("alt+f", "u", settle=0)
    atspi.window(prog.app, "Print Setup", timeout=15)
    sid = prog.window("Print Setup")
    prog.wait(lambda: x11.active_window() == sid, 5, what="the dialog to be active")
    x11.key("Escape", settle=0)
    checks.wait_window_gone(prog, prog.app, "Print Setup")
    prog.wait(lambda: x11.active_window() == wid, 5, what="the frame to be active again")
    x11.key("ctrl+p", settle=0)
    t.check_equal(len(wait_pdfs(out, 4)), 4, "PDF files after Print Setup and Ctrl+P")

    t.step("close the sheet: Ctrl+P prints nothing again; Exit ends with status 0")
    x11.key("ctrl+w", settle=0)
    prog.wait(lambda: ui.sheets(frame) == [], 5, what="the sheet to close")
    x11.key("ctrl+p", settle=0)
    time.sleep(2)
    t.check_equal(len(pdfs(out)), 4, "PDF files")
    x11.key("alt+f", "x", settle=0)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""Modal dialogs stay reachable whatever happens around them. A click on the frame while a
dialog runs modal leaves the dialog above the frame and with the keyboard (Escape closes it).
Another X client destroys the program's windows (XDestroyWindow), as a faulty tool or a
window manager's "destroy" may: a dialog destroyed while it runs modal ends as its close box
would end it; the frame then answers keys again, the same dialog opens again and closes with
Escape. The frame destroyed ends the program as its close does, with status 0. Without the
workaround outside-destroy the dialog's loop runs on and the frame answers no key.

usage (inside tests/e2e/lib/session.sh): modal_windows.py PROGRAM
"""

import time

import atspi
import checks
import e2e
import ui
import x11

KIND1 = "Untitled for Sheet 1"
# (what, the keys that open it, its title)
DIALOGS = [("the About box", ("alt+h", "a"), "About"),
           ("the Toolbars dialog", ("alt+f", "t"), "Toolbars"),
           ("the Menu Error box of File > Open...", ("ctrl+o",), "Menu Error")]


def test(t: e2e.Test) -> None:
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    app = prog.app
    frame = atspi.frame(app, "Frame")
    ui.wait_sheet_kinds(prog, frame)

    sx, sy, sw, sh = x11.geometry(wid)
    for what, keys, title in DIALOGS:
        t.step(f"{what}: a click on the frame leaves it above the frame, with the keyboard")
        x11.activate(wid)
        x11.key(*keys, settle=0)
        dialog = prog.window(title, timeout=10)
        x11.click(sx + sw * 3 // 4, sy + sh * 3 // 4, settle=0.5)  # the client area, clear of it
        prog.wait(lambda: x11.active_window() == dialog, 5,
                  what=f"{title!r} to be the active window after a click on the frame")
        x11.key("Escape", settle=0)
        checks.wait_window_gone(prog, app, title)
        t.check(True, f"{what} stays active over the frame; Escape closes it")

        t.step(f"{what} destroyed by another client while it runs modal")
        x11.activate(wid)
        x11.key(*keys, settle=0)
        dialog = prog.window(title, timeout=10)
        # Qt takes no notice of it: the dialog's loop runs on, the frame refuses every key.
        with t.fault("outside-destroy", f"{what} destroyed: the frame answers keys again"):
            x11.destroy_window(dialog)
            checks.wait_window_gone(prog, app, title)
            t.check(prog.running(), f"{what}: the program goes on")

            t.step(f"after {what}: the frame answers keys, and the dialog opens and closes again")
            x11.activate(wid)
            before = len(ui.sheets(frame))
            x11.key("alt+f", "n", "Return", settle=0)
            prog.wait(lambda: len(ui.sheets(frame)) == before + 1, 10, what="a sheet by keys")
        x11.key(*keys, settle=0)
        again = prog.window(title, timeout=10)
        x11.activate(again)
        time.sleep(0.3)
        t.screenshot(f"{title.replace(' ', '-').lower()}-again")
        x11.key("Escape", settle=0)
        checks.wait_window_gone(prog, app, title)
        t.check(True, f"{what} opens again and Escape closes it")

    t.step("the frame destroyed by another client: the program ends as the frame's close ends it")
    x11.destroy_window(wid)
    t.check_equal(prog.wait_exit(timeout=20), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

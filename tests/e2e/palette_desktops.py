#!/usr/bin/python3
"""The floating toolbar under a given window manager and scale: floated from the Toolbars
dialog (closed by Escape, then by Done), the frame is the active window again and takes the
keyboard (Alt+F opens File); the palette opens on the screen near the frame's top-left corner
and stays there; it shrinks with its buttons' texts turned off, its title bar keeps its height.

Run without keyboard-after-dialog under IceWM, no window has the keyboard after Escape.

usage (inside tests/e2e/lib/session.sh): palette_desktops.py PROGRAM [SCALE]
"""

import sys
import time

import atspi
import e2e
import ui
import x11
from dialogs import FLOAT_TITLE, Dialog, Toolbar, palette_close_box, start

Role = atspi.Role


def file_menu_opens(t: e2e.Test, prog, frame, what: str) -> None:
    """Alt+F opens the File menu (the frame has the keyboard); Escape closes it again."""
    x11.key("alt+f", settle=0)
    try:
        prog.wait(lambda: ui.any_menu_open(frame), 5, what="the File menu to open")
        t.check(True, f"{what}: Alt+F opens File")
    except AssertionError:
        t.check(False, f"{what}: Alt+F opens File", f"active window {x11.active_window()}")
    x11.key("Escape", settle=0)
    ui.wait_menus_closed(frame)


def test(t: e2e.Test) -> None:
    scale = sys.argv[2] if len(sys.argv) > 2 else "1"
    prog, wid, frame, scr = start(t, env={"QT_SCALE_FACTOR": scale})
    bar = Toolbar(t, prog, frame)
    d = Dialog(t, prog, wid, frame, scr)
    sw, sh = x11.screen_size()
    fx, fy, _, _ = x11.geometry(wid)

    t.step("floated from the dialog, closed by Escape: the frame has the keyboard")
    d.open("keys")
    x11.key("alt+f", settle=0)  # the Floating radio button's access key
    bar.wait_edge("floating", "Alt+F in the dialog")
    fid = prog.window(FLOAT_TITLE, timeout=5)
    opened = x11.geometry(fid)
    x11.key("Escape", settle=0)
    # IceWM gives the keyboard to the floating toolbar, which takes none (keyboard-after-dialog).
    with t.fault("keyboard-after-dialog", "the frame active again after the dialog"):
        d.wait_closed()  # the frame is the active window again
        file_menu_opens(t, prog, frame, "after Escape")

    t.step("the palette opens near the frame's top-left corner, on the screen, and stays")
    x, y, w, h = opened
    t.check(fx <= x < fx + sw // 4 and fy <= y < fy + sh // 4,
            "it opens near the frame's top-left corner", f"{opened}, frame at {(fx, fy)}")
    time.sleep(1.0)  # let it come to rest
    now = x11.geometry(fid)
    t.check(0 <= now[0] and 0 <= now[1] and now[0] + now[2] <= sw and now[1] + now[3] <= sh,
            "it lies on the screen", f"{now} on {sw}x{sh}")
    t.check(abs(now[0] - x) <= 2 and abs(now[1] - y) <= 2 and now[2:] == opened[2:],
            "it stays where it opened, at its size", f"opened {opened}, now {now}")
    t.screenshot("floating")

    t.step("Show Text off in the dialog, Done: the palette shrinks, its title keeps its height")
    close_h = x11.geometry(fid)[3]
    title_before = scr.rect(palette_close_box(bar.floating_window()))[3]
    d.open("keys")
    texted = atspi.has_state(d.box("Show Text"), "checked")
    if not texted:  # on first, to see it shrink when turned off
        x11.key("alt+x", settle=0.3)
        prog.wait(lambda: x11.geometry(fid)[3] != close_h, 5, what="the palette to grow")
    wide = x11.geometry(fid)
    x11.key("alt+x", settle=0.3)
    prog.wait(lambda: x11.geometry(fid)[2:] != wide[2:], 5, what="the palette to change size")
    narrow = x11.geometry(fid)
    t.check(narrow[2] <= wide[2] and narrow[3] < wide[3], "without texts the palette is smaller",
            f"with texts {wide}, without {narrow}")
    title_after = scr.rect(palette_close_box(bar.floating_window()))[3]
    t.check_equal(title_after, title_before, "its close box (and title bar) keeps its height")
    done = atspi.find(d.acc, role=Role.PUSH_BUTTON, name="Done")
    scr.click(done, settle=0)
    d.wait_closed()
    file_menu_opens(t, prog, frame, "after Done")
    t.screenshot("floating-without-texts")

    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

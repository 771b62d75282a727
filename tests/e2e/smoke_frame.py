#!/usr/bin/python3
"""The program starts as a maximized frame titled "Frame" whose menu bar shows
File, 主演, Edit, Window, Help (with access keys on File, Edit, Window, Help),
the access key opens its menu, and closing the frame ends the program with status 0.

usage (inside tests/e2e/lib/session.sh): smoke_frame.py PROGRAM
"""

import atspi
import e2e
import x11

TITLES = ["File", "主演", "Edit", "Window", "Help"]
ACCESS_KEYS = {"File": "F", "Edit": "E", "Window": "W", "Help": "H"}


def popup_showing(title_item) -> bool:
    return any(atspi.has_state(c, "showing") for c in atspi.children(title_item)
               if c.get_role() in (atspi.Role.POPUP_MENU, atspi.Role.MENU))


def test(t: e2e.Test) -> None:
    t.step("start the program")
    prog = t.launch()

    t.step("wait for the window titled 'Frame'")
    wid = prog.window("Frame", timeout=30)
    t.check(prog.running(), "the program is running")

    t.step("the frame is maximized (seen from outside, in _NET_WM_STATE)")
    wm_state = x11.wait_maximized(wid, timeout=10)
    t.check("_NET_WM_STATE_MAXIMIZED_VERT" in wm_state and
            "_NET_WM_STATE_MAXIMIZED_HORZ" in wm_state, "maximized both ways", str(wm_state))
    sw, sh = x11.screen_size()
    x, y, w, h = x11.geometry(wid)
    t.check(w >= 0.9 * sw and h >= 0.8 * sh, "the frame fills the screen",
            f"frame {w}x{h}+{x}+{y} on a {sw}x{sh} screen")

    t.step("read the menu bar through AT-SPI")
    app = prog.app
    frame = atspi.frame(app, "Frame")
    t.check_equal(atspi.menu_bar_titles(frame), TITLES, "menu bar titles")

    items = {atspi.label(atspi.name(i)): i for i in atspi.menu_bar_items(frame)}
    for title, letter in ACCESS_KEYS.items():
        binding = atspi.key_binding(items[title])
        t.check_equal(binding.lower(), f"alt+{letter.lower()}", f"access key of {title}")

    t.step("Alt+F opens the File menu, Escape closes it")
    x11.activate(wid)
    x11.key("alt+f")
    atspi.wait_for(lambda: popup_showing(items["File"]), 5, what="the File menu to open")
    t.check(popup_showing(items["File"]), "the File menu is open")
    t.screenshot("file-menu")
    x11.key("Escape", "Escape")
    atspi.wait_for(lambda: not popup_showing(items["File"]), 5, what="the File menu to close")
    t.check(not popup_showing(items["File"]), "the File menu is closed")

    t.step("the frame has a status bar")
    t.check(atspi.status_bar(frame) is not None, "status bar present")
    print(f"    status text: {atspi.status_text(frame)!r}")

    t.screenshot("frame")

    t.step("close the frame (Alt+F4 through the window manager)")
    x11.close(wid)
    status = prog.wait_exit(timeout=20)
    t.check_equal(status, 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

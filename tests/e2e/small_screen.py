#!/usr/bin/python3
"""On a small screen at twice the size (640 by 480 pixels, QT_SCALE_FACTOR=2: 320 by 240 of
the program's own) every dialog fits the screen it opens on, its buttons in sight: the About
box, the Toolbars dialog, the "Menu Error" box of File > Open... and Print Setup (whose
contents scroll there). The title bar the window manager puts above a dialog is on the
screen too, and Escape closes each.

usage (inside tests/e2e/lib/session.sh --screen 640x480x24): small_screen.py PROGRAM
"""

import atspi
import checks
import e2e
import ui
import x11

Role = atspi.Role
# (the keys that open it, its title)
DIALOGS = [(("alt+h", "a"), "About"), (("alt+f", "t"), "Toolbars"),
           (("ctrl+o",), "Menu Error"), (("alt+f", "u"), "Print Setup")]


def test(t: e2e.Test) -> None:
    prog = t.launch(env={"QT_SCALE_FACTOR": "2"})
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    app = prog.app
    frame = atspi.frame(app, "Frame")
    ui.wait_sheet_kinds(prog, frame)
    scr = ui.Screen(prog, frame, wid)
    sw, sh = x11.screen_size()
    t.check_equal((sw, sh), (640, 480), "the screen")
    t.check(abs(scr.scale - 2) < 0.01, "the program draws at twice the size", str(scr.scale))
    # The window manager's title bar, as tall over a dialog as over the frame.
    title_bar = x11.geometry(wid)[1]

    for keys, title in DIALOGS:
        t.step(f"{title}: on the screen, its buttons in sight")
        x11.activate(wid)
        x11.key(*keys, settle=0)
        xid = prog.window(title, timeout=15)
        dialog = atspi.window(app, title)
        ui.settle(0.5)
        t.screenshot(f"{title.replace(' ', '-').lower()}")
        x, y, w, h = x11.geometry(xid)
        t.check(x >= 0 and y - title_bar >= 0 and x + w <= sw and y + h <= sh,
                f"{title} lies on the screen with its title bar",
                f"{(x, y, w, h)} under a title bar of {title_bar} on {sw}x{sh}")
        buttons = [b for b in atspi.find_all(dialog, role=Role.PUSH_BUTTON)
                   if atspi.has_state(b, "showing")]
        t.check(buttons, f"{title} shows buttons")
        for button in buttons:
            bx, by, bw, bh = scr.rect(button)
            t.check(x <= bx and bx + bw <= x + w and y <= by and by + bh <= y + h,
                    f"{title}: the button {atspi.name(button)!r} lies inside the dialog",
                    f"{(bx, by, bw, bh)} in {(x, y, w, h)}")
        x11.key("Escape", settle=0)
        checks.wait_window_gone(prog, app, title)

    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=20), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

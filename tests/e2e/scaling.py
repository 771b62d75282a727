#!/usr/bin/python3
"""The frame, the Toolbars dialog, the About box and the menu tree window lay out cleanly
when the desktop is scaled or its fonts are large: every control inside its window and its
group, none on top of another, every caption inside its control with room to spare, the
windows on the screen. Screenshots of each window are kept.

usage (inside tests/e2e/lib/session.sh): scaling.py PROGRAM SETTING
  SETTING  plain:    no scaling, fonts at 96 dpi (the yardstick for the others)
           scale2:   QT_SCALE_FACTOR=2 (run it on a screen twice as large)
           fontdpi:  QT_FONT_DPI=144, which Qt turns into a scale of 1.5
           bigfont:  fonts at 144 dpi with Qt's scaling off: larger text, same pixels
"""

import sys

import atspi
import e2e
import layout
import ui
import x11

Role = atspi.Role
SETTINGS = {
    "plain": {},
    "scale2": {"QT_SCALE_FACTOR": "2"},
    "fontdpi": {"QT_FONT_DPI": "144"},
    "bigfont": {"QT_FONT_DPI": "144", "QT_ENABLE_HIGHDPI_SCALING": "0"},
}


def on_screen(t, scr: ui.Screen, wid: int, what: str) -> None:
    sw, sh = x11.screen_size()
    x, y, w, h = x11.geometry(wid)
    t.check(x >= 0 and y >= 0 and x + w <= sw and y + h <= sh, f"{what} lies on the screen",
            f"{(x, y, w, h)} on {sw}x{sh}")


def test(t: e2e.Test) -> None:
    setting = sys.argv[2] if len(sys.argv) > 2 else "scale2"
    env = SETTINGS[setting]
    t.step(f"start with {env}")
    prog = t.launch(env=env)
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    app = prog.app
    frame = atspi.frame(app, "Frame")
    ui.wait_sheet_kinds(prog, frame)
    scr = ui.Screen(prog, frame, wid)
    x11.activate(wid)
    print(f"    Qt's scale: {scr.scale:g}")
    if setting == "scale2":
        t.check(abs(scr.scale - 2) < 0.01, "the program draws at twice the size", str(scr.scale))
    elif setting == "fontdpi":
        t.check(abs(scr.scale - 1.5) < 0.01, "Qt draws at 1.5 times the size", str(scr.scale))
    else:
        t.check(abs(scr.scale - 1) < 0.01, "Qt does not scale", str(scr.scale))

    t.step("the frame: menu bar, toolbar, status bar and client area")
    shot = t.screenshot("frame")
    report = layout.Report("the frame")
    parts = layout.controls(frame, {Role.MENU_BAR, Role.TOOL_BAR, Role.STATUS_BAR,
                                    Role.LAYERED_PANE})
    t.check_equal(sorted(atspi.role_name(p) for p in parts),
                  ["layered pane", "menu bar", "status bar", "tool bar"], "the frame's parts")
    layout.check_arrangement(report, scr, frame, parts)
    titles = atspi.menu_bar_items(frame)
    layout.check_arrangement(report, scr, frame, titles, area=scr.rect(atspi.menu_bar(frame)))
    for title in titles:
        layout.check_caption(report, scr, shot, title, margin=2)
    toolbar = atspi.find(frame, role=Role.TOOL_BAR)
    buttons = [b for b in atspi.children(toolbar) if b.get_role() == Role.PUSH_BUTTON and
               atspi.has_state(b, "showing")]
    layout.check_arrangement(report, scr, frame, buttons, area=scr.rect(toolbar))
    layout.finish(t, report)

    t.step("the File menu open")
    x11.key("alt+f", settle=0)
    ui.wait_menu_open(titles[0])
    ui.settle(0.4)
    shot = t.screenshot("file-menu")
    report = layout.Report("the File menu")
    entries = [e for e in atspi.submenu_items(titles[0]) if atspi.has_state(e, "showing")]
    popup = ui.popup_of(titles[0])
    # Qt sizes a menu to its entries; they must lie in it, one below the other, on screen.
    layout.check_arrangement(report, scr, popup, entries)
    sw, sh = x11.screen_size()
    if not layout.inside(scr.rect(popup), (0, 0, sw, sh)):
        report.add(f"the menu {scr.rect(popup)} is not wholly on the screen")
    layout.finish(t, report)
    del shot
    x11.key("Escape", "Escape", settle=0)
    ui.wait_menus_closed(frame)

    t.step("the Toolbars dialog")
    x11.key("alt+f", "t", settle=0)
    dialog = atspi.window(app, "Toolbars")
    did = prog.window("Toolbars")
    prog.wait(lambda: x11.active_window() == did, 5, what="the dialog to be active")
    ui.settle(0.4)
    on_screen(t, scr, did, "the dialog")
    # At 96 dpi the dialog is 253 by 214 pixels; its size is given in units of the dialog
    # font, so it grows with the font where Qt leaves the pixels alone.
    grow = 1.5 if setting == "bigfont" else scr.scale
    _, _, dw, dh = x11.geometry(did)
    t.check(abs(dw - 253 * grow) <= 3 and abs(dh - 214 * grow) <= 3,
            f"the dialog is {grow:g} times its size at 96 dpi", f"{dw}x{dh}")
    shot = t.screenshot("toolbars")
    report = layout.Report("the Toolbars dialog")
    items = layout.controls(dialog)
    group = next((i for i in items if i.get_role() == Role.PANEL), None)
    t.check(group is not None, "the group 'Move' is among the dialog's controls")
    # The radio buttons are reported inside the group that encloses them.
    radios = layout.controls(group)
    t.check_equal([r.get_role() for r in radios], [Role.RADIO_BUTTON] * 5,
                  "the group's controls: its five radio buttons")
    items += radios
    t.check_equal(len(items), 10, "the dialog's controls on screen")
    layout.check_arrangement(report, scr, dialog, items)
    for radio in radios:
        if not layout.inside(scr.rect(radio), scr.rect(group)):
            report.add(f"{atspi.describe(radio)} is not inside the group 'Move'")
    for item in items:
        if item.get_role() != Role.PANEL:
            layout.check_caption(report, scr, shot, item)
    # The group's title stands above its first radio button.
    gx, gy, gw, gh = scr.rect(group)
    first = min(scr.rect(r)[1] for r in radios)
    title_box = layout.shots.ink_box(shot, (gx, gy, gw, first - gy))
    if title_box is None:
        report.add("the group's title 'Move' is not to be seen above its radio buttons")
    layout.finish(t, report)
    x11.key("Escape", settle=0)

    t.step("the About box")
    x11.activate(wid)
    x11.key("alt+h", "a", settle=0)
    about = atspi.window(app, "About")
    aid = prog.window("About")
    prog.wait(lambda: x11.active_window() == aid, 5, what="the box to be active")
    ui.settle(0.4)
    on_screen(t, scr, aid, "the About box")
    shot = t.screenshot("about")
    report = layout.Report("the About box")
    items = layout.controls(about)
    t.check_equal(sorted(atspi.role_name(i) for i in items), ["label", "push button"],
                  "the box's controls")
    layout.check_arrangement(report, scr, about, items)
    for item in items:
        layout.check_caption(report, scr, shot, item)
    layout.finish(t, report)
    x11.key("Return", settle=0)

    t.step("the menu tree window, File expanded")
    x11.activate(wid)
    ui.choose(scr, frame, "主演/主演1/歌曲", settle=0)
    window = prog.wait(lambda: next((s for s in ui.sheets(frame) if atspi.name(s) == "Untitled"),
                                    None), 10, what="the menu tree window")
    tree = atspi.wait_find(window, role=Role.TREE)
    prog.wait(lambda: atspi.has_state(tree, "focused"), 5, what="the tree to take the focus")
    x11.key("Right", settle=0.4)
    shot = t.screenshot("menutree")
    report = layout.Report("the menu tree window")
    area = scr.rect(atspi.find(frame, role=Role.LAYERED_PANE, max_depth=3))
    if not layout.inside(scr.rect(window), area):
        report.add(f"the window {scr.rect(window)} sticks out of the client area {area}")
    items = layout.controls(window)
    t.check_equal(sorted(atspi.role_name(i) for i in items), ["push button", "text", "tree"],
                  "the window's controls")
    layout.check_arrangement(report, scr, window, items)
    layout.check_caption(report, scr, shot, next(i for i in items
                                                 if i.get_role() == Role.PUSH_BUTTON))
    rows = [r for r in atspi.children(tree) if r.get_role() in (Role.TABLE_CELL, Role.TREE_ITEM)
            and atspi.has_state(r, "showing")]
    t.check(len(rows) >= 10, "File's rows show", str(len(rows)))
    tree_rect = scr.rect(tree)
    for row in rows:
        r = scr.rect(row)
        if r[1] + r[3] <= tree_rect[1] + tree_rect[3]:  # rows wholly in view
            # A row is as high as its font, its check box nearly so: the width must do.
            layout.check_caption(report, scr, shot, row, margin=1, sides=("right",))
    layout.check_arrangement(report, scr, tree, rows, area=tree_rect)
    layout.finish(t, report)

    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""What a screen reader finds in every window the program shows: the frame with its menus
open, sheets (one minimized), the Toolbars dialog with the toolbar docked and floating,
the About box, the "Menu Error" box, the printer dialog and the menu tree window with its
rows expanded. Every top-level window has a window role and a title; every control, menu
entry, sheet and tree row on screen has a fitting role and a name, and offers an action
when it takes the focus; the focus is where the keyboard acts.

usage (inside tests/e2e/lib/session.sh): accessibility.py PROGRAM
"""

import atspi
import checks
import e2e
import ui
import x11

Role = atspi.Role
# The menu tree window shows no caption for its tree and its text box.
MENU_TREE_UNCAPTIONED = [(Role.TREE, "Untitled"), (Role.TEXT, "Untitled")]


def focused_in(root) -> list[str]:
    return [atspi.describe(a) for a, _ in atspi.walk(root)
            if atspi.has_state(a, "focused") and atspi.has_state(a, "showing")]


def test(t: e2e.Test) -> None:
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    app = prog.app
    frame = atspi.frame(app, "Frame")
    ui.wait_sheet_kinds(prog, frame)
    scr = ui.Screen(prog, frame, wid)
    x11.activate(wid)

    t.step("the frame alone")
    checks.audit(t, app, "the frame")
    toolbar = atspi.find(frame, role=Role.TOOL_BAR)
    t.check_equal(atspi.name(toolbar), "MDI Application Toolbar", "the toolbar's name")

    t.step("the File menu and its New submenu open")
    x11.key("alt+f", "n", settle=0)
    new = atspi.menu_item(frame, "File/New")
    ui.wait_menu_open(new)
    checks.audit(t, app, "File > New open")
    x11.key("Escape", "Escape", "Escape", settle=0)
    ui.wait_menus_closed(frame)

    t.step("two sheets, one of them minimized")
    x11.key("alt+f", "n", "Return", settle=0)
    x11.key("alt+f", "n", "Down", "Return", settle=0)
    prog.wait(lambda: len(ui.sheets(frame)) == 2, 10, what="two sheets")
    scr.sheet_button(ui.sheet(frame, "Untitled for Sheet 2:1"), "minimize", settle=0)
    prog.wait(lambda: ui.extents(ui.sheet(frame, "Untitled for Sheet 2:1"))[3] < 60, 5,
              what="the sheet to be minimized")
    checks.audit(t, app, "two sheets")
    t.check(all(atspi.has_state(s, "showing") for s in ui.sheets(frame)),
            "both sheets, the minimized one too, are on screen to a screen reader",
            str([(atspi.name(s), sorted(atspi.states(s))) for s in ui.sheets(frame)]))

    t.step("the Toolbars dialog, the toolbar docked and then floating")
    x11.key("alt+f", "t", settle=0)
    dialog = atspi.window(app, "Toolbars")
    prog.wait(lambda: focused_in(dialog) == ["radio button 'Top'"], 5,
              what=f"the focus on the checked radio button (it is on {focused_in(dialog)})")
    checks.audit(t, app, "the Toolbars dialog")
    group = atspi.find(dialog, role=Role.PANEL, name="Move")
    t.check(group is not None, "the group box reads 'Move'")
    x11.key("alt+f", settle=0)
    prog.wait(lambda: any(atspi.name(w) == "MDI Application Toolbar" and
                          atspi.has_state(w, "showing") for w in atspi.top_levels(app)), 5,
              what="the floating toolbar window")
    checks.audit(t, app, "the floating toolbar")
    x11.key("alt+t", "alt+d", settle=0)
    checks.wait_window_gone(prog, app, "Toolbars")

    t.step("the About box")
    x11.activate(wid)
    x11.key("alt+h", "a", settle=0)
    about = atspi.window(app, "About")
    prog.wait(lambda: focused_in(about) == ["push button 'OK'"], 5,
              what=f"the focus on OK (it is on {focused_in(about)})")
    checks.audit(t, app, "the About box")
    x11.key("Return", settle=0)
    checks.wait_window_gone(prog, app, "About")

    t.step("the 'Menu Error' box")
    x11.activate(wid)
    x11.key("ctrl+o", settle=0)
    box = checks.check_menu_error_box(t, prog, app)
    checks.audit(t, app, "the Menu Error box")
    t.check(box.get_role() == Role.ALERT, "the box is an alert", atspi.describe(box))
    x11.key("Return", settle=0)
    checks.wait_window_gone(prog, app, "Menu Error")

    t.step("the printer dialog")
    x11.activate(wid)
    x11.key("alt+f", "u", settle=0)
    atspi.window(app, "Print Setup", timeout=15)
    sid = prog.window("Print Setup")
    prog.wait(lambda: x11.active_window() == sid, 5, what="the dialog to be active")
    checks.audit(t, app, "the printer dialog")
    x11.key("Escape", settle=0)
    checks.wait_window_gone(prog, app, "Print Setup")

    t.step("the menu tree window, File and New expanded, the labels listed")
    x11.activate(wid)
    ui.choose(scr, frame, "主演/主演1/歌曲", settle=0)
    window = prog.wait(lambda: next((s for s in ui.sheets(frame) if atspi.name(s) == "Untitled"),
                                    None), 10, what="the menu tree window")
    tree = atspi.wait_find(window, role=Role.TREE)
    prog.wait(lambda: atspi.has_state(tree, "focused"), 5, what="the tree to take the focus")
    rows = [c for c in atspi.children(tree) if atspi.has_state(c, "showing")]
    t.check_equal([atspi.name(r) for r in rows if atspi.has_state(r, "focused")], ["&File"],
                  "the focused row")
    x11.key("Right", "Down", "Right", settle=0.3)
    button = atspi.find(window, role=Role.PUSH_BUTTON, name="none")
    atspi.do_action(button, "Press")
    text = atspi.find(window, role=Role.TEXT)
    prog.wait(lambda: text.get_character_count() > 100, 5, what="the labels to be listed")
    checks.audit(t, app, "the menu tree", unnamed_ok=MENU_TREE_UNCAPTIONED)
    shown = [c for c in atspi.children(tree) if atspi.has_state(c, "showing")]
    t.check(len(shown) > 15 and all(c.get_role() in (Role.TABLE_CELL, Role.TREE_ITEM)
                                    for c in shown),
            "every row on screen is a tree item", str([atspi.describe(c) for c in shown[:3]]))
    t.check(all(atspi.actions(c) == [("Toggle", "")] for c in shown),
            "every row offers Toggle for its check box")
    t.screenshot("menutree-audited")

    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""The frame's menu with no sheet open, used as a user does: every entry by mouse with its
name, role and state as a screen reader reads them and its help line on the status line;
the keyboard (access keys, arrows, shortcuts); the commands that need no sheet (Open's
"Menu Error" box, Exit by menu, access key and toolbar button); and the disabled commands,
which do nothing whichever way they are reached.

usage (inside tests/e2e/lib/session.sh): frame_menus.py PROGRAM
"""

import atspi
import checks
import e2e
import menu_model
import ui
import x11

Role = atspi.Role


def start(t: e2e.Test):
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    # The sheet kinds are registered once the frame is up.
    ui.wait_sheet_kinds(prog, frame)
    x11.activate(wid)
    return prog, wid, frame, ui.Screen(prog, frame, wid)


def only_the_frame(prog, frame) -> bool:
    return ui.top_level_names(prog.app) == ["Frame"] and ui.sheets(frame) == []


def test(t: e2e.Test) -> None:
    t.step("start: the frame and nothing else")
    prog, wid, frame, scr = start(t)
    app = prog.app
    t.check(only_the_frame(prog, frame), "one window, no sheet", str(ui.top_level_names(app)))
    t.check_equal(ui.status_line(frame), "", "the status line at start")

    t.step("the menu bar: titles, access keys, Help at the right edge")
    titles = atspi.menu_bar_items(frame)
    keys = {atspi.label(atspi.name(i)): atspi.key_binding(i).lower() for i in titles}
    t.check_equal(keys, {"File": "alt+f", "主演": "", "Edit": "alt+e", "Window": "alt+w",
                         "Help": "alt+h"}, "access keys of the titles")
    bar_x, _, bar_w, _ = ui.extents(atspi.menu_bar(frame))
    help_x, _, help_w, _ = ui.extents(titles[-1])
    win_x, _, win_w, _ = ui.extents(titles[-2])
    t.check(help_x + help_w >= bar_x + bar_w - 12 and help_x > win_x + win_w + 100,
            "Help stands at the right edge of the menu bar",
            f"bar {bar_x}+{bar_w}, Window {win_x}+{win_w}, Help {help_x}+{help_w}")

    t.step("every entry of the frame menu, by mouse")
    checks.check_menu(t, prog, scr, frame, sheet_menu=False)
    t.screenshot("frame-menu-checked")

    t.step("the keyboard: Alt+F highlights New, arrows move over every entry, disabled too")
    x11.key("alt+f", settle=0)
    ui.wait_menu_open(titles[0])
    ui.wait_status_line(prog, frame, "Open a new sheet")
    x11.key("Down", settle=0)
    ui.wait_status_line(prog, frame, "Open...")
    # Close and Print are disabled: they take the highlight and show their help all the same.
    x11.key("Down", settle=0)
    ui.wait_status_line(prog, frame, "Close active sheet")
    x11.key("Down", settle=0)
    ui.wait_status_line(prog, frame, "Print active sheet")
    x11.key("Down", settle=0)
    ui.wait_status_line(prog, frame, "Setup printer")
    x11.key("Down", settle=0)
    ui.wait_status_line(prog, frame, "Configure toolbars")
    t.screenshot("file-menu-keyboard")
    x11.key("Right", settle=0)  # the next title: 主演, whose first entry has no help line
    ui.wait_menu_open(titles[1])
    ui.wait_status_line(prog, frame, "")
    x11.key("Right", settle=0)  # Edit: every entry is disabled; the first takes the highlight
    ui.wait_menu_open(titles[2])
    ui.wait_status_line(prog, frame, "Undo last operation")
    x11.key("Right", settle=0)  # Window: the same
    ui.wait_menu_open(titles[3])
    ui.wait_status_line(prog, frame, "Arrange all as vertically tiled")
    x11.key("Right", settle=0)  # Help: the disabled Help Index first, then down to About...
    ui.wait_menu_open(titles[4])
    ui.wait_status_line(prog, frame, "Display Help index")
    x11.key("Up", settle=0)  # round to the last entry
    ui.wait_status_line(prog, frame, 'Display "About" window')
    x11.key("Escape", "Escape", settle=0)
    ui.wait_menus_closed(frame)
    ui.wait_status_line(prog, frame, "")
    t.check(True, "each title's menu opened in turn, with the help lines of the highlighted "
                  "entries")

    t.step("disabled commands do nothing: shortcuts, access keys and clicks")
    x11.activate(wid)
    for keys in (["ctrl+w"], ["ctrl+p"], ["F1"], ["ctrl+z"], ["ctrl+x"], ["ctrl+c"],
                 ["ctrl+v"], ["alt+f", "c"], ["alt+f", "p"], ["alt+w", "v"], ["alt+w", "h"],
                 ["alt+w", "l"], ["alt+w", "c"], ["alt+w", "i"], ["alt+h", "i"],
                 ["alt+h", "s"], ["alt+e", "u"], ["alt+e", "t"], ["alt+e", "c"],
                 ["alt+e", "p"]):
        x11.key(*keys, settle=0.15)
        x11.key("Escape", "Escape", settle=0.1)
        t.check(prog.running() and only_the_frame(prog, frame),
                f"{'+'.join(keys)}: nothing opens", str(ui.top_level_names(app)))
    for path in ("File/Close", "File/Print", "Edit/Clear", "Window/Cascade",
                 "Window/Arrange Icons", "Help/Search for Help on..."):
        ui.choose(scr, frame, path, settle=0.2)
        t.check(only_the_frame(prog, frame), f"a click on {path}: nothing opens")
        x11.key("Escape", "Escape", "Escape", settle=0)
        ui.wait_menus_closed(frame)
    t.check_equal(ui.status_line(frame), "", "the status line after the disabled commands")

    t.step("File > Open by Ctrl+O: the 'Menu Error' box; Enter closes it")
    x11.key("ctrl+o", settle=0)
    checks.check_menu_error_box(t, prog, app)
    t.screenshot("menu-error")
    x11.key("Return", settle=0)
    checks.wait_window_gone(prog, app, "Menu Error")
    prog.wait(lambda: x11.active_window() == wid, 5, what="the frame to be active again")

    t.step("File > Open by mouse; a click on OK closes the box")
    ui.choose(scr, frame, "File/Open...", settle=0)
    box = checks.check_menu_error_box(t, prog, app)
    scr.click(atspi.find(box, role=Role.PUSH_BUTTON, name="OK"))
    checks.wait_window_gone(prog, app, "Menu Error")

    t.step("File > Open by access keys Alt+F, O; Escape closes the box")
    x11.activate(wid)
    x11.key("alt+f", "o", settle=0)
    checks.check_menu_error_box(t, prog, app)
    x11.key("Escape", settle=0)
    checks.wait_window_gone(prog, app, "Menu Error")

    t.step("the toolbar's Open button; OK pressed through AT-SPI closes the box")
    toolbar = atspi.find(frame, role=Role.TOOL_BAR)
    buttons = [b for b in atspi.children(toolbar)
               if b.get_role() == Role.PUSH_BUTTON and atspi.has_state(b, "showing")]
    t.check_equal([atspi.name(b) for b in buttons], ["Open", "Exit"], "the toolbar's buttons")
    scr.click(buttons[0], settle=0)
    box = checks.check_menu_error_box(t, prog, app)
    atspi.do_action(atspi.find(box, role=Role.PUSH_BUTTON, name="OK"), "Press")
    checks.wait_window_gone(prog, app, "Menu Error")
    t.check(only_the_frame(prog, frame), "only the frame is left")

    t.step("AT-SPI 'Press' on File > Open... and on the toolbar's Open does what a click does")
    for target in ("menu", "toolbar"):
        if target == "menu":
            atspi.press(frame, "File/Open...")
        else:
            atspi.do_action(atspi.find(toolbar, role=Role.PUSH_BUTTON, name="Open"), "Press")
        checks.check_menu_error_box(t, prog, app)
        x11.key("Return", settle=0)
        checks.wait_window_gone(prog, app, "Menu Error")
    t.check(only_the_frame(prog, frame), "only the frame is left")

    t.step("File > Exit by access keys Alt+F, X: the program ends with status 0")
    x11.activate(wid)
    x11.key("alt+f", "x", settle=0)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")

    t.step("again: the toolbar's Exit button ends it with status 0")
    prog, wid, frame, scr = start(t)
    exit_button = atspi.find(atspi.find(frame, role=Role.TOOL_BAR), role=Role.PUSH_BUTTON,
                             name="Exit")
    scr.click(exit_button, settle=0)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")

    t.step("again: File > Exit by mouse ends it with status 0")
    prog, wid, frame, scr = start(t)
    ui.choose(scr, frame, "File/Exit", settle=0)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""The dialogs as a user works them: File > Toolbars... (each radio button moves the
frame's toolbar to an edge or into a floating window titled "MDI Application Toolbar",
Hide/Show, Show Text, Show PowerTips, Done, the close box, Enter on the default button,
access keys, and the same controls worked through AT-SPI's own actions); Help > About...
(its text; Enter, OK and the close box close it); File > Print Setup... (the printer
dialog, cancelled). Every opening reads the settings afresh.

usage (inside tests/e2e/lib/session.sh): dialogs.py PROGRAM
"""

import time

import atspi
import checks
import e2e
import ui
import x11

Role = atspi.Role
TOL = 2
FLOAT_TITLE = "MDI Application Toolbar"
RADIOS = ["Left", "Top", "Right", "Bottom", "Floating"]


def start(t: e2e.Test, env=None):
    prog = t.launch(env=env)
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    x11.activate(wid)
    return prog, wid, frame, ui.Screen(prog, frame, wid)


class Toolbar:
    """Where the frame's toolbar is, seen through AT-SPI and X."""

    def __init__(self, t, prog, frame):
        self.t, self.prog, self.frame, self.app = t, prog, frame, prog.app

    def docked(self):
        bar = atspi.find(self.frame, role=Role.TOOL_BAR, max_depth=2)
        return bar if bar is not None and atspi.has_state(bar, "showing") else None

    def floating_window(self):
        for w in atspi.top_levels(self.app):
            if atspi.name(w) == FLOAT_TITLE and atspi.has_state(w, "showing"):
                return w
        return None

    def buttons(self, bar):
        return [b for b in atspi.children(bar)
                if b.get_role() == Role.PUSH_BUTTON and atspi.has_state(b, "showing")
                and atspi.has_state(b, "enabled")]

    def edge(self) -> str:
        """'left', 'top', 'right', 'bottom', 'floating' or 'hidden', from the geometry."""
        bar = self.docked()
        if bar is None:
            return "floating" if self.floating_window() else "hidden"
        fx, fy, fw, fh = ui.extents(self.frame)
        mx, my, mw, mh = ui.extents(atspi.menu_bar(self.frame))
        sx, sy, sw, sh = ui.extents(atspi.status_bar(self.frame))
        x, y, w, h = ui.extents(bar)
        if w > h:  # horizontal
            if abs(y - (my + mh)) <= TOL and abs(w - fw) <= TOL:
                return "top"
            if abs(y + h - sy) <= TOL and abs(w - fw) <= TOL:
                return "bottom"
        else:
            if abs(x - fx) <= TOL and y >= my + mh - TOL:
                return "left"
            if abs(x + w - (fx + fw)) <= TOL and y >= my + mh - TOL:
                return "right"
        return f"somewhere else: {(x, y, w, h)} in frame {(fx, fy, fw, fh)}"

    def wait_edge(self, want: str, what: str) -> None:
        seen = [None]

        def look():
            seen[0] = self.edge()
            return seen[0] == want

        try:
            self.prog.wait(look, 5, what=f"the toolbar to be {want}")
        except AssertionError:
            raise e2e.Failure(f"{what}: the toolbar is {seen[0]}, expected {want}") from None
        self.t.check(True, f"{what}: the toolbar is {want}")
        if want not in ("hidden", "floating"):
            # The client area takes the rest of the frame, beside the toolbar.
            bx, by, bw, bh = ui.extents(self.docked())
            area = ui.extents(atspi.find(self.frame, role=Role.LAYERED_PANE, max_depth=3))
            ax, ay, aw, ah = area
            overlap = not (ax >= bx + bw or bx >= ax + aw or ay >= by + bh or by >= ay + ah)
            self.t.check(not overlap, f"{what}: the client area does not lie under the toolbar",
                         f"toolbar {(bx, by, bw, bh)}, client area {area}")


class Dialog:
    def __init__(self, t, prog, wid, frame, scr):
        self.t, self.prog, self.wid, self.frame, self.scr = t, prog, wid, frame, scr
        self.app = prog.app
        self.acc = None
        self.xid = None

    def open(self, how: str = "keys") -> None:
        x11.activate(self.wid)
        if how == "keys":
            x11.key("alt+f", "t", settle=0)
        else:
            ui.choose(self.scr, self.frame, "File/Toolbars...", settle=0)
        self.acc = atspi.window(self.app, "Toolbars")
        self.xid = self.prog.window("Toolbars")
        self.prog.wait(lambda: x11.active_window() == self.xid, 5,
                       what="the Toolbars dialog to be active")

    def control(self, role, name):
        found = atspi.find(self.acc, role=role, name=name)
        if found is None:
            raise e2e.Failure(f"the Toolbars dialog has no {role.value_nick} {name!r}: "
                              f"{[atspi.describe(c) for c in atspi.children(self.acc)]}")
        return found

    def radio(self, name):
        return self.control(Role.RADIO_BUTTON, name)

    def checked_radios(self) -> list[str]:
        return [atspi.name(r) for r in atspi.find_all(self.acc, role=Role.RADIO_BUTTON)
                if atspi.has_state(r, "checked")]

    def box(self, name):
        return self.control(Role.CHECK_BOX, name)

    def visibility_button(self):
        buttons = [b for b in atspi.find_all(self.acc, role=Role.PUSH_BUTTON)
                   if atspi.name(b) in ("Hide", "Show")]
        if len(buttons) != 1:
            raise e2e.Failure(f"no single Hide/Show button: {[atspi.describe(b) for b in buttons]}")
        return buttons[0]

    def focused(self) -> str:
        """The name of the control that has the focus (a radio button inside its group box)."""
        for c, depth in atspi.walk(self.acc, max_depth=2):
            if depth and atspi.has_state(c, "focused"):
                return atspi.name(c)
        return ""

    def wait_closed(self) -> None:
        checks.wait_window_gone(self.prog, self.app, "Toolbars")
        self.prog.wait(lambda: x11.active_window() == self.wid, 5,
                       what="the frame to be active again")

    def expect_state(self, radio: str, button: str, text: bool, tips: bool, what: str) -> None:
        self.t.check_equal(self.checked_radios(), [radio], f"{what}: the radio button checked")
        self.t.check_equal(atspi.name(self.visibility_button()), button,
                           f"{what}: the visibility button reads")
        self.t.check_equal(atspi.has_state(self.box("Show Text"), "checked"), text,
                           f"{what}: Show Text checked")
        self.t.check_equal(atspi.has_state(self.box("Show PowerTips"), "checked"), tips,
                           f"{what}: Show PowerTips checked")


def palette_close_box(palette):
    """The close box that the floating toolbar draws in its own title bar."""
    box = atspi.find(palette, role=Role.PUSH_BUTTON, name="Close")
    if box is None:
        raise e2e.Failure(f"the floating toolbar has no close box: {atspi.describe(palette)}")
    return box


def palette_above(palette: int, frame: int) -> bool:
    """Whether the window manager stacks the palette's window above the frame's."""
    out = x11._run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
    order = [int(v, 16) for v in out.split("#", 1)[1].split(",")] if "#" in out else []
    return palette in order and frame in order and order.index(palette) > order.index(frame)


def tooltip_shown(app) -> str:
    for w in atspi.top_levels(app):
        if w.get_role() == Role.TOOL_TIP and atspi.has_state(w, "showing"):
            return atspi.name(w) or "(no text)"
    return ""


def test_toolbars(t: e2e.Test) -> None:
    t.step("Toolbars dialog by access keys: its controls and their state at the start")
    prog, wid, frame, scr = start(t)
    app = prog.app
    bar = Toolbar(t, prog, frame)
    bar.wait_edge("top", "at start")
    d = Dialog(t, prog, wid, frame, scr)
    d.open("keys")
    t.check(d.acc.get_role() == Role.DIALOG, "the dialog is a dialog", atspi.describe(d.acc))
    names = sorted(atspi.describe(c) for c in atspi.children(d.acc))
    t.check_equal(names, sorted(["panel 'Move'", "push button 'Done'", "push button 'Hide'",
                                 "check box 'Show Text'", "check box 'Show PowerTips'"]),
                  "the dialog's controls (role and name)")
    # The radio buttons in the group box that encloses them, in their order on screen, each
    # with the box as its parent and its place there.
    group = atspi.find(d.acc, role=Role.PANEL, name="Move", max_depth=1)
    t.check_equal([atspi.describe(c) for c in atspi.children(group)],
                  [f"radio button {n!r}" for n in RADIOS], "the group box's radio buttons")
    t.check_equal([(atspi.name(c.get_parent()), c.get_index_in_parent())
                   for c in atspi.children(group)],
                  [("Move", i) for i in range(len(RADIOS))], "each one's parent and place")
    d.expect_state("Top", "Hide", text=False, tips=True, what="at the first opening")
    t.check("is-default" in atspi.states(d.visibility_button()), "Hide is the default button")
    t.screenshot("toolbars-dialog")

    t.step("each radio button by mouse moves the toolbar at once, the dialog stays open")
    for name, edge in (("Left", "left"), ("Bottom", "bottom"), ("Right", "right"),
                       ("Top", "top")):
        scr.click(d.radio(name), settle=0)
        bar.wait_edge(edge, f"a click on {name}")
        t.check_equal(d.checked_radios(), [name], f"after {name}: the radio button checked")
        t.screenshot(f"toolbar-{edge}")
    t.check_equal(ui.top_level_names(app), ["Frame", "Toolbars"], "the dialog is still open")

    t.step("Floating: a window titled 'MDI Application Toolbar' holds the toolbar")
    scr.click(d.radio("Floating"), settle=0)
    bar.wait_edge("floating", "a click on Floating")
    floating = bar.floating_window()
    t.check_equal([atspi.name(b) for b in bar.buttons(atspi.find(floating, role=Role.TOOL_BAR))],
                  ["Open", "Exit"], "the floating window's buttons")
    fid = prog.window(FLOAT_TITLE, timeout=5)
    t.check(fid != wid and fid != d.xid, "it is a window of its own on the screen")
    t.check(floating.get_role() in (Role.FRAME, Role.WINDOW, Role.DIALOG, Role.TOOL_BAR),
            "a screen reader finds it as a window", atspi.describe(floating))
    prog.wait(lambda: x11.active_window() == d.xid, 5, what="the dialog to keep the keyboard")
    t.screenshot("toolbar-floating")

    t.step("access keys inside the dialog: Alt+T docks it at the top again, Alt+L at the left")
    x11.key("alt+t", settle=0)
    bar.wait_edge("top", "Alt+T")
    t.check(prog.wait(lambda: not x11.search("^" + FLOAT_TITLE + "$", pid=prog.pid), 5,
                      what="the floating window to go") is True, "the floating window is gone")
    x11.key("alt+l", settle=0)
    bar.wait_edge("left", "Alt+L")

    t.step("Hide by mouse, then Show; Enter presses the default button")
    scr.click(d.visibility_button(), settle=0)
    bar.wait_edge("hidden", "a click on Hide")
    prog.wait(lambda: atspi.name(d.visibility_button()) == "Show", 5, what="the label 'Show'")
    scr.click(d.visibility_button(), settle=0)
    bar.wait_edge("left", "a click on Show")
    prog.wait(lambda: atspi.name(d.visibility_button()) == "Hide", 5, what="the label 'Hide'")
    x11.key("Return", settle=0)
    bar.wait_edge("hidden", "Enter")
    prog.wait(lambda: atspi.name(d.visibility_button()) == "Show", 5, what="the label 'Show'")
    x11.key("Return", settle=0)
    bar.wait_edge("left", "Enter again")
    prog.wait(lambda: atspi.name(d.visibility_button()) == "Hide", 5, what="the label 'Hide'")

    t.step("Show Text by mouse: the buttons show their text; the box follows")
    open_button = atspi.find(bar.docked(), role=Role.PUSH_BUTTON, name="Open")
    before = ui.extents(open_button)
    scr.click(d.box("Show Text"), settle=0)
    prog.wait(lambda: ui.extents(atspi.find(bar.docked(), role=Role.PUSH_BUTTON, name="Open"))[3]
              > before[3] + 5, 5, what="the Open button to grow by a line of text")
    t.check(atspi.has_state(d.box("Show Text"), "checked"), "Show Text is checked")
    t.screenshot("toolbar-text")

    t.step("Show PowerTips off by Alt+P; Done by Alt+D closes, the changes stay")
    x11.key("alt+p", settle=0)
    prog.wait(lambda: not atspi.has_state(d.box("Show PowerTips"), "checked"), 5,
              what="Show PowerTips to be unchecked")
    x11.key("alt+d", settle=0)
    d.wait_closed()
    bar.wait_edge("left", "after Done")

    t.step("with tips off, resting on a toolbar button shows no tip")
    exit_button = atspi.find(bar.docked(), role=Role.PUSH_BUTTON, name="Exit")
    scr.hover(exit_button, settle=2.0)
    t.check_equal(tooltip_shown(app), "", "the tip shown")

    t.step("reopening by mouse reads the settings afresh; the close box closes the dialog")
    d.open("mouse")
    d.expect_state("Left", "Hide", text=True, tips=False, what="at the second opening")
    scr.click(d.radio("Bottom"), settle=0)
    bar.wait_edge("bottom", "a click on Bottom")
    scr.click(d.box("Show PowerTips"), settle=0)
    ui.click_close_box(d.xid, settle=0)
    d.wait_closed()
    bar.wait_edge("bottom", "after the close box")

    t.step("with tips on, resting on the Exit button shows 'Exit Application'")
    x11.mouse_move(5, 500, settle=0.3)
    exit_button = atspi.find(bar.docked(), role=Role.PUSH_BUTTON, name="Exit")
    scr.hover(exit_button, settle=0)
    prog.wait(lambda: tooltip_shown(app) == "Exit Application", 5,
              what=f"the tip 'Exit Application' (shown: {tooltip_shown(app)!r})")
    t.screenshot("toolbar-tip")
    x11.mouse_move(5, 500, settle=0.3)

    t.step("AT-SPI actions do what clicks do: Toggle on radio buttons and check boxes, Press "
           "on buttons")
    d.open("keys")
    d.expect_state("Bottom", "Hide", text=True, tips=True, what="at the third opening")
    atspi.do_action(d.radio("Right"), "Toggle")
    bar.wait_edge("right", "Toggle on Right")
    t.check_equal(d.checked_radios(), ["Right"], "after Toggle: the radio button checked")
    atspi.do_action(d.radio("Floating"), "Toggle")
    bar.wait_edge("floating", "Toggle on Floating")
    atspi.do_action(d.radio("Top"), "Toggle")
    bar.wait_edge("top", "Toggle on Top")
    atspi.do_action(d.box("Show Text"), "Toggle")
    prog.wait(lambda: not atspi.has_state(d.box("Show Text"), "checked"), 5,
              what="Show Text to be unchecked")
    prog.wait(lambda: ui.extents(atspi.find(bar.docked(), role=Role.PUSH_BUTTON,
                                            name="Open"))[3] <= before[3] + 1, 5,
              what="the Open button to lose its text line")
    atspi.do_action(d.box("Show PowerTips"), "Toggle")
    prog.wait(lambda: not atspi.has_state(d.box("Show PowerTips"), "checked"), 5,
              what="Show PowerTips to be unchecked")
    atspi.do_action(d.visibility_button(), "Press")
    bar.wait_edge("hidden", "Press on Hide")
    prog.wait(lambda: atspi.name(d.visibility_button()) == "Show", 5, what="the label 'Show'")
    atspi.do_action(d.control(Role.PUSH_BUTTON, "Done"), "Press")
    d.wait_closed()
    t.check_equal(bar.edge(), "hidden", "the toolbar after Done")

    t.step("Escape closes the dialog too; a hidden floating toolbar comes back with Show")
    d.open("keys")
    d.expect_state("Top", "Show", text=False, tips=False, what="at the fourth opening")
    scr.click(d.radio("Floating"), settle=0)
    t.check_equal(bar.edge(), "hidden", "floating while hidden: still hidden")
    scr.click(d.visibility_button(), settle=0)
    bar.wait_edge("floating", "Show while floating")
    x11.key("Escape", settle=0)
    d.wait_closed()

    t.step("the floating window's own close box hides the toolbar; the dialog then offers Show")
    # The palette is above the frame once the dialog has gone, and where the program (and so a
    # screen reader) has it is where the window manager put it.
    fid = prog.window(FLOAT_TITLE, timeout=5)
    prog.wait(lambda: palette_above(fid, wid), 5, what="the palette to be above the frame")
    for _ in range(50):
        if ui.extents(bar.floating_window())[:2] == x11.geometry(fid)[:2]:
            break
        time.sleep(0.1)
    else:
        t.check(False, "the program knows where its palette is",
                f"{ui.extents(bar.floating_window())} against {x11.geometry(fid)}")
    scr.click(palette_close_box(bar.floating_window()), settle=0)
    bar.wait_edge("hidden", "the floating window's close box")
    d.open("keys")
    d.expect_state("Floating", "Show", text=False, tips=False, what="at the fifth opening")
    scr.click(d.radio("Top"), settle=0)
    scr.click(d.visibility_button(), settle=0)
    bar.wait_edge("top", "Top, then Show")
    # The Tab sequence: the group's checked radio button, Hide, Done, and round again.
    prog.wait(lambda: d.focused() == "Hide", 5, what="the clicked Hide to have the focus")
    for want in ("Done", "Top", "Hide", "Done"):
        x11.key("Tab", settle=0)
        prog.wait(lambda: d.focused() == want, 5,
                  what=f"Tab to move the focus onto {want} (it is on {d.focused()!r})")
    t.check(True, "Tab goes round the checked radio button, Hide and Done")
    x11.key("Return", settle=0)
    d.wait_closed()
    bar.wait_edge("top", "Enter on Done closes without hiding")
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


def test_about(t: e2e.Test) -> None:
    t.step("Help > About... by access keys: its text, OK focused and default; Enter closes")
    prog, wid, frame, scr = start(t)
    app = prog.app
    for how in ("keys", "mouse", "close box", "press"):
        x11.activate(wid)
        if how in ("keys", "press"):
            x11.key("alt+h", "a", settle=0)
        else:
            ui.choose(scr, frame, "Help/About...", settle=0)
        about = atspi.window(app, "About")
        xid = prog.window("About")
        prog.wait(lambda: x11.active_window() == xid, 5, what="the About box to be active")
        t.check(about.get_role() == Role.DIALOG, "About is a dialog", atspi.describe(about))
        labels = atspi.find_all(about, role=Role.LABEL)
        t.check_equal([atspi.name(lab) for lab in labels], ["<Your text here>"], "its text")
        t.check("focusable" not in atspi.states(labels[0]), "the text never takes the focus")
        ok = atspi.find(about, role=Role.PUSH_BUTTON, name="OK")
        t.check("focused" in atspi.states(ok) and "is-default" in atspi.states(ok),
                "OK has the focus and is the default button", str(sorted(atspi.states(ok))))
        ax, ay, aw, ah = x11.geometry(xid)
        fx, fy, fw, fh = x11.geometry(wid)
        t.check(abs((ax + aw / 2) - (fx + fw / 2)) <= 30 and abs((ay + ah / 2) - (fy + fh / 2)) <= 30,
                "the box stands in the middle of the frame", f"{(ax, ay, aw, ah)} in {(fx, fy, fw, fh)}")
        if how == "keys":
            t.screenshot("about")
            x11.key("Return", settle=0)
        elif how == "mouse":
            scr.click(ok, settle=0)
        elif how == "close box":
            ui.click_close_box(xid, settle=0)
        else:
            atspi.do_action(ok, "Press")
        checks.wait_window_gone(prog, app, "About")
        prog.wait(lambda: x11.active_window() == wid, 5, what="the frame to be active again")
        t.check(True, f"opened by {'mouse' if how in ('mouse', 'close box') else 'keys'}, "
                      f"closed by {'Enter' if how == 'keys' else how}")

    t.step("File > Print Setup...: the printer dialog; Cancel by mouse closes it")
    for how in ("keys", "mouse"):
        x11.activate(wid)
        if how == "keys":
            x11.key("alt+f", "u", settle=0)
        else:
            ui.choose(scr, frame, "File/Print Setup...", settle=0)
        setup = atspi.window(app, "Print Setup", timeout=15)
        t.check(setup.get_role() == Role.DIALOG, "Print Setup is a dialog", atspi.describe(setup))
        sid = prog.window("Print Setup")
        prog.wait(lambda: x11.active_window() == sid, 5, what="the dialog to be active")
        if how == "keys":
            t.screenshot("print-setup")
            cancel = atspi.find(setup, role=Role.PUSH_BUTTON, name="Cancel")
            t.check(cancel is not None, "it has a Cancel button")
            scr.click(cancel, settle=0)
        else:
            x11.key("Escape", settle=0)
        checks.wait_window_gone(prog, app, "Print Setup")
        prog.wait(lambda: x11.active_window() == wid, 5, what="the frame to be active again")
        t.check(True, f"opened by {how}, cancelled by {'Cancel' if how == 'keys' else 'Escape'}")
    t.check_equal(ui.top_level_names(app), ["Frame"], "only the frame is left")
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


def test(t: e2e.Test) -> None:
    test_toolbars(t)
    test_about(t)


if __name__ == "__main__":
    e2e.main(test)

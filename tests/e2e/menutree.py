#!/usr/bin/python3
"""The menu tree window as a user and a screen reader work it: 主演 > 主演1 > 歌曲 by
mouse opens it as a sheet; its tree holds the menu's five titles as root rows with check
boxes, expands to every item; a check box changes by click, by Space and by AT-SPI's
"Toggle", and a screen reader is told; "none" lists all 46 labels, level by level, after
what the text box already holds, and again on every press. Opened from a sheet's menu it
mirrors that menu, and it is never counted among the sheets.

usage (inside tests/e2e/lib/session.sh): menutree.py PROGRAM
"""

import time

import atspi
import checks
import e2e
import menu_model
import ui
import x11
from atspi import Atspi, GLib

Role = atspi.Role
TREE_ROW_ROLES = (Role.TABLE_CELL, Role.TREE_ITEM, Role.TREE_TABLE)
ROOTS = [t.text for t in menu_model.MENU]


def start(t: e2e.Test):
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    ui.wait_sheet_kinds(prog, frame)
    x11.activate(wid)
    return prog, wid, frame, ui.Screen(prog, frame, wid)


class StateEvents:
    """Collects the 'checked' state changes that the program announces."""

    def __init__(self):
        self.seen: list[tuple[str, bool]] = []
        self.listener = Atspi.EventListener.new(self._on_event)
        self.listener.register("object:state-changed")
        # The program learns of the listener through the registry: give it a moment.
        time.sleep(0.5)
        self.pump()
        self.seen.clear()

    def _on_event(self, event):
        try:
            if event.type == "object:state-changed:checked":
                self.seen.append((event.source.get_name(), bool(event.detail1)))
        except GLib.Error:
            pass

    def pump(self) -> None:
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait(self, prog, name: str, checked: bool) -> None:
        def look():
            self.pump()
            return (name, checked) in self.seen
        prog.wait(look, 5, what=f"a 'checked' change to {checked} on {name!r} "
                                f"(seen: {self.seen})")
        self.seen.clear()

    def close(self) -> None:
        self.listener.deregister("object:state-changed")


class MenuTree:
    def __init__(self, t, prog, frame, scr):
        self.t, self.prog, self.frame, self.scr = t, prog, frame, scr
        self.window = prog.wait(lambda: next((s for s in ui.sheets(frame)
                                              if atspi.name(s) == "Untitled"), None),
                                10, what="the menu tree window")
        self.tree = atspi.wait_find(self.window, role=Role.TREE)
        self.text = atspi.wait_find(self.window, role=Role.TEXT)
        self.button = atspi.wait_find(self.window, role=Role.PUSH_BUTTON, name="none")

    def rows(self) -> list[atspi.Accessible]:
        return [c for c in atspi.children(self.tree) if c.get_role() in TREE_ROW_ROLES]

    def row(self, name: str) -> atspi.Accessible:
        for r in self.rows():
            if atspi.name(r) == name:
                return r
        raise e2e.Failure(f"no row {name!r} in the tree: {[atspi.name(r) for r in self.rows()]}")

    def names(self) -> list[str]:
        return [atspi.name(r) for r in self.rows()]

    def checked(self, name: str) -> bool:
        return atspi.has_state(self.row(name), "checked")

    def text_lines(self) -> list[str]:
        lines = atspi.text(self.text).replace("\r\n", "\n").replace("\r", "\n").split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        return lines

    def check_box_of(self, row: atspi.Accessible) -> tuple[int, int]:
        """Where the row's check box is: left of its text, in the row's own height."""
        x, y, w, h = ui.extents(row)
        return self.scr.to_x(x + 7, y + h / 2)


def test(t: e2e.Test) -> None:
    t.step("主演 > 主演1 > 歌曲 by mouse opens the menu tree window as a sheet")
    prog, wid, frame, scr = start(t)
    app = prog.app
    ui.choose(scr, frame, "主演/主演1/歌曲", settle=0)
    mt = MenuTree(t, prog, frame, scr)
    t.check(atspi.has_state(mt.window, "showing"), "the window titled 'Untitled' is on screen")
    t.check_equal(ui.top_level_names(app), ["Frame"], "it is a sheet inside the frame")
    t.screenshot("menutree")

    t.step("its controls: the tree on the left, the text box beside it, 'none' below the box")
    tx, ty, tw, th = ui.extents(mt.tree)
    ex, ey, ew, eh = ui.extents(mt.text)
    bx, by, bw, bh = ui.extents(mt.button)
    t.check(tx + tw < ex and abs(ty - ey) <= 2, "the text box stands right of the tree, "
            "at its top edge", f"tree {(tx, ty, tw, th)}, text {(ex, ey, ew, eh)}")
    t.check(by > ey + eh and ex <= bx + bw / 2 <= ex + ew, "the button stands under the box",
            f"text {(ex, ey, ew, eh)}, button {(bx, by, bw, bh)}")
    t.check({"multi-line", "editable"} <= atspi.states(mt.text),
            "the text box is an editable multi-line text", str(sorted(atspi.states(mt.text))))
    t.check_equal(mt.text_lines(), [], "the text box starts empty")

    t.step("the tree: the five menu titles as root rows, each with a check box, unchecked")
    t.check_equal(mt.names(), ROOTS, "the root rows (labels as stored)")
    for r in mt.rows():
        states = atspi.states(r)
        t.check({"showing", "expandable"} <= states and "expanded" not in states and
                "checked" not in states, f"{atspi.name(r)!r}: shown, collapsed, unchecked",
                str(sorted(states)))
        t.check_equal([a for a, _ in atspi.actions(r)], ["Toggle"],
                      f"{atspi.name(r)!r}: its action")

    t.step("the keyboard: Down and Up move over the rows, Right expands File")
    scr.click(mt.row("主演"), dx=0.6, settle=0)  # on the label: selects, leaves the box alone
    prog.wait(lambda: atspi.has_state(mt.row("主演"), "focused"), 5, what="主演 to be current")
    t.check(not mt.checked("主演"), "a click on the label does not check the box")
    x11.key("Up", settle=0)
    prog.wait(lambda: atspi.has_state(mt.row("&File"), "focused"), 5, what="&File to be current")
    x11.key("Right", settle=0)
    prog.wait(lambda: atspi.has_state(mt.row("&File"), "expanded"), 5, what="&File to expand")
    file_items = [i.text for i in menu_model.MENU[0].items]
    t.check_equal(mt.names(), ["&File"] + file_items + ROOTS[1:],
                  "File's items show under it, as stored (separators as '-')")
    x11.key("Down", "Right", settle=0)
    prog.wait(lambda: atspi.has_state(mt.row("&New"), "expanded"), 5, what="&New to expand")
    kinds = [i.text for i in menu_model.MENU[0].items[0].items]
    t.check_equal(mt.names()[2:12], kinds, "New's ten items, the hidden ones included")
    t.screenshot("menutree-expanded")

    t.step("check boxes: a click checks and unchecks, a screen reader is told each time")
    events = StateEvents()
    try:
        for want in (True, False, True):
            x11.click(*mt.check_box_of(mt.row("&Open...\tCtrl+O")), settle=0)
            prog.wait(lambda: mt.checked("&Open...\tCtrl+O") == want, 5,
                      what=f"Open's box to be {'checked' if want else 'unchecked'}")
            events.wait(prog, "&Open...\tCtrl+O", want)
        t.check(True, "a click on the box checks it, unchecks it, checks it again")

        t.step("Space on the current row toggles its box")
        scr.click(mt.row("&Open...\tCtrl+O"), dx=0.6, settle=0)
        prog.wait(lambda: atspi.has_state(mt.row("&Open...\tCtrl+O"), "focused"), 5,
                  what="the clicked row to be current")
        t.check(mt.checked("&Open...\tCtrl+O"), "a click on its label leaves the box checked")
        x11.key("Up", settle=0)  # onto the last row under the expanded New
        prog.wait(lambda: atspi.has_state(mt.row("<sheet10>"), "focused"), 5,
                  what="Up to move onto <sheet10>")
        x11.key("space", settle=0)
        prog.wait(lambda: mt.checked("<sheet10>"), 5, what="Space to check <sheet10>")
        events.wait(prog, "<sheet10>", True)
        x11.key("space", settle=0)
        prog.wait(lambda: not mt.checked("<sheet10>"), 5, what="Space to uncheck <sheet10>")
        events.wait(prog, "<sheet10>", False)

        t.step("AT-SPI 'Toggle' on a row does what a click on its box does")
        atspi.do_action(mt.row("主演"), "Toggle", wait=True)
        prog.wait(lambda: mt.checked("主演"), 5, what="Toggle to check 主演")
        events.wait(prog, "主演", True)
        t.check(atspi.has_state(mt.row("<sheet10>"), "focused"), "Toggle leaves the current row")
        atspi.do_action(mt.row("<sheet9>"), "Toggle", wait=True)
        prog.wait(lambda: mt.checked("<sheet9>"), 5, what="Toggle to check <sheet9>")
        events.wait(prog, "<sheet9>", True)
        atspi.do_action(mt.row("主演"), "Toggle", wait=True)
        prog.wait(lambda: not mt.checked("主演"), 5, what="Toggle to uncheck 主演")
        events.wait(prog, "主演", False)
        t.screenshot("menutree-checked")
    finally:
        events.close()
    t.check_equal([n for n in mt.names() if mt.checked(n)], ["<sheet9>", "&Open...\tCtrl+O"],
                  "the rows checked now")

    t.step("'none' by mouse lists the 46 labels level by level after what the box holds")
    scr.click(mt.text, settle=0)
    x11.type_text("typed ", settle=0.2)
    prog.wait(lambda: mt.text_lines() == ["typed "], 5, what="the typed text to show")
    scr.click(mt.button, settle=0)
    want = menu_model.level_order()
    t.check_equal(len(want), 46, "the menu has 46 items")
    prog.wait(lambda: len(mt.text_lines()) >= 46, 5, what="the list to appear")
    t.check_equal(mt.text_lines(), ["typed " + want[0]] + want[1:],
                  "the lines: the typed text, then every label, checked or not")

    t.step("a second press (Space on the focused button) appends the whole list again")
    prog.wait(lambda: atspi.has_state(mt.button, "focused"), 5, what="the button to be focused")
    x11.key("space", settle=0)
    prog.wait(lambda: len(mt.text_lines()) >= 92, 5, what="the second list")
    t.check_equal(mt.text_lines(), ["typed " + want[0]] + want[1:] + want,
                  "every label stands twice, in the same order")
    t.screenshot("menutree-listed")

    t.step("the menu tree window is not counted among the sheets")
    ui.choose(scr, frame, "File/New/Untitled for Sheet 1", settle=0)
    prog.wait(lambda: "Untitled for Sheet 1:1" in ui.sheet_titles(frame), 10,
              what="'Untitled for Sheet 1:1'")
    t.check(True, "the first sheet of kind 1 is numbered 1")

    t.step("choosing 歌曲 again while the window is open brings that window back")
    ui.choose(scr, frame, "主演/主演1/歌曲", settle=0)
    prog.wait(lambda: ui.active_sheet(frame) == "Untitled", 10,
              what="the menu tree window to be active again")
    t.check_equal(ui.sheet_titles(frame).count("Untitled"), 1, "menu tree windows")
    t.check(mt.checked("&Open...\tCtrl+O"), "it is the same window, its boxes as they were")

    t.step("its close box closes it; opened from the sheet's menu it mirrors that menu")
    scr.sheet_button(mt.window, "close", settle=0)
    prog.wait(lambda: "Untitled" not in ui.sheet_titles(frame), 5,
              what="the menu tree window to close")
    prog.wait(lambda: ui.active_sheet(frame) == "Untitled for Sheet 1:1", 5,
              what="the sheet to be active")
    prog.wait(lambda: atspi.has_state(atspi.menu_item(frame, "File/Close"), "enabled"), 5,
              what="the sheet's menu, with Close enabled")
    ui.choose(scr, frame, "主演/主演1/歌曲", settle=0)
    mt = MenuTree(t, prog, frame, scr)
    t.check_equal(mt.names(), ROOTS, "its root rows")
    t.check(not any(mt.checked(n) for n in ROOTS), "its boxes start unchecked")
    t.check_equal(mt.text_lines(), [], "its text box starts empty")
    scr.click(mt.button, settle=0)
    prog.wait(lambda: len(mt.text_lines()) >= 46, 5, what="the list to appear")
    t.check_equal(mt.text_lines(), want, "the sheet's menu has the same 46 labels")

    t.step("closed again, the sheet count is unchanged: the next sheet of kind 1 is ':2'")
    scr.sheet_button(mt.window, "close", settle=0)
    prog.wait(lambda: "Untitled" not in ui.sheet_titles(frame), 5,
              what="the menu tree window to close")
    ui.choose(scr, frame, "File/New/Untitled for Sheet 1", settle=0)
    prog.wait(lambda: "Untitled for Sheet 1:2" in ui.sheet_titles(frame), 10,
              what="'Untitled for Sheet 1:2'")
    t.check(True, "the next sheet of kind 1 is numbered 2")
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

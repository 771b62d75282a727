#!/usr/bin/python3
"""The toolbar's context menu as a user opens it, with a right click on the toolbar, docked and
floating: it lists the toolbar (checked while shown), the four edges and Floating (the place it
is at checked), Show Text, Show PowerTips and Toolbars...; each entry, chosen by the mouse or by
the keys, does what the Toolbars dialog does, so that the dialog, opened afterwards, reads what
is on screen; Toolbars... opens the dialog.

usage (inside tests/e2e/lib/session.sh): toolbar_menu.py PROGRAM
"""

import atspi
import e2e
import x11
from dialogs import FLOAT_TITLE, Dialog, Toolbar, start

Role = atspi.Role
ENTRIES = [FLOAT_TITLE, "Left", "Top", "Right", "Bottom", "Floating", "Show Text",
           "Show PowerTips", "Toolbars..."]


class ToolbarMenu:
    def __init__(self, t: e2e.Test, prog, wid, scr, bar: Toolbar):
        self.t, self.prog, self.wid, self.scr, self.bar = t, prog, wid, scr, bar

    def _spot(self) -> tuple[int, int]:
        """A point on the toolbar, docked or in its palette: its first button (a right click
        there is the toolbar's, the buttons take only the left one)."""
        docked = self.bar.docked()
        if docked is not None:
            buttons = self.bar.buttons(docked)
        else:
            palette = self.bar.floating_window()
            if palette is None:
                raise e2e.Failure("the toolbar is neither docked nor floating")
            inner = atspi.find(palette, role=Role.TOOL_BAR)
            buttons = self.bar.buttons(inner) if inner is not None else []
        if not buttons:
            raise e2e.Failure("the toolbar shows no button to right-click")
        return self.scr.centre(buttons[0])

    def open(self, focus: atspi.FocusWatch, what: str) -> list[tuple[str, bool, object]]:
        """Right-clicks the toolbar and walks the menu with Down until it comes round:
        each entry's name, whether it is checked, and its accessible."""
        x11.activate(self.wid)
        x, y = self._spot()
        x11.click(x, y, button=3, settle=0)
        entries = []
        for _ in range(len(ENTRIES) + 3):
            mark = focus.mark()
            x11.key("Down", settle=0)
            item = focus.wait(lambda acc: atspi.role(acc) in (Role.MENU_ITEM,
                                                              Role.CHECK_MENU_ITEM,
                                                              Role.RADIO_MENU_ITEM),
                              after=mark, what=f"{what}: Down in the toolbar's menu")
            name = atspi.name(item)
            if entries and name == entries[0][0]:
                break
            entries.append((name, atspi.has_state(item, "checked"), item))
        return entries

    def choose(self, entry: str, how: str, what: str) -> None:
        """Opens the menu and chooses `entry`: a click on it, or Enter once it is lit."""
        with atspi.FocusWatch() as focus:
            x11.activate(self.wid)
            x, y = self._spot()
            x11.click(x, y, button=3, settle=0)
            for _ in range(len(ENTRIES) + 1):
                mark = focus.mark()
                x11.key("Down", settle=0)
                item = focus.wait(lambda acc: atspi.role(acc) != Role.FRAME, after=mark,
                                  what=f"{what}: Down in the toolbar's menu")
                if atspi.name(item) == entry:
                    break
            else:
                raise e2e.Failure(f"{what}: the toolbar's menu has no entry {entry!r}")
            if how == "click":
                self.scr.click(item, settle=0)
            else:
                x11.key("Return", settle=0)
        self.t.check(True, f"{what}: chose {entry!r} by {how}")


def test(t: e2e.Test) -> None:
    prog, wid, frame, scr = start(t)
    bar = Toolbar(t, prog, frame)
    d = Dialog(t, prog, wid, frame, scr)
    menu = ToolbarMenu(t, prog, wid, scr, bar)

    def dialog_reads(radio, button, text, tips, what):
        d.open("keys")
        d.expect_state(radio, button, text=text, tips=tips, what=what)
        x11.key("Escape", settle=0)
        d.wait_closed()

    for place in ("docked at the top", "floating"):
        if place == "floating":
            menu.choose("Floating", "keys", "docked at the top")
            bar.wait_edge("floating", "Floating in the toolbar's menu")
            dialog_reads("Floating", "Hide", False, True, "after Floating in the menu")
        t.step(f"{place}: a right click on the toolbar opens its menu with every entry")
        with atspi.FocusWatch() as focus:
            entries = menu.open(focus, place)
        t.screenshot(f"toolbar-menu-{place.split()[0]}")
        x11.key("Escape", settle=0)
        t.check_equal([name for name, _, _ in entries], ENTRIES, f"{place}: the entries")
        where = "Floating" if place == "floating" else "Top"
        t.check_equal([name for name, checked, _ in entries if checked],
                      [FLOAT_TITLE, where, "Show PowerTips"], f"{place}: the entries checked")
        t.check(x11.active_window() == wid, f"{place}: after Escape the frame is active",
                str(x11.active_window()))

    t.step("floating: Show Text and then Left, each by a click, as the dialog's controls do")
    menu.choose("Show Text", "click", "floating")
    dialog_reads("Floating", "Hide", True, True, "after Show Text in the menu")
    menu.choose("Left", "click", "floating")
    bar.wait_edge("left", "Left in the toolbar's menu")
    dialog_reads("Left", "Hide", True, True, "after Left in the menu")

    t.step("docked at the left: Bottom by the keys, then the toolbar's own entry hides it")
    menu.choose("Bottom", "keys", "docked at the left")
    bar.wait_edge("bottom", "Bottom in the toolbar's menu")
    menu.choose("Show Text", "keys", "docked at the bottom")
    menu.choose(FLOAT_TITLE, "click", "docked at the bottom")
    bar.wait_edge("hidden", "the toolbar's own entry")
    dialog_reads("Bottom", "Show", False, True, "after the toolbar's own entry")

    t.step("Show from the dialog; then Toolbars... in the menu opens the dialog")
    d.open("keys")
    scr.click(d.visibility_button(), settle=0)
    bar.wait_edge("bottom", "Show in the dialog")
    x11.key("Escape", settle=0)
    d.wait_closed()
    menu.choose("Toolbars...", "keys", "docked at the bottom")
    d.acc = atspi.window(prog.app, "Toolbars")
    d.xid = prog.window("Toolbars")
    prog.wait(lambda: x11.active_window() == d.xid, 5, what="the Toolbars dialog to be active")
    d.expect_state("Bottom", "Hide", text=False, tips=True, what="Toolbars... in the menu")
    x11.key("Escape", settle=0)
    d.wait_closed()


if __name__ == "__main__":
    e2e.main(test)

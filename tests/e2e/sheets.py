#!/usr/bin/python3
"""Sheets as a user opens, arranges and closes them: File > New for the three kinds by
keyboard and mouse (titles numbered by the count of open sheets of a kind), the sheet menu
with its enabled commands, the Window menu's list of windows, the five arrangements (tile
side by side and stacked, layer, cascade, icons along the bottom), every way of closing a
sheet (Ctrl+W, File > Close, Alt+F C, the sheet's close box) and Exit with sheets open.

usage (inside tests/e2e/lib/session.sh): sheets.py PROGRAM
"""

import atspi
import checks
import e2e
import menu_model
import ui
import x11

Role = atspi.Role
KIND = {n: f"Untitled for Sheet {n}" for n in (1, 2, 3)}
TOL = 2  # pixels of slack in geometry comparisons


def start(t: e2e.Test):
    prog = t.launch()
    wid = prog.window("Frame", timeout=30)
    x11.wait_maximized(wid)
    frame = atspi.frame(prog.app, "Frame")
    ui.wait_sheet_kinds(prog, frame)
    x11.activate(wid)
    return prog, wid, frame, ui.Screen(prog, frame, wid)


class Sheets:
    def __init__(self, t, prog, wid, frame, scr):
        self.t, self.prog, self.wid, self.frame, self.scr = t, prog, wid, frame, scr
        self.opened: list[str] = []  # titles in the order the sheets opened (the Window list)

    def titles(self) -> list[str]:
        return sorted(ui.sheet_titles(self.frame))

    def wait_titles(self, expected: list[str], what: str) -> None:
        self.prog.wait(lambda: self.titles() == sorted(expected), 10,
                       what=f"the sheets {sorted(expected)} ({what}; now {self.titles()})")
        self.t.check(True, f"{what}: the sheets are {sorted(expected)}")

    def wait_active(self, title: str) -> None:
        self.prog.wait(lambda: ui.active_sheet(self.frame) == title, 10,
                       what=f"{title!r} to be the active sheet "
                            f"(now {ui.active_sheet(self.frame)!r})")

    def new(self, kind: int, how: str, expect: str) -> None:
        before = ui.sheet_titles(self.frame)
        x11.activate(self.wid)
        if how == "keys":
            x11.key("alt+f", "n", *(["Down"] * (kind - 1)), "Return", settle=0)
        else:
            ui.choose(self.scr, self.frame, f"File/New/{KIND[kind]}", settle=0)
        self.wait_titles(before + [expect], f"File > New > {KIND[kind]} by {how}")
        self.wait_active(expect)
        self.opened.append(expect)

    def client(self) -> tuple[int, int, int, int]:
        return ui.extents(atspi.find(self.frame, role=Role.LAYERED_PANE, max_depth=3))

    def rects(self) -> dict[str, tuple[int, int, int, int]]:
        return {atspi.name(s): ui.extents(s) for s in ui.sheets(self.frame)}

    def activate_by_list(self, title: str) -> None:
        """Makes `title` the active sheet through the Window menu's list, by mouse."""
        number = self.opened.index(title) + 1
        ui.choose(self.scr, self.frame, f"Window/{number} {title}", settle=0)
        self.wait_active(title)

    def forget(self, title: str) -> None:
        self.opened.remove(title)


def near(a: int, b: int) -> bool:
    return abs(a - b) <= TOL


def test(t: e2e.Test) -> None:
    t.step("start")
    prog, wid, frame, scr = start(t)
    app = prog.app
    s = Sheets(t, prog, wid, frame, scr)

    t.step("File > New: kind 1 three times, by keys and by mouse, then kinds 2 and 3")
    s.new(1, "keys", f"{KIND[1]}:1")
    s.new(1, "mouse", f"{KIND[1]}:2")
    s.new(1, "keys", f"{KIND[1]}:3")
    s.new(2, "keys", f"{KIND[2]}:1")
    s.new(3, "mouse", f"{KIND[3]}:1")
    s.new(2, "mouse", f"{KIND[2]}:2")
    t.check_equal(ui.sheet_titles(frame).count(f"{KIND[1]}:1"), 1,
                  "the titles of sheets already open were not renumbered")
    for sheet in ui.sheets(frame):
        t.check(sheet.get_role() == Role.FRAME and atspi.has_state(sheet, "showing"),
                f"the sheet {atspi.name(sheet)!r} is a frame on screen",
                atspi.describe(sheet))
    t.check_equal(ui.top_level_names(app), ["Frame"], "the sheets live inside the frame")
    t.screenshot("six-sheets")

    t.step("the sheet menu, while a sheet is active: every entry by mouse, the window list")
    checks.check_menu(t, prog, scr, frame, sheet_menu=True, window_list=s.opened,
                      active=ui.active_sheet(frame))
    toolbar = atspi.find(frame, role=Role.TOOL_BAR)
    t.check_equal([atspi.name(b) for b in atspi.children(toolbar)
                   if b.get_role() == Role.PUSH_BUTTON and atspi.has_state(b, "showing")],
                  ["Open", "Exit"], "the toolbar while a sheet is active")

    t.step("the Edit commands, Help Index and Search stay disabled with a sheet active")
    before = sorted(ui.sheet_titles(frame))
    active = ui.active_sheet(frame)
    for keys in (["ctrl+z"], ["ctrl+x"], ["ctrl+c"], ["ctrl+v"], ["F1"], ["alt+e", "u"],
                 ["alt+e", "t"], ["alt+e", "c"], ["alt+e", "p"], ["alt+h", "i"],
                 ["alt+h", "s"]):
        x11.key(*keys, settle=0.15)
        x11.key("Escape", "Escape", settle=0.1)
        t.check(sorted(ui.sheet_titles(frame)) == before and ui.active_sheet(frame) == active
                and ui.top_level_names(app) == ["Frame"], f"{'+'.join(keys)}: nothing changes")
    ui.choose(scr, frame, "Edit/Clear", settle=0.2)
    x11.key("Escape", "Escape", settle=0)
    ui.wait_menus_closed(frame)
    t.check(sorted(ui.sheet_titles(frame)) == before, "a click on Edit > Clear: nothing changes")

    t.step("AT-SPI 'Press' on a File > New entry of the sheet's menu opens a sheet, as a click")
    atspi.press(frame, f"File/New/{KIND[3]}")
    s.wait_titles(before + [f"{KIND[3]}:2"], "Press on File > New > Untitled for Sheet 3")
    s.opened.append(f"{KIND[3]}:2")
    s.wait_active(f"{KIND[3]}:2")
    x11.key("ctrl+w", settle=0)
    s.opened.pop()
    s.wait_titles(before, "Ctrl+W closed it")

    t.step("the Window list makes the chosen sheet active")
    s.activate_by_list(f"{KIND[1]}:1")
    s.activate_by_list(f"{KIND[3]}:1")
    ui.choose(scr, frame, "Window", settle=0)
    checks.check_window_list(t, atspi.menu_item(frame, "Window"), s.opened, f"{KIND[3]}:1")
    x11.key("Escape", settle=0)
    ui.wait_menus_closed(frame)

    t.step("closing: Ctrl+W, File > Close by mouse, Alt+F C, the sheet's close box")
    s.activate_by_list(f"{KIND[2]}:2")
    x11.key("ctrl+w", settle=0)
    s.forget(f"{KIND[2]}:2")
    s.wait_titles(s.opened, "Ctrl+W closed the active sheet")
    s.activate_by_list(f"{KIND[1]}:1")
    ui.choose(scr, frame, "File/Close", settle=0)
    s.forget(f"{KIND[1]}:1")
    s.wait_titles(s.opened, "File > Close closed the active sheet")
    # A count, not a serial: with :2 and :3 open, the next sheet of kind 1 is :3 again.
    s.new(1, "keys", f"{KIND[1]}:3")
    t.check_equal(ui.sheet_titles(frame).count(f"{KIND[1]}:3"), 2,
                  "two sheets of kind 1 are now titled ':3'")
    x11.key("alt+f", "c", settle=0)
    s.opened.pop()
    s.wait_titles(s.opened, "Alt+F, C closed the active sheet")
    target = ui.sheet(frame, f"{KIND[3]}:1")
    s.activate_by_list(f"{KIND[3]}:1")
    scr.sheet_button(target, "close", settle=0)
    s.forget(f"{KIND[3]}:1")
    s.wait_titles(s.opened, "the close box closed that sheet")
    t.check_equal(len(s.opened), 3, "three sheets are left")

    t.step("Window > Tile Vertical (Alt+W, V): side by side across the client area")
    x11.key("alt+w", "v")
    cx, cy, cw, ch = s.client()
    rects = sorted(s.rects().values())
    t.screenshot("tile-vertical")
    t.check(all(near(y, cy) and near(h, ch) for _, y, _, h in rects),
            "each sheet is as high as the client area", f"client {s.client()}, {rects}")
    t.check(near(rects[0][0], cx) and near(rects[-1][0] + rects[-1][2], cx + cw),
            "together they span its width", f"client {s.client()}, {rects}")
    t.check(all(near(a[0] + a[2], b[0]) for a, b in zip(rects, rects[1:])),
            "each begins where the one before ends", str(rects))
    t.check(max(r[2] for r in rects) - min(r[2] for r in rects) <= TOL,
            "all are equally wide", str(rects))

    t.step("Window > Tile Horizontal (by mouse): stacked, one above the other")
    ui.choose(scr, frame, "Window/Tile Horizontal")
    rects = sorted(s.rects().values(), key=lambda r: r[1])
    t.screenshot("tile-horizontal")
    t.check(all(near(x, cx) and near(w, cw) for x, _, w, _ in rects),
            "each sheet is as wide as the client area", f"client {s.client()}, {rects}")
    t.check(near(rects[0][1], cy) and near(rects[-1][1] + rects[-1][3], cy + ch),
            "together they span its height", f"client {s.client()}, {rects}")
    t.check(all(near(a[1] + a[3], b[1]) for a, b in zip(rects, rects[1:])),
            "each begins where the one above ends", str(rects))

    t.step("Window > Layer (Alt+W, L): every sheet fills the client area")
    x11.key("alt+w", "l")
    rects = list(s.rects().values())
    t.check(all(near(x, cx) and near(y, cy) and near(w, cw) and near(h, ch)
                for x, y, w, h in rects), "each sheet covers the client area",
            f"client {s.client()}, {rects}")
    active = ui.active_sheet(frame)
    t.check(active is not None, "a sheet is still active", str(active))

    t.step("Window > Cascade (Alt+W, C): equal steps down and right, the active sheet in front")
    s.activate_by_list(s.opened[0])
    x11.key("alt+w", "c")
    t.screenshot("cascade")
    by_offset = sorted(s.rects().items(), key=lambda kv: kv[1][0])
    xs = [r[0] for _, r in by_offset]
    ys = [r[1] for _, r in by_offset]
    steps = {b - a for a, b in zip(xs, xs[1:])} | {b - a for a, b in zip(ys, ys[1:])}
    t.check(len(steps) == 1 and min(steps) > 0, "each sheet is one equal step down and right",
            str(by_offset))
    t.check(near(xs[0], cx) and near(ys[0], cy), "the first at the top-left corner",
            f"client {s.client()}, {by_offset}")
    t.check(all(near(r[2], by_offset[0][1][2]) and near(r[3], by_offset[0][1][3])
                for _, r in by_offset), "all of one size", str(by_offset))
    t.check_equal(by_offset[-1][0], s.opened[0], "the active sheet is the last, in front")
    # In front: a click on the middle of the front sheet's area keeps it active.
    fx, fy, fw, fh = by_offset[-1][1]
    scr.click_at(fx + fw - 10, fy + fh - 10)
    s.wait_active(s.opened[0])

    t.step("minimize the last two sheets, the later one first; Arrange Icons lines them up "
           "along the bottom in the order they were opened")
    x11.activate(wid)
    big_before = ui.extents(ui.sheet(frame, s.opened[0]))
    for title in (s.opened[2], s.opened[1]):
        s.activate_by_list(title)
        scr.sheet_button(ui.sheet(frame, title), "minimize", settle=0)
        prog.wait(lambda: ui.extents(ui.sheet(frame, title))[3] < 60, 5,
                  what=f"{title!r} to shrink to its title bar")
    t.screenshot("icons-before")
    ui.choose(scr, frame, "Window/Arrange Icons")
    t.screenshot("icons-arranged")
    icons = [ui.extents(ui.sheet(frame, title)) for title in s.opened[1:]]
    t.check(all(near(y + h, cy + ch) for _, y, _, h in icons),
            "both icons sit on the bottom edge of the client area",
            f"client {s.client()}, {icons}")
    t.check(near(icons[0][0], cx) and near(icons[0][0] + icons[0][2], icons[1][0]),
            "from the left edge, side by side in the order the sheets were opened",
            f"{s.opened[1:]}: {icons}")
    t.check_equal(ui.extents(ui.sheet(frame, s.opened[0])), big_before,
                  "the sheet that is not minimized stays where it was")

    t.step("the Window list restores a minimized sheet")
    s.activate_by_list(s.opened[1])
    restored = ui.extents(ui.sheet(frame, s.opened[1]))
    t.check(restored[3] > 100, "the chosen sheet is back to its size", str(restored))

    t.step("File > Exit with three sheets open: the program ends with status 0")
    x11.activate(wid)
    x11.key("alt+f", "x", settle=0)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")

    t.step("again: closing every sheet brings back the frame's menu")
    prog, wid, frame, scr = start(t)
    s = Sheets(t, prog, wid, frame, scr)
    s.new(3, "keys", f"{KIND[3]}:1")
    s.new(3, "keys", f"{KIND[3]}:2")
    close_item = atspi.menu_item(frame, "File/Close")
    t.check(atspi.has_state(close_item, "enabled"), "File > Close is enabled with sheets open")
    x11.key("ctrl+w", settle=0)
    s.wait_titles([f"{KIND[3]}:1"], "Ctrl+W")
    x11.key("ctrl+w", settle=0)
    s.wait_titles([], "Ctrl+W again")
    prog.wait(lambda: not atspi.has_state(atspi.menu_item(frame, "File/Close"), "enabled"), 5,
              what="File > Close to be disabled again")
    for path in ("File/Print", "Window/Tile Vertical", "Window/Arrange Icons"):
        t.check(not atspi.has_state(atspi.menu_item(frame, path), "enabled"),
                f"{path} is disabled again")
    s.new(3, "mouse", f"{KIND[3]}:1")
    t.check(True, "a new sheet of kind 3 counts from 1 again")
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "closing the frame with a sheet open: status")


if __name__ == "__main__":
    e2e.main(test)

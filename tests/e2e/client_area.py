#!/usr/bin/python3
"""The client area as desktop MDI users know it, through X input: Ctrl+F6 / Ctrl+Shift+F6
step through every window in opening order, Ctrl+F4 closes the active window (the menu tree
window too) while Ctrl+W stays File > Close, Alt+- opens the active sheet's control menu and
moves and sizes it from the keyboard, F10 puts the keyboard on the menu bar; a minimized
sheet stays in sight below tiles, layer and cascade, gives way as the active sheet, shows its
title on hover, can be dragged and is lined up again by Arrange Icons; with many sheets the
Window menu lists nine and "More Windows...", the tiles form a grid, and the client area
scrolls when sheets reach past it.

usage (inside tests/e2e/lib/session.sh): client_area.py PROGRAM
"""

import math

import atspi
import e2e
import ui
import x11
from sheets import KIND, start

Role = atspi.Role
TOL = 2


def inside(inner, outer) -> bool:
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox - TOL and y >= oy - TOL and x + w <= ox + ow + TOL and y + h <= oy + oh + TOL


def overlap(a, b) -> bool:
    return (a[0] + TOL < b[0] + b[2] and b[0] + TOL < a[0] + a[2] and
            a[1] + TOL < b[1] + b[3] and b[1] + TOL < a[1] + a[3])


class Area:
    def __init__(self, t, prog, wid, frame, scr):
        self.t, self.prog, self.wid, self.frame, self.scr = t, prog, wid, frame, scr
        self.opened: list[str] = []

    def client(self):
        return ui.extents(atspi.find(self.frame, role=Role.LAYERED_PANE, max_depth=3))

    def active(self):
        return ui.active_sheet(self.frame)

    def wait_active(self, title, what):
        self.prog.wait(lambda: self.active() == title, 10,
                       what=f"{title!r} to be active ({what}; now {self.active()!r})")
        self.t.check(True, f"{what}: {title!r} is active")

    def wait_titles(self, what):
        want = sorted(self.opened)
        self.prog.wait(lambda: sorted(ui.sheet_titles(self.frame)) == want, 10,
                       what=f"the windows {want} ({what}; now {ui.sheet_titles(self.frame)})")

    def new(self, kind: int) -> str:
        counts = sum(1 for o in self.opened if o.startswith(KIND[kind] + ":"))
        title = f"{KIND[kind]}:{counts + 1}"
        x11.key("alt+f", "n", *(["Down"] * (kind - 1)), "Return", settle=0)
        self.opened.append(title)
        self.wait_titles(f"File > New > {KIND[kind]}")
        self.wait_active(title, "the new sheet")
        return title

    def rect(self, title):
        return ui.extents(ui.sheet(self.frame, title))


def test(t: e2e.Test) -> None:
    t.step("start; three sheets and the menu tree window")
    prog, wid, frame, scr = start(t)
    a = Area(t, prog, wid, frame, scr)
    for kind in (1, 2, 3):
        a.new(kind)
    x11.key("alt+u", settle=0.2)  # 主演 has no access key: by mouse
    x11.key("Escape", settle=0.1)
    ui.choose(scr, frame, "主演/主演1/歌曲", settle=0)
    a.opened.append("Untitled")
    a.wait_titles("主演 > 主演1 > 歌曲")
    a.wait_active("Untitled", "the menu tree window opened")
    order = list(a.opened)

    t.step("Ctrl+F6 steps forward through every window in opening order, one per press")
    for press in range(1, 2 * len(order) + 1):
        x11.key("ctrl+F6", settle=0)
        a.wait_active(order[(len(order) - 1 + press) % len(order)], f"Ctrl+F6 #{press}")
    t.step("Ctrl+Shift+F6 steps back")
    for press in range(1, len(order) + 1):
        x11.key("ctrl+shift+F6", settle=0)
        a.wait_active(order[(len(order) - 1 - press) % len(order)], f"Ctrl+Shift+F6 #{press}")

    t.step("Ctrl+F4 closes the menu tree window, while the frame's menu (Close disabled) shows")
    while a.active() != "Untitled":
        x11.key("ctrl+F6", settle=0.2)
    x11.key("ctrl+F4", settle=0)
    a.opened.remove("Untitled")
    a.wait_titles("Ctrl+F4 on the menu tree window")
    t.check(a.active() in a.opened, "a sheet is active again", str(a.active()))

    t.step("Ctrl+F4 and Ctrl+W close the active sheet")
    closing = a.active()
    x11.key("ctrl+F4", settle=0)
    a.opened.remove(closing)
    a.wait_titles("Ctrl+F4 on a sheet")
    closing = a.active()
    x11.key("ctrl+w", settle=0)
    a.opened.remove(closing)
    a.wait_titles("Ctrl+W stays File > Close")
    a.new(1)
    a.new(3)

    t.step("Alt+- opens the active sheet's control menu; Move and Size by the keyboard")
    title = a.active()
    before = a.rect(title)
    x11.key("alt+minus", settle=0.4)
    t.screenshot("control-menu")
    # Qt does not show a sub-window's control menu to AT-SPI: what it does tells it is there
    # (its entries are checked in the unit tests; the screenshot shows them).
    x11.key("m", settle=0.2)
    x11.key(*(["Right"] * 6), *(["Down"] * 3), "Return", settle=0.4)
    moved = a.rect(title)
    t.check(moved[0] > before[0] and moved[1] > before[1] and moved[2:] == before[2:],
            "Move: the arrow keys moved the sheet right and down", f"{before} -> {moved}")
    x11.key("alt+minus", settle=0.3)
    x11.key("s", settle=0.2)
    x11.key(*(["Right"] * 6), *(["Down"] * 3), "Return", settle=0.4)
    sized = a.rect(title)
    t.check(sized[2] > moved[2] and sized[3] > moved[3], "Size: the arrow keys made it bigger",
            f"{moved} -> {sized}")

    t.step("with the sheet maximized Alt+- still opens its control menu")
    x11.key("alt+minus", "x", settle=0.5)
    x11.key("alt+minus", settle=0.4)
    t.screenshot("control-menu-maximized")
    x11.key("r", settle=0.5)  # Restore
    t.check(inside(a.rect(title), a.client()), "Restore brought the sheet back into the area",
            f"{a.rect(title)} in {a.client()}")

    t.step("F10 puts the keyboard on the menu bar, as Alt does: Down opens File")
    x11.key("F10", settle=0.3)
    x11.key("Down", settle=0.3)
    file_title = atspi.menu_item(frame, "File")
    ui.wait_menu_open(file_title)
    x11.key("Escape", "Escape", settle=0.2)
    ui.wait_menus_closed(frame)

    t.step("minimize the active sheet, Tile Vertical, Ctrl+W: the visible active sheet closes")
    a.new(2)
    icon_title = a.active()
    scr.sheet_button(ui.sheet(frame, icon_title), "minimize", settle=0.5)
    prog.wait(lambda: a.active() not in (None, icon_title), 10,
              what="another sheet to become active after minimizing")
    t.check(True, f"after minimizing, {a.active()!r} is active")
    icon = a.rect(icon_title)
    for keys, name in ((("alt+w", "v"), "Tile Vertical"), (("alt+w", "h"), "Tile Horizontal"),
                       (("alt+w", "l"), "Layer"), (("alt+w", "c"), "Cascade")):
        x11.key(*keys, settle=0.5)
        if name == "Tile Vertical":
            t.screenshot("tiled-with-icons")
        others = [a.rect(s) for s in a.opened if s != icon_title]
        t.check(a.rect(icon_title) == icon, f"{name}: the icon stays where it was",
                f"{icon} -> {a.rect(icon_title)}")
        t.check(all(not overlap(r, icon) and inside(r, a.client()) for r in others),
                f"{name}: the sheets lie above the icon, inside the client area",
                f"icon {icon}, sheets {others}")
        t.check(a.active() not in (None, icon_title), f"{name}: a sheet in view is active",
                str(a.active()))
    x11.key("alt+w", "v", settle=0.5)
    closing = a.active()
    x11.key("ctrl+w", settle=0)
    a.opened.remove(closing)
    a.wait_titles("Ctrl+W after tiling")
    t.check(icon_title in ui.sheet_titles(frame), "the minimized sheet is still open")

    t.step("the icon shows its whole title on hover, can be dragged, and Arrange Icons")
    ix, iy = scr.to_x(icon[0] + icon[2] // 3, icon[1] + icon[3] // 2)
    x11.mouse_move(ix, iy, settle=0.2)
    x11.mouse_move(ix + 1, iy, settle=1.5)
    t.screenshot("icon-tooltip")
    tips = [w for w in atspi.top_levels(prog.app) if w.get_role() == Role.TOOL_TIP]
    t.check(any(atspi.name(w) == icon_title for w in tips) or
            any(atspi.name(c) == icon_title for w in tips for c, _ in atspi.walk(w)),
            "a tool tip names the whole title", str([atspi.describe(w) for w in tips]))
    x11.drag(ix, iy, ix + 200, iy - 150, steps=8, settle=0.5)
    dragged = a.rect(icon_title)
    t.check(dragged[0] > icon[0] + 100 and dragged[1] < icon[1] - 100,
            "the icon followed the drag", f"{icon} -> {dragged}")
    t.check(dragged[2:] == icon[2:], "it is still an icon", str(dragged))
    x11.key("alt+w", "i", settle=0.5)
    t.check_equal(a.rect(icon_title), icon, "Arrange Icons put it back along the bottom edge")

    t.step("ten windows: the Window menu lists nine and More Windows...; the list by keys")
    while len(a.opened) < 10:
        a.new(len(a.opened) % 3 + 1)
    ui.choose(scr, frame, "Window", settle=0.3)
    entries = [atspi.name(e) for e in atspi.submenu_items(atspi.menu_item(frame, "Window"))]
    tail = entries[entries.index("Arrange Icons") + 1:]
    shown = [e for e in tail if e]
    t.check_equal(len(shown), 10, "nine windows and one more entry")
    t.check_equal(shown[-1], "More Windows...", "the last entry")
    t.screenshot("window-menu-nine")
    x11.key("m", settle=0.8)
    dialog = atspi.window(prog.app, "Select Window")
    lst = atspi.find(dialog, role=Role.LIST)
    items = [atspi.name(c) for c in atspi.children(lst)]
    t.check_equal(items, ui.sheet_titles(frame) and
                  [s for s in order_of_opening(a)], "the list names every window in order")
    t.screenshot("more-windows")
    target = a.opened[1]
    x11.key("Home", "Down", "Return", settle=0.5)
    atspi.wait_gone(prog.app, "Select Window")
    a.wait_active(target, "picked from More Windows...")

    t.step("Tile Vertical with ten sheets: a grid of four columns")
    x11.key("alt+w", "v", settle=0.6)
    t.screenshot("tile-grid")
    rects = [a.rect(s) for s in a.opened if s != icon_title]
    columns = sorted({r[0] for r in rects})
    t.check_equal(len(columns), math.ceil(math.sqrt(len(rects))), "columns of the grid")
    t.check(all(not overlap(p, q) for i, p in enumerate(rects) for q in rects[i + 1:]),
            "no two tiles overlap", str(rects))

    t.step("a smaller frame: tiles reach past the client area, which gets scroll bars")
    shrink_frame(prog, wid, 420, 340)

    # Qt does not show the client area's scroll bars to AT-SPI: the wheel tells that the
    # area scrolls, moving the sheets that reach past its bottom edge into sight.
    def lowest():
        return max((a.rect(s) for s in a.opened if s != icon_title), key=lambda r: r[1] + r[3])
    px, py, pw, ph = a.client()
    t.check(lowest()[1] + lowest()[3] > py + ph, "the tiles now reach past the client area",
            f"{lowest()} in {a.client()}")
    t.screenshot("small-frame-scroll")
    before = lowest()
    wx, wy = scr.to_x(px + pw // 2, py + ph // 2)
    for _ in range(6):
        x11.click(wx, wy, button=5, settle=0.1)
    prog.wait(lambda: lowest()[1] < before[1], 10, what="the wheel to scroll the client area")
    t.check(True, "the wheel scrolls the client area", f"{before} -> {lowest()}")
    t.screenshot("small-frame-scrolled")
    x11.key("alt+w", "v", settle=0.8)
    rects = [a.rect(s) for s in a.opened if s != icon_title]
    t.check(all(not overlap(p, q) for i, p in enumerate(rects) for q in rects[i + 1:]),
            "tiled again in the small frame, no two overlap", str(rects))
    px, py, pw, ph = a.client()
    t.check(min(r[1] for r in rects) <= py + TOL and min(r[0] for r in rects) <= px + TOL,
            "scrolled or not, the tiles start at the client area's top-left corner",
            f"{rects} in {a.client()}")
    t.screenshot("small-frame-tiled")

    t.step("twice the size on this screen: the menu tree window reaches past the client area, "
           "and scrolling brings its button into sight")
    prog.stop()
    prog = t.launch(env={"QT_SCALE_FACTOR": "2"}, log_name="program-scale2.log")
    wid = prog.window("Frame", timeout=30)
    frame = atspi.frame(prog.app, "Frame")
    ui.wait_sheet_kinds(prog, frame)
    x11.activate(wid)
    scr = ui.Screen(prog, frame, wid)
    a = Area(t, prog, wid, frame, scr)
    # However the faces measure, a frame 700 pixels high (350 at this scale) is lower than the
    # menu tree window, which then reaches past the client area's bottom edge.
    shrink_frame(prog, wid, 1260, 700)
    ui.choose(scr, frame, "主演/主演1/歌曲", settle=0.5)
    tree = prog.wait(lambda: next((w for w in ui.sheets(frame) if atspi.name(w) == "Untitled"),
                                  None), 10, what="the menu tree window")
    button = atspi.wait_find(tree, role=Role.PUSH_BUTTON, name="none")
    px, py, pw, ph = a.client()
    bx, by, bw, bh = ui.extents(button)
    t.check(by + bh > py + ph, "the button lies below the client area's bottom edge",
            f"button {(bx, by, bw, bh)}, area {a.client()}")
    t.screenshot("scale2-menutree-cut")
    tx, ty, tw, th = ui.extents(tree)
    wx, wy = scr.to_x(tx + 8, py + ph - 20)  # the window's own margin, left of its tree
    for _ in range(10):
        x11.click(wx, wy, button=5, settle=0.1)
    prog.wait(lambda: ui.extents(button)[1] + ui.extents(button)[3] <= py + ph, 10,
              what="scrolling to bring the button into the client area")
    t.check(True, "scrolled, the button is in the client area", str(ui.extents(button)))
    t.screenshot("scale2-menutree-scrolled")
    scr.click(button, settle=0.5)
    box = atspi.find(tree, role=Role.TEXT)
    prog.wait(lambda: atspi.text(box) != "", 10, what="the labels in the text box")
    t.check(atspi.text(box).startswith("&File"),
            "a click on it lists the labels, the first being &File")

def shrink_frame(prog, wid: int, width: int, height: int) -> None:
    """A double click on openbox's title bar un-maximizes the frame; then it is made small."""
    fx, fy, fw, _ = x11.geometry(wid)
    _, _, top, _ = ui.frame_extents(wid)
    x11._run(["xdotool", "mousemove", "--sync", str(fx + fw // 2), str(fy - top // 2),
              "click", "--repeat", "2", "--delay", "80", "1"])
    prog.wait(lambda: not x11.is_maximized(wid), 10, what="the frame to be un-maximized")
    x11._run(["xdotool", "windowsize", str(wid), str(width), str(height)], check=False)
    prog.wait(lambda: x11.geometry(wid)[2] <= width + 80, 10, what="the frame to get smaller")
    x11.activate(wid)


def order_of_opening(a: Area) -> list[str]:
    return list(a.opened)


e2e.main(test)

"""Acting on the program as a user does: positions come from AT-SPI, input goes through X
(mouse and keyboard), never through the program's own accessibility actions.

AT-SPI reports positions in the program's device-independent pixels; under Qt's scaling
(QT_SCALE_FACTOR, or a font DPI that Qt turns into a scale) X works in device pixels.
`Screen` measures that factor once from the frame and converts.

    scr = ui.Screen(prog, frame_acc, frame_wid)
    scr.click(acc)                         # the middle of an accessible
    ui.choose(scr, frame_acc, "File/Open...")   # a menu command by mouse
    ui.status_line(frame_acc)              # what the status line shows
"""

from __future__ import annotations

import time
from typing import Optional, Sequence

import atspi
import x11

Role = atspi.Role


def extents(acc: atspi.Accessible) -> tuple[int, int, int, int]:
    """(x, y, width, height) of acc on the screen, in the program's own pixels."""
    e = acc.get_extents(atspi.Atspi.CoordType.SCREEN)
    return (e.x, e.y, e.width, e.height)


class Screen:
    """Converts AT-SPI positions to X positions for one program."""

    def __init__(self, prog, frame_acc: atspi.Accessible, frame_wid: int):
        self.prog = prog
        self.frame_wid = frame_wid
        _, _, aw, _ = extents(frame_acc)
        _, _, xw, _ = x11.geometry(frame_wid)
        self.scale = xw / aw if aw > 0 else 1.0

    def to_x(self, x: float, y: float) -> tuple[int, int]:
        return int(round(x * self.scale)), int(round(y * self.scale))

    def rect(self, acc: atspi.Accessible) -> tuple[int, int, int, int]:
        """acc's extents in X pixels."""
        x, y, w, h = extents(acc)
        s = self.scale
        return (int(round(x * s)), int(round(y * s)), int(round(w * s)), int(round(h * s)))

    def centre(self, acc: atspi.Accessible, dx: float = 0.5, dy: float = 0.5) -> tuple[int, int]:
        x, y, w, h = extents(acc)
        if w <= 0 or h <= 0:
            raise atspi.AtspiError(f"{atspi.describe(acc)} has no size on screen")
        return self.to_x(x + w * dx, y + h * dy)

    def click(self, acc: atspi.Accessible, dx: float = 0.5, dy: float = 0.5,
              settle: float = 0.3) -> None:
        """A left click at the relative point (dx, dy) of acc (the middle by default)."""
        x11.click(*self.centre(acc, dx, dy), settle=settle)

    def click_at(self, x: float, y: float, settle: float = 0.3) -> None:
        """A left click at a point given in the program's own pixels."""
        x11.click(*self.to_x(x, y), settle=settle)

    def hover(self, acc: atspi.Accessible, settle: float = 0.3) -> None:
        x, y = self.centre(acc)
        x11.mouse_move(x, y, settle=settle)

    def sheet_button(self, sheet: atspi.Accessible, which: str = "close",
                     settle: float = 0.3) -> None:
        """Clicks a button of a sheet's own title bar: 'close', 'maximize' or 'minimize'
        (Qt draws them at the right end of the title bar, 20 pixels apart)."""
        x, y, w, _ = extents(sheet)
        offset = {"close": 16, "maximize": 36, "minimize": 56}[which]
        self.click_at(x + w - offset, y + 11, settle=settle)


# --- window manager ------------------------------------------------------------------

def frame_extents(wid: int) -> tuple[int, int, int, int]:
    """The window manager's decoration around wid: (left, right, top, bottom)."""
    out = x11.prop(wid, "_NET_FRAME_EXTENTS")
    if "=" not in out:
        return (0, 0, 0, 0)
    values = [int(v) for v in out.split("=", 1)[1].split(",")]
    return tuple(values[:4])  # type: ignore[return-value]


def click_close_box(wid: int, settle: float = 0.3) -> None:
    """Clicks the close button of the title bar that openbox draws round wid."""
    x, y, w, _ = x11.geometry(wid)
    _, right, top, _ = frame_extents(wid)
    if top <= 0:
        raise x11.X11Error(f"window {wid:#x} has no title bar")
    x11.click(x + w + right - 11, y - top + top // 2, settle=settle)


# --- menus by mouse and keyboard ------------------------------------------------------

def popup_of(item: atspi.Accessible) -> Optional[atspi.Accessible]:
    for child in atspi.children(item):
        if child.get_role() in (Role.POPUP_MENU, Role.MENU) and not atspi.actions(child):
            return child
    return None


def menu_open(item: atspi.Accessible) -> bool:
    """Whether the menu that item (a title or a submenu entry) opens is on screen."""
    popup = popup_of(item)
    return popup is not None and atspi.has_state(popup, "showing")


def any_menu_open(frame: atspi.Accessible) -> bool:
    return any(menu_open(t) for t in atspi.menu_bar_items(frame))


def wait_menu_open(item: atspi.Accessible, timeout: float = 5.0) -> None:
    atspi.wait_for(lambda: menu_open(item), timeout,
                   what=f"the menu of {atspi.describe(item)} to open")


def wait_menus_closed(frame: atspi.Accessible, timeout: float = 5.0) -> None:
    atspi.wait_for(lambda: not any_menu_open(frame), timeout, what="every menu to close")


def entry(level: Sequence[atspi.Accessible], wanted: str) -> atspi.Accessible:
    for e in level:
        if atspi._name_matches(e, wanted):  # noqa: SLF001 - the library's own matching
            return e
    raise atspi.AtspiError(f"no menu entry {wanted!r} among "
                           f"{[atspi.name(e) for e in level]}")


def choose(scr: Screen, frame: atspi.Accessible, path: Sequence[str] | str,
           settle: float = 0.3) -> atspi.Accessible:
    """Chooses a menu command with the mouse: clicks the title in the menu bar, moves over
    each submenu entry until its menu opens, and clicks the last entry. Returns it."""
    if isinstance(path, str):
        path = path.split("/")
    title = entry(atspi.menu_bar_items(frame), path[0])
    if not menu_open(title):
        scr.click(title, settle=0)
        wait_menu_open(title)
    current = title
    for depth, step in enumerate(path[1:], start=1):
        target = entry(atspi.submenu_items(current), step)
        atspi.wait_for(lambda: atspi.has_state(target, "showing"), 5,
                       what=f"the entry {step!r} to show")
        if depth + 1 < len(path):
            scr.hover(target, settle=0)
            wait_menu_open(target)
        else:
            scr.click(target, settle=settle)
        current = target
    return current


def wait_sheet_kinds(prog, frame: atspi.Accessible, timeout: float = 10) -> None:
    """Waits until File > New lists the sheet kinds: the frame has run its start-up script."""
    prog.wait(lambda: atspi.menu_labels(atspi.menu_item(frame, "File/New"))[:1]
              == ["Untitled for Sheet 1"], timeout, what="File > New to list the sheet kinds")


# --- the status line -----------------------------------------------------------------

def status_line(frame: atspi.Accessible) -> str:
    """What the frame's status line shows: a menu item's help line while one is
    highlighted (the status bar's own text), else the micro-help label's text."""
    bar = atspi.status_bar(frame)
    text = atspi.name(bar)
    if text:
        return text
    for child in atspi.children(bar):
        if child.get_role() == Role.LABEL and atspi.has_state(child, "showing"):
            return atspi.name(child)
    return ""


def wait_status_line(prog, frame: atspi.Accessible, expected: str,
                     timeout: float = 5.0) -> str:
    seen = [None]

    def look():
        seen[0] = status_line(frame)
        return (seen[0],) if seen[0] == expected else None

    try:
        return prog.wait(look, timeout, what=f"the status line to read {expected!r}",
                         interval=0.05)[0]
    except AssertionError as e:
        raise type(e)(f"{e}; it reads {seen[0]!r}") from None


# --- windows of the program ----------------------------------------------------------

def top_level_names(app: atspi.Accessible) -> list[str]:
    return [atspi.name(w) for w in atspi.top_levels(app)]


def sheets(frame: atspi.Accessible) -> list[atspi.Accessible]:
    """The sheets in the frame's client area, in the order the accessible tree lists them."""
    area = atspi.find(frame, role=Role.LAYERED_PANE, max_depth=3)
    if area is None:
        return []
    return [c for c in atspi.children(area) if c.get_role() == Role.FRAME]


def sheet_titles(frame: atspi.Accessible) -> list[str]:
    return [atspi.name(s) for s in sheets(frame)]


def sheet(frame: atspi.Accessible, title: str) -> atspi.Accessible:
    for s in sheets(frame):
        if atspi.name(s) == title:
            return s
    raise atspi.AtspiError(f"no sheet titled {title!r} (there are {sheet_titles(frame)})")


def active_sheet(frame: atspi.Accessible) -> Optional[str]:
    """The title of the sheet that has the focus (Qt marks the active sheet 'focused'
    while the frame is active)."""
    for s in sheets(frame):
        if atspi.has_state(s, "focused"):
            return atspi.name(s)
    return None


def settle(seconds: float = 0.2) -> None:
    time.sleep(seconds)

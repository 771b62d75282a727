"""Checks of a window's layout as it shows on screen: every control inside its window (and
inside the group box that encloses it), no two controls on top of each other, and every
caption inside its control with room to spare (read from a screenshot: the pixels of the
text must not reach the control's edges).

Positions come from AT-SPI (Qt reports a check box's or radio button's box and caption as
its extents, a push button's whole face); `ui.Screen` turns them into screen pixels.
"""

from __future__ import annotations

import math
from typing import Iterable, Optional

import atspi
import shots
import ui

Role = atspi.Role
Rect = tuple[int, int, int, int]

CONTROL_ROLES = {Role.PUSH_BUTTON, Role.CHECK_BOX, Role.RADIO_BUTTON, Role.LABEL, Role.TEXT,
                 Role.TREE, Role.PANEL, Role.TOOL_BAR, Role.MENU_BAR, Role.STATUS_BAR}


def inside(inner: Rect, outer: Rect, tol: int = 1) -> bool:
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return (x >= ox - tol and y >= oy - tol and x + w <= ox + ow + tol and
            y + h <= oy + oh + tol)


def overlap(a: Rect, b: Rect, tol: int = 0) -> int:
    """The area that a and b share; 0 when they only touch or share a strip no wider than
    `tol` pixels (positions rounded at a fractional scale)."""
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return w * h if w > tol and h > tol else 0


def controls(root: atspi.Accessible, roles=CONTROL_ROLES) -> list[atspi.Accessible]:
    """The controls on screen directly in root's client area (not inside another control)."""
    out = []
    stack = list(reversed(atspi.children(root)))
    while stack:
        acc = stack.pop()
        if not atspi.has_state(acc, "showing"):
            continue
        if acc.get_role() in roles:
            out.append(acc)
        elif acc.get_role() in (Role.FILLER, Role.PANEL, Role.LAYERED_PANE):
            stack.extend(reversed(atspi.children(acc)))
    return out


class Report:
    def __init__(self, where: str):
        self.where = where
        self.problems: list[str] = []
        self.looked = 0

    def add(self, text: str) -> None:
        self.problems.append(text)


def check_arrangement(report: Report, scr: ui.Screen, window: atspi.Accessible,
                      items: Iterable[atspi.Accessible], area: Optional[Rect] = None) -> None:
    """Each item lies inside `area` (default: the window's extents) and inside any group box
    (panel) that it overlaps; no two items that are not group and member overlap."""
    area = area or scr.rect(window)
    tol = math.ceil(scr.scale)  # AT-SPI positions are whole pixels before scaling
    items = list(items)
    rects = {id(a): scr.rect(a) for a in items}
    panels = [a for a in items if a.get_role() == Role.PANEL]
    for a in items:
        report.looked += 1
        ra = rects[id(a)]
        if not inside(ra, area, tol):
            report.add(f"{atspi.describe(a)} {ra} sticks out of {atspi.describe(window)} {area}")
        for p in panels:
            rp = rects[id(p)]
            if p is not a and overlap(ra, rp, tol) and not inside(ra, rp, tol):
                report.add(f"{atspi.describe(a)} {ra} sticks out of the group "
                           f"{atspi.describe(p)} {rp}")
    for i, a in enumerate(items):
        for b in items[i + 1:]:
            ra, rb = rects[id(a)], rects[id(b)]
            if Role.PANEL in (a.get_role(), b.get_role()) and (inside(ra, rb, tol) or
                                                               inside(rb, ra, tol)):
                continue
            shared = overlap(ra, rb, tol)
            if shared:
                report.add(f"{atspi.describe(a)} {ra} and {atspi.describe(b)} {rb} overlap "
                           f"({shared} pixels)")


def check_caption(report: Report, scr: ui.Screen, shot: str, acc: atspi.Accessible,
                  margin: Optional[int] = None, sides: Optional[tuple[str, ...]] = None
                  ) -> Optional[Rect]:
    """The pixels of acc's caption stay inside its extents, clear of the edges (`sides`) by
    `margin` pixels (default: 1 for a check box or radio button, whose extents end just
    after its caption; 3 for a push button, whose face has a frame). Returns the ink box."""
    role = acc.get_role()
    rect = scr.rect(acc)
    if margin is None:
        margin = 3 if role == Role.PUSH_BUTTON else 1
    margin = max(1, round(margin * scr.scale))
    x, y, w, h = rect
    # Push buttons: look inside the frame only; the caption must not reach it.
    edge = round(2 * scr.scale) if role == Role.PUSH_BUTTON else 0
    region = (x + edge, y + edge, w - 2 * edge, h - 2 * edge)
    report.looked += 1
    box = shots.ink_box(shot, region)
    if box is None:
        report.add(f"{atspi.describe(acc)} {rect}: no caption to be seen")
        return None
    bx, by, bw, bh = box
    rw, rh = region[2], region[3]
    room = {"left": bx, "top": by, "right": rw - (bx + bw), "bottom": rh - (by + bh)}
    # A check box's or radio button's extents begin with its box: the left is the box's.
    if sides is None:
        sides = ("right", "top", "bottom") if role in (Role.CHECK_BOX, Role.RADIO_BUTTON) else \
            ("left", "right", "top", "bottom")
    tight = [f"{side} {room[side]}" for side in sides if room[side] < margin]
    if tight:
        report.add(f"{atspi.describe(acc)} {rect}: its caption reaches the edge "
                   f"({', '.join(tight)} pixels to spare, ink {box} in {region})")
    return box


def finish(t, report: Report) -> None:
    t.check(not report.problems,
            f"{report.where}: {report.looked} checks of position and caption",
            "\n    " + "\n    ".join(report.problems))

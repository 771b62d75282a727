#!/usr/bin/python3
"""The floating toolbar as a user works it, with the mouse: a tool palette titled "MDI
Application Toolbar" with only a close box, which the window manager can neither minimize
nor maximize and keeps above the frame; a double-click on its title docks it where it was,
dragging it onto each edge of the frame docks it there, its close box hides it; the context
menu of the menu bar names the toolbar and hides it. After each, the Toolbars dialog opens
on what is on screen. Also: disabled menu items take the highlight and show their help;
a click far right of a check box's caption takes.

usage (inside tests/e2e/lib/session.sh): palette.py PROGRAM
"""

import atspi
import e2e
import ui
import x11
from dialogs import FLOAT_TITLE, Dialog, Toolbar, palette_close_box, start

Role = atspi.Role


def float_by_dialog(d: Dialog, scr: ui.Screen, bar: Toolbar) -> int:
    """Floats the toolbar from the Toolbars dialog, clicking far right of the radio
    button's caption, and closes the dialog; answers the palette's window."""
    d.open("keys")
    scr.click(d.radio("Floating"), dx=0.95, settle=0)
    bar.wait_edge("floating", "a click far right of Floating's caption")
    x11.key("Escape", settle=0)
    d.wait_closed()
    return d.prog.window(FLOAT_TITLE, timeout=5)


def title_spot(scr: ui.Screen, bar: Toolbar) -> tuple[int, int]:
    """A point on the palette's title bar, left of its close box; the mouse rests there."""
    x, y, w, h = scr.rect(palette_close_box(bar.floating_window()))
    x11.mouse_move(x - 60, y + h // 2, settle=0.4)
    return x - 60, y + h // 2


def drag_title(prog, bar: Toolbar, scr: ui.Screen, to: tuple[int, int]) -> tuple[int, int]:
    """Drags the palette by its title to `to`. Under heavy load the press on a palette just
    shown is now and then lost before it moves at all (seen 1 in 10 runs with four sessions
    in parallel); the drag is then made once more, as a user would."""
    fid = prog.window(FLOAT_TITLE, timeout=5)
    before = x11.geometry(fid)
    px, py = title_spot(scr, bar)
    x11.drag(px, py, *to, steps=8)
    if bar.edge() == "floating" and x11.search("^" + FLOAT_TITLE + "$", pid=prog.pid) and \
            x11.geometry(fid) == before:
        print("[palette]    note: the palette did not move; dragging again", flush=True)
        px, py = title_spot(scr, bar)
        x11.drag(px, py, *to, steps=8)
    return px - before[0], py - before[1]  # where on the palette it was held


def atoms(wid: int, name: str) -> list[str]:
    out = x11.prop(wid, name)
    return [a.strip() for a in out.split("=", 1)[1].split(",")] if "=" in out else []


def stacking() -> list[int]:
    """The managed windows, bottom to top, as the window manager stacks them."""
    out = x11._run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
    return [int(v, 16) for v in out.split("#", 1)[1].split(",")] if "#" in out else []


def edge_point(t: e2e.Test, frame, edge: str) -> tuple[int, int]:
    """A point just inside the frame's edge, between the menu bar and the status line."""
    scr = t.scr
    fx, fy, fw, fh = scr.rect(frame)
    _, my, _, mh = scr.rect(atspi.menu_bar(frame))
    _, sy, _, _ = scr.rect(atspi.status_bar(frame))
    top, bottom = my + mh, sy
    mid_x, mid_y = fx + fw // 2, (top + bottom) // 2
    return {"left": (fx + 5, mid_y), "right": (fx + fw - 6, mid_y),
            "top": (mid_x, top + 5), "bottom": (mid_x, bottom - 6)}[edge]


def test(t: e2e.Test) -> None:
    prog, wid, frame, scr = start(t)
    t.scr = scr
    bar = Toolbar(t, prog, frame)
    d = Dialog(t, prog, wid, frame, scr)

    t.step("floating, the toolbar is a palette: a toolbar window of the frame, move and close only")
    fid = float_by_dialog(d, scr, bar)
    types = atoms(fid, "_NET_WM_WINDOW_TYPE")
    t.check(types[:1] == ["_NET_WM_WINDOW_TYPE_TOOLBAR"], "its window type is a toolbar's",
            str(types))
    actions = set(atoms(fid, "_NET_WM_ALLOWED_ACTIONS"))
    t.check({"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"} <= actions,
            "the window manager lets it move and close", str(sorted(actions)))
    banned = {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
              "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN"}
    t.check(not (actions & banned), "and offers no minimize or maximize", str(sorted(actions)))
    t.check(f"{wid:#x}" in x11.prop(fid, "WM_TRANSIENT_FOR"), "it belongs to the frame",
            x11.prop(fid, "WM_TRANSIENT_FOR"))
    x, y, w, h = x11.geometry(fid)
    sw, sh = x11.screen_size()
    t.check(0 <= x and 0 <= y and x + w <= sw and y + h <= sh and w < sw // 3 and h < sh // 6,
            "a small window on the screen", str((x, y, w, h)))
    t.check_equal([atspi.name(b) for b in atspi.find_all(bar.floating_window(),
                                                        role=Role.PUSH_BUTTON)
                   if atspi.has_state(b, "showing") and atspi.name(b) not in ("Open", "Exit")],
                  ["Close"], "its only button besides the toolbar's is Close")
    # A click into the frame raises the frame; the palette stays above it.
    x11.click(*edge_point(t, frame, "top"), settle=0.3)
    order = stacking()
    t.check(wid in order and fid in order and order.index(fid) > order.index(wid),
            "it stays above the frame", str([hex(o) for o in order]))
    t.check(not x11.net_wm_state(wid) & {"_NET_WM_STATE_HIDDEN"}, "the frame is not minimized")
    t.screenshot("palette-floating")

    t.step("a double-click on its title docks it where it was (the top)")
    px, py = title_spot(scr, bar)
    x11._run(["xdotool", "mousemove", str(px), str(py), "click", "--repeat", "2",
              "--delay", "60", "1"])
    bar.wait_edge("top", "a double-click on the palette's title")
    t.check(x11.is_maximized(wid), "the frame keeps its state")
    t.screenshot("palette-docked-by-double-click")

    for edge in ("left", "bottom", "right", "top"):
        t.step(f"dragged by its title onto the {edge} edge of the frame, it docks there")
        float_by_dialog(d, scr, bar)
        drag_title(prog, bar, scr, edge_point(t, frame, edge))
        bar.wait_edge(edge, f"a drop on the {edge} edge")
        t.screenshot(f"palette-docked-{edge}")
        d.open("keys")
        d.expect_state(edge.capitalize(), "Hide", text=False, tips=True,
                       what=f"after the drop on the {edge} edge")
        x11.key("Escape", settle=0)
        d.wait_closed()

    t.step("dropped in the middle it floats on where it was dropped")
    float_by_dialog(d, scr, bar)
    fx, fy, fw, fh = scr.rect(frame)
    hx, hy = drag_title(prog, bar, scr, (fx + fw // 2, fy + fh // 2))
    t.check_equal(bar.edge(), "floating", "after a drop in the middle")
    nx, ny, _, _ = x11.geometry(prog.window(FLOAT_TITLE, timeout=5))
    t.check(abs(nx + hx - (fx + fw // 2)) < 4 and abs(ny + hy - (fy + fh // 2)) < 4,
            "it moved with the mouse", str((nx, ny)))
    t.screenshot("palette-moved")

    t.step("its close box hides it; the dialog then offers Show and Floating")
    scr.click(palette_close_box(bar.floating_window()), settle=0)
    bar.wait_edge("hidden", "the palette's close box")
    t.check(x11.is_maximized(wid) and x11.active_window() is not None,
            "the frame is still there")
    d.open("keys")
    d.expect_state("Floating", "Show", text=False, tips=True, what="after the close box")
    scr.click(d.radio("Top"), settle=0)
    scr.click(d.visibility_button(), settle=0)
    bar.wait_edge("top", "Top, then Show")
    x11.key("Escape", settle=0)
    d.wait_closed()

    t.step("the menu bar's context menu names the toolbar; unchecking it hides the toolbar")
    mx, my, mw, mh = scr.rect(atspi.menu_bar(frame))
    cx, cy = mx + mw // 2, my + mh // 2
    x11.click(cx, cy, button=3, settle=0.6)
    # Qt gives a screen reader no view of this menu: its one entry (named in the unit tests)
    # opens under the mouse.
    t.screenshot("context-menu")
    x11.click(cx + 40, cy + 10, settle=0)
    bar.wait_edge("hidden", "the context menu's entry")
    d.open("keys")
    d.expect_state("Top", "Show", text=False, tips=True, what="after the context menu")
    scr.click(d.visibility_button(), settle=0)
    bar.wait_edge("top", "Show")

    t.step("a click far right of a check box's caption, inside its rectangle, takes")
    box = d.box("Show Text")
    scr.click(box, dx=0.97, dy=0.9, settle=0)
    prog.wait(lambda: atspi.has_state(box, "checked"), 5, what="Show Text to be checked")
    scr.click(box, dx=0.97, dy=0.1, settle=0)
    prog.wait(lambda: not atspi.has_state(box, "checked"), 5, what="Show Text unchecked")
    x11.key("Escape", settle=0)
    d.wait_closed()

    t.step("disabled items take the highlight from the arrow keys and show their help")
    x11.activate(wid)
    x11.key("alt+f", settle=0.4)
    for _ in range(2):  # from New: Open..., Close (disabled without a sheet)
        x11.key("Down", settle=0.15)
    ui.wait_status_line(prog, frame, "Close active sheet")
    t.screenshot("disabled-item-highlighted")
    x11.key("Down", settle=0.15)  # Print, disabled too
    ui.wait_status_line(prog, frame, "Print active sheet")
    x11.key("Return", settle=0.4)
    t.check_equal(ui.sheet_titles(frame), [], "choosing it opened nothing")
    t.check_equal([atspi.name(w) for w in atspi.top_levels(prog.app)
                   if atspi.has_state(w, "showing")], ["Frame"], "and showed nothing")
    x11.key("Escape", "Escape", settle=0.3)


if __name__ == "__main__":
    e2e.main(test)

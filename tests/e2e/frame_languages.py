#!/usr/bin/python3
"""The MDI frame in the desktop's language at twice the size, and on a bare X server, as a
long-time user of desktop MDI programs expects it: F10 and a tap of Alt light the first menu
title and the arrow keys and Enter go on from there; the Window menu lists and checks the active
window past the ninth; the control menu of a sheet (Alt+-) closes it from its last entry in any
language; the 主演 title is drawn as dark as the Latin ones; with no window manager the frame
takes the screen.

usage (inside tests/e2e/lib/session.sh): frame_languages.py PROGRAM SETTING
  SETTING  de:    LANG=de_DE.UTF-8, QT_SCALE_FACTOR=2 (run on a screen twice as large)
           zh:    LANG=zh_CN.UTF-8, QT_SCALE_FACTOR=2 (idem)
           bare:  no window manager (run with session.sh --no-wm)
"""

import sys

import atspi
import e2e
import shots
import ui
import x11

KIND = {1: "Untitled for Sheet 1", 2: "Untitled for Sheet 2", 3: "Untitled for Sheet 3"}
SETTINGS = {
    "de": {"LANG": "de_DE.UTF-8", "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "",
           "QT_SCALE_FACTOR": "2"},
    "zh": {"LANG": "zh_CN.UTF-8", "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "",
           "QT_SCALE_FACTOR": "2"},
    "bare": {},
}


def start(t: e2e.Test, env: dict):
    prog = t.launch(env=env)
    wid = prog.window("Frame", timeout=30)
    frame = atspi.frame(prog.app, "Frame")
    ui.wait_sheet_kinds(prog, frame)
    return prog, wid, frame


def lit_title(frame) -> str:
    """The menu bar title that has the keyboard (Qt gives it the focused state), or ''."""
    for item in atspi.menu_bar_items(frame):
        if atspi.has_state(item, "focused"):
            return atspi.label(atspi.name(item))
    return ""


def keyboard_on_the_menu_bar(t: e2e.Test, prog, frame, keys: list[str], how: str) -> None:
    x11.key(*keys, settle=0.3)
    prog.wait(lambda: lit_title(frame) == "File", 5,
              what=f"{how} to light File (lit: {lit_title(frame)!r})")
    t.check(not ui.any_menu_open(frame), f"{how}: File is lit and no menu is open")
    x11.key("Right", settle=0.3)
    prog.wait(lambda: lit_title(frame) == "主演", 5,
              what=f"Right to light 主演 (lit: {lit_title(frame)!r})")
    x11.key("Left", "Return", settle=0.3)
    ui.wait_menu_open(atspi.menu_item(frame, "File"))
    t.check(True, f"{how}, Right, Left, Enter: the File menu is open")
    x11.key("Escape", "Escape", settle=0.3)
    ui.wait_menus_closed(frame)
    prog.wait(lambda: lit_title(frame) == "", 5, what="Escape to give the keyboard back")


def open_sheet(prog, frame, kind: int, opened: list[str]) -> str:
    count = sum(1 for o in opened if o.startswith(KIND[kind] + ":"))
    title = f"{KIND[kind]}:{count + 1}"
    x11.key("alt+f", "n", *(["Down"] * (kind - 1)), "Return", settle=0)
    opened.append(title)
    prog.wait(lambda: ui.active_sheet(frame) == title, 10, what=f"{title!r} to open, active")
    return title


def window_entries(scr, frame) -> list:
    ui.choose(scr, frame, "Window", settle=0.4)
    entries = atspi.submenu_items(atspi.menu_item(frame, "Window"))
    names = [atspi.name(e) for e in entries]
    return entries[names.index("Arrange Icons") + 1:]


def title_darkness(t: e2e.Test, scr, frame, shot: str) -> dict:
    """The darkest grey under each menu bar title, read from the screenshot."""
    darkest = {}
    for item in atspi.menu_bar_items(frame):
        x, y, w, h = scr.rect(item)
        rows = shots.grey(shot, (x, y, w, h))
        darkest[atspi.label(atspi.name(item))] = min(min(row) for row in rows)
    return darkest


def test(t: e2e.Test) -> None:
    setting = sys.argv[2] if len(sys.argv) > 2 else "de"
    t.step(f"start ({setting})")
    prog, wid, frame = start(t, SETTINGS[setting])
    sw, sh = x11.screen_size()
    if setting == "bare":
        t.step("no window manager: the frame takes the whole screen, its menus work")
        prog.wait(lambda: x11.geometry(wid)[2:] == (sw, sh), 10,
                  what=f"the frame to fill the {sw}x{sh} screen (now {x11.geometry(wid)})")
        t.check(True, "the frame fills the screen", str(x11.geometry(wid)))
        scr = ui.Screen(prog, frame, wid)
        t.screenshot("bare-frame")
        ui.choose(scr, frame, "File/New/" + KIND[1], settle=0.5)
        prog.wait(lambda: ui.sheet_titles(frame) == [KIND[1] + ":1"], 10,
                  what="File > New by mouse to open a sheet")
        t.check(True, "a sheet opens from File > New by mouse")
        return

    x11.wait_maximized(wid)
    x11.activate(wid)
    scr = ui.Screen(prog, frame, wid)

    t.step("F10 and a tap of Alt light the first title; arrows and Enter go on")
    keyboard_on_the_menu_bar(t, prog, frame, ["F10"], "F10")
    keyboard_on_the_menu_bar(t, prog, frame, ["alt"], "a tap of Alt")
    t.screenshot("menu-bar")

    t.step("主演 is drawn as dark as File and Edit")
    x11.mouse_move(sw - 5, sh - 5, settle=0.5)  # no title under the pointer
    dark = title_darkness(t, scr, frame, t.screenshot("titles"))
    t.check(dark["主演"] <= max(dark["File"], dark["Edit"]) + 40,
            "the 主演 title's darkest pixel is as dark as the Latin titles'", str(dark))

    t.step("twelve sheets, the twelfth active: the Window menu lists it ninth, checked")
    opened: list[str] = []
    for n in range(12):
        open_sheet(prog, frame, n % 3 + 1, opened)
    entries = window_entries(scr, frame)
    names = [atspi.name(e) for e in entries if atspi.name(e)]
    t.screenshot("window-menu-twelve")
    t.check(len(names) == 10, "nine windows and More Windows...", str(names))
    t.check_equal(names[8], f"9 {opened[11]}", "the ninth entry is the active window")
    checked = [atspi.name(e) for e in entries if atspi.has_state(e, "checked")]
    t.check_equal(checked, [f"9 {opened[11]}"], "it alone is checked")
    x11.key("Escape", settle=0.3)
    ui.wait_menus_closed(frame)

    t.step("the control menu (Alt+-) in this language: its last entry closes the sheet")
    x11.key("alt+minus", settle=0.6)
    t.screenshot("control-menu")
    x11.key("Up", "Return", settle=0.5)
    closed = opened.pop()
    prog.wait(lambda: sorted(ui.sheet_titles(frame)) == sorted(opened), 10,
              what=f"Close to close {closed!r} (open: {ui.sheet_titles(frame)})")
    t.check(ui.active_sheet(frame) in opened, f"Close closed {closed!r}; another sheet is active")
    t.check(prog.running(), "the program goes on")


e2e.main(test)

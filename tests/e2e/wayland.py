#!/usr/bin/python3
"""The program on a Wayland compositor (weston, Qt's Wayland platform): the frame opens
filling the output with its menus, and the access keys open them; keys typed ahead of the
menus while the program is busy leave it running; sheets open by File > New,
tile side by side, layer and cascade, and close; File > Toolbars... and Help > About... open
modal and close; the toolbar floats into its own window while the Toolbars dialog keeps the
keyboard (the dialog's access keys and Escape go on working), and docks back; while it floats
the frame keeps the keyboard and is drawn active as with the toolbar docked, and dragging the
floating toolbar's title moves it; with `print`,
Ctrl+P prints the active sheet to the CUPS test queue. When the compositor goes away the
program ends at once with status 1 and Qt's message. Run without a workaround of the floating
toolbar's keyboard or of the exit status it goes straight to where that one's fault shows.

usage (inside tests/e2e/lib/session.sh --no-wm): wayland.py PROGRAM [print]
"""

import glob
import os
import signal
import subprocess
import sys
import time

import atspi
import compositor
import e2e
import shots
import ui
import x11

Role = atspi.Role
TITLES = ["File", "主演", "Edit", "Window", "Help"]
SHEETS = ["Untitled for Sheet 1:1", "Untitled for Sheet 2:1", "Untitled for Sheet 3:1"]
FLOAT_TITLE = "MDI Application Toolbar"
TOL = 2


def popup_showing(title_item) -> bool:
    return any(atspi.has_state(c, "showing") for c in atspi.children(title_item)
               if c.get_role() in (Role.POPUP_MENU, Role.MENU))


def showing_window(app, title: str):
    return next((w for w in atspi.top_levels(app)
                 if atspi.name(w) == title and atspi.has_state(w, "showing")), None)


def docked_toolbar(frame):
    bar = atspi.find(frame, role=Role.TOOL_BAR, max_depth=2)
    return bar if bar is not None and atspi.has_state(bar, "showing") else None


class FrameOnOutput:
    """Where the maximized frame's contents are on the X display. A Wayland client does not
    know where its windows are, so AT-SPI gives positions inside the window; the frame fills
    the output, which is weston's window at the X display's origin, less the title bar and
    the thin border that Qt draws around it."""

    def __init__(self, frame, comp):
        self.comp = comp
        _, _, w, h = ui.extents(frame)
        self.left = (comp.width - w) // 2
        self.top = comp.height - h - self.left

    def title_bar(self) -> tuple[int, int, int, int]:
        """The title bar Qt draws above the frame, from right of its icon to the border."""
        return (40, 2, self.comp.width - 40 - self.left, self.top - self.left - 4)

    def title_ink(self, shot: str) -> int:
        """The darkest grey of the frame's title bar: its title and buttons, black while the
        frame is active, grey while it is not."""
        return min(min(row) for row in shots.grey(shot, self.title_bar()))

    def menu_bar_pixels(self, shot: str, frame) -> list[list[int]]:
        x, y, w, h = ui.extents(atspi.menu_bar(frame))
        return shots.grey(shot, (self.left + x, self.top + y, w, h))

    def click(self, acc, settle: float = 0.3) -> None:
        x, y, w, h = ui.extents(acc)
        cx, cy = self.left + x + w // 2, self.top + y + h // 2
        self.comp.home_pointer()
        x11.mouse_move(cx, cy, settle=0.2)
        x11.click(cx, cy, settle=settle)


def menu_key(chord: str) -> None:
    """Presses a key that opens a menu, held a moment as a person holds it. Weston lets a menu
    take the keyboard only with the serial of the latest key event, and letting a key go is
    one (seen in its protocol log: the grab refused with popup_done at once): typed and let go
    at once, the keys are up before a slow program (the sanitizer build under load) asks for
    the menu. Held longer than weston's repeat delay (400 ms), the key would repeat."""
    x11.press(chord, hold=0.25, settle=0)


def menu_keys(frame, title: str, *keys: str, submenu: str | None = None) -> None:
    """Opens a menu of the menu bar by its access key (Alt and the title's first letter) and
    types the keys into it once it is on the screen, as a user who looks does. Weston lets a
    menu take the keyboard only for the latest key event: a key typed before the menu is up
    makes weston refuse the menu, which closes again and takes those keys with it. With
    `submenu`, the first key opens that entry's menu and the others wait for it in turn."""
    item = next(i for i in atspi.menu_bar_items(frame) if atspi.label(atspi.name(i)) == title)
    menu_key(f"alt+{title[0].lower()}")
    ui.wait_menu_open(item)
    if submenu is not None:
        menu_key(keys[0])
        ui.wait_menu_open(ui.entry(atspi.submenu_items(item), submenu))
        keys = keys[1:]
    x11.key(*keys, settle=0)


def open_modal(t, prog, frame, screen, menu: tuple, title: str):
    """Opens a dialog by keys; it is modal when a click on the frame's Window menu does
    nothing while it is open. The dialog belongs to the frame (its transient parent), so
    weston keeps it above the frame clicked, and it keeps the keyboard."""
    menu_keys(frame, *menu)
    dialog = prog.wait(lambda: showing_window(prog.app, title), 10, what=f"{title!r} to open")
    window_menu = next(i for i in atspi.menu_bar_items(frame)
                       if atspi.label(atspi.name(i)) == "Window")
    screen.click(window_menu, settle=1.0)
    t.check(not popup_showing(window_menu) and showing_window(prog.app, title),
            f"{title!r} is open and modal: a click on the frame's Window menu does nothing")
    prog.wait(lambda: atspi.has_state(dialog, "active"), 5, what=f"{title!r} to be active again")
    t.screenshot(f"{title.lower()}-dialog")
    return dialog


def wait_closed(prog, title: str, frame=None) -> None:
    """Waits for the window to close and, given the frame, for the frame to have the
    keyboard again (the compositor hands it on a moment later)."""
    prog.wait(lambda: showing_window(prog.app, title) is None, 10, what=f"{title!r} to close")
    if frame is not None:
        prog.wait(lambda: atspi.has_state(frame, "active"), 5, what="the frame to be active")
        time.sleep(0.3)


def highlight_box(shot: str, comp) -> tuple[int, int, int, int] | None:
    """Where the selection colour is on the left half of the output (the floating toolbar's
    title bar, with no menu or sheet open, and any dialog centred): the bounding box of the
    pixels far bluer than red."""
    w, h = comp.width // 2, comp.height
    data = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+0+0", "+repage", "-depth", "8",
                           "rgb:-"], capture_output=True, timeout=30, check=True).stdout
    xs, ys = [], []
    for i in range(0, len(data) - 2, 3):
        if data[i + 2] > 150 and data[i + 2] - data[i] > 100:
            xs.append(i // 3 % w)
            ys.append(i // 3 // w)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def palette_title(t, prog, comp, name: str) -> tuple[int, int, int, int]:
    box = highlight_box(t.screenshot(name), comp)
    if box is None:
        raise e2e.Failure("the floating toolbar's title bar is not on the output")
    return box


def near(box, expected) -> bool:
    return box is not None and all(abs(a - b) <= TOL for a, b in zip(box, expected))


def show_toolbar_again(prog, frame, what: str) -> None:
    """Shows the hidden toolbar again from the Toolbars dialog (Show), which then closes."""
    menu_keys(frame, "File", "t")
    prog.wait(lambda: showing_window(prog.app, "Toolbars"), 10, what="the Toolbars dialog")
    time.sleep(0.3)
    x11.key("alt+s", settle=0)
    prog.wait(lambda: showing_window(prog.app, FLOAT_TITLE), 5,
              what=f"{what}: Show to float the toolbar again")
    time.sleep(0.3)
    x11.key("Escape", settle=0)
    wait_closed(prog, "Toolbars", frame)


def check_floating(t, prog, frame, screen, docked_shot: str) -> None:
    """With the toolbar floating and no dialog open: the frame is active and drawn so, its
    keys reach it; the palette's title drags it elsewhere, its menu and close box hide it."""
    t.step("while the toolbar floats the frame is drawn active; dragging the palette moves it")
    screen.comp.home_pointer()  # off the menu bar, as in the docked screenshot
    # A window of its own, the palette is what the compositor activates: the frame then drew
    # its title as an inactive window's while the keys went on reaching it.
    with t.fault("palette-as-popup", "the frame active while the toolbar floats"):
        prog.wait(lambda: atspi.has_state(frame, "active"), 5, what="the frame to be active")
        time.sleep(0.3)
        shot = t.screenshot("floating-frame")
        ink, docked = screen.title_ink(shot), screen.title_ink(docked_shot)
        t.check(ink <= docked + 40, "the frame's title is drawn active, as with the toolbar docked",
                f"darkest grey {ink}, docked {docked}")
    t.check(screen.menu_bar_pixels(shot, frame) == screen.menu_bar_pixels(docked_shot, frame),
            "the menu bar is drawn as with the toolbar docked")
    box = highlight_box(shot, screen.comp)
    t.check(box is not None, "the floating toolbar's title bar is on the output")
    x, y, w, h = box
    dx, dy = 300, 150
    screen.comp.home_pointer()
    x11.drag(x + 20, y + h // 2, x + 20 + dx, y + h // 2 + dy, steps=8, settle=0.3)
    # Qt 6.7 and earlier leave a popup where it was first shown until it is shown again.
    with t.fault("popup-shown-again", "the floating toolbar moved by its title"):
        moved = prog.wait(lambda: near(highlight_box(t.screenshot("dragged"), screen.comp),
                                       (x + dx, y + dy, w, h)), 5,
                          what=f"the floating toolbar's title at {(x + dx, y + dy, w, h)} "
                               f"after a drag from {box}")
    t.check(moved, "dragging its title moves the floating toolbar by as much")
    t.check(atspi.has_state(frame, "active") and
            screen.title_ink(t.screenshot("dragged")) <= screen.title_ink(docked_shot) + 40,
            "the frame stays active, and drawn so")

    # Its context menu opens over it (a menu over the popup itself was refused by the
    # compositor, which then ended the program), and its first entry hides the toolbar (Qt
    # gives a screen reader no view of this menu).
    x, y, w, h = palette_title(t, prog, screen.comp, "dragged")
    x11.click(x + 20, y + h // 2, button=3, settle=0.6)
    t.screenshot("floating-toolbar-menu")
    x11.click(x + 60, y + h // 2 + 10, settle=0)
    prog.wait(lambda: showing_window(prog.app, FLOAT_TITLE) is None, 5,
              what="the floating toolbar's menu to hide it")
    show_toolbar_again(prog, frame, "after its menu")
    t.check(near(palette_title(t, prog, screen.comp, "shown-again"), (x, y, w, h)),
            "the floating toolbar's menu hides it; shown again, it floats where it was")
    screen.comp.home_pointer()
    x11.click(x + w - 8, y + h // 2, settle=0)
    prog.wait(lambda: showing_window(prog.app, FLOAT_TITLE) is None, 5,
              what="the close box to close the floating toolbar")
    t.check(atspi.has_state(frame, "active"), "its close box closes it; the frame stays active")
    show_toolbar_again(prog, frame, "after its close box")

    # Dropped on the frame's left edge it docks there; floated again from the dialog.
    x, y, w, h = palette_title(t, prog, screen.comp, "before-drop")
    _, _, fw, fh = ui.extents(frame)
    screen.comp.home_pointer()
    x11.drag(x + 20, y + h // 2, screen.left + 5, screen.top + fh // 2, steps=8, settle=0.3)
    prog.wait(lambda: docked_toolbar(frame) is not None and
              showing_window(prog.app, FLOAT_TITLE) is None, 5,
              what="the floating toolbar dropped on the frame's left edge to dock there")
    t.check(True, "dropped on the frame's left edge, the floating toolbar docks there")
    menu_keys(frame, "File", "t")
    prog.wait(lambda: showing_window(prog.app, "Toolbars"), 10, what="the Toolbars dialog")
    time.sleep(0.3)
    x11.key("alt+f", settle=0)
    prog.wait(lambda: showing_window(prog.app, FLOAT_TITLE), 5, what="Floating to float it again")
    time.sleep(0.3)
    x11.key("Escape", settle=0)
    wait_closed(prog, "Toolbars", frame)


def check_frame_and_menus(t, prog, frame, comp) -> "FrameOnOutput":
    t.step("the frame fills the compositor's output; its menu bar and access keys")
    # Qt draws the title bar and a thin border itself here (weston leaves decorations to
    # clients); the window inside them takes the rest of the output.
    _, _, w, h = ui.extents(frame)
    t.check(comp.width - 10 <= w <= comp.width and comp.height - 40 <= h <= comp.height,
            "the frame fills the output (maximized)", f"{w}x{h} on {comp.width}x{comp.height}")
    t.check_equal(atspi.menu_bar_titles(frame), TITLES, "menu bar titles")
    items = {atspi.label(atspi.name(i)): i for i in atspi.menu_bar_items(frame)}
    for key, title in (("alt+f", "File"), ("alt+w", "Window"), ("alt+h", "Help")):
        menu_key(key)
        prog.wait(lambda: popup_showing(items[title]), 5, what=f"{key} to open {title}")
        if title == "File":
            t.screenshot("file-menu")
        x11.key("Escape", "Escape", settle=0)
        prog.wait(lambda: not popup_showing(items[title]), 5, what=f"the {title} menu to close")
        t.check(True, f"{key} opens the {title} menu, Escape closes it")
    screen = FrameOnOutput(frame, comp)
    screen.click(items["Window"], settle=0)
    prog.wait(lambda: popup_showing(items["Window"]), 5, what="a click to open the Window menu")
    x11.key("Escape", settle=0)
    prog.wait(lambda: not popup_showing(items["Window"]), 5, what="the Window menu to close")
    t.check(True, "a click on Window opens its menu, Escape closes it")
    return screen


def check_typed_ahead(t, prog, frame) -> None:
    t.step("keys typed while the program is busy: the menus they ask for never break it")
    # Typed while the program is stopped, Alt+F, N and Enter all reach weston before the File
    # menu asks for the keyboard, so weston refuses it; N must then not open the New submenu
    # of a menu weston has closed (a protocol error, after which weston drops the program).
    for _ in range(3):
        os.kill(prog.proc.pid, signal.SIGSTOP)
        try:
            x11.key("alt+f", "n", "Return", settle=0.2)
        finally:
            os.kill(prog.proc.pid, signal.SIGCONT)
        time.sleep(1.0)
        x11.key("Escape", "Escape", settle=0)  # any menu weston did take is left open
        prog.wait(lambda: not ui.any_menu_open(frame), 10, what="the menus to be closed")
    time.sleep(0.5)
    t.check(prog.running(), "the program goes on", prog.log()[-400:])
    for _ in ui.sheets(frame):  # a sheet, should weston have taken one of the menus after all
        menu_keys(frame, "File", "c")
    prog.wait(lambda: not ui.sheets(frame), 10, what="no sheet")
    menu_keys(frame, "File", "n", "Return", submenu="New")
    prog.wait(lambda: len(ui.sheets(frame)) == 1, 10, what="a sheet by keys typed as menus show")
    menu_keys(frame, "File", "c")
    prog.wait(lambda: not ui.sheets(frame), 10, what="the sheet to close")
    t.check(True, "then the menus work: File > New opens a sheet, File > Close closes it")


def check_sheets(t, prog, frame) -> None:
    t.step("File > New opens a sheet of each kind; Window arranges them; they close")
    for down in range(3):
        menu_keys(frame, "File", "n", *(["Down"] * down), "Return", submenu="New")
        prog.wait(lambda: len(ui.sheets(frame)) == down + 1, 10, what=f"sheet {down + 1}")
    t.check_equal(sorted(ui.sheet_titles(frame)), SHEETS, "the sheets")
    area = ui.extents(atspi.find(frame, role=Role.LAYERED_PANE, max_depth=3))

    def rects():
        return sorted(ui.extents(s) for s in ui.sheets(frame))

    menu_keys(frame, "Window", "v")

    def side_by_side():
        r = rects()
        return (len({y for _, y, _, _ in r}) == 1 and
                all(a[0] + a[2] <= b[0] + TOL for a, b in zip(r, r[1:])) and
                abs(sum(w for _, _, w, _ in r) - area[2]) <= 3 * TOL)
    prog.wait(side_by_side, 5, what=f"Tile Vertical (sheets at {rects()})")
    t.check(True, "Window > Tile Vertical puts the sheets side by side across the client area")
    t.screenshot("tiled")

    menu_keys(frame, "Window", "l")
    prog.wait(lambda: len(set(rects())) == 1, 5, what=f"Layer (sheets at {rects()})")
    t.check(True, "Window > Layer lays every sheet over the whole client area")

    menu_keys(frame, "Window", "c")

    def cascaded():
        r = rects()
        return (len({x for x, _, _, _ in r}) == 3 and len({y for _, y, _, _ in r}) == 3)
    prog.wait(cascaded, 5, what=f"Cascade (sheets at {rects()})")
    t.check(True, "Window > Cascade steps the sheets down and across")
    t.screenshot("cascaded")

    for left in (2, 1, 0):
        menu_keys(frame, "File", "c")
        prog.wait(lambda: len(ui.sheets(frame)) == left, 10, what=f"{left} sheets left")
    t.check(True, "File > Close closes the active sheet, each in turn")


def check_dialogs(t, prog, frame, screen, docked_shot: str) -> None:
    t.step("File > Toolbars... opens modal; Floating floats the toolbar; the dialog keeps the keyboard")
    dialog = open_modal(t, prog, frame, screen, ("File", "t"), "Toolbars")
    t.check(docked_toolbar(frame) is not None, "the toolbar is docked")
    x11.key("alt+f", settle=0)
    palette = prog.wait(lambda: showing_window(prog.app, FLOAT_TITLE), 10,
                        what="the floating toolbar window")
    prog.wait(lambda: docked_toolbar(frame) is None, 5, what="the docked toolbar to go")
    buttons = [atspi.name(b) for b in atspi.find_all(palette, role=Role.PUSH_BUTTON)
               if atspi.has_state(b, "showing")]
    # The palette's own close box on its title, then the toolbar's buttons.
    t.check_equal(buttons, ["Close", "Open", "Exit"], "the floating toolbar's buttons")
    t.screenshot("floating")
    time.sleep(0.5)  # the compositor hands the new window the keyboard meanwhile
    # The compositor gives the floating window the keyboard and lets no program hand it on;
    # only the call Qt deprecated makes the dialog Qt's active window again.
    with t.fault("floating-keyboard", "the dialog's access key while the toolbar floats"), \
         t.fault("qt-active-window", "the dialog's access key while the toolbar floats"):
        x11.key("alt+t", settle=0)
        prog.wait(lambda: docked_toolbar(frame) is not None and
                  showing_window(prog.app, FLOAT_TITLE) is None, 5,
                  what="Alt+T in the dialog to dock the toolbar at the top again")
    t.check(True, "the dialog's access key docks the toolbar back while the palette was up")

    # Qt 6.9 and later keep the hidden window's surface, and weston the keyboard with it.
    with t.fault("hidden-floating-surface", "the keyboard back once the toolbar docked"):
        prog.wait(lambda: atspi.has_state(dialog, "active"), 5, what="the dialog to be active")
    time.sleep(0.5)
    x11.key("alt+f", settle=0)
    prog.wait(lambda: showing_window(prog.app, FLOAT_TITLE), 10, what="the toolbar to float")
    time.sleep(0.5)
    x11.key("Escape", settle=0)
    wait_closed(prog, "Toolbars")
    t.check(showing_window(prog.app, FLOAT_TITLE) is not None,
            "Escape closes the dialog; the toolbar floats on")
    check_floating(t, prog, frame, screen, docked_shot)
    items = {atspi.label(atspi.name(i)): i for i in atspi.menu_bar_items(frame)}
    menu_key("alt+f")
    prog.wait(lambda: popup_showing(items["File"]), 5, what="Alt+F to open the frame's File menu")
    t.check(True, "then the frame has the keyboard: Alt+F opens its File menu")
    x11.key("Escape", "Escape", settle=0.2)

    open_modal(t, prog, frame, screen, ("File", "t"), "Toolbars")
    # Behind the modal dialog the floating toolbar takes no clicks, as the frame takes none.
    x, y, w, h = palette_title(t, prog, screen.comp, "floating-behind-dialog")
    screen.comp.home_pointer()
    x11.click(x + w - 8, y + h // 2, settle=0.8)
    t.check(showing_window(prog.app, FLOAT_TITLE) is not None,
            "a click on the floating toolbar's close box behind the dialog does nothing")
    x11.key("alt+t", settle=0)
    prog.wait(lambda: docked_toolbar(frame) is not None and
              showing_window(prog.app, FLOAT_TITLE) is None, 5, what="the toolbar to dock")
    x11.key("alt+d", settle=0)
    wait_closed(prog, "Toolbars", frame)
    t.check(True, "Top docks the toolbar back; Done closes the dialog")

    t.step("Help > About... opens modal; Enter closes it")
    open_modal(t, prog, frame, screen, ("Help", "a"), "About")
    t.screenshot("about")
    x11.key("Return", settle=0)
    wait_closed(prog, "About", frame)
    t.check(True, "Enter closes the About box")


def check_printing(t, prog, frame) -> None:
    out = os.environ.get("QV_PDF_OUT")
    helper = os.environ.get("QV_CUPS_PDF_PRINTER_SH")
    if not out or not helper:
        raise e2e.Failure("print: run me through scripts/cups-pdf-printer.sh run (CMake's PRINTER)")
    t.step("Ctrl+P prints the active sheet to the test queue: one job of one page")
    menu_keys(frame, "File", "n", "Return", submenu="New")
    prog.wait(lambda: len(ui.sheets(frame)) == 1, 10, what="a sheet")
    x11.key("ctrl+p", settle=0)
    proc = subprocess.run([helper, "wait", out, "1", "60"], capture_output=True, text=True,
                          timeout=90)
    t.check(proc.returncode == 0, "a PDF file landed", proc.stderr.strip())
    pdfs = sorted(glob.glob(os.path.join(out, "*.pdf")))
    info = subprocess.run(["pdfinfo", pdfs[0]], capture_output=True, text=True).stdout
    pages = [line.split()[1] for line in info.splitlines() if line.startswith("Pages:")]
    t.check_equal(pages, ["1"], "pages of the job")


def test(t: e2e.Test) -> None:
    mode = sys.argv[2] if len(sys.argv) > 2 else "suite"
    with compositor.Compositor() as comp:
        t.step("start the program on the compositor, with Qt's Wayland platform")
        prog = t.launch(env=comp.client_env())
        frame = prog.wait(lambda: atspi.frame(prog.app, "Frame", timeout=1), 30,
                          what="the frame on the AT-SPI bus")
        prog.wait(lambda: atspi.has_state(frame, "active"), 10, what="the frame to be active")
        time.sleep(0.5)
        docked_shot = t.screenshot("frame")
        if mode == "print":
            check_printing(t, prog, frame)
        elif e2e.FAULT_RUN:
            # Without a workaround, straight to where its fault shows.
            if e2e.FAULT_RUN != "wayland-exit-status":
                check_dialogs(t, prog, frame, FrameOnOutput(frame, comp), docked_shot)
        else:
            screen = check_frame_and_menus(t, prog, frame, comp)
            check_typed_ahead(t, prog, frame)
            check_sheets(t, prog, frame)
            check_dialogs(t, prog, frame, screen, docked_shot)

        t.step("the compositor goes away: the program ends at once, status 1, Qt's message")
        comp.stop()
        # QtWayland 6.6 and later end the program with status 255.
        with t.fault("wayland-exit-status", "status 1 when the compositor goes away"):
            t.check_equal(prog.wait_exit(timeout=10), 1, "exit status")
        t.check("The Wayland connection broke" in prog.log(), "Qt says why",
                prog.log()[-400:])


if __name__ == "__main__":
    e2e.main(test)

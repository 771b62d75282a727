#!/usr/bin/python3
"""The program used by keyboard alone with the Orca screen reader running, checked by what
Orca says (its utterances, read from its debug file; no sound). Keys go in through X only.

usage (inside tests/e2e/lib/session.sh): screen_reader.py PROGRAM PART
  PART: menus     start-up, every menu by its access key, items, Escape out of the menu bar,
                  the "Menu Error" box
        sheets    opening, switching (Ctrl+Tab), closing sheets; the menus by access key with
                  one and with many sheets, after a dialog, with the menu tree window active
        dialogs   Toolbars and About: title and role, controls by Tab and access key with their
                  state, closing by Enter, Escape and the close box, the focus afterwards
        menutree  the menu tree window: its rows with label, level and check state, its text
                  box and button
        printing  Ctrl+P: the status line's "Printing active sheet..." (run with the test
                  printer, scripts/cups-pdf-printer.sh)
  Waiting for other work (run by hand): sheets_f6 (Ctrl+F6, Ctrl+Shift+F6), disabled_items
  (disabled menu items reached and said "grayed").
"""

import sys
from typing import Optional

import atspi
import e2e
import orca
import ui
import x11

# Utterances are compared in their plain form (orca.plain): no closing full stop.
FRAME = orca.named("Frame", "frame")


def item(words: str):
    """A menu item said by its name alone: `words`, no shortcut text after a tab."""
    return lambda line: line.startswith(words) and "\t" not in line


class Reader:
    """The program and Orca in one session; `say(keys, *expected)` presses keys and waits for
    each expected utterance, in any order."""

    def __init__(self, t: e2e.Test, settings: Optional[dict] = None):
        self.t = t
        t.step("start Orca, then the program")
        self.orca = orca.start(settings=settings)
        heard = self.orca.mark("the program's start")
        self.prog = t.launch()
        self.wid = self.prog.window("Frame", timeout=30)
        x11.wait_maximized(self.wid)
        x11.activate(self.wid)
        self.check(heard, FRAME, what="start-up names the frame")
        # Orca reads the new program's tree first; keys pressed meanwhile wait on its answers,
        # and what it hears in the middle of that it may take in without a word.
        heard.settle(quiet=2.0, timeout=15.0)
        self.orca.wait_idle(quiet=1.5, timeout=30.0)

    def check(self, heard: orca.Heard, *expected, what: str = "", timeout: float = 12.0):
        what = what or heard.what
        try:
            lines = heard.wait_all(*expected, timeout=timeout)
        except orca.OrcaError as e:
            lines = self.taken_in(heard, expected)
            if lines is None:
                raise e2e.Failure(f"{what}: {e}") from None
            self.t.check(True, f"{what}: Orca said {heard.lines()}, and took {lines} in without "
                               "a word (Orca 48 and later, on a key the program was quicker with)")
            return lines
        self.t.check(True, f"{what}: Orca says {lines}")
        return lines

    def taken_in(self, heard: orca.Heard, expected) -> "list[str] | None":
        """Orca 48 and later, on a key the program acted on before Orca took it in, make the
        object the focus went to their focus without a word (orca.Heard.taken_in_silently): the
        user hears nothing of it. Each expected text, then, either was said or is the name
        (or name and role, "Untitled for Sheet 1:1 frame") of an object Orca took in so; at
        least one was. Answers the texts found, None when any is neither (or on Orca 43, which
        always says them)."""
        if self.orca.major() < 48:
            return None
        taken = [orca.plain(words) for role, name in heard.taken_in_silently()
                 for words in (name, f"{name} {role}")]
        said = heard.lines()
        found, any_taken = [], False
        for pattern in expected:
            line = next((line for line in said if orca.matches(pattern, line)), None)
            if line is None:
                line = next((words for words in taken if orca.matches(pattern, words)), None)
                any_taken = any_taken or line is not None
            if line is None:
                return None
            found.append(line)
        return found if any_taken else None

    def say(self, keys: str, *expected, what: str = "", timeout: float = 12.0) -> orca.Heard:
        """Presses `keys` (space-separated xdotool names) once Orca has finished with what came
        before, as a user waits for it, and waits for each expected text. (Orca 48 looks up the
        focused object when it takes in a key press and makes it its focus without a word: a
        key pressed while Orca is still busy can reach the program first, the menu it opens is
        then Orca's focus already, and its focus event is taken in without a word.)"""
        self.orca.wait_idle(quiet=0.3, timeout=5.0)
        heard = self.orca.press(*keys.split())
        if expected:
            self.check(heard, *expected, what=what or keys, timeout=timeout)
        return heard

    def last_word(self, heard: orca.Heard, expected: str, what: str) -> None:
        """Once Orca is quiet, `expected` is the last of the window and sheet names it said
        (the focus stays there: no "Frame frame" after the sheet's name)."""
        lines = heard.settle(quiet=1.5)
        names = [line for line in lines if line.endswith(" frame") or FRAME(line)]
        said = names and names[-1] == orca.plain(expected)
        detail = f"Orca said {lines}"
        if not said:
            detail += "\nOrca's account of the focus meanwhile:\n" + heard.trace()
        self.t.check(said, f"{what}: the last name said is {expected!r}", detail)

    def status_line(self, expected: str, what: str) -> None:
        """The status bar shows `expected`, read over AT-SPI."""
        frame = atspi.frame(self.prog.app, "Frame")
        try:
            shown = atspi.wait_status_text(frame, expected, timeout=5.0)
        except atspi.AtspiError as e:
            raise e2e.Failure(f"{what}: {e}") from None
        self.t.check(True, f"{what}: the status bar shows {shown!r}")

    def stop(self):
        self.orca.stop()


def open_menu_tree(r: Reader) -> None:
    r.say("alt+f", "New.", what="Alt+F")
    r.say("Right", "Untitled for Sheet 1.", what="Right opens File > New")
    r.say("Right", "主演0.", what="Right goes on to 主演")
    r.say("Down", "主演1.", what="Down")
    r.say("Right", "歌曲.", what="Right opens 主演1")
    r.say("Return", "Menu items tree.", what="主演 > 主演1 > 歌曲 opens the menu tree")


def menus(t: e2e.Test, r: Reader) -> None:
    t.step("each menu opens at the first press of its access key, with no sheet open")
    r.say("alt+f", "New.", what="Alt+F opens File at New")
    r.say("Down", item("Open..."), what="Down: the item is said by its name, without its shortcut")
    r.say("Down", item("Close"), "grayed", what="Down reaches the disabled Close")
    r.say("Down", item("Print"), "grayed", what="and the disabled Print")
    r.say("Down", "Print Setup...", what="Down")
    r.say("Down", "Toolbars...", what="Down")
    r.say("Escape", "File.", what="Escape closes the menu, the menu bar keeps File")
    heard = r.say("Escape", FRAME, what="Escape leaves the menu bar: the focus is on the frame")
    heard.settle()
    r.say("alt+h", item("Help Index"), "grayed",
          what="Alt+H opens Help at its first item, unavailable")
    r.say("Up", "About...", what="Up goes round to its one enabled item")
    r.say("Escape Escape", FRAME, what="out of Help")
    r.say("alt+f Right", "Untitled for Sheet 1.", what="Right opens File > New")
    r.say("Down", "Untitled for Sheet 2.", what="the next sheet kind")
    r.say("Escape Escape Escape", FRAME, what="out of File > New and the menu bar")

    t.step("the access key works again at once after Escape, ten times over")
    for n in range(10):
        r.say("alt+f", "New.", what=f"Alt+F, press {n + 1}")
        r.say("Escape Escape", FRAME, what=f"Escape twice, press {n + 1}")

    t.step("a tap of Alt reaches the menu bar")
    r.say("alt", "File.", what="Alt alone highlights File")
    r.say("Escape", FRAME, what="Escape returns to the frame")

    t.step("the help line of the highlighted item: Orca's status bar command reads it")
    # Orca 48 in this X session lets its commands' keys reach the program as well (its grab of
    # Insert+KP_Enter does not take hold under Xvfb): KP_Enter would choose the item. There
    # Orca's command reads the status bar on the disabled items, where Enter does nothing, and
    # on the others the status bar's text is read over AT-SPI, which is what the command reads.
    keys_kept = r.orca.major() < 48
    for keys, label, help_line, enabled in [("alt+f", "New.", "Open a new sheet", True),
                                            ("Down", "Open...", "Open...", True),
                                            ("Down", "Close", "Close active sheet", False),
                                            ("Down", "Print", "Print active sheet", False),
                                            ("Down", "Print Setup...", "Setup printer", True),
                                            ("Down", "Toolbars...", "Configure toolbars", True),
                                            ("Down", "Exit", "Exit program", True)]:
        r.say(keys, label, what=f"{keys} to {label}")
        if keys_kept or not enabled:
            # Orca's desktop layout: Insert+KP_Enter pressed twice presents the status bar.
            r.say("Insert+KP_Enter Insert+KP_Enter", f"{help_line} statusbar.",
                  what=f"the status bar holds the help line of {label}")
        else:
            r.status_line(help_line, what=f"the status bar holds the help line of {label}")
    # Orca keeps its command's keys; the ones pressed right after it reach the program.
    r.say("Escape Escape", FRAME, what="two Escapes right after the command: back on the frame")
    r.say("alt+h", "Help Index", what="Alt+H")
    r.say("Up", "About...", what="Up to About...")
    if keys_kept:
        r.say("Insert+KP_Enter Insert+KP_Enter Escape Escape", 'Display "About" window statusbar.',
              FRAME, what="the help line of About..., and Escape twice in the same breath")
    else:
        r.status_line('Display "About" window', what="the help line of About...")
        r.say("Escape Escape", FRAME, what="Escape twice in the same breath")

    t.step('the "Menu Error" box is read with its title and text')
    r.say("alt+f Down Return", "alert", "Menu Error.", "No 'Open' logic defined.", "OK push button.",
          what="File > Open... shows the box")
    r.say("Return", FRAME, what="Enter closes the box: back on the frame")


def open_sheet(r: Reader, kind: int, number: int) -> orca.Heard:
    # As a user would: each key once the last one has been answered.
    r.say("alt+f", "New.", what="Alt+F")
    r.say("Right", "Untitled for Sheet 1.", what="Right opens File > New")
    for n in range(2, kind + 1):
        r.say("Down", f"Untitled for Sheet {n}.", what="Down")
    name = f"Untitled for Sheet {kind}:{number} frame."
    heard = r.say("Return", name, what=f"File > New > Untitled for Sheet {kind} announces its title")
    r.last_word(heard, name, "the focus stays on the new sheet")
    return heard


def sheets(t: e2e.Test, r: Reader) -> None:
    t.step("open a sheet: its title is said and the focus stays on it")
    open_sheet(r, 1, 1)
    t.step("every menu with enabled items opens by its access key with one sheet")
    r.say("alt+w", "Tile Vertical.", what="Alt+W opens Window")
    r.say("Escape", "Window.", what="Escape keeps Window in the menu bar")
    r.say("Escape", "Untitled for Sheet 1:1 frame.",
          what="Escape out of the menu bar: the focus is back on the sheet")
    r.say("alt+f", "New.", what="Alt+F with a sheet")
    r.say("Escape Escape", "Untitled for Sheet 1:1 frame.", what="out of File")

    t.step("more sheets; Ctrl+Tab names the sheet switched to")
    open_sheet(r, 2, 1)
    open_sheet(r, 1, 2)
    current = "Untitled for Sheet 1:2 frame"
    for n in range(3):
        # Qt steps through the sheets in the order they were last active.
        heard = r.say("ctrl+Tab", what="Ctrl+Tab")
        named = r.check(heard, lambda line: line.startswith("Untitled for Sheet")
                        and line.endswith(" frame") and line != current,
                        what=f"Ctrl+Tab {n + 1} names another sheet than {current!r}")[0]
        r.last_word(heard, named, "the focus is on the sheet switched to")
        current = named
    r.say("alt+w", "Tile Vertical.", what="Alt+W with many sheets")
    r.say("Escape Escape", current, what="out of Window: back on the active sheet")

    t.step("right after a dialog closed the focus is on the active sheet and the menus open")
    r.say("alt+h a", "About dialog", what="Help > About... opens")
    heard = r.say("Return", current, what="Enter closes About")
    r.last_word(heard, current, "the focus is back on the sheet")
    r.say("alt+f", "New.", what="Alt+F right after the dialog")
    r.say("Escape Escape", current, what="out of File")

    t.step("a maximized sheet: the menus open by their access keys")
    # Maximized with the mouse (its title bar's button): no key does it here.
    frame = atspi.frame(r.prog.app, "Frame")
    scr = ui.Screen(r.prog, frame, r.wid)
    heard = r.orca.mark("maximizing the active sheet")
    scr.sheet_button(ui.sheet(frame, current[:-len(" frame")]), "maximize")
    heard.settle()
    r.say("alt+f", "New.", what="Alt+F with a maximized sheet")
    r.say("Escape Escape", current, what="out of File: back on the maximized sheet")
    r.say("alt+w", "Tile Vertical.", what="Alt+W with a maximized sheet")
    heard = r.say("Down Down Down Return", current,
                  what="Window > Cascade puts the sheets side by side again")
    r.last_word(heard, current, "after a menu command the focus is on the active sheet")

    t.step("the menu tree window is active: the menus open by their access keys")
    open_menu_tree(r)
    r.say("alt+f", "New.", what="Alt+F with the menu tree window active")
    r.say("Escape", "File.", what="Escape")
    r.say("Escape", "Menu items tree.", what="out of the menu bar: back in the tree")
    # The menu tree window shows the frame's menu: the arrangements are off (said unavailable),
    # the list is on.
    r.say("alt+w", "Tile Vertical", "grayed", what="Alt+W with the menu tree window active")
    r.say("Escape Escape", "Menu items tree.", what="out of Window")

    t.step("closing a sheet says where the focus went")
    # The menu tree window shows the frame's menu, in which Close is off: step to a sheet.
    heard = r.say("ctrl+Tab", what="Ctrl+Tab from the menu tree window")
    r.check(heard, lambda line: line.startswith("Untitled for Sheet") and line.endswith(" frame"),
            what="Ctrl+Tab names a sheet")
    heard.settle()
    heard = r.say("ctrl+w", what="Ctrl+W closes the sheet")
    went = r.check(heard, lambda line: line.endswith(" frame") or line == "Menu items tree",
                   what="after Ctrl+W the window that has the focus is named")[0]
    t.check(not FRAME(went), "the focus went to another sheet, not the bare frame", went)
    r.say("alt+f", "New.", what="Alt+F after a sheet closed")
    r.say("Escape", "File.", what="Escape")


def sheets_by_ctrl_f6(t: e2e.Test, r: Reader) -> None:
    """Ctrl+F6 and Ctrl+Shift+F6 step through the sheets and Orca names each one."""
    open_sheet(r, 1, 1)
    open_sheet(r, 2, 1)
    open_sheet(r, 3, 1)
    names = []
    current = "Untitled for Sheet 3:1 frame"
    for keys in ("ctrl+F6", "ctrl+F6", "ctrl+F6"):
        heard = r.say(keys, what=keys)
        named = r.check(heard, lambda line: line.startswith("Untitled for Sheet")
                        and line.endswith(" frame") and line != current,
                        what=f"{keys} names another sheet than {current!r}")[0]
        r.last_word(heard, named, "the focus is on the sheet stepped to")
        names.append(named)
        current = named
    t.check(len(set(names)) == 3, "three presses reach all three sheets", str(names))
    heard = r.say("ctrl+shift+F6", names[1], what="Ctrl+Shift+F6 steps back")
    r.last_word(heard, names[1], "the focus is on the sheet stepped back to")


def disabled_items_said_unavailable(t: e2e.Test, r: Reader) -> None:
    """Disabled items are reached by the arrow keys and said to be unavailable, with their
    shortcut and help line."""
    r.say("alt+f", "New.", what="Alt+F")
    r.say("Down", "Open...", what="Down")
    r.say("Down", item("Close"), "grayed", what="Down to the disabled Close")
    r.say("Insert+KP_Enter Insert+KP_Enter", "Close active sheet statusbar.",
          what="the help line of the disabled Close")
    r.say("Escape Escape", FRAME, what="out of File right after the command")
    r.say("alt+e", item("Undo"), "grayed", what="Alt+E: Edit holds disabled items only")
    r.say("Escape Escape", FRAME, what="out of Edit")
    r.say("alt+w", "Tile Vertical", "grayed", what="Alt+W with no sheet")
    r.say("Escape Escape", FRAME, what="out of Window")


def dialogs(t: e2e.Test, r: Reader) -> None:
    t.step("Toolbars: title and role, the checked radio button first")
    r.say("alt+f t", "Toolbars dialog.", "Top.", "selected radio button", what="File > Toolbars...")
    t.step("radio buttons by their access keys are said selected")
    r.say("alt+l", "Left.", "selected radio button", what="Alt+L")
    r.say("alt+b", "Bottom.", "selected radio button", what="Alt+B")
    r.say("alt+r", "Right.", "selected radio button", what="Alt+R")
    r.say("alt+t", "Top.", "selected radio button", what="Alt+T")
    t.step("check boxes by their access keys, with their state")
    r.say("alt+x", "Show Text check box", what="Alt+X")
    r.say("alt+x", "not checked", what="Alt+X again")
    r.say("alt+p", "Show PowerTips check box", what="Alt+P")
    r.say("alt+p", "checked", what="Alt+P again")
    t.step("Tab goes round the dialog: the checked radio button, Hide, Done")
    r.say("Tab", "Top.", "selected radio button", what="Tab from a check box")
    r.say("Tab", "Hide push button.", what="Tab")
    r.say("space", "notification", "Show", what="Space on Hide: the toolbar goes, the button says so")
    r.say("space", "notification", "Hide", what="Space on Show: the toolbar comes back")
    r.say("Tab", "Done push button.", what="Tab")
    r.say("Tab", "Top.", "selected radio button", what="Tab back to the radio buttons")
    heard = r.say("Escape", FRAME, what="Escape closes Toolbars: back on the frame")
    heard.settle()
    r.say("alt+f t", "Toolbars dialog.", what="Toolbars again")
    r.say("alt+d", FRAME, what="Done by its access key closes Toolbars")
    r.say("alt+f t", "Toolbars dialog.", what="Toolbars again")
    r.say("alt+F4", FRAME, what="the close box (Alt+F4) closes Toolbars")

    t.step("About: title, role and text; closed by Enter, Escape and the close box")
    r.say("alt+h a", "About dialog <Your text here>", "OK push button.", what="Help > About...")
    r.say("Return", FRAME, what="Enter closes About")
    r.say("alt+h a", "About dialog", what="About again")
    r.say("Escape", FRAME, what="Escape closes About")
    r.say("alt+h a", "About dialog", what="About again")
    r.say("alt+F4", FRAME, what="the close box closes About")

    t.step("with a sheet open, closing a dialog names the sheet")
    open_sheet(r, 3, 1)
    r.say("alt+f t", "Toolbars dialog.", what="Toolbars over a sheet")
    heard = r.say("Escape", "Untitled for Sheet 3:1 frame.", what="Escape closes Toolbars")
    r.last_word(heard, "Untitled for Sheet 3:1 frame.", "the focus is back on the sheet")


def menutree(t: e2e.Test, r: Reader) -> None:
    t.step("open the menu tree window by keys")
    open_menu_tree(r)
    t.step("rows are said with their label, level and check state")
    heard = r.say("Down", "主演 collapsed.", "level 1, not checked.", what="Down to a row")
    # Pressed right after the window was named, before the frame tells the focus once more:
    # the screen reader stays on the row.
    try:
        heard.never("Menu items tree.", quiet=1.0)
    except orca.OrcaError as e:
        raise e2e.Failure(f"Down to a row: {e}\n" + heard.trace()) from None
    r.say("Up", "File", "level 1", what="Up to File")
    t.step("expanding and collapsing are announced (Right/Left, plus/minus)")
    # Qt's AT-SPI bridge tells no change of the expanded state.
    with t.fault("expansion-announced", "Right expands File: said"):
        r.say("Right", "File expanded", what="Right expands File")
    r.say("Left", "File collapsed", what="Left collapses File")
    r.say("plus", "File expanded", what="+ expands File")
    r.say("minus", "File collapsed", what="- collapses File")
    r.say("plus", "File expanded", what="+ again")
    r.say("Down", "New", "level 2, not checked.", what="into File: New is on level 2")
    t.step("Space toggles the check box and says so")
    r.say("space", "New checked", what="Space checks New")
    r.say("space", "New not checked", what="Space unchecks New")
    r.say("space", "New checked", what="Space checks New again")
    t.step("the text box and the button by Tab; the button's result is announced")
    r.say("Tab", "Labels text.", what="Tab to the text box")
    r.say("Tab", "none push button.", what="Tab to the button")
    heard = r.say("space", what="Space presses the button")
    # Orca 43 says the role and the text in one utterance, Orca 48 in two.
    line = r.check(heard, "notification", lambda text: "Labels: " in text
                   and text.endswith(" lines"), what="the text box's new line count is said")[1]
    first = int(line.split("Labels: ")[1].split()[0])
    t.check(first > 40, "the walk listed the whole menu", line)
    r.say("space", "notification", f"Labels: {2 * first} lines.",
          what="a second press adds the same lines again")


def printing(t: e2e.Test, r: Reader) -> None:
    t.step("printing announces itself through the status line")
    open_sheet(r, 1, 1)
    heard = r.say("ctrl+p", "notification", "Printing active sheet...", what="Ctrl+P")
    heard.settle(quiet=2.0, timeout=20.0)
    t.step("afterwards the menus open by their access keys and the sheet keeps the focus")
    heard = r.say("alt+f", what="Alt+F after printing")
    lines = heard.settle()
    # File's first entry, New, a submenu: Orca 51 says its role too ("New menu").
    if not any(line in ("New", "New menu") for line in lines):
        # A box about the job's outcome is in the way: it is read, Enter closes it.
        t.check(any(line.split()[:1] == ["alert"] for line in lines),
                "a box about the print job is read out", str(lines))
        r.say("Return", "Untitled for Sheet 1:1 frame.", what="Enter closes the box")
        r.say("alt+f", "New.", what="Alt+F after the box")
    r.say("Escape Escape", "Untitled for Sheet 1:1 frame.", what="out of File")


def radio_places(t: e2e.Test, r: Reader) -> None:
    """With Orca set to say where an object stands among its own (a user's setting), each
    radio button of the Toolbars dialog is said with its place among the five of its group box
    ("Move"), in their order on screen: not among every control of the dialog."""
    t.step("Toolbars: the checked radio button with its group and its place in it")
    # The group by its name and role (Orca 48 and later: by the role word, its name with the
    # button's own description).
    group = ("Move panel",) if r.orca.major() < 48 else ("panel",)
    r.say("alt+f t", "Toolbars dialog.", *group, "Top.", "2 of 5", what="File > Toolbars...")
    for keys, name, place in (("Down", "Right", 3), ("Down", "Bottom", 4), ("Down", "Floating", 5),
                              ("alt+l", "Left", 1), ("alt+t", "Top", 2)):
        r.say(keys, f"{name}.", f"{place} of 5", what=f"{keys}: {name}")
    heard = r.say("Tab", "Hide", what="Tab out of the group")
    t.check(not any(" of 5" in line for line in heard.settle(quiet=1.0)),
            "a button outside the group has no place in it", heard.text())
    r.say("Escape", FRAME, what="Escape closes the dialog")


PARTS = {"menus": menus, "sheets": sheets, "sheets_f6": sheets_by_ctrl_f6,
         "disabled_items": disabled_items_said_unavailable, "dialogs": dialogs,
         "menutree": menutree, "printing": printing, "radio_places": radio_places}


def main() -> None:
    part = sys.argv[2] if len(sys.argv) > 2 else ""
    known = PARTS
    if part not in known:
        print(f"usage: screen_reader.py PROGRAM {{{'|'.join(known)}}}")
        sys.exit(2)

    def test(t: e2e.Test) -> None:
        r = Reader(t, settings={"enablePositionSpeaking": True} if part == "radio_places"
                   else None)
        try:
            known[part](t, r)
        finally:
            r.stop()

    e2e.main(test, name=f"screen_reader_{part}")


if __name__ == "__main__":
    main()

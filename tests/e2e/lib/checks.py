"""Checks shared by several end-to-end tests: the menus as a user and a screen reader find
them, dialogs' message boxes, and the sheets in the client area."""

from __future__ import annotations

from typing import Optional, Sequence

import atspi
import e2e
import menu_model
import ui
import x11

Role = atspi.Role


def entry_role_ok(acc: atspi.Accessible, item: menu_model.Item) -> bool:
    if item.separator:
        return acc.get_role() == Role.SEPARATOR
    return acc.get_role() in (Role.MENU_ITEM, Role.MENU)


def check_menu(t: e2e.Test, prog: e2e.Program, scr: ui.Screen, frame: atspi.Accessible,
               sheet_menu: bool, window_list: Sequence[str] = (),
               active: Optional[str] = None) -> None:
    """Opens every menu and submenu with the mouse and checks each entry: role, name,
    enabled or not, shown or hidden; moves the pointer over every enabled entry and checks
    that the status line shows its help line while it is highlighted. `window_list`: the
    titles of the open windows that the Window menu lists after its own entries, in the
    order they were opened; `active` the one that carries the check mark."""
    which = "sheet" if sheet_menu else "frame"
    bar_items = atspi.menu_bar_items(frame)
    t.check_equal([atspi.label(atspi.name(i)) for i in bar_items], menu_model.TITLES,
                  f"{which} menu: the titles of the menu bar")
    for title_item, title in zip(bar_items, menu_model.MENU):
        t.check(title_item.get_role() == Role.MENU_ITEM and
                atspi.has_state(title_item, "enabled") and
                atspi.has_state(title_item, "showing"),
                f"{which} menu: {title.label!r} is an enabled menu item on screen",
                atspi.describe(title_item))
        scr.click(title_item, settle=0)
        ui.wait_menu_open(title_item)
        _check_level(t, prog, scr, frame, title_item, title, (title.label,), sheet_menu)
        if title.label == "Window":
            check_window_list(t, title_item, window_list, active)
        x11.key("Escape", "Escape", "Escape", settle=0)
        ui.wait_menus_closed(frame)
    ui.wait_status_line(prog, frame, "")
    t.check(True, f"{which} menu: the status line is empty again once the menus have closed")


def _check_level(t, prog, scr, frame, parent_acc, parent: menu_model.Item, path, sheet_menu):
    which = "sheet" if sheet_menu else "frame"
    entries = atspi.submenu_items(parent_acc)[:len(parent.items)]
    where = "/".join(path)
    t.check_equal([atspi.name(e) if e.get_role() != Role.SEPARATOR else "-" for e in entries],
                  [i.name if not i.separator else "-" for i in parent.items],
                  f"{which} menu: the entries under {where} (accessible names)")
    for acc, item in zip(entries, parent.items):
        label = f"{where}/{item.label or '-'}"
        t.check(entry_role_ok(acc, item), f"{which} menu: {label} has a fitting role",
                atspi.describe(acc))
        if item.separator:
            continue
        states = atspi.states(acc)
        if item.hidden:
            t.check("showing" not in states and "enabled" not in states,
                    f"{which} menu: {label} is hidden", str(sorted(states)))
            continue
        t.check("showing" in states, f"{which} menu: {label} is shown", str(sorted(states)))
        want_enabled = item.enabled(sheet_menu)
        t.check(("enabled" in states) == want_enabled and ("sensitive" in states) == want_enabled,
                f"{which} menu: {label} is {'enabled' if want_enabled else 'disabled'}",
                str(sorted(states)))
        if not want_enabled:
            continue
        # Highlighting an entry shows its help line.
        _hover_until_help(prog, scr, frame, acc, item.help)
        if item.items:
            ui.wait_menu_open(acc)
            _check_level(t, prog, scr, frame, acc, item, path + (item.label,), sheet_menu)
            # Back onto the entry that opened the submenu (its help shows again).
            _hover_until_help(prog, scr, frame, acc, item.help)


MENU_ERROR_TEXT = ("No 'Open' logic defined.  Add logic to the ue_open event in "
                   "w_quorvenda_frame")


def check_menu_error_box(t: e2e.Test, prog: e2e.Program, app) -> atspi.Accessible:
    """The "Menu Error" message box is up with its exact text and one OK button, which has
    the focus and is the default; returns the box."""
    box = prog.wait(lambda: next((w for w in atspi.top_levels(app)
                                  if atspi.name(w) == "Menu Error"), None),
                    10, what="the 'Menu Error' box")
    t.check(box.get_role() in (Role.ALERT, Role.DIALOG), "the box is an alert or a dialog",
            atspi.describe(box))
    labels = [atspi.name(a) for a in atspi.find_all(box, role=Role.LABEL)]
    t.check_equal([text for text in labels if text], [MENU_ERROR_TEXT], "the box's text")
    buttons = atspi.find_all(box, role=Role.PUSH_BUTTON)
    t.check_equal([atspi.name(b) for b in buttons], ["OK"], "the box's buttons")
    ok = buttons[0]
    prog.wait(lambda: atspi.has_state(ok, "focused"), 5, what="OK to take the focus")
    t.check("is-default" in atspi.states(ok), "OK is the default button")
    return box


def wait_window_gone(prog: e2e.Program, app, title: str, timeout: float = 10.0) -> None:
    prog.wait(lambda: title not in ui.top_level_names(app), timeout,
              what=f"the window {title!r} to close")


def window_list_entries(window_title: atspi.Accessible) -> list[atspi.Accessible]:
    """The entries that follow the Window menu's own ones: a separator, then one entry
    per open window."""
    own = len(menu_model.find("Window").items)
    return atspi.submenu_items(window_title)[own:]


def check_window_list(t: e2e.Test, window_title: atspi.Accessible, titles: Sequence[str],
                      active: Optional[str]) -> None:
    extra = window_list_entries(window_title)
    if not titles:
        t.check_equal([atspi.describe(e) for e in extra], [], "the Window menu lists no window")
        return
    t.check(extra and extra[0].get_role() == Role.SEPARATOR,
            "a separator before the list of windows", str([atspi.describe(e) for e in extra]))
    entries = extra[1:]
    # The first nine windows, then "More Windows..." for the list of all of them.
    want = [f"{n} {title}" for n, title in enumerate(titles[:9], start=1)]
    if len(titles) > 9:
        want.append("More Windows...")
    t.check_equal([atspi.name(e) for e in entries], want, "the windows listed in the Window menu")
    for e in entries:
        t.check(e.get_role() in (Role.CHECK_MENU_ITEM, Role.RADIO_MENU_ITEM, Role.MENU_ITEM) and
                atspi.has_state(e, "enabled"), f"{atspi.name(e)!r} is an enabled entry",
                atspi.describe(e))
    checked = [atspi.name(e).split(" ", 1)[1] for e in entries if atspi.has_state(e, "checked")]
    t.check_equal(checked, [active] if active else [], "the window checked in the list")


# --- what a screen reader finds ---------------------------------------------------------

# Roles of things a user works or reads as a unit: each needs a name of its own.
NAMED_ROLES = {
    Role.PUSH_BUTTON, Role.TOGGLE_BUTTON, Role.CHECK_BOX, Role.RADIO_BUTTON, Role.MENU_ITEM,
    Role.CHECK_MENU_ITEM, Role.RADIO_MENU_ITEM, Role.MENU, Role.PAGE_TAB, Role.COMBO_BOX,
    Role.TABLE_CELL, Role.TREE_ITEM, Role.LIST_ITEM, Role.FRAME, Role.DIALOG, Role.ALERT,
    Role.WINDOW, Role.TOOL_BAR, Role.TEXT, Role.ENTRY, Role.TREE, Role.TREE_TABLE,
    Role.TABLE, Role.LIST, Role.SPIN_BUTTON, Role.SLIDER,
}
TOP_LEVEL_ROLES = {Role.FRAME, Role.DIALOG, Role.ALERT, Role.WINDOW, Role.TOOL_TIP}


def audit(t: e2e.Test, app, where: str, unnamed_ok: Sequence[tuple] = ()) -> int:
    """Walks everything the program shows and checks that a screen reader can make sense of
    it: each top-level window has a window role and a title; each control, menu entry, sheet
    and tree row on screen has a fitting role (none 'unknown') and a name; each enabled
    control that takes the focus offers an action. `unnamed_ok`: (role, window title) pairs
    of controls that the program shows without any caption. Returns how many it looked at."""
    problems = []
    looked = 0
    for top in atspi.top_levels(app):
        if not atspi.has_state(top, "showing"):
            continue
        title = atspi.name(top)
        if top.get_role() not in TOP_LEVEL_ROLES or not title:
            problems.append(f"top-level {atspi.describe(top)}: not a titled window")
        stack = [(c, title) for c in reversed(atspi.children(top))]
        while stack:
            acc, window = stack.pop()
            states = atspi.states(acc)
            if "showing" not in states:
                continue
            looked += 1
            role = acc.get_role()
            if role == Role.FRAME:
                window = atspi.name(acc) or window
            stack.extend((c, window) for c in reversed(atspi.children(acc)))
            if role in (Role.UNKNOWN, Role.INVALID):
                problems.append(f"{where} / {window}: {atspi.describe(acc)} has no role")
            if role in NAMED_ROLES and not atspi.name(acc).strip():
                if not any(role == r and window == w for r, w in unnamed_ok):
                    problems.append(f"{where} / {window}: a {atspi.role_name(acc)} without a name")
            if {"enabled", "focusable"} <= states and role in NAMED_ROLES - TOP_LEVEL_ROLES:
                if role not in (Role.TEXT, Role.ENTRY, Role.TREE, Role.TREE_TABLE, Role.TABLE,
                                Role.LIST, Role.TOOL_BAR) and not atspi.actions(acc):
                    problems.append(f"{where} / {window}: {atspi.describe(acc)} offers no action")
    t.check(not problems, f"{where}: {looked} things on screen, each with a fitting role and "
                          f"name", "\n    " + "\n    ".join(problems))
    return looked


def _hover_until_help(prog, scr, frame, acc, help_text: str, tries: int = 3) -> None:
    """Highlights a menu entry with the pointer and waits for its help line. A slow program (a
    sanitizer build under load) can miss a pointer that arrived while a submenu was still
    opening; nudging the pointer off and back on the entry highlights it again, as a user would."""
    for attempt in range(tries):
        scr.hover(acc, settle=0)
        try:
            ui.wait_status_line(prog, frame, help_text, timeout=3.0 if attempt < tries - 1 else 5.0)
            return
        except AssertionError:
            if attempt == tries - 1:
                raise
            x, y = scr.centre(acc)
            x11.mouse_move(x + 3, y + 1, settle=0.1)

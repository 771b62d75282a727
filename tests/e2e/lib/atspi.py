"""Reading and driving a running Qt program through AT-SPI, from outside the process.

Runs with Debian's /usr/bin/python3 (it has the gi module) inside tests/e2e/lib/session.sh,
which provides the D-Bus session and the accessibility bus. The program must run with
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (session.sh exports both).

Names: Qt gives menu items their text with "&" removed, and a shortcut text after a tab
where the text holds one ("Close\tCtrl+W" in a plain Qt program; the program's own items are
named without it, their shortcut is the key binding). label() reduces a name to the part
before the tab, and matching in
find()/menu_item() compares labels (so "&Open..." and "Open..." both match), unless the
wanted string itself holds a tab, in which case the whole name must match.

Most calls take `root`: any accessible, usually the application found with find_app().
Caching is switched off for the applications found here, so every read is fresh.
"""

from __future__ import annotations

import time
from typing import Callable, Iterable, Iterator, Optional, Sequence

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

Accessible = Atspi.Accessible
Role = Atspi.Role
State = Atspi.StateType

_initialised = False


class AtspiError(AssertionError):
    """A wanted accessible was not found, or an action failed."""


def init() -> None:
    global _initialised
    if not _initialised:
        Atspi.init()
        _initialised = True


# --- names and states ----------------------------------------------------------------

def label(text: Optional[str]) -> str:
    """The visible label of a caption: '&' access marks removed ('&&' stays '&'), the
    shortcut part after a tab cut off, surrounding blanks dropped."""
    if not text:
        return ""
    text = text.split("\t", 1)[0]
    out, i = [], 0
    while i < len(text):
        if text[i] == "&" and i + 1 < len(text):
            out.append(text[i + 1])
            i += 2
            continue
        if text[i] != "&":
            out.append(text[i])
        i += 1
    return "".join(out).strip()


def name(acc: Accessible) -> str:
    """The accessible's name as the program reports it (shortcut part included)."""
    try:
        return acc.get_name() or ""
    except GLib.Error:
        return ""


def role(acc: Accessible) -> Role:
    return acc.get_role()


# Roles that AT-SPI releases word differently, by the words of at-spi2-core 2.46 (Debian 12):
# 2.5x (Debian 13 on) names the push button "button". The role itself is the same.
_ROLE_WORDS = {int(Role.PUSH_BUTTON): "push button"}


def role_name(acc: Accessible) -> str:
    """The accessible's role in words that hold on every AT-SPI release."""
    try:
        return _ROLE_WORDS.get(int(acc.get_role()), None) or acc.get_role_name() or ""
    except GLib.Error:
        return "?"


def text(acc: Accessible) -> str:
    """All of an accessible's text, through its Text interface. (PyGObject 3.50 and later
    give Atspi.Accessible a get_text of its own, so acc.get_text(0, n) no longer reaches it.)"""
    count = Atspi.Text.get_character_count(acc)
    return Atspi.Text.get_text(acc, 0, count) if count > 0 else ""


def states(acc: Accessible) -> set[str]:
    """The names of the states set on acc, e.g. {'enabled', 'showing', 'checked'}."""
    result = set()
    try:
        ss = acc.get_state_set()
    except GLib.Error:
        return result
    for value in range(int(State.LAST_DEFINED)):
        st = State(value)
        if ss.contains(st):
            result.add(st.value_nick)
    return result


def has_state(acc: Accessible, state: str) -> bool:
    return state in states(acc)


def children(acc: Accessible) -> list[Accessible]:
    out = []
    try:
        count = acc.get_child_count()
    except GLib.Error:
        return out
    for i in range(count):
        try:
            child = acc.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            out.append(child)
    return out


def walk(root: Accessible, max_depth: int = 30) -> Iterator[tuple[Accessible, int]]:
    """Depth-first (pre-order) walk over root and its descendants, with their depth."""
    stack = [(root, 0)]
    while stack:
        acc, depth = stack.pop()
        yield acc, depth
        if depth < max_depth:
            stack.extend((c, depth + 1) for c in reversed(children(acc)))


def _name_matches(acc: Accessible, wanted: str) -> bool:
    actual = name(acc)
    if "\t" in wanted:
        return actual == wanted
    return label(actual) == label(wanted)


def _roles(roles) -> Optional[set]:
    if roles is None:
        return None
    if isinstance(roles, Role):
        return {roles}
    return set(roles)


def find_all(root: Accessible, role=None, name: Optional[str] = None,
             pred: Optional[Callable[[Accessible], bool]] = None,
             max_depth: int = 30, include_root: bool = False) -> list[Accessible]:
    """All descendants of root that have one of the roles `role` (a Role or several),
    the label `name` and satisfy `pred`; in depth-first order."""
    wanted_roles = _roles(role)
    found = []
    for acc, depth in walk(root, max_depth):
        if depth == 0 and not include_root:
            continue
        if wanted_roles is not None and acc.get_role() not in wanted_roles:
            continue
        if name is not None and not _name_matches(acc, name):
            continue
        if pred is not None and not pred(acc):
            continue
        found.append(acc)
    return found


def find(root: Accessible, role=None, name: Optional[str] = None,
         pred: Optional[Callable[[Accessible], bool]] = None,
         max_depth: int = 30, include_root: bool = False) -> Optional[Accessible]:
    """The first match of find_all(), or None."""
    wanted_roles = _roles(role)
    for acc, depth in walk(root, max_depth):
        if depth == 0 and not include_root:
            continue
        if wanted_roles is not None and acc.get_role() not in wanted_roles:
            continue
        if name is not None and not _name_matches(acc, name):
            continue
        if pred is not None and not pred(acc):
            continue
        return acc
    return None


def wait_for(fn: Callable[[], object], timeout: float = 10.0, interval: float = 0.1,
             what: str = "condition"):
    """Calls fn until it returns something true and returns that; raises AtspiError
    after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = fn()
            if value:
                return value
        except GLib.Error as e:  # the program may be busy or just changing its tree
            last_error = e
        if time.monotonic() >= deadline:
            extra = f" (last error: {last_error.message})" if last_error else ""
            raise AtspiError(f"timed out after {timeout:g}s waiting for {what}{extra}")
        time.sleep(interval)


def wait_find(root: Accessible, timeout: float = 10.0, **criteria) -> Accessible:
    """find() repeated until it finds something."""
    return wait_for(lambda: find(root, **criteria), timeout, what=f"accessible {criteria}")


# --- applications ----------------------------------------------------------------------

def applications() -> list[Accessible]:
    init()
    return children(Atspi.get_desktop(0))


def find_app(app_name: str = "quorvenda", timeout: float = 20.0,
             pid: Optional[int] = None) -> Accessible:
    """The application accessible named app_name (the program's applicationName), of
    process `pid` when given; waits up to `timeout` seconds for it to appear."""
    def look():
        for app in applications():
            if name(app) != app_name:
                continue
            if pid is not None:
                try:
                    if app.get_process_id() != pid:
                        continue
                except GLib.Error:
                    continue
            return app
        return None

    app = wait_for(look, timeout, interval=0.2, what=f"application {app_name!r} on the AT-SPI bus")
    app.set_cache_mask(Atspi.Cache.NONE)
    app.clear_cache()
    return app


def frame(root: Accessible, title: str = "Frame", timeout: float = 10.0) -> Accessible:
    """The top-level window (role frame) titled `title`."""
    return wait_find(root, timeout=timeout, role=Role.FRAME, name=title, max_depth=2)


def top_levels(app: Accessible) -> list[Accessible]:
    """The application's top-level windows: frame, dialogs, message boxes (role alert)."""
    return children(app)


def window(app: Accessible, title: str, timeout: float = 10.0) -> Accessible:
    """The top-level window titled `title`, of any role (a QMessageBox is an 'alert', a
    QDialog a 'dialog'); waits up to `timeout` seconds for it."""
    return wait_for(lambda: next((w for w in top_levels(app) if _name_matches(w, title)), None),
                    timeout, what=f"a window titled {title!r} "
                                  f"(there are {[describe(w) for w in top_levels(app)]})")


def wait_gone(app: Accessible, title: str, timeout: float = 10.0) -> None:
    """Waits until no top-level window titled `title` is left."""
    wait_for(lambda: not any(_name_matches(w, title) for w in top_levels(app)), timeout,
             what=f"the window {title!r} to close")


# --- actions ---------------------------------------------------------------------------

def actions(acc: Accessible) -> list[tuple[str, str]]:
    """(action name, key binding) pairs, e.g. [('Press', 'Alt+O')]."""
    out = []
    try:
        count = acc.get_n_actions()
    except (GLib.Error, NotImplementedError, TypeError):
        return out
    for i in range(count):
        out.append((acc.get_action_name(i) or "", acc.get_key_binding(i) or ""))
    return out


def _action_index(acc: Accessible, action: Optional[str]) -> int:
    acts = actions(acc)
    if not acts:
        raise AtspiError(f"{describe(acc)} has no actions")
    if action is None:
        return 0
    for i, (act_name, _) in enumerate(acts):
        if act_name.lower() == action.lower():
            return i
    raise AtspiError(f"{describe(acc)} has no action {action!r} (it has {[a for a, _ in acts]})")


def key_binding(acc: Accessible, action: Optional[str] = None) -> str:
    """The key binding the program reports for an action (default: the first), e.g.
    'Alt+F' for a menu title with the access key F; '' when it has none."""
    return actions(acc)[_action_index(acc, action)][1]


_a11y_bus: Optional[Gio.DBusConnection] = None


def _accessibility_bus() -> Gio.DBusConnection:
    global _a11y_bus
    if _a11y_bus is None or _a11y_bus.is_closed():
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE,
                                  5000, None)
        address = reply.unpack()[0]
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        _a11y_bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    return _a11y_bus


def do_action(acc: Accessible, action: Optional[str] = None, wait: bool = False) -> None:
    """Performs `action` (by name, case-insensitive; default the first) on acc.

    wait=False (the default) sends the request and returns at once, without waiting for
    the program's reply: a command that opens a modal dialog answers only when the
    dialog closes. wait=True waits for the reply and raises AtspiError on failure."""
    index = _action_index(acc, action)
    if wait:
        if not acc.do_action(index):
            raise AtspiError(f"action {action!r} on {describe(acc)} reported failure")
        return
    msg = Gio.DBusMessage.new_method_call(acc.app.bus_name, acc.path,
                                          "org.a11y.atspi.Action", "DoAction")
    msg.set_body(GLib.Variant("(i)", (index,)))
    msg.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    bus = _accessibility_bus()
    bus.send_message(msg, Gio.DBusSendMessageFlags.NONE)
    bus.flush_sync(None)


# --- menus -----------------------------------------------------------------------------

MENU_ITEM_ROLES = (Role.MENU_ITEM, Role.CHECK_MENU_ITEM, Role.RADIO_MENU_ITEM, Role.MENU)


def menu_bar(root: Accessible, timeout: float = 10.0) -> Accessible:
    """The first menu bar under root (the application or a frame)."""
    return wait_find(root, timeout=timeout, role=Role.MENU_BAR, max_depth=4)


def menu_bar_items(root: Accessible) -> list[Accessible]:
    """The menu titles of the menu bar, in order."""
    return [c for c in children(menu_bar(root)) if c.get_role() in MENU_ITEM_ROLES]


def menu_bar_titles(root: Accessible) -> list[str]:
    """The labels of the menu bar's titles, e.g. ['File', 'Edit', 'Help']."""
    return [label(name(c)) for c in menu_bar_items(root)]


def submenu_items(item: Accessible) -> list[Accessible]:
    """The entries of the menu that `item` (a menu title or a submenu item) opens,
    separators included, in order."""
    entries = []
    for child in children(item):
        if child.get_role() in (Role.POPUP_MENU, Role.MENU) and not actions(child):
            entries.extend(children(child))      # Qt: item -> popup menu -> entries
        else:
            entries.append(child)
    return entries


def menu_labels(item: Accessible, with_separators: bool = False) -> list[str]:
    """Labels of submenu_items(item); separators as '-' when with_separators."""
    out = []
    for entry in submenu_items(item):
        if entry.get_role() == Role.SEPARATOR:
            if with_separators:
                out.append("-")
        else:
            out.append(label(name(entry)))
    return out


def menu_item(root: Accessible, path: Sequence[str] | str, timeout: float = 5.0) -> Accessible:
    """The menu entry at `path` from the menu bar, e.g. ['File', 'Open...'] or
    'File/Open...' (labels; see label()). Waits up to `timeout` seconds for it."""
    if isinstance(path, str):
        path = path.split("/")
    if not path:
        raise ValueError("empty menu path")

    def look():
        level = menu_bar_items(root)
        found = None
        for depth, step in enumerate(path):
            found = next((e for e in level if _name_matches(e, step)), None)
            if found is None:
                return None
            if depth + 1 < len(path):
                level = submenu_items(found)
        return found

    try:
        return wait_for(look, timeout, what=f"menu item {'/'.join(path)}")
    except AtspiError:
        raise AtspiError(f"no menu item {'/'.join(path)!r}; the menu bar has "
                         f"{menu_bar_titles(root)}") from None


def press(root: Accessible, path: Sequence[str] | str, wait: bool = False) -> Accessible:
    """Chooses the menu entry at `path` like a click would (action Press; ShowMenu for
    a title), without waiting for the reply unless wait=True. Returns the entry."""
    item = menu_item(root, path)
    names = [a.lower() for a, _ in actions(item)]
    action = "press" if "press" in names else ("showmenu" if "showmenu" in names else None)
    do_action(item, action, wait=wait)
    return item


# --- status bar ----------------------------------------------------------------------

def status_bar(root: Accessible, timeout: float = 5.0) -> Accessible:
    return wait_find(root, timeout=timeout, role=Role.STATUS_BAR, max_depth=6)


def status_text(root: Accessible) -> str:
    """The text the status bar shows now (Qt reports it as the status bar's name)."""
    bar = status_bar(root)
    bar.clear_cache()
    shown = name(bar)
    if not shown:
        try:
            shown = text(bar)
        except (GLib.Error, NotImplementedError, TypeError):
            shown = ""
    return shown


def wait_status_text(root: Accessible, expected: str | Callable[[str], bool],
                     timeout: float = 5.0) -> str:
    """Waits until the status text equals `expected` (or satisfies it, if callable)."""
    check = expected if callable(expected) else (lambda t: t == expected)
    seen = [""]

    def look():
        seen[0] = status_text(root)
        return (seen[0],) if check(seen[0]) else None

    try:
        return wait_for(look, timeout, what="status text")[0]
    except AtspiError:
        raise AtspiError(f"status text is {seen[0]!r}, expected {expected!r}") from None


# --- diagnostics -----------------------------------------------------------------------

def describe(acc: Accessible) -> str:
    return f"{role_name(acc)} {name(acc)!r}"


def dump(root: Accessible, max_depth: int = 12) -> str:
    """The accessible tree under root, one line per node: role, name, states, actions."""
    lines = []
    for acc, depth in walk(root, max_depth):
        acts = actions(acc)
        act_text = f" actions={acts}" if acts else ""
        lines.append(f"{'  ' * depth}{describe(acc)} {sorted(states(acc))}{act_text}")
    return "\n".join(lines)


def visible(items: Iterable[Accessible]) -> list[Accessible]:
    return [i for i in items if has_state(i, "showing")]


# --- focus events ----------------------------------------------------------------------

class FocusWatch:
    """The objects that the program says took the focus, in order, from the moment the watch
    starts: the way to see a popup menu that is not among the application's windows (Qt
    lists no popup there), which tells its highlighted entry as the focus.

        with atspi.FocusWatch() as focus:
            x11.key("Down")
            item = focus.wait(lambda acc: atspi.role(acc) == Role.MENU_ITEM)
    """

    def __init__(self):
        init()
        self.seen: list[Accessible] = []
        self._listener = Atspi.EventListener.new(self._on_event)

    def _on_event(self, event) -> None:
        if event.type.startswith("object:state-changed:focused") and not event.detail1:
            return
        if event.source is not None:
            self.seen.append(event.source)

    def __enter__(self) -> "FocusWatch":
        self._listener.register("object:state-changed:focused")
        self._listener.register("focus:")
        return self

    def __exit__(self, *exc) -> None:
        self._listener.deregister("object:state-changed:focused")
        self._listener.deregister("focus:")

    def pump(self) -> None:
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def mark(self) -> int:
        """A point in the sequence: wait(after=mark) looks only at what came later."""
        self.pump()
        return len(self.seen)

    def wait(self, match: Callable[[Accessible], bool], after: int = 0,
             timeout: float = 10.0, what: str = "the focus") -> Accessible:
        """The last object told as the focus since `after` that `match` accepts."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            for acc in reversed(self.seen[after:]):
                try:
                    if match(acc):
                        return acc
                except GLib.Error:
                    continue
            if time.monotonic() >= deadline:
                told = []
                for acc in self.seen[after:]:
                    try:
                        told.append(describe(acc))
                    except GLib.Error:
                        told.append("(gone)")
                raise AtspiError(f"{what}: not told within {timeout:g}s; told: {told}")
            time.sleep(0.05)

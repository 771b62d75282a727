"""Looking at and typing into X11 windows from outside the program: xdotool, xprop,
xwininfo and ImageMagick's import, on the display of tests/e2e/lib/session.sh.

Window ids are ints. Keys use xdotool's names: 'alt+f', 'ctrl+w', 'Escape', 'Return'.
"""

from __future__ import annotations

import os
import re
import subprocess
import time
from typing import Optional, Sequence


class X11Error(AssertionError):
    """A window was not found, or an X tool failed."""


def _run(args: Sequence[str], timeout: float = 10.0, check: bool = True) -> str:
    try:
        proc = subprocess.run(list(args), capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise X11Error(f"{args[0]} did not finish within {timeout:g}s: {' '.join(args)}") from None
    if check and proc.returncode != 0:
        raise X11Error(f"{' '.join(args)} failed ({proc.returncode}): {proc.stderr.strip()}")
    return proc.stdout


def _wait(fn, timeout: float, what: str, interval: float = 0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = fn()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise X11Error(f"timed out after {timeout:g}s waiting for {what}")
        time.sleep(interval)


# --- finding windows -------------------------------------------------------------------

def search(name_regex: str, pid: Optional[int] = None, visible: bool = True) -> list[int]:
    """Ids of the windows whose title matches name_regex (xdotool's regex syntax)."""
    # --all: every condition must hold (xdotool's default is any one of them, so with a
    # pid the name would not narrow the search at all).
    args = ["xdotool", "search", "--all"]
    if visible:
        args.append("--onlyvisible")
    if pid is not None:
        args += ["--pid", str(pid)]
    args += ["--name", name_regex]
    out = _run(args, check=False)
    return [int(w) for w in out.split()]


def wait_window(title: str, timeout: float = 20.0, pid: Optional[int] = None,
                exact: bool = True) -> int:
    """The id of a mapped window titled `title` (or whose title matches the regex
    `title` when exact=False); waits up to `timeout` seconds."""
    regex = "^" + re.escape(title) + "$" if exact else title
    ids = _wait(lambda: search(regex, pid=pid), timeout, f"a window titled {title!r}")
    return ids[0]


def title(wid: int) -> str:
    return _run(["xdotool", "getwindowname", str(wid)]).rstrip("\n")


def active_window() -> Optional[int]:
    out = _run(["xdotool", "getactivewindow"], check=False).strip()
    return int(out) if out.isdigit() else None


# --- properties and geometry ---------------------------------------------------------

def prop(wid: int, name: str) -> str:
    """Raw xprop output for one property ('' when it is not set)."""
    out = _run(["xprop", "-id", str(wid), name], check=False)
    return "" if "not found" in out or "no such atom" in out else out.strip()


def net_wm_state(wid: int) -> set[str]:
    """The atoms of _NET_WM_STATE, e.g. {'_NET_WM_STATE_MAXIMIZED_VERT', ...}."""
    out = prop(wid, "_NET_WM_STATE")
    if "=" not in out:
        return set()
    return {a.strip() for a in out.split("=", 1)[1].split(",") if a.strip()}


def is_maximized(wid: int) -> bool:
    st = net_wm_state(wid)
    return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= st


def wait_maximized(wid: int, timeout: float = 10.0) -> set[str]:
    _wait(lambda: is_maximized(wid), timeout,
          f"window {wid:#x} to be maximized (_NET_WM_STATE: {sorted(net_wm_state(wid))})")
    return net_wm_state(wid)


def geometry(wid: int) -> tuple[int, int, int, int]:
    """(x, y, width, height) of the window's client area, in root coordinates."""
    out = _run(["xwininfo", "-id", str(wid)])

    def field(label):
        m = re.search(rf"^\s*{label}:\s*(-?\d+)", out, re.M)
        if not m:
            raise X11Error(f"xwininfo gave no {label!r} for {wid:#x}")
        return int(m.group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
            field("Width"), field("Height"))


def screen_size() -> tuple[int, int]:
    out = _run(["xwininfo", "-root"])
    w = re.search(r"^\s*Width:\s*(\d+)", out, re.M)
    h = re.search(r"^\s*Height:\s*(\d+)", out, re.M)
    return int(w.group(1)), int(h.group(1))


# --- input -----------------------------------------------------------------------------

def activate(wid: int, timeout: float = 10.0) -> None:
    """Raises and focuses the window through the window manager, and waits until it is
    the active window."""
    _run(["xdotool", "windowactivate", "--sync", str(wid)], timeout=timeout, check=False)
    _wait(lambda: active_window() == wid, timeout, f"window {wid:#x} to become active")


# xdotool (3.20160805) sends a key name with the modifiers of an entry of the key type's map
# that gives the name's level. The function keys' type CTRL+ALT of xkeyboard-config 2.48 (Debian
# testing; not 2.35 of Debian 12 nor 2.42 of Debian 13) lists the first level under Control and
# under Alt as well, and xdotool then sends "ctrl+F6" as Alt+F6 and "F10" as Alt+F10 (xdotool
# issue 491). A function key is therefore sent by its keycode, as a keyboard sends it, with
# exactly the modifiers named.
_FUNCTION_KEYCODES: dict[str, dict[str, int]] = {}


def _function_keycodes() -> dict[str, int]:
    """'F1'.. -> keycode in the display's keymap (empty when xkbcomp cannot read it)."""
    display = os.environ.get("DISPLAY", "")
    if display not in _FUNCTION_KEYCODES:
        try:
            keymap = subprocess.run(["xkbcomp", "-xkb", display, "-"], capture_output=True,
                                    text=True, timeout=10).stdout
        except (OSError, subprocess.TimeoutExpired):
            keymap = ""
        codes = {m.group(1): int(m.group(2))
                 for m in re.finditer(r"<(\w+)>\s*=\s*(\d+)\s*;", keymap)}
        found = {}
        for m in re.finditer(r"\bkey\s+<(\w+)>\s*\{(.*?)\};", keymap, re.S):
            first = re.search(r"\[\s*(F\d+)\s*[,\]]", m.group(2))
            if first and m.group(1) in codes:
                found.setdefault(first.group(1), codes[m.group(1)])
        _FUNCTION_KEYCODES[display] = found
    return _FUNCTION_KEYCODES[display]


def _by_keycode(name: str) -> str:
    """An xdotool key name with a function key in it, that key given by its keycode."""
    *held, last = name.split("+")
    if not re.fullmatch(r"F\d+", last) or last not in _function_keycodes():
        return name
    return "+".join([*held, str(_function_keycodes()[last])])


def key(*keys: str, delay_ms: int = 30, settle: float = 0.3) -> None:
    """Presses the keys one after another (to the focused window), then waits `settle`
    seconds so that the program can repaint before the next look."""
    if keys:
        _run(["xdotool", "key", "--delay", str(delay_ms), *(_by_keycode(k) for k in keys)])
    if settle:
        time.sleep(settle)


def press(chord: str, hold: float = 0.3, settle: float = 0.3) -> None:
    """Presses a chord (e.g. 'alt+f') and lets its keys go `hold` seconds later, as a person
    does, where `key` lets them go at once."""
    keys = _by_keycode(chord)
    _run(["xdotool", "keydown", keys, "sleep", f"{hold:g}", "keyup", keys])
    if settle:
        time.sleep(settle)


def hold(modifier: str, keys: str, lead: float = 0.15) -> None:
    """Holds `modifier` down, presses `keys` (an xdotool chord) `lead` seconds later, then lets
    the modifier go."""
    _run(["xdotool", "keydown", modifier, "sleep", f"{lead:g}", "key", _by_keycode(keys),
          "keyup", modifier])


def type_text(text: str, delay_ms: int = 20, settle: float = 0.3) -> None:
    _run(["xdotool", "type", "--delay", str(delay_ms), "--", text], timeout=30 + len(text))
    if settle:
        time.sleep(settle)


def pointer() -> tuple[int, int]:
    """Where the pointer is, in root coordinates."""
    out = _run(["xdotool", "getmouselocation", "--shell"])
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def _move_args(x: int, y: int) -> list[str]:
    # mousemove --sync waits for the pointer to move, forever when it is there already.
    if pointer() == (x, y):
        return []
    return ["mousemove", "--sync", str(x), str(y)]


def click(x: int, y: int, button: int = 1, settle: float = 0.3) -> None:
    """Clicks at root coordinates (x, y)."""
    _run(["xdotool", *_move_args(x, y), "click", str(button)])
    if settle:
        time.sleep(settle)


def mouse_move(x: int, y: int, settle: float = 0.3) -> None:
    """Moves the pointer to root coordinates (x, y) without clicking."""
    args = _move_args(x, y)
    if args:
        _run(["xdotool", *args])
    if settle:
        time.sleep(settle)


def drag(x0: int, y0: int, x1: int, y1: int, steps: int = 5, settle: float = 0.3) -> None:
    """Presses the left button at (x0, y0), moves to (x1, y1) in a few steps, releases."""
    mouse_move(x0, y0, settle=0)
    _run(["xdotool", "mousedown", "1"])
    for i in range(1, steps + 1):
        mouse_move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps, settle=0.05)
    _run(["xdotool", "mouseup", "1"])
    if settle:
        time.sleep(settle)


def close(wid: int) -> None:
    """Asks the window to close as a user would (Alt+F4 through openbox)."""
    activate(wid)
    key("alt+F4", settle=0)


# --- screenshots -----------------------------------------------------------------------

def artifacts_dir() -> str:
    path = os.environ.get("QV_E2E_ARTIFACTS") or os.path.join(os.getcwd(), "artifacts", "e2e")
    os.makedirs(path, exist_ok=True)
    return path


def screenshot(name: str, wid: Optional[int] = None) -> str:
    """Saves the whole screen (or window `wid`) as NAME.png in the artefacts folder and
    returns the path."""
    if not name.endswith(".png"):
        name += ".png"
    path = os.path.join(artifacts_dir(), name)
    target = "root" if wid is None else str(wid)
    _run(["import", "-window", target, path], timeout=20)
    return path


# --- another client's doings ---------------------------------------------------------

def destroy_window(wid: int) -> None:
    """Destroys the window as another X client may (XDestroyWindow), through libX11."""
    import ctypes
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise X11Error("cannot open the display to destroy a window")
    try:
        xlib.XDestroyWindow(display, wid)
        xlib.XSync(display, 0)
    finally:
        xlib.XCloseDisplay(display)

"""The Orca screen reader in the test session, heard through its debug file.

    import orca
    reader = orca.start()                 # a fresh preferences folder, no sound
    heard = reader.press("alt+f")         # keys through X; what Orca says from then on
    heard.wait("File menu")               # waits for an utterance holding that text
    reader.stop()

Orca writes every utterance it would speak as a line `SPEECH OUTPUT: '...'` into its debug
file. A key press is heard from an offset taken before the key goes out, so that nothing
said earlier counts. Orca speaks late (it asks the program over D-Bus before it talks, and
the program's key events make a round trip through the AT-SPI registry first): every wait
is generous and polls the file.
"""

from __future__ import annotations

import os
import re
import shutil
import subprocess
import tempfile
import time
from typing import Callable, Optional, Union

import x11

# "12:00:00.000000 - SPEECH OUTPUT: 'Frame frame.'{'established': False}": the voice follows
# the quoted text (after a space when Orca echoes a key; Orca 51 writes a key's voice on
# several lines, so the first one ends inside it).
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?(\{[^{}]*\}?)?\s*$")
# The debug lines that tell where Orca's attention went (Heard.trace).
TRACE = re.compile(r"EVENT MANAGER: (Dequeued )?(window:|focus:|object:state-changed:(focused|active))"
                   r"|Changing locus(OfFocus| of focus)|Event is for active window|lacks state active"
                   r"|SPEECH OUTPUT")
# Orca (48 and later) making an object its focus without a word: "Changing locus of focus from
# [menu item: 'Size'] to [frame: 'Untitled for Sheet 1:1']. Notify: False" (Orca 51 adds the
# object's address after its name).
SILENT_LOCUS = re.compile(r"Changing locus of focus from .* to \[([^:\]]+): '(.*)'"
                          r"(?: \(0x[0-9a-f]+\))?\]\. Notify: False")
Pattern = Union[str, "re.Pattern[str]", Callable[[str], bool]]
# Orca's modifier in its desktop layout.
ORCA_MODIFIERS = {"Insert", "KP_Insert"}


# Orca runs this from its preferences folder at start-up. Its debug file is block-buffered,
# so an utterance could wait in the buffer until kilobytes more debug text follow: every line
# goes out at once instead. No speech server is tried (there is no sound; starting one only
# costs seconds): the utterances are written all the same.
CUSTOMIZATIONS = """\
import orca.debug
import orca.settings
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
orca.settings.speechFactoryModules = []
orca.settings.speechServerFactory = None
"""


class OrcaError(AssertionError):
    """Orca did not start, or did not say what a test waited for."""


def plain(text: str) -> str:
    """An utterance in the words every Orca release uses for it. Orca 43 (Debian 12) ends an
    object's name with a full stop ("Frame frame.", "OK push button."), Orca 48 (Debian 13)
    mostly does not; AT-SPI's roles "push button" and "statusbar" are "button" and "status
    bar" from at-spi2-core 2.5x on. So: runs of white space as one space, no closing full stop
    (an ellipsis stays), the newer role words. Every text a test waits for and every line
    heard is compared in this form."""
    words = " ".join(text.split()).replace("push button", "button").replace("statusbar",
                                                                              "status bar")
    return re.sub(r"(?<!\.)\.$", "", words)


def named(name: str, role: str) -> Callable[[str], bool]:
    """An utterance that names an object by its name and role ("Frame frame"). Orca 51 and
    later leave the role out when they present again the object they were already on (the
    frame at the program's start, once its window was their focus: "Frame"): there the name
    alone, as the whole utterance, names it too."""
    both = plain(f"{name} {role}")
    alone = plain(name)

    def match(line: str) -> bool:
        return both in line or (line == alone and version() >= 51)

    match.__doc__ = repr(both)
    return match


_version: Optional[int] = None


def version() -> int:
    """The installed Orca's major version ("43.1": 43), 0 when it does not say."""
    global _version
    if _version is None:
        try:
            out = subprocess.run(["orca", "--version"], capture_output=True, text=True,
                                 timeout=20).stdout
            _version = int(re.search(r"(\d+)\.", out).group(1))
        except (OSError, subprocess.SubprocessError, AttributeError, ValueError):
            _version = 0
    return _version


def matches(pattern: Pattern, line: str) -> bool:
    """Whether an utterance, in its plain() form, is one that `pattern` waits for."""
    return _matcher(pattern)(line)


def _matcher(pattern: Pattern) -> Callable[[str], bool]:
    """A test on an utterance in its plain() form: a test of the test's own, a regex that
    finds a match, or a text that it holds (itself in plain() form)."""
    if callable(pattern):
        return pattern
    if isinstance(pattern, re.Pattern):
        return lambda line: pattern.search(line) is not None
    wanted = plain(pattern)
    if re.search(r"(?<!\.)\.$", pattern):
        # The end of an utterance in Orca 43's words ("Top." before "selected radio button"),
        # which Orca 48 may go on from in the same utterance ("Top selected radio button"):
        # the words as a whole (a sentence may go on after them), wherever they stand.
        words = re.compile(r"(?<!\S)" + re.escape(wanted) + r"(?=$|[\s.,;:!?])")
        return lambda line: words.search(line) is not None
    return lambda line: wanted in line


class Heard:
    """What Orca has said since one moment of the test (an offset in its debug file)."""

    def __init__(self, reader: "Orca", offset: int, what: str = ""):
        self.reader, self.offset, self.what = reader, offset, what

    def lines(self) -> list[str]:
        """What Orca has said since the offset, each utterance in its plain() form."""
        return [plain(line) for line in self.reader.speech(self.offset)]

    def text(self) -> str:
        return " | ".join(self.lines())

    def wait(self, pattern: Pattern, timeout: float = 12.0) -> str:
        """The first utterance since the offset that holds `pattern` (a text, a regex or a
        test); waits for it up to `timeout` seconds."""
        match = _matcher(pattern)
        deadline = time.monotonic() + timeout
        while True:
            for line in self.lines():
                if match(line):
                    return line
            if time.monotonic() >= deadline:
                raise OrcaError(f"after {self.what or 'the last step'}, Orca did not say "
                                f"{_describe(pattern)} within {timeout:g}s; it said: "
                                f"{self.lines()}")
            time.sleep(0.1)

    def wait_all(self, *patterns: Pattern, timeout: float = 12.0) -> list[str]:
        return [self.wait(p, timeout) for p in patterns]

    def settle(self, quiet: float = 1.0, timeout: float = 8.0) -> list[str]:
        """Waits until Orca has said nothing new for `quiet` seconds; returns what it said."""
        deadline = time.monotonic() + timeout
        seen = self.lines()
        last_change = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.15)
            now = self.lines()
            if now != seen:
                seen, last_change = now, time.monotonic()
            elif time.monotonic() - last_change >= quiet:
                break
        return seen

    def trace(self) -> str:
        """Orca's account of the focus since the offset: the window and focus events it
        received and processed, where it put its attention, and what it said. Printed when a
        check on the focus fails, since a busy machine can reorder such events."""
        lines = self.reader.trace(self.offset)
        return "\n".join(lines[-150:])

    def taken_in_silently(self) -> list[tuple[str, str]]:
        """The objects Orca made its focus without a word since the offset, as (role, name) in
        the words of its debug file ("list", "Select Window"). Orca 48 does so when it takes in
        a key press after the program has already moved the focus on (the key closed a menu,
        opened one or a window: the program is the quicker of the two on a busy machine): it
        looks up the focused object then, and that object's own focus event that follows is no
        news to it. A plain Qt program's menus and windows go the same way."""
        return [(m.group(1), m.group(2)) for m in map(SILENT_LOCUS.search,
                                                       self.reader.trace(self.offset)) if m]

    def took_in_silently(self, role: str, name: str) -> bool:
        """Whether Orca made the object `role` `name` its focus without a word since the
        offset (see taken_in_silently)."""
        return (role, name) in self.taken_in_silently()

    def never(self, pattern: Pattern, quiet: float = 1.5, timeout: float = 8.0) -> None:
        """Fails when Orca says `pattern` before it has been quiet for `quiet` seconds."""
        match = _matcher(pattern)
        for line in self.settle(quiet, timeout):
            if match(line):
                raise OrcaError(f"after {self.what or 'the last step'}, Orca said {line!r}; "
                                f"all it said: {self.lines()}")


def _describe(pattern: Pattern) -> str:
    if isinstance(pattern, re.Pattern):
        return f"/{pattern.pattern}/"
    if callable(pattern):
        return getattr(pattern, "__doc__", None) or "what the test looked for"
    return repr(pattern)


class Orca:
    """A running Orca with a preferences folder of its own and its debug file."""

    def __init__(self, proc: subprocess.Popen, prefs: str, debug_file: str,
                 other: Optional[subprocess.Popen] = None):
        self.proc, self.prefs, self.debug_file = proc, prefs, debug_file
        self.other = other

    def major(self) -> int:
        """Orca's major version ("43.1": 43), 0 when it does not say."""
        return version()

    def offset(self) -> int:
        try:
            return os.path.getsize(self.debug_file)
        except OSError:
            return 0

    def _lines(self, offset: int) -> list[str]:
        """The complete lines of the debug file after `offset` (a line still being written
        has no newline yet: it is read next time)."""
        try:
            with open(self.debug_file, "rb") as f:
                f.seek(offset)
                data = f.read().decode("utf-8", errors="replace")
        except OSError:
            return []
        return data[: data.rfind("\n") + 1].splitlines()

    def speech(self, offset: int = 0) -> list[str]:
        """The utterances written after `offset`, in order."""
        return [m.group(1) for m in map(SPEECH.search, self._lines(offset)) if m]

    def trace(self, offset: int = 0) -> list[str]:
        """The debug lines after `offset` that tell where Orca's attention went."""
        return [line.strip() for line in self._lines(offset) if TRACE.search(line)]

    def wait_idle(self, quiet: float = 1.5, timeout: float = 30.0) -> bool:
        """Waits until Orca has written nothing to its debug file for `quiet` seconds: it
        has worked through the events it had (a new window's tree, for one). A user waits
        for the screen reader to finish too. Answers whether it got there in time."""
        deadline = time.monotonic() + timeout
        size, since = self.offset(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.offset()
            if now != size:
                size, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return True
        return False

    def mark(self, what: str = "") -> Heard:
        return Heard(self, self.offset(), what)

    def press(self, *keys: str, delay_ms: int = 60, settle: float = 0.0) -> Heard:
        """Presses the keys through X and returns what Orca says from just before them. A
        command of Orca's ("Insert+KP_Enter") is pressed as a user presses it: Insert first,
        the other key a moment later. (Orca 48 keeps its commands' keys from the program by a
        grab that it sets up once it has seen Insert go down; the other key of a chord pressed
        all at once can come first and reach the program.)"""
        heard = self.mark("pressing " + " ".join(keys))
        for i, key in enumerate(keys):
            if i:
                time.sleep(delay_ms / 1000)
            modifier, _, rest = key.partition("+")
            if modifier in ORCA_MODIFIERS and rest:
                x11.hold(modifier, rest, lead=0.15)
            elif rest and self.major() >= 48:
                # Orca 48 looks up the focused object when it takes in a key press and makes it
                # its focus without a word: when Alt+F, pressed all at once, has opened the menu
                # before Orca takes in the Alt, Orca never says the item the menu opened at. A
                # user presses the letter a moment after Alt; Orca 43 has no such lookup, and
                # there the chord goes at once, as it always did.
                x11.hold(modifier, rest, lead=0.1)
            else:
                x11.key(key, settle=0)
        if settle:
            time.sleep(settle)
        return heard

    def running(self) -> bool:
        return self.proc.poll() is None

    def stop(self) -> None:
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(timeout=5)
        if self.other is not None:
            if self.other.poll() is None:
                self.other.kill()
                self.other.wait(timeout=5)
            shutil.rmtree(os.path.dirname(self.other.args[0]), ignore_errors=True)
        # The debug file stays in the artefacts folder; the preferences go.
        shutil.rmtree(self.prefs, ignore_errors=True)


def another_screen_reader() -> subprocess.Popen:
    """A process of this user named "orca" that does nothing, as the desktop's own screen reader
    or another test session's is to Orca's start script, which looks for processes by that
    name: the test's Orca must start beside it."""
    path = os.path.join(tempfile.mkdtemp(prefix="orca-other-"), "orca")
    shutil.copy("/bin/sleep", path)
    return subprocess.Popen([path, "3600"], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start(name: str = "orca", timeout: float = 60.0, settings: Optional[dict] = None) -> Orca:
    """Starts Orca in this session (its D-Bus and AT-SPI bus) with fresh preferences and
    waits until it listens: it announces itself ("Screen reader on.") once it is ready.
    `settings`: Orca's settings that a user may change from their defaults, by name
    ({"enablePositionSpeaking": True}: say an object's place in its group, "2 of 5")."""
    prefs = tempfile.mkdtemp(prefix="orca-prefs-")
    with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as f:
        f.write(CUSTOMIZATIONS)
        for setting, value in (settings or {}).items():
            f.write(f"orca.settings.{setting} = {value!r}\n")
    debug_file = os.path.join(x11.artifacts_dir(), f"{name}-debug.log")
    if os.path.exists(debug_file):
        os.remove(debug_file)
    log = open(os.path.join(x11.artifacts_dir(), f"{name}.log"), "wb")
    env = dict(os.environ)
    if (settings or {}).get("enablePositionSpeaking"):
        env["QV_ORCA_SPEAK_POSITIONS"] = "1"  # Orca 51 and later (orca_launcher.py)
    # Orca's own package is named "orca" too: with this folder on its path it would import
    # this module instead.
    env.pop("PYTHONPATH", None)
    launcher = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_launcher.py")
    other = another_screen_reader()
    proc = subprocess.Popen(["/usr/bin/python3", launcher, "--user-prefs", prefs,
                             "--debug-file", debug_file],
                            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                            env=env, start_new_session=True)
    log.close()
    reader = Orca(proc, prefs, debug_file, other)
    deadline = time.monotonic() + timeout
    while not reader.speech():
        if proc.poll() is not None:
            reader.stop()
            raise OrcaError(f"Orca ended at start (status {proc.returncode}), see {name}.log")
        if time.monotonic() >= deadline:
            reader.stop()
            raise OrcaError(f"Orca said nothing within {timeout:g}s of its start")
        time.sleep(0.2)
    return reader

#!/usr/bin/python3
"""Pasting into the menu tree's text box from outside, as a desktop does: a middle click
(the primary selection), Shift+Insert and Ctrl+V (the clipboard), with no program owning
the selection and with another X client (xclip) offering text, an image, an empty text,
or only a type no text box reads. Text is inserted where it belongs; anything else
inserts nothing; the program keeps running through every case. A key typed right after a
paste lands after the pasted text. An owner that has stopped (SIGSTOP) gets no paste in and
holds nothing up: the window answers at once, a key typed after the paste arrives within a
second, and five pastes queued behind one another take no longer than one.

Run without a workaround it shows the fault that one is there for: without paste-guard the
program crashes on a middle click with no selection owner, without selection-without-wait a
stopped owner holds the window up for seconds.

usage (inside tests/e2e/lib/session.sh): paste.py PROGRAM
"""

import contextlib
import os
import struct
import time
import zlib

import atspi
import e2e
import selections
import ui
import x11
from menutree import MenuTree, start

Role = atspi.Role


def tiny_png() -> bytes:
    """A 2 x 2 red picture."""
    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * 2 for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Owner(selections.Owner):
    def offer(self, target: str | None, data: bytes) -> None:
        if not super().offer(target, data, wait=5):
            raise e2e.Failure(f"xclip did not come to own the selections with {target!r}")


# (name, target offered or None for no owner, data, what a paste inserts)
PAYLOADS = [
    ("no owner", None, b"", ""),
    ("text", "UTF8_STRING", "pasted 歌曲 ".encode(), "pasted 歌曲 "),
    ("image", "image/png", tiny_png(), ""),
    ("empty text", "UTF8_STRING", b"", ""),
    ("an odd type only", "application/x-quorvenda-odd", b"\x00\xff\x00", ""),
]
GESTURES = ["middle click", "shift+Insert", "ctrl+v"]
# A paste from an owner that does not answer gives up within this (the program's bound is
# well under it); a key typed behind it lands within the same time.
STOPPED_OWNER_WITHIN = 1.5


def added(before: str, now: str, piece: str) -> bool:
    """Whether `now` is `before` with `piece` put in somewhere, whole."""
    return len(now) == len(before) + len(piece) and now.count(piece) == before.count(piece) + 1


def gesture_now(scr, mt, gesture: str) -> None:
    if gesture == "middle click":
        x, y = scr.centre(mt.text, 0.5, 0.8)
        x11.click(x, y, button=2, settle=0)
    else:
        x11.key(gesture, settle=0)


def stopped_owner(t: e2e.Test, prog, scr, mt, owner: Owner, after_own_copy: bool) -> None:
    if after_own_copy:
        # The program held the selections itself (text selected and copied) until the owner
        # that then stopped took them over.
        t.step("an owner that has stopped took the selections over from the program's own copy")
        x11.key("ctrl+End", settle=0.2)
        x11.type_text("own", delay_ms=0, settle=0.2)
        x11.key("ctrl+a", "ctrl+c", "ctrl+End", settle=0.4)
    else:
        t.step("an owner that has stopped: each paste gives up at once, a key behind it lands")
    owner.offer("UTF8_STRING", b"never pasted")
    owner.stop()
    try:
        for gesture in GESTURES + [("ctrl+v",) * 5]:
            what = gesture if isinstance(gesture, str) else "five ctrl+v"
            before = "".join(mt.text_lines())
            sent = time.monotonic()
            for one in ([gesture] if isinstance(gesture, str) else gesture):
                gesture_now(scr, mt, one)
            x11.type_text("k", delay_ms=0, settle=0)
            # The window answers while the paste waits: a call to it returns at once.
            asked = time.monotonic()
            mt.text_lines()
            t.check(time.monotonic() - asked < 1.0, f"{what}: the window answers at once",
                    f"{time.monotonic() - asked:.2f} s")
            # (A middle click puts the cursor where it clicks: the key lands there.)
            prog.wait(lambda: added(before, "".join(mt.text_lines()), "k"), 15,
                      what=f"the key typed after {what} (now {mt.text_lines()!r})")
            took = time.monotonic() - sent
            t.check(took < STOPPED_OWNER_WITHIN, f"{what}: nothing pasted, the key lands within "
                    f"{STOPPED_OWNER_WITHIN:g} s (in {took:.2f} s)", f"{took:.2f} s")
            t.check(prog.running(), f"{what} from a stopped owner: the program runs on")
            # The program drops an owner's pastes for a while once it has not answered; the
            # next gesture then starts afresh.
            time.sleep(2.5)
    finally:
        owner.resume()
        owner.release()


def test(t: e2e.Test) -> None:
    t.step("the menu tree window opens; nobody owns the selections")
    owner = Owner()
    owner.release()
    prog, wid, frame, scr = start(t)
    ui.choose(scr, frame, "主演/主演1/歌曲", settle=0)
    mt = MenuTree(t, prog, frame, scr)
    scr.click(mt.text, settle=0)
    prog.wait(lambda: atspi.has_state(mt.text, "focused"), 5, what="the text box to have focus")
    try:
        expected = ""
        for name, target, data, inserted in PAYLOADS:
            t.step(f"payload: {name}")
            owner.offer(target, data)
            for gesture in GESTURES:
                # Qt's own insertion path crashes on a middle click with nobody owning the
                # selection (docs/workarounds.md, paste-guard).
                guarded = (t.fault("paste-guard", "a middle click with no selection owner")
                           if target is None and gesture == "middle click"
                           else contextlib.nullcontext())
                with guarded:
                    if gesture == "middle click":
                        x, y = scr.centre(mt.text, 0.5, 0.8)
                        x11.click(x, y, button=2, settle=0)
                    else:
                        x11.key(gesture, settle=0)
                    expected += inserted
                    # Let the program ask for the payload and answer; then it must still run.
                    time.sleep(0.4)
                    prog.wait(lambda: mt.text_lines() == ([expected] if expected else []), 5,
                              what=f"the text after {gesture} with {name} "
                                   f"(now {mt.text_lines()!r})")
                    t.check(prog.running(), f"{gesture} with {name}: the program runs on")
        t.screenshot("pasted")
    finally:
        owner.release()
    t.check_equal(mt.text_lines(), ["pasted 歌曲 " * 3], "the text box holds three pastes")

    t.step("a key typed right after each paste lands after the pasted text")
    owner.offer("UTF8_STRING", b"then ")
    try:
        for gesture in GESTURES:
            before = "".join(mt.text_lines())
            gesture_now(scr, mt, gesture)
            x11.type_text("k", delay_ms=0, settle=0)
            prog.wait(lambda: added(before, "".join(mt.text_lines()), "then k"), 5,
                      what=f"the paste, then the key, after {gesture} "
                           f"(now {mt.text_lines()!r})")
    finally:
        owner.release()

    # Qt reads another client's selection with the program stopped (selection-without-wait).
    with t.fault("selection-without-wait", "a paste from an owner that has stopped"):
        stopped_owner(t, prog, scr, mt, owner, after_own_copy=False)
    stopped_owner(t, prog, scr, mt, owner, after_own_copy=True)

    t.step("the program goes on: 'none' still lists the labels after the pasted text")
    scr.click(mt.button, settle=0)
    prog.wait(lambda: len(mt.text_lines()) >= 46, 5, what="the list to appear")
    t.check(mt.text_lines()[0].startswith("pasted 歌曲 "), "the list follows the pasted text")
    x11.close(wid)
    t.check_equal(prog.wait_exit(timeout=15), 0, "exit status")


if __name__ == "__main__":
    e2e.main(test)

#!/usr/bin/python3
"""A stand-in for a screen reader that answers the keyboard late: it listens to every key
(press and release, no modifiers) through the AT-SPI registry, answers each after DELAY
seconds, and keeps KEEP for itself (its own command), letting every other key go on. It also
listens to focus events, as a screen reader does, so that the program knows somebody listens.
Prints "listening" once registered, then a line for each key it answered.

usage: slow_listener.py KEEP DELAY
"""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def main() -> None:
    keep, delay = sys.argv[1], float(sys.argv[2])

    def on_key(event) -> bool:
        time.sleep(delay)  # the answer comes late, as a busy screen reader's does
        kept = event.event_string == keep
        kind = "press" if event.type == Atspi.EventType.KEY_PRESSED_EVENT else "release"
        print(f"{kind} {event.event_string}: {'kept' if kept else 'on'}", flush=True)
        return kept

    keys = Atspi.DeviceListener.new(on_key)
    mask = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
    Atspi.register_keystroke_listener(
        keys, None, 0, mask,
        Atspi.KeyListenerSyncType.SYNCHRONOUS | Atspi.KeyListenerSyncType.CANCONSUME)
    focus = Atspi.EventListener.new(lambda event: None)
    focus.register("object:state-changed:focused")
    print("listening", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()

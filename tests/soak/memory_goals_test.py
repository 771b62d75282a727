#!/usr/bin/python3
"""The soak's memory goals as its summary judges them, on made-up minute readings: resident
memory from minute 15 to 60 of one run within 5 % (release build), the heap in use under the
sanitizers within 1 MB; judged only over the whole window, each minute counted, and a goal
missed fails the soak. Needs no display: it only computes."""

from __future__ import annotations

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import x_input_soak  # noqa: E402

MB = 1024  # readings of resident memory are in kB


def soak(sanitizer: bool, rss: dict[int, tuple[int, int]],
         heap: dict[int, tuple[int, int]]) -> x_input_soak.Soak:
    s = x_input_soak.Soak.__new__(x_input_soak.Soak)
    s._sanitizer_build = sanitizer
    s.memory = [(minute, run, kb, 0, 0, 0, 0, 0) for minute, (run, kb) in rss.items()]
    s.heap_bytes = heap
    s.heap_misses = 0
    s.heap_retries = 0
    return s


def minutes(last: int, value, run=lambda m: 1) -> dict[int, tuple[int, int]]:
    return {m: (run(m), value(m)) for m in range(1, last + 1)}


FLAT = minutes(60, lambda m: 46 * MB + m * 10)
# Rises 6 % by minute 40 and falls back: the last minute alone would pass.
BUMP = minutes(60, lambda m: 46 * MB + (int(46 * MB * 0.06) if m == 40 else 0))
# Each case: name, sanitizer build, resident memory, heap in use, texts the summary must
# hold, the goals it must count as missed.
CASES = [
    ("release, flat", False, FLAT, {},
     ["resident memory minute 15 -> 60", "+5 %: met", "read under the sanitizers only"], []),
    ("release, 6 % above minute 15 at minute 40 only", False, BUMP, {},
     ["highest +6.0 % at minute 40", "NOT MET"], ["resident memory goal not met"]),
    ("release, growing", False, minutes(60, lambda m: 40 * MB + m * 100), {},
     ["NOT MET"], ["resident memory goal not met"]),
    ("release, 30 minutes", False, minutes(30, lambda m: 46 * MB + m * 500), {},
     ["minute 15 -> 30", "not judged, the soak ended at minute 30"], []),
    ("release, 3 minutes", False, minutes(3, lambda m: 46 * MB), {},
     ["no reading at minute 15"], []),
    ("release, started again at minute 41", False,
     minutes(60, lambda m: 46 * MB, run=lambda m: 1 if m <= 40 else 2), {},
     ["not judged, the program was started again after minute 40"], []),
    ("sanitizers, heap +0.7 MB, resident +9 %", True,
     minutes(60, lambda m: 140 * MB + m * 280),
     minutes(60, lambda m: 3_000_000 + m * 16_000),
     ["3240000 -> 3960000 bytes, +720000 bytes", "+1048576 bytes: met",
      "read on the release build: NOT MET"], []),
    ("sanitizers, heap +1.1 MB", True, FLAT, minutes(60, lambda m: 3_000_000 + m * 25_000),
     ["+1125000 bytes", "NOT MET"], ["heap in use goal not met"]),
    ("sanitizers, a minute unread", True, FLAT,
     {m: v for m, v in minutes(60, lambda m: 3_000_000).items() if m != 33},
     ["1 minute(s) without a reading: met"], []),
]


def main() -> int:
    failed = 0
    for name, sanitizer, rss, heap, texts, missed in CASES:
        text, got = soak(sanitizer, rss, heap).memory_goals()
        wrong = [t for t in texts if t not in text]
        if wrong or got != missed:
            failed += 1
            print(f"FAIL {name}: {text!r}, missed {got}; expected to hold {wrong}, "
                  f"missed {missed}")
        else:
            print(f"ok   {name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

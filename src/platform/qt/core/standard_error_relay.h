#pragma once
// Descriptor 2 as a pipe of the program's own that never waits, relayed by a thread to the
// standard error the program was given. Private to the platform layer.
//
// The program's own writes never wait (standard_error.h), but the libraries under Qt write to
// descriptor 2 themselves: fontconfig's warnings (a configuration it cannot read, memory short
// under a limit), GLib's, the C library's. Into a full pipe such a write waits for ever, in the
// main thread (fontconfig's while Qt prepares the fonts: the window never appeared). Through
// the relay a write to descriptor 2 only ever waits for a pipe the program itself drains; when
// the standard error given is stuck, the relay's pipe fills and further writes are dropped.

#include "qt_side.h"

#include "standard_error_sink.h"

namespace rt {

// Puts the relay in front of standard error where a write to it can wait (a pipe, a socket, a
// terminal). First thing in the program, before any other thread starts; once in a process.
void relayStandardError();

// Whether descriptor 2 is the relay's pipe now.
bool standardErrorRelayed();

// Waits until the relay has passed on what it holds, for as long as it makes headway and at
// most half a second (the program ends within a second whatever its streams do). On the
// program's ordinary exit (atexit), before an `_exit`, and as a sanitizer ends the program (from
// its crash handler too): async-signal-safe (clock, sleep, the pipe's count).
void passOnStandardError();

// For the ways the program ends without waiting (a signal that ends it, `_exit` in a hurry, an
// abort): passes on what the relay holds at once, without waiting (what the given standard error
// cannot take at once is dropped), and from then on the program's own lines go to the given
// standard error directly. Async-signal-safe.
void endStandardErrorRelay();

// Where the program's own lines go once the relay has ended; null while it runs (or there is
// none). Async-signal-safe.
const Sink* standardErrorAfterRelay();

}  // namespace rt

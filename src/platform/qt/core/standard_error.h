#pragma once
// What the program writes to standard error, its own lines and Qt's messages alike. Private to
// the platform layer.
//
// Standard error may be a pipe that nobody reads (full: a plain write waits for ever), a pipe
// whose reader has gone (a plain write raises SIGPIPE, which ends the program), a terminal that
// is stopped, a socket. None of that may hold the program back or end it: a line that cannot be
// written at once is dropped, whole or in part. What libraries write to descriptor 2 themselves
// goes through the relay (standard_error_relay.h), and so, in order, does all of this.

#include "qt_side.h"

#include <cstddef>

namespace rt {

// Prepares the way to write and routes Qt's messages through it. First thing in the program,
// before any thread starts (again after standard error was changed: tests).
void prepareStandardError();

// Writes one line (printf format; a line break is added), or drops it.
[[gnu::format(printf, 1, 2)]] void sayOnStandardError(const char* format, ...);

// Writes `length` bytes or drops them. Safe inside a signal handler.
void writeToStandardError(const char* text, std::size_t length);

}  // namespace rt

#pragma once
// A descriptor that a write may wait on (a pipe, a terminal, a socket), written so that it never
// does: what it cannot take at once is dropped. For standard_error.cpp and
// standard_error_relay.cpp; every call is async-signal-safe but `sinkFor`.

#include "qt_side.h"

#include <cstddef>

namespace rt {

struct Sink {
  // How a write is kept from waiting.
  enum class Way {
    Write,  // a descriptor of its own that does not wait, or a file (which never waits on anyone)
    Send,   // a socket: each send is told not to wait
    Poll,   // anything else: written only while it takes PIPE_BUF bytes at once
    None,   // nothing to write to
  };
  int fd = -1;
  Way way = Way::None;
  bool own = false;  // `fd` was opened for the sink (closed by `closeSink`)
};

// The way to write to `fd` without waiting. A pipe or a terminal is opened anew, non-blocking:
// the descriptor given stays as it is, for the processes that share it (a shell left with a
// non-blocking terminal fails).
Sink sinkFor(int fd);
void closeSink(Sink& sink);

// Writes `length` bytes or drops what cannot be written at once. A reader that has gone raises
// no SIGPIPE.
void writeOrDrop(const Sink& sink, const char* text, std::size_t length);

}  // namespace rt

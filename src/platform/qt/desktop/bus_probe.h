#pragma once
// Asking a D-Bus daemon, within a time bound, whether it answers. Qt connects to the session bus
// and to the accessibility bus while the first window is made, and waits for as long as a bus
// that accepted the connection takes to answer: a stopped daemon held the program's window back
// for minutes. The program asks first, on a socket of its own, and starts without a bus that
// does not answer in time. It asks through libdbus (which Qt's D-Bus module loads already), on a
// private connection of its own that is closed again.
//
// Only Unix-socket addresses are asked; for any other kind the answer is "answers".

#include "platform/qt/core/qt_side.h"

#include <chrono>
#include <optional>
#include <string>

namespace rt {

struct BusProbe {
  bool answers = false;
  bool timedOut = false;  // it accepted the connection, or took it, but said nothing in time
  std::string why;        // when it does not answer: what went wrong
};

// Connects to the first Unix address of `address` and authenticates, within `bound`.
BusProbe probeBus(const std::string& address, std::chrono::milliseconds bound);

// Asks the session bus at `address` for the accessibility bus's address (org.a11y.Bus
// GetAddress), within `bound`; nothing when the bus does not say.
std::optional<std::string> askAccessibilityBusAddress(const std::string& address,
                                                      std::chrono::milliseconds bound);

}  // namespace rt

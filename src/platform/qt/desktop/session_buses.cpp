#include "session_buses.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "bus_probe.h"
#include "platform/qt/core/core.h"

namespace rt {

namespace {

constexpr std::chrono::milliseconds kBound{1500};
// An address of a kind no D-Bus library connects to: Qt's connection fails at once.
constexpr const char* kLeftOut = "disabled:";

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A bus that takes the connection but does not answer would hold Qt back for as long as it
// hangs; one that refuses it fails fast in Qt too and is left to Qt.
bool leftOut(const BusProbe& probe, const char* variableName, const char* bus,
             const char* consequence) {
  if (probe.answers || !probe.timedOut)
    return false;
  sayOnStandardError("quorvenda: the %s does not answer within %lld ms: starting %s", bus,
                     static_cast<long long>(kBound.count()), consequence);
  setenv(variableName, kLeftOut, 1);
  return true;
}

}  // namespace

void leaveOutSilentBuses() {
  const std::string session = variable("DBUS_SESSION_BUS_ADDRESS");
  if (!session.empty() && session != kLeftOut) {
    if (leftOut(probeBus(session, kBound), "DBUS_SESSION_BUS_ADDRESS", "D-Bus session bus",
                "without it and without accessibility")) {
      // Qt would still find the accessibility bus through the X server.
      setenv("AT_SPI_BUS_ADDRESS", kLeftOut, 1);
      // Nor is there a desktop portal to ask. Qt 6.8.2 and 6.11.2 ask it over the session bus
      // as the platform starts (QGenericUnixServices); over the bus left out, that call's
      // watcher is never freed (LeakSanitizer, seen on 6.8.2). Qt 6.4 has neither the call nor
      // the variable.
      setenv("QT_NO_XDG_DESKTOP_PORTAL", "1", 1);
      return;
    }
  }
  std::string a11y = variable("AT_SPI_BUS_ADDRESS");
  if (a11y.empty() && !session.empty())
    a11y = askAccessibilityBusAddress(session, kBound).value_or("");
  if (a11y.empty() || a11y == kLeftOut)
    return;
  leftOut(probeBus(a11y, kBound), "AT_SPI_BUS_ADDRESS", "accessibility bus",
          "without accessibility");
}

}  // namespace rt

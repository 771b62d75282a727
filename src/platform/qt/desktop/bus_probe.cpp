#include "bus_probe.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <memory>

namespace rt {

namespace {

using Clock = std::chrono::steady_clock;

struct Error {
  Error() { dbus_error_init(&error); }
  ~Error() { dbus_error_free(&error); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  bool isSet() const { return dbus_error_is_set(&error); }
  std::string text() const { return isSet() ? std::string(error.message) : std::string(); }
  DBusError error;
};

struct CloseConnection {
  void operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;

struct UnrefMessage {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// The first Unix address of a D-Bus address list ("unix:path=...,guid=...;..."), as an address
// of its own; empty when the list has none.
std::string firstUnixAddress(const std::string& list) {
  DBusAddressEntry** entries = nullptr;
  int count = 0;
  Error error;
  if (!dbus_parse_address(list.c_str(), &entries, &count, &error.error))
    return {};
  std::string address;
  for (int i = 0; i < count && address.empty(); ++i) {
    if (std::string(dbus_address_entry_get_method(entries[i])) != "unix")
      continue;
    for (const char* key : {"path", "abstract", "guid"}) {
      const char* value = dbus_address_entry_get_value(entries[i], key);
      if (!value)
        continue;
      char* escaped = dbus_address_escape_value(value);
      address += std::string(address.empty() ? "unix:" : ",") + key + "=" + escaped;
      dbus_free(escaped);
    }
    // A Unix entry with neither a path nor an abstract name names no socket to connect to.
    if (address.find("path=") == std::string::npos &&
        address.find("abstract=") == std::string::npos)
      address.clear();
  }
  dbus_address_entries_free(entries);
  return address;
}

// A private connection to a daemon (never the process's shared one, which Qt opens later),
// authenticated within the time left.
class Conversation {
 public:
  explicit Conversation(std::chrono::milliseconds bound) : deadline_(Clock::now() + bound) {}

  std::string why;
  bool timedOut = false;

  bool connectTo(const std::string& address) {
    Error error;
    connection_.reset(dbus_connection_open_private(address.c_str(), &error.error));
    if (!connection_)
      return fail(error.text().empty() ? "cannot connect" : error.text());
    dbus_connection_set_exit_on_disconnect(connection_.get(), FALSE);
    // The authentication runs as the connection is read and written.
    while (!dbus_connection_get_is_authenticated(connection_.get())) {
      if (!dbus_connection_get_is_connected(connection_.get()))
        return fail("it closed the connection");
      const int left = millisecondsLeft();
      if (left <= 0)
        return outOfTime();
      dbus_connection_read_write(connection_.get(), left);
    }
    return true;
  }

  // A method call without arguments, answered within the time left; the reply, or null.
  Message call(const char* destination, const char* path, const char* interface,
               const char* member) {
    Message message(dbus_message_new_method_call(destination, path, interface, member));
    const int left = millisecondsLeft();
    if (!message || left <= 0) {
      outOfTime();
      return nullptr;
    }
    Error error;
    Message reply(dbus_connection_send_with_reply_and_block(connection_.get(), message.get(), left,
                                                            &error.error));
    if (!reply)
      fail(error.text());
    return reply;
  }

 private:
  int millisecondsLeft() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
  }
  bool outOfTime() {
    why = "no answer in time";
    timedOut = true;
    return false;
  }
  bool fail(const std::string& what) {
    why = what;
    return false;
  }

  Clock::time_point deadline_;
  Connection connection_;
};

}  // namespace

BusProbe probeBus(const std::string& address, std::chrono::milliseconds bound) {
  const std::string unixAddress = firstUnixAddress(address);
  if (unixAddress.empty())
    return {true, false, {}};
  Conversation c(bound);
  if (!c.connectTo(unixAddress))
    return {false, c.timedOut, c.why};
  return {true, false, {}};
}

std::optional<std::string> askAccessibilityBusAddress(const std::string& address,
                                                      std::chrono::milliseconds bound) {
  const std::string unixAddress = firstUnixAddress(address);
  Conversation c(bound);
  if (unixAddress.empty() || !c.connectTo(unixAddress))
    return std::nullopt;
  // A message bus takes nothing before Hello.
  if (!c.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello"))
    return std::nullopt;
  Message reply = c.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  const char* text = nullptr;
  Error error;
  if (!reply ||
      !dbus_message_get_args(reply.get(), &error.error, DBUS_TYPE_STRING, &text,
                             DBUS_TYPE_INVALID) ||
      !text || !*text)
    return std::nullopt;
  return std::string(text);
}

}  // namespace rt

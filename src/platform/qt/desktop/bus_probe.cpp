#include "bus_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace rt {

namespace {

using Clock = std::chrono::steady_clock;

// The socket of the first Unix address in a D-Bus address list ("unix:path=...,guid=...;...").
std::optional<sockaddr_un> unixAddressOf(const std::string& list, socklen_t& length) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    const std::string entry = list.substr(start, end - start);
    start = end + 1;
    if (entry.rfind("unix:", 0) != 0)
      continue;
    sockaddr_un socket{};
    socket.sun_family = AF_UNIX;
    std::size_t key = 5;
    while (key < entry.size()) {
      const std::size_t comma = std::min(entry.find(',', key), entry.size());
      const std::string pair = entry.substr(key, comma - key);
      key = comma + 1;
      const bool abstract = pair.rfind("abstract=", 0) == 0;
      if (!abstract && pair.rfind("path=", 0) != 0)
        continue;
      const std::string name = pair.substr(pair.find('=') + 1);
      const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
      if (name.size() + offset >= sizeof socket.sun_path)
        return std::nullopt;
      std::memcpy(socket.sun_path + offset, name.data(), name.size());
      length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() +
                                      (abstract ? 0 : 1));
      return socket;
    }
  }
  return std::nullopt;
}

// One bounded conversation with a daemon.
class Conversation {
 public:
  explicit Conversation(std::chrono::milliseconds bound) : deadline_(Clock::now() + bound) {}
  ~Conversation() {
    if (fd_ >= 0)
      close(fd_);
  }
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  std::string why;
  bool timedOut = false;

  bool connectTo(const std::string& address) {
    socklen_t length = 0;
    std::optional<sockaddr_un> socket = unixAddressOf(address, length);
    if (!socket) {
      why = "no Unix socket in its address";
      return false;
    }
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
      return fail("no socket");
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&*socket), length) != 0) {
      if (errno != EINPROGRESS && errno != EAGAIN)
        return fail("cannot connect");
      if (!wait(POLLOUT))
        return false;
      int error = 0;
      socklen_t size = sizeof error;
      getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
      if (error != 0) {
        errno = error;
        return fail("cannot connect");
      }
    }
    return true;
  }

  // The client's side of the EXTERNAL authentication: the daemon answers "OK <guid>".
  bool authenticate() {
    std::string uid = std::to_string(getuid()), hex;
    for (unsigned char c : uid) {
      static const char kDigits[] = "0123456789abcdef";
      hex += kDigits[c >> 4];
      hex += kDigits[c & 15];
    }
    if (!send(std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n"))
      return false;
    const std::string line = readLine();
    if (line.rfind("OK ", 0) == 0)
      return true;
    if (why.empty())
      why = "it refused the authentication";
    return false;
  }

  bool send(const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        if (!wait(POLLOUT))
          return false;
      } else {
        return fail("the connection closed");
      }
    }
    return true;
  }

  // Reads exactly `count` more bytes into `buffer`.
  bool read(std::string& buffer, std::size_t count) {
    while (count > 0) {
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, std::min(count, sizeof chunk), 0);
      if (n > 0) {
        buffer.append(chunk, static_cast<std::size_t>(n));
        count -= static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        if (!wait(POLLIN))
          return false;
      } else {
        return fail("the connection closed");
      }
    }
    return true;
  }

  std::string readLine() {
    std::string line;
    while (line.size() < 512 && (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n")))
      if (!read(line, 1))
        return {};
    return line;
  }

 private:
  bool wait(short event) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      if (left <= 0) {
        why = "no answer in time";
        timedOut = true;
        return false;
      }
      pollfd p{fd_, event, 0};
      const int ready = poll(&p, 1, static_cast<int>(left));
      if (ready > 0)
        return true;
      if (ready < 0 && errno != EINTR)
        return fail("poll failed");
    }
  }
  bool fail(const char* what) {
    why = std::string(what) + " (" + std::strerror(errno) + ")";
    return false;
  }

  Clock::time_point deadline_;
  int fd_ = -1;
};

// --- The few D-Bus messages asked here (little-endian, no body) ---------------------------

void align(std::string& m, std::size_t to) {
  while (m.size() % to)
    m += '\0';
}
void putU32(std::string& m, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    m += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string methodCall(std::uint32_t serial, const std::string& destination,
                       const std::string& path, const std::string& interface,
                       const std::string& member) {
  std::string m = {'l', 1, 0, 1};
  putU32(m, 0);  // no body
  putU32(m, serial);
  putU32(m, 0);  // the header fields' length, filled in below
  auto field = [&m](char code, char type, const std::string& value) {
    align(m, 8);
    m += code;
    m += '\1';
    m += type;
    m += '\0';
    align(m, 4);
    putU32(m, static_cast<std::uint32_t>(value.size()));
    m += value;
    m += '\0';
  };
  field(1, 'o', path);
  field(2, 's', interface);
  field(3, 's', member);
  field(6, 's', destination);
  const std::uint32_t fields = static_cast<std::uint32_t>(m.size() - 16);
  for (int i = 0; i < 4; ++i)
    m[12 + i] = static_cast<char>((fields >> (8 * i)) & 0xff);
  align(m, 8);
  return m;
}

std::uint32_t getU32(const std::string& m, std::size_t at, bool little) {
  if (at + 4 > m.size())
    return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(m[at + i]));
    v |= byte << (8 * (little ? i : 3 - i));
  }
  return v;
}

struct Reply {
  int type = 0;
  std::uint32_t replySerial = 0;
  std::string firstString;  // the body's first value, when it is a string
};

bool readMessage(Conversation& c, Reply& reply) {
  std::string m;
  if (!c.read(m, 16))
    return false;
  const bool little = m[0] == 'l';
  const std::uint32_t body = getU32(m, 4, little), fields = getU32(m, 12, little);
  if (fields > (1u << 16) || body > (1u << 20))
    return false;
  std::size_t headerEnd = 16 + fields;
  headerEnd += (8 - headerEnd % 8) % 8;
  if (!c.read(m, headerEnd - 16 + body))
    return false;
  reply.type = static_cast<unsigned char>(m[1]);
  // Header fields: (code, signature, value), each 8-aligned; only REPLY_SERIAL (5, 'u') is read.
  std::size_t at = 16;
  while (at + 4 <= 16 + fields) {
    at += (8 - at % 8) % 8;
    const char code = m[at];
    const std::size_t sigLength = static_cast<unsigned char>(m[at + 1]);
    const char type = m[at + 2];
    at += 2 + sigLength + 1;
    if (type == 'u' || type == 's' || type == 'o') {
      at += (4 - at % 4) % 4;
      const std::uint32_t v = getU32(m, at, little);
      if (code == 5 && type == 'u')
        reply.replySerial = v;
      at += 4 + (type == 'u' ? 0 : v + 1);
    } else if (type == 'g') {
      at += 1 + static_cast<unsigned char>(m[at]) + 1;
    } else {
      break;  // a field of another type: nothing more is needed from this header
    }
  }
  if (body >= 4) {
    const std::uint32_t length = getU32(m, headerEnd, little);
    if (headerEnd + 4 + length <= m.size())
      reply.firstString = m.substr(headerEnd + 4, length);
  }
  return true;
}

}  // namespace

BusProbe probeBus(const std::string& address, std::chrono::milliseconds bound) {
  socklen_t length = 0;
  if (!unixAddressOf(address, length))
    return {true, false, {}};
  Conversation c(bound);
  if (!c.connectTo(address) || !c.authenticate())
    return {false, c.timedOut, c.why};
  return {true, false, {}};
}

std::optional<std::string> askAccessibilityBusAddress(const std::string& address,
                                                      std::chrono::milliseconds bound) {
  Conversation c(bound);
  if (!c.connectTo(address) || !c.authenticate() || !c.send("BEGIN\r\n"))
    return std::nullopt;
  if (!c.send(methodCall(1, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "Hello")) ||
      !c.send(methodCall(2, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")))
    return std::nullopt;
  for (int message = 0; message < 16; ++message) {
    Reply reply;
    if (!readMessage(c, reply))
      return std::nullopt;
    if (reply.replySerial != 2)
      continue;  // Hello's reply, or a signal
    if (reply.type == 2 && !reply.firstString.empty())
      return reply.firstString;
    return std::nullopt;  // an error: no accessibility bus
  }
  return std::nullopt;
}

}  // namespace rt

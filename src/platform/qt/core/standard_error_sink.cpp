#include "standard_error_sink.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace rt {

namespace {

ssize_t writeOnce(const Sink& sink, const char* text, std::size_t length) {
  switch (sink.way) {
    case Sink::Way::Write:
      return write(sink.fd, text, length);
    case Sink::Way::Send:
      return send(sink.fd, text, length, MSG_DONTWAIT | MSG_NOSIGNAL);
    case Sink::Way::Poll: {
      pollfd ready{sink.fd, POLLOUT, 0};
      if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) {
        errno = EAGAIN;
        return -1;
      }
      // Up to PIPE_BUF bytes go into a pipe that polls writable without waiting.
      return write(sink.fd, text, std::min<std::size_t>(length, PIPE_BUF));
    }
    case Sink::Way::None:
      break;
  }
  return static_cast<ssize_t>(length);
}

}  // namespace

Sink sinkFor(int fd) {
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0)
    return Sink{};
  if (S_ISSOCK(status.st_mode))
    return Sink{fd, Sink::Way::Send, false};
  if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode))
    return Sink{fd, Sink::Way::Write, false};
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const int own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (own >= 0)
    return Sink{own, Sink::Way::Write, true};
  return Sink{fd, Sink::Way::Poll, false};
}

void closeSink(Sink& sink) {
  if (sink.own)
    close(sink.fd);
  sink = Sink{};
}

void writeOrDrop(const Sink& sink, const char* text, std::size_t length) {
  const int savedErrno = errno;
  // A reader that has gone raises SIGPIPE on this thread: held back here and taken off.
  sigset_t pipeOnly;
  sigset_t previous;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
  sigset_t pending;
  sigpending(&pending);
  const bool pipeWasPending = sigismember(&pending, SIGPIPE) == 1;
  bool broken = false;
  while (length > 0) {
    const ssize_t written = writeOnce(sink, text, length);
    if (written > 0) {
      text += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      broken = written < 0 && errno == EPIPE;
      break;  // full, gone or closed: the rest is dropped
    }
  }
  if (broken && !pipeWasPending) {
    const timespec now{};
    sigtimedwait(&pipeOnly, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = savedErrno;
}

}  // namespace rt

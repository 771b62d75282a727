#include "standard_error.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "address_space.h"
#include "stall_watch.h"

namespace rt {

namespace {

// How a write is kept from waiting.
enum class Way {
  Write,  // a descriptor of its own that does not wait, or a file (which never waits on anyone)
  Send,   // a socket: each send is told not to wait
  Poll,   // anything else: written only while it takes PIPE_BUF bytes at once
  None,   // no standard error
};

// Set before any thread starts, read only afterwards (a signal handler included).
int target = STDERR_FILENO;
Way way = Way::Poll;

ssize_t writeOnce(const char* text, std::size_t length) {
  switch (way) {
    case Way::Write:
      return write(target, text, length);
    case Way::Send:
      return send(target, text, length, MSG_DONTWAIT | MSG_NOSIGNAL);
    case Way::Poll: {
      pollfd ready{target, POLLOUT, 0};
      if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) {
        errno = EAGAIN;
        return -1;
      }
      // Up to PIPE_BUF bytes go into a pipe that polls writable without waiting.
      return write(target, text, std::min<std::size_t>(length, PIPE_BUF));
    }
    case Way::None:
      break;
  }
  return length;
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // As Qt's own handler: a message its pattern leaves out prints nothing.
  const QString line = qFormatLogMessage(type, context, message);
  if (line.isNull())
    return;
  const QByteArray bytes = line.toLocal8Bit() + '\n';
  writeToStandardError(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Qt gives up (and aborts) when it cannot go on: under a limit on the address space that is
  // for want of memory (a library or its platform plugin that could not be mapped), which the
  // program says and ends with status 1, as for every other want of memory.
  if (type == QtFatalMsg && addressSpaceLimited())
    endForWantOfMemory("Qt cannot go on");
  // A thread that could not start may leave the main thread waiting for work it was handed.
  if (addressSpaceLimited() &&
      message.startsWith(QLatin1String("QThread::start: Thread creation error")))
    watchTheMainThreadFromNowOn();
}

}  // namespace

void prepareStandardError() {
  if (target != STDERR_FILENO)
    close(target);  // prepared before (tests): standard error may have changed since
  target = STDERR_FILENO;
  way = Way::Poll;
  struct stat status {};
  if (fstat(STDERR_FILENO, &status) != 0) {
    way = Way::None;
  } else if (S_ISSOCK(status.st_mode)) {
    way = Way::Send;
  } else if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode)) {
    way = Way::Write;
  } else {
    // A pipe or a terminal opened anew, non-blocking: the descriptor it was given stays as it
    // is, for the processes that share it (a shell left with a non-blocking terminal fails).
    const int own = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) {
      target = own;
      way = Way::Write;
    }
  }
  qInstallMessageHandler(onQtMessage);
}

void writeToStandardError(const char* text, std::size_t length) {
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
    const ssize_t written = writeOnce(text, length);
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

void sayOnStandardError(const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
  va_end(arguments);
  if (length < 0)
    return;
  std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 2);
  line[size++] = '\n';
  writeToStandardError(line, size);
}

}  // namespace rt

#include "standard_error_relay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

// The sanitizers' runtime, where the program has one (weak: null otherwise). Its name is the
// runtime's interface.
extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier)
[[gnu::weak]] void __sanitizer_set_death_callback(void (*callback)());
}

namespace rt {

namespace {

// A relay's pipe holds this much when the standard error given is stuck (kernel memory, not
// the address space; the kernel may grant less).
constexpr int kPipeBytes = 1 << 20;
constexpr size_t kThreadStack = size_t{256} << 10;
// How long passing on may wait: in all, and without headway.
constexpr long kPassOnMs = 500;
constexpr long kNoHeadwayMs = 100;

constexpr int kFatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Set before the relay's thread starts, read only afterwards (signal handlers included).
int readEnd = -1;  // the relay's pipe, non-blocking
int given = -1;    // the standard error given (close-on-exec)
Sink givenAtOnce;  // the same, written without waiting
std::atomic<bool> relaying{false};
std::atomic<bool> ended{false};
std::atomic<bool> inHand{false};  // the thread holds bytes it read and has not written yet
std::atomic<std::uint64_t> passedOn{0};
struct sigaction before[NSIG];  // the fatal signals' actions before the relay's
static_assert(std::atomic<bool>::is_always_lock_free &&
                  std::atomic<std::uint64_t>::is_always_lock_free,
              "signal handlers read these");

char buffer[1 << 16];  // the thread's only

// Writes everything, waiting as long as it takes (the relay's thread may wait; SIGPIPE is
// blocked there, so a reader that has gone is an EPIPE). What cannot be written is dropped.
void writeWaiting(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(given, text, length);
    if (written > 0) {
      text += written;
      length -= static_cast<size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      pollfd ready{given, POLLOUT, 0};
      poll(&ready, 1, -1);  // made non-blocking by another process that shares it
    } else {
      return;
    }
  }
}

void* relayLoop(void*) {
  for (;;) {
    pollfd ready{readEnd, POLLIN, 0};
    if (poll(&ready, 1, -1) < 0) {
      if (errno == EINTR)
        continue;
      return nullptr;
    }
    inHand = true;  // before the read: what it takes out of the pipe is counted as held
    const ssize_t got = read(readEnd, buffer, sizeof buffer);
    if (got > 0) {
      writeWaiting(buffer, static_cast<size_t>(got));
      passedOn += static_cast<std::uint64_t>(got);
    }
    inHand = false;
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
      return nullptr;  // every writing end has gone
  }
}

size_t held() {
  int bytes = 0;
  if (ioctl(readEnd, FIONREAD, &bytes) != 0)
    bytes = 0;
  return static_cast<size_t>(bytes) + (inHand ? 1 : 0);
}

long msSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// A fatal signal passes on what the relay holds, then goes on to what it went to before.
void onFatalSignal(int number, siginfo_t* info, void*) {
  const int savedErrno = errno;
  endStandardErrorRelay();
  sigaction(number, &before[number], nullptr);
  // A fault comes again as the handler returns; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0)
    raise(number);
  errno = savedErrno;
}

void passOnAtFatalSignals() {
  for (const int number : kFatalSignals) {
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, &before[number]);
  }
}

// A child gets the standard error the program was given, not the relay's pipe (which the
// relay's thread, not copied by fork, would never drain in it).
void inForkedChild() {
  if (relaying)
    dup2(given, STDERR_FILENO);
}

void passOnAtExit() {
  passOnStandardError();
}

bool startThread() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0)
    return false;
  pthread_attr_setstacksize(&attributes, kThreadStack);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // Every signal blocked in the thread: none of the program's handlers runs there, and a
  // reader that has gone is an EPIPE.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  pthread_t thread{};
  const bool started = pthread_create(&thread, &attributes, relayLoop, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  pthread_attr_destroy(&attributes);
  if (started)
    pthread_setname_np(thread, "stderr relay");
  return started;
}

// No thread to drain a pipe (the address space or the processes limited): descriptor 2 becomes
// a description of the given pipe or terminal of the program's own, opened anew and
// non-blocking. A write that does not fit is then dropped at once, in the program and in a
// child alike, which the relay would not drop while its reader is merely slow; but nothing
// waits. A socket cannot be opened anew, and making its shared description non-blocking would
// change it for every process that shares it: it stays as given.
void withoutThread() {
  Sink own = sinkFor(STDERR_FILENO);
  if (own.own) {
    dup2(own.fd, STDERR_FILENO);
    closeSink(own);
  }
}

using SetDeathCallback = void (*)(void (*)());

// A sanitizer ends the program: what the relay holds (its report among it) goes first.
void onSanitizerEnd() {
  passOnStandardError();
  endStandardErrorRelay();
}

// The sanitizers report to descriptor 2, into the relay, and end the program at once: each is
// asked to pass on what the relay holds first (their report among it). Their report's
// descriptor is left as it is: GCC links each sanitizer's runtime as a library of its own, and
// UBSan's, starting at its first report, sets the common report's descriptor anew and closes
// the one it had (the relay's thread then wrote to a closed descriptor, and would write to
// whatever took its number). Each runtime's own copy of the death callback is found in the
// library already loaded (nothing is loaded here).
void askSanitizersToPassOn() {
  if (__sanitizer_set_death_callback)
    __sanitizer_set_death_callback(onSanitizerEnd);
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "san.so") == nullptr)
          return 0;
        void* runtime = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
        if (runtime == nullptr)
          return 0;
        if (const auto setDeathCallback = reinterpret_cast<SetDeathCallback>(
                dlsym(runtime, "__sanitizer_set_death_callback")))
          setDeathCallback(onSanitizerEnd);
        dlclose(runtime);
        return 0;
      },
      nullptr);
}

}  // namespace

void relayStandardError() {
  static bool tried = false;
  if (tried)
    return;
  tried = true;
  struct stat status {};
  if (fstat(STDERR_FILENO, &status) != 0)
    return;
  const bool canWait = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) ||
                       (S_ISCHR(status.st_mode) && isatty(STDERR_FILENO));
  if (!canWait)
    return;  // a file, a device that never waits: written as it is
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    return withoutThread();
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  fcntl(ends[1], F_SETPIPE_SZ, kPipeBytes);
  given = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  readEnd = ends[0];
  if (given >= 0)
    givenAtOnce = sinkFor(given);
  if (given < 0 || !startThread()) {
    close(ends[0]);
    close(ends[1]);
    if (given >= 0) {
      closeSink(givenAtOnce);
      close(given);
    }
    readEnd = given = -1;
    return withoutThread();
  }
  // Descriptor 2 itself is inherited (dup2 leaves it open across exec), for children started
  // without fork's handlers (posix_spawn, vfork): they write into the relay while it runs.
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
  relaying = true;
  askSanitizersToPassOn();
  passOnAtFatalSignals();
  pthread_atfork(nullptr, nullptr, inForkedChild);
  std::atexit(passOnAtExit);
}

bool standardErrorRelayed() {
  return relaying;
}

void passOnStandardError() {
  if (!relaying)
    return;  // (once ended, the thread still passes on what libraries write)
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  timespec headway = start;
  std::uint64_t seen = passedOn;
  while (held() > 0) {
    if (passedOn != seen) {
      seen = passedOn;
      clock_gettime(CLOCK_MONOTONIC, &headway);
    }
    if (msSince(start) >= kPassOnMs || msSince(headway) >= kNoHeadwayMs)
      return;
    const timespec step{0, 1000000};
    nanosleep(&step, nullptr);
  }
}

void endStandardErrorRelay() {
  if (!relaying)
    return;
  ended = true;  // each call passes on what is held (a crash, then a sanitizer's report of it)
  // Whatever the thread has not taken yet; it may still be writing what it took, so the last
  // lines can come out of order here (the program is ending).
  char text[4096];
  for (int i = 0; i < kPipeBytes / static_cast<int>(sizeof text); ++i) {
    const ssize_t got = read(readEnd, text, sizeof text);
    if (got <= 0)
      break;
    writeOrDrop(givenAtOnce, text, static_cast<size_t>(got));
  }
}

const Sink* standardErrorAfterRelay() {
  return ended ? &givenAtOnce : nullptr;
}

}  // namespace rt

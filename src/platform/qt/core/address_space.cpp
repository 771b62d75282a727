#include "address_space.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "standard_error.h"
#include "standard_error_relay.h"

namespace rt {

namespace {
// Enough for every thread of Qt's and the program's (the X connection's reader, D-Bus, the
// painting threads, a call to the print server).
constexpr size_t kThreadStack = size_t{1} << 20;
// A crash under the limit with less room than this left is taken for an allocation that failed
// and that the library asking for it did not check.
constexpr size_t kRoomLeftWhenShort = size_t{32} << 20;

// Room for the crash handler when the stack itself could not grow.
alignas(16) char crashStack[64 * 1024];

// The address space in use, from /proc/self/statm; 0 when it cannot be read. Async-signal-safe.
size_t addressSpaceInUse() {
  const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (file < 0)
    return 0;
  char text[64];
  const ssize_t length = read(file, text, sizeof text - 1);
  close(file);
  size_t pages = 0;
  for (ssize_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
    pages = pages * 10 + static_cast<size_t>(text[i] - '0');
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Libraries under Qt do not all check what they allocate: fontconfig, short of memory while
// Qt loads a font, reads through the null it got (seen under a 96 MB limit with Qt 6.11.2).
// Under a limit, a crash with the address space all but full is said as want of memory; any
// other crash stays a crash.
void onCrashUnderLimit(int signal) {
  rlimit limit{};
  const size_t inUse = addressSpaceInUse();
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && inUse > 0 &&
      inUse + kRoomLeftWhenShort > limit.rlim_cur)
    endForWantOfMemory("a library failed");
  endStandardErrorRelay();  // what was said before the crash, before it ends the program
  std::raise(signal);       // the handler is reset: the crash goes on as it came, once this returns
}

void sayCrashesForWantOfMemory() {
  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = onCrashUnderLimit;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
}

}  // namespace

bool addressSpaceLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

void endForWantOfMemory(const char* what) {
  // Async-signal-safe: no formatting by the C library, no allocation.
  endStandardErrorRelay();  // nothing waits for the relay: _exit below
  const auto say = [](const char* text) { writeToStandardError(text, std::strlen(text)); };
  say("quorvenda: ");
  say(what);
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    char digits[24];
    char* first = digits + sizeof digits;
    *--first = '\0';
    auto megabytes = limit.rlim_cur >> 20;
    do {
      *--first = static_cast<char>('0' + megabytes % 10);
      megabytes /= 10;
    } while (megabytes > 0);
    say(": not enough memory (the address space is limited to ");
    say(first);
    say(" MB): ending\n");
  } else {
    say(": not enough memory: ending\n");
  }
  _exit(1);
}

namespace {

void onAllocationFailed() {
  endForWantOfMemory("an allocation failed");
}

// Qt is not exception-safe: an exception that leaves an event handler leaves Qt's state as it
// was mid-way, and Qt's event loop catches it only to warn and throw it on. Memory that runs
// out is said and ends the program; anything else uncaught is said, then ends it as before.
[[noreturn]] void onUncaught() {
  const auto say = [](const char* text) { writeToStandardError(text, std::strlen(text)); };
  if (const std::exception_ptr uncaught = std::current_exception()) {
    try {
      std::rethrow_exception(uncaught);
    } catch (const std::bad_alloc&) {
      endForWantOfMemory("memory ran out");
    } catch (const std::exception& error) {
      say("quorvenda: uncaught exception: ");
      say(error.what());
      say("\n");
    } catch (...) {
      say("quorvenda: uncaught exception\n");
    }
  }
  std::abort();
}

}  // namespace

void endWhenMemoryRunsOut() {
  std::set_new_handler(onAllocationFailed);
  std::set_terminate(onUncaught);
}

// The program itself needs about 150 MB of address space: its libraries and fonts (110 MB)
// and a heap of a few tens. Around that, the C library reserves much more that it never uses:
// an arena of 64 MB for each thread that allocates (nine threads: 590 MB) and a stack of
// 8 MB for each (the stack limit's size). Under a limit of 192 to 256 MB those reservations
// took the rest: a thread could not start ("QThread::start: Thread creation error", after
// which the painter waited for ever for work handed to it), or the window's image could not be
// mapped ("failed to mmap segment from X server") and the frame stayed black. Under a limit,
// then, one arena serves every thread and a thread's stack is 1 MB; and the window's image is
// the program's own memory rather than a segment shared with the X server, which Qt maps
// anew at each resize of a window (QT_XCB_NO_MITSHM, Qt 6.4 and later). A crash with the
// space all but full is said as want of memory (onCrashUnderLimit).
void fitAddressSpaceLimit() {
  if (!addressSpaceLimited())
    return;
  mallopt(M_ARENA_MAX, 1);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    if (pthread_attr_setstacksize(&attributes, kThreadStack) == 0)
      pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
  }
  setenv("QT_XCB_NO_MITSHM", "1", 0);
  sayCrashesForWantOfMemory();
}

}  // namespace rt

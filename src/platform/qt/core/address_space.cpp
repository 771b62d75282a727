#include "address_space.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "standard_error.h"

namespace rt {

namespace {
// Enough for every thread of Qt's and the program's (the X connection's reader, D-Bus, the
// painting threads, a call to the print server).
constexpr size_t kThreadStack = size_t{1} << 20;
}  // namespace

bool addressSpaceLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

void endForWantOfMemory(const char* what) {
  // Async-signal-safe: no formatting by the C library, no allocation.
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
// anew at each resize of a window (QT_XCB_NO_MITSHM, Qt 6.4 and later).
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
}

}  // namespace rt

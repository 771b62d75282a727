#include "stall_watch.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>

#include "address_space.h"

namespace rt {

namespace {

// The main thread beats every kBeatMs from its event loop, and each beat puts the watch's look
// off by kQuietMs. When it looks, a main thread that has used less than kBusyPercent of a
// processor since and is not running now waits: ended. One that runs is working (a long script,
// a large paste, a thousand sheets closing as the program ends) however long it takes; the watch
// looks again every kCheckMs while it does. A main thread may also wait a while for good reason
// outside its event loop: Qt's own wait for another program's clipboard, up to 5 s (Qt's xcb
// clipboard, in a Qt dialog's line edit), sleeping.
constexpr int kBeatMs = 500;
constexpr int kQuietMs = 6000;
constexpr int kCheckMs = 500;
constexpr int kBusyPercent = 5;

// Taken as the program's statics are made, on its main thread.
const pthread_t mainThread = pthread_self();

std::atomic<bool> watching{false};
timer_t watch{};
clockid_t mainCpu{};
// When the watch was last put off, to when, and the main thread's processor time then.
std::atomic<std::int64_t> armedAtMs{0};
std::atomic<std::int64_t> dueAtMs{0};
std::atomic<std::int64_t> cpuWhenArmedMs{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the signal handler reads them");

std::int64_t msOf(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// Whether the main thread is running or ready to run (its state in /proc). Async-signal-safe.
bool mainThreadRuns() {
  char path[48] = "/proc/self/task/";
  char digits[16];
  int length = 0;
  for (pid_t id = getpid(); id > 0 && length < 15; id /= 10)
    digits[length++] = static_cast<char>('0' + id % 10);
  char* end = path + 16;
  while (length > 0)
    *end++ = digits[--length];
  for (const char* tail = "/stat"; *tail; ++tail)
    *end++ = *tail;
  *end = '\0';
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0)
    return false;
  char text[256];
  const ssize_t got = read(file, text, sizeof text - 1);
  close(file);
  // "pid (name) S ...": the state follows the last ')'.
  ssize_t state = -1;
  for (ssize_t i = 0; i < got; ++i)
    if (text[i] == ')')
      state = i + 2;
  return state > 0 && state < got && text[state] == 'R';
}

// Async-signal-safe: the beat calls it on the main thread, the handler on any.
void lookIn(int ms) {
  const std::int64_t now = msOf(CLOCK_MONOTONIC);
  cpuWhenArmedMs = msOf(mainCpu);
  armedAtMs = now;
  dueAtMs = now + ms;
  itimerspec when{};
  when.it_value.tv_sec = ms / 1000;
  when.it_value.tv_nsec = long{ms % 1000} * 1000000;
  timer_settime(watch, 0, &when, nullptr);
}

void onLook(int) {
  const std::int64_t now = msOf(CLOCK_MONOTONIC);
  // A look that comes late: the program was stopped (SIGSTOP) or starved of a processor, and
  // the main thread had no chance to beat either. It starts over.
  if (now - dueAtMs > kCheckMs)
    return lookIn(kQuietMs);
  const std::int64_t used = msOf(mainCpu) - cpuWhenArmedMs;
  const std::int64_t quiet = now - armedAtMs;
  // (A handler that runs on the main thread finds it running: itself.)
  const bool runs = !pthread_equal(pthread_self(), mainThread) && mainThreadRuns();
  if (used * 100 >= kBusyPercent * quiet || runs)
    return lookIn(kCheckMs);
  endForWantOfMemory("a thread could not start, and the program stopped answering");
}

}  // namespace

// Qt hands work to a pool's thread as it starts it; a thread that cannot start leaves that work
// undone and whoever waits for it waits for ever: the raster painter in the main thread, on
// Qt 6.11.2 through a pool of Qt's own that the program cannot reach (painting_threads.cpp keeps
// the global one's threads). What waits cannot be told apart from outside but by what it does:
// the main thread shows it is alive by a beat from its event loop, and a main thread without a
// beat that uses no processor is waiting; one that uses it is working.
void watchTheMainThreadFromNowOn() {
  if (watching.exchange(true))
    return;
  if (pthread_getcpuclockid(mainThread, &mainCpu) != 0)
    return;
  struct sigaction action {};
  action.sa_handler = onLook;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGRTMIN + 1, &action, nullptr);
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGRTMIN + 1;
  if (timer_create(CLOCK_MONOTONIC, &event, &watch) != 0)
    return;
  lookIn(kQuietMs);
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        app,
        [app] {
          auto* beats = new QTimer(app);
          QObject::connect(beats, &QTimer::timeout, [] { lookIn(kQuietMs); });
          beats->start(kBeatMs);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace rt

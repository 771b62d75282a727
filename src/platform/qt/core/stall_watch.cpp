#include "stall_watch.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <ctime>

#include "address_space.h"

namespace rt {

namespace {

// The main thread comes back to its event loop many times a second; a paint, a layout or a
// script on a loaded machine takes well under this.
constexpr int kAnswerSeconds = 10;
constexpr int kBeatMs = 1000;

std::atomic<bool> watching{false};
timer_t watch{};

void onMainThreadSilent(int) {
  endForWantOfMemory("a thread could not start, and the program stopped answering");
}

void arm() {
  itimerspec when{};
  when.it_value.tv_sec = kAnswerSeconds;
  timer_settime(watch, 0, &when, nullptr);
}

}  // namespace

// Qt hands work to a pool's thread as it starts it; a thread that cannot start leaves that work
// undone and whoever waits for it waits for ever: the raster painter in the main thread, on
// Qt 6.11.2 through a pool of Qt's own that the program cannot reach (painting_threads.cpp keeps
// the global one's threads). What waits cannot be told apart from outside, so the main thread
// shows it is alive by a beat that puts the deadline off; without the beat it ends.
void watchTheMainThreadFromNowOn() {
  if (watching.exchange(true))
    return;
  struct sigaction action {};
  action.sa_handler = onMainThreadSilent;
  sigemptyset(&action.sa_mask);
  sigaction(SIGRTMIN + 1, &action, nullptr);
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGRTMIN + 1;
  if (timer_create(CLOCK_MONOTONIC, &event, &watch) != 0)
    return;
  arm();
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        app,
        [app] {
          auto* beat = new QTimer(app);
          QObject::connect(beat, &QTimer::timeout, [] { arm(); });
          beat->start(kBeatMs);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace rt

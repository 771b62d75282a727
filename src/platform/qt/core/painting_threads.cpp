#include "painting_threads.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>
#include <algorithm>
#include <memory>

#include "workarounds.h"

namespace rt {

namespace {

PaintingThreads started;
bool startedOnce = false;

// Each painting thread, while the start counts them, waits here until all have come or the
// time is up.
struct Gate {
  QMutex mutex;
  QWaitCondition changed;
  int arrived = 0;
  bool open = false;
};

// A thread that starts shows up within milliseconds; one that could not start never does.
constexpr int kArrivalMs = 3000;

}  // namespace

// The raster painter splits large fills (the client area's background, scroll bar grooves)
// and image conversions over the global thread pool, and waits for the pieces.
//
// How many: the pool grows to one thread a processor by itself. A few threads split a fill as
// well as many: half the processors, between 4 and 8, and never more than the machine has.
//
// For the whole run: the pool ends each thread after 30 s without work and starts new ones as
// work comes (18 a minute while sheets were opened, arranged and closed), and Qt's pool hands a
// piece of work to a thread as it starts it: when the thread cannot start (short of memory:
// "QThread::start: Thread creation error") that piece never runs and the painter waits for it
// for ever (QThreadPoolPrivate::startThread, Qt 6.4 to 6.11). So every thread starts here, at
// once, and is kept; the pool never grows past them, so it never starts another. (Qt 6.11's
// painter splits its work over a pool of Qt's own, which this does not reach: stall_watch.h.)
// A thread that could not start still counts in the pool's size; the others do its share.
void startPaintingThreads() {
  if (startedOnce)
    return;
  startedOnce = true;
  QThreadPool* pool = QThreadPool::globalInstance();
  const int ideal = pool->maxThreadCount();
  const int count = ideal > 4 ? std::clamp(ideal / 2, 4, 8) : std::max(ideal, 1);
  pool->setMaxThreadCount(count);
  if (!workaroundOn(Workaround::PaintingThreadsKept)) {
    started.running = count;  // as far as anyone can tell
    return;
  }
  pool->setExpiryTimeout(-1);
  auto gate = std::make_shared<Gate>();
  for (int i = 0; i < count; ++i) {
    pool->start([gate] {
      QMutexLocker lock(&gate->mutex);
      ++gate->arrived;
      gate->changed.wakeAll();
      while (!gate->open)
        gate->changed.wait(&gate->mutex);
    });
  }
  QMutexLocker lock(&gate->mutex);
  const QDeadlineTimer deadline(kArrivalMs);
  while (gate->arrived < count && gate->changed.wait(&gate->mutex, deadline)) {
  }
  started.running = gate->arrived;
  started.failed = count - gate->arrived;
  gate->open = true;
  gate->changed.wakeAll();
}

PaintingThreads paintingThreads() {
  return started;
}

}  // namespace rt

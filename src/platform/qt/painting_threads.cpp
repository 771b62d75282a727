#include "painting_threads.h"

#include <QThreadPool>
#include <algorithm>

namespace rt {

// The raster painter splits large fills (the client area's background, scroll bar grooves)
// and image conversions over the global thread pool. Left as it is, the pool grows to one
// thread a processor and ends each after 30 s without work, so a user who works steadily
// sees the program start a new thread every few seconds (18 a minute while sheets were
// opened, arranged and closed), each with a new stack to map and touch. A few threads
// split a fill as well as many: the pool is held at half the processors, between 4 and 8
// (never raised above what the machine has), and the threads it starts stay.
void keepPaintingThreads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  if (const int ideal = pool->maxThreadCount(); ideal > 4)
    pool->setMaxThreadCount(std::clamp(ideal / 2, 4, 8));
  pool->setExpiryTimeout(-1);
}

}  // namespace rt

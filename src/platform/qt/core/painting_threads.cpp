#include "painting_threads.h"

#include <QThreadPool>
#include <algorithm>

namespace rt {

// The raster painter splits large fills (the client area's background, scroll bar grooves)
// and image conversions over the global thread pool, which grows to one thread a processor
// and ends each after 30 s without work. On a machine with many processors, steady use kept
// a dozen threads and started new ones all the time (18 a minute while sheets were opened,
// arranged and closed), each with a new stack. A few threads split a fill as well as many:
// the pool is held at half the processors, between 4 and 8, and never raised above what the
// machine has.
void limitPaintingThreads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  if (const int ideal = pool->maxThreadCount(); ideal > 4)
    pool->setMaxThreadCount(std::clamp(ideal / 2, 4, 8));
}

}  // namespace rt

// Hands the global thread pool a few pieces of work once no new thread fits in the address
// space (a limit just above what the process maps): exit status 0 when every piece ran within
// 3 s, 1 when some never ran. With the painting threads started and kept (painting_threads.h)
// the pieces go to threads that run already; without them (QV_WORKAROUNDS_OFF=
// painting-threads-kept) the pool starts threads for them, which cannot start, and Qt's pool
// loses the pieces it gave them. Ends without Qt's teardown, which would wait for them for good.

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
#include <atomic>
#include <cstdio>

#include "platform/qt/testing.h"

namespace {

// The address space the process maps now, in bytes (/proc/self/statm: pages).
long long mapped() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly))
    return -1;
  return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  rt::startPaintingThreads();
  QThreadPool* pool = QThreadPool::globalInstance();
  const int pieces = pool->maxThreadCount();
  const long long now = mapped();
  // Room for small allocations, none for a thread's stack (8 MB by default).
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(now + (2 << 20));
  if (now <= 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
    std::fprintf(stderr, "no limit set\n");
    _exit(2);
  }
  std::atomic<int> ran = 0;
  for (int i = 0; i < pieces; ++i)
    pool->start([&ran] { ++ran; });
  pool->waitForDone(3000);
  std::printf("%d of %d pieces ran\n", ran.load(), pieces);
  std::fflush(stdout);
  _exit(ran.load() == pieces ? 0 : 1);
}

// Descriptor 2 relayed to the standard error given: whatever writes to it (the program, Qt, a
// library with a plain write), nothing waits when the standard error given is stuck, and nothing
// is lost or reordered while it is read. Each case runs in a process of its own (this program
// again, QV_RELAY_CASE naming the case), since the relay starts once in a process.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/qt/testing.h"

extern char** environ;

namespace {

constexpr int kLines = 2000;  // three lines each: more than a pipe holds
constexpr std::size_t kLastBytes = 200000;

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// ---- the cases, in the child (descriptor 2 is the standard error given) ----

void start() {
  rt::relayStandardError();
  rt::prepareStandardError();
}

// The program's lines, Qt's and a library's (stdio's unbuffered stderr: a plain write).
void writeLines() {
  for (int i = 0; i < kLines; ++i) {
    rt::sayOnStandardError("own %d", i);
    qWarning("qt %d", i);
    std::fprintf(stderr, "library %d\n", i);
  }
}

int runCase(const std::string& name) {
  alarm(20);  // a case that waits for ever fails rather than holds the test
  if (name == "lines") {
    start();
    writeLines();
    // Much at once just before the end, which the relay still holds as the program exits.
    const std::string last = "last " + std::string(kLastBytes, 'x') + "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, last.data(), last.size());
    return 0;  // exit passes on what is held
  }
  if (name == "abort") {
    start();
    writeLines();
    std::abort();
  }
  if (name == "second-signal") {
    start();
    static int argc = 1;
    static char name0[] = "relay";
    static char* argv[] = {name0, nullptr};
    QApplication app(argc, argv);
    rt::installQuitOnSignals();
    writeLines();
    raise(SIGTERM);
    raise(SIGTERM);  // ends it at once
    return 3;
  }
  if (name == "stuck") {
    start();
    QElapsedTimer clock;
    clock.start();
    const std::string block(4096, 'x');
    for (int i = 0; i < 1000; ++i) {
      [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, block.data(), block.size());
      std::fprintf(stderr, "library %d\n", i);
      rt::sayOnStandardError("own %d", i);
      qWarning("qt %d", i);
    }
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    std::fflush(stdout);
    return 0;
  }
  if (name == "forked") {
    struct stat given {};
    fstat(STDERR_FILENO, &given);
    start();
    const pid_t child = fork();
    if (child == 0) {
      struct stat now {};
      fstat(STDERR_FILENO, &now);
      _exit(now.st_ino == given.st_ino && now.st_dev == given.st_dev ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
  }
  if (name == "no-thread") {
    // Room for nothing more: the relay's thread cannot start.
    char text[64] = {};
    const int statm = open("/proc/self/statm", O_RDONLY);
    [[maybe_unused]] const ssize_t got = read(statm, text, sizeof text - 1);
    close(statm);
    const rlim_t inUse = std::strtoull(text, nullptr, 10) * static_cast<rlim_t>(getpagesize());
    const rlimit limit{inUse + (64 << 10), inUse + (64 << 10)};
    setrlimit(RLIMIT_AS, &limit);
    start();
    if (rt::standardErrorRelayed())
      return 4;  // the thread started after all: the case shows nothing
    if ((fcntl(STDERR_FILENO, F_GETFL) & O_NONBLOCK) == 0)
      return 5;
    static char block[1 << 16];
    for (int i = 0; i < 16; ++i)
      [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, block, sizeof block);
    return 0;
  }
  if (name == "sanitizer-report") {
    start();
    std::fprintf(stderr, "before the report\n");
    static int* volatile freed;  // volatile: the compiler does not see the use after free
    freed = new int[4];
    delete[] freed;
    return freed[1];
  }
  if (name == "sanitizer-crash") {
    start();
    std::fprintf(stderr, "before the report\n");
    static int* volatile nowhere = reinterpret_cast<int*>(16);
    *nowhere = 1;  // the sanitizer's own crash handler, after the relay's
    return 0;
  }
  if (name == "sanitizer-undefined") {
    start();
    std::fprintf(stderr, "before the report\n");
    static int* volatile none = nullptr;
    *none = 1;  // reported by UBSan, whose runtime is a library of its own (GCC)
    return 0;
  }
  return 99;
}

// ---- the parent ----

enum class Given { Read, Full, ReaderGone };

struct Outcome {
  int status = -1;    // as waitpid gives it
  std::string given;  // what arrived at the standard error given (Read)
  std::string out;    // the case's standard output
  qint64 ms = 0;      // from start to end
};

// `readAfterMs`: the reader of the standard error given starts so late (a slow reader).
Outcome run(const char* name, Given kind, int* givenWriteEnd = nullptr, int readAfterMs = 0) {
  int err[2];
  int out[2];
  if (pipe2(err, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    qFatal("no pipe");
  if (kind == Given::Full) {
    fcntl(err[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(err[1], block.data(), block.size()) > 0) {
    }
    while (write(err[1], "x", 1) > 0) {
    }
    fcntl(err[1], F_SETFL, 0);  // given as a shell gives it: blocking
  }
  if (kind == Given::ReaderGone) {
    close(err[0]);
    err[0] = -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  setenv("QV_RELAY_CASE", name, 1);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  QElapsedTimer clock;
  clock.start();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  unsetenv("QV_RELAY_CASE");
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Outcome outcome;
  if (spawned != 0)
    qFatal("no child: %s", std::strerror(spawned));
  if (givenWriteEnd)
    *givenWriteEnd = err[1];
  else
    close(err[1]);
  std::thread reader;
  if (kind == Given::Read) {
    reader = std::thread([&outcome, fd = err[0], readAfterMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(readAfterMs));
      char buffer[65536];
      for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        outcome.given.append(buffer, static_cast<std::size_t>(n));
    });
  }
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    outcome.out.append(buffer, static_cast<std::size_t>(n));
  waitpid(pid, &outcome.status, 0);
  outcome.ms = clock.elapsed();
  if (reader.joinable())
    reader.join();  // the end of the given pipe: the child and whatever it left behind are gone
  close(out[0]);
  if (err[0] >= 0)
    close(err[0]);
  return outcome;
}

// Every line written by writeLines, in order: own, qt, library for each number; then the last
// one, where there is one.
std::string expectedLines(bool last) {
  std::string text;
  for (int i = 0; i < kLines; ++i)
    text += "own " + std::to_string(i) + "\nqt " + std::to_string(i) + "\nlibrary " +
            std::to_string(i) + "\n";
  if (last)
    text += "last " + std::string(kLastBytes, 'x') + "\n";
  return text;
}

QByteArray describe(const Outcome& o) {
  return QByteArray("status ") + QByteArray::number(o.status) + ", " + QByteArray::number(o.ms) +
         " ms, " + QByteArray::number(qsizetype(o.given.size())) +
         " bytes given; out: " + QByteArray::fromStdString(o.out.substr(0, 200));
}

}  // namespace

class TestStandardErrorRelay : public QObject {
  Q_OBJECT

 private slots:
  // Read as it comes: every line arrives whole and in order, however the program ends. On its
  // exit the relay holds much still, its reader a little late.
  void everyLineArrivesInOrder_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("signal");  // what ends it; 0: exit status 0
    QTest::addColumn<int>("readAfterMs");
    QTest::newRow("exit") << QByteArray("lines") << 0 << 50;
    QTest::newRow("abort") << QByteArray("abort") << int(SIGABRT) << 0;
    QTest::newRow("a second signal") << QByteArray("second-signal") << int(SIGTERM) << 0;
  }
  void everyLineArrivesInOrder() {
    QFETCH(QByteArray, name);
    QFETCH(int, signal);
    QFETCH(int, readAfterMs);
    const Outcome o = run(name.constData(), Given::Read, nullptr, readAfterMs);
    if (signal == 0)
      QVERIFY2(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0, describe(o));
    else
      QVERIFY2(WIFSIGNALED(o.status) && WTERMSIG(o.status) == signal, describe(o));
    std::string lines;  // the case's lines, without the program's words about the signal or Qt's
    for (std::size_t at = 0; at < o.given.size();) {
      const std::size_t end = o.given.find('\n', at);
      const std::string line = o.given.substr(at, end == std::string::npos ? end : end - at + 1);
      for (const char* start : {"own ", "qt ", "library ", "last "})
        if (line.rfind(start, 0) == 0)
          lines += line;
      at = end == std::string::npos ? o.given.size() : end + 1;
    }
    const std::string expected = expectedLines(signal == 0);
    QVERIFY2(lines == expected, describe(o) + ": " + QByteArray::number(qsizetype(lines.size())) +
                                    " bytes of lines, " +
                                    QByteArray::number(qsizetype(expected.size())) + " expected");
  }

  // Nobody reads the standard error given, or its reader has gone: every write returns at once,
  // no SIGPIPE ends the program, and its exit does not wait for the relay.
  void aStuckStandardErrorHoldsNothingBack_data() {
    QTest::addColumn<bool>("readerGone");
    QTest::newRow("full, nobody reads") << false;
    QTest::newRow("reader gone") << true;
  }
  void aStuckStandardErrorHoldsNothingBack() {
    QFETCH(bool, readerGone);
    const Outcome o = run("stuck", readerGone ? Given::ReaderGone : Given::Full);
    QVERIFY2(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0, describe(o));
    QVERIFY2(std::atoll(o.out.c_str()) < 1000, describe(o));  // 4 MB and 3,000 lines written
    QVERIFY2(o.ms < 3000, describe(o));                       // and the exit
  }

  // A forked child writes to the standard error given, not into the relay (whose thread it has
  // not).
  void aForkedChildGetsTheStandardErrorGiven() {
    const Outcome o = run("forked", Given::Read);
    QVERIFY2(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0, describe(o));
  }

  // No thread can start: descriptor 2 is made a non-blocking description of the program's own
  // (a full pipe then waits no more), and the one given stays blocking for its other holders.
  void withoutAThreadNothingWaitsEither() {
    if (sanitized())
      QSKIP("the sanitizers' runtime needs room of its own to start a thread");
    int givenWriteEnd = -1;
    const Outcome o = run("no-thread", Given::Full, &givenWriteEnd);
    const int flags = fcntl(givenWriteEnd, F_GETFL);
    close(givenWriteEnd);
    QVERIFY2(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0, describe(o));
    QVERIFY2(o.ms < 3000, describe(o));
    QCOMPARE(flags & O_NONBLOCK, 0);
  }

  // A sanitizer's report reaches the standard error given, the lines before it too; also for a
  // crash, which the relay's handler passes on to the sanitizer's.
  void aSanitizerReportArrives_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("report");
    QTest::newRow("use after free")
        << QByteArray("sanitizer-report") << QByteArray("heap-use-after-free");
    QTest::newRow("crash") << QByteArray("sanitizer-crash")
                           << QByteArray("SEGV on unknown address");
    QTest::newRow("undefined behaviour")
        << QByteArray("sanitizer-undefined") << QByteArray("runtime error: store to null pointer");
  }
  void aSanitizerReportArrives() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, report);
    if (!sanitized())
      QSKIP("not a sanitizer build");
    const Outcome o = run(name.constData(), Given::Read);
    QVERIFY2(o.given.find("before the report\n") != std::string::npos, describe(o));
    QVERIFY2(o.given.find(report.toStdString()) != std::string::npos, describe(o));
  }
};

int main(int argc, char** argv) {
  if (const char* name = std::getenv("QV_RELAY_CASE"))
    return runCase(name);
  TestStandardErrorRelay test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "test_standard_error_relay.moc"

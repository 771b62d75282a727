// Memory that runs out ends the program with status 1, saying so on standard error, wherever it
// runs out: never an abort. Each case runs in a process of its own (this binary, started again
// with the case's name), as the program runs: standard error prepared, the handlers installed.

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/qt/testing.h"
#include "platform/runtime_error.h"

namespace {

constexpr const char* kCase = "QV_MEMORY_CASE";

bool underSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

char* volatile kept = nullptr;

std::size_t addressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The cases, run in the child. Each either ends the process or returns.
void runCase(const QByteArray& name, QApplication& app) {
  if (name == "event") {
    QTimer::singleShot(0, [] { throw std::bad_alloc(); });
    app.exec();
  } else if (name == "script") {
    rt::runScript("w_sheet", "clicked", [] { throw std::bad_alloc(); });
  } else if (name == "thread") {
    std::thread([] { throw std::bad_alloc(); }).join();
  } else if (name == "allocation") {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    // Room for what runs, none for a gigabyte more.
    limit.rlim_cur = size_t{512} << 20;
    setrlimit(RLIMIT_AS, &limit);
    volatile std::size_t size = std::size_t{1} << 30;
    kept = new char[size];  // kept where the compiler cannot leave the allocation out
    kept[0] = 1;
  } else if (name == "crash, the space full" || name == "crash, room left") {
    const bool full = name == "crash, the space full";
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = addressSpaceInUse() + (full ? std::size_t{8} << 20 : std::size_t{1} << 30);
    setrlimit(RLIMIT_AS, &limit);
    rt::fitAddressSpaceLimit();
    std::raise(SIGSEGV);
  } else if (name == "a thread failed, then a wait") {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = addressSpaceInUse() + (std::size_t{1} << 30);
    setrlimit(RLIMIT_AS, &limit);
    qWarning("QThread::start: Thread creation error (Resource temporarily unavailable)");
    // As the painter waits for the work the thread never started to do.
    QTimer::singleShot(0, [] { std::this_thread::sleep_for(std::chrono::seconds(60)); });
    app.exec();
  } else if (name == "a thread failed, then work" || name == "a thread failed, then a stop") {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = addressSpaceInUse() + (std::size_t{1} << 30);
    setrlimit(RLIMIT_AS, &limit);
    qWarning("QThread::start: Thread creation error (Resource temporarily unavailable)");
    if (name == "a thread failed, then work") {
      // Longer outside the event loop than the watch waits for a beat, working all the while.
      QTimer::singleShot(0, [&app] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(12);
        volatile unsigned sum = 0;
        while (std::chrono::steady_clock::now() < end)
          sum = sum + 1;
        app.quit();
      });
    } else {
      // Stopped from outside meanwhile (runStoppedChild): neither the main thread nor the
      // watch had time.
      QTimer::singleShot(3000, &app, &QApplication::quit);
    }
    app.exec();
  } else if (name == "other") {
    throw std::logic_error("a fault of the program's own");
  }
}

struct Outcome {
  int status = -1;
  bool crashed = false;
  QByteArray said;
};

// How the child ended, once it has (within 30 s, else it is killed).
Outcome outcomeOf(QProcess& child) {
  Outcome outcome;
  if (!child.waitForFinished(30000)) {
    child.kill();
    child.waitForFinished();
    outcome.said = "(did not end)";
    return outcome;
  }
  outcome.crashed = child.exitStatus() == QProcess::CrashExit;
  outcome.status = child.exitCode();
  outcome.said = child.readAllStandardError();
  return outcome;
}

Outcome runChild(const char* name) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kCase, name);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::SeparateChannels);
  child.start(QCoreApplication::applicationFilePath(), {});
  return outcomeOf(child);
}

// The child stopped (SIGSTOP) for `stoppedMs` half a second after its start, then let go on.
Outcome runStoppedChild(const char* name, int stoppedMs) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kCase, name);
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
  if (!child.waitForStarted(10000))
    return {};
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(static_cast<pid_t>(child.processId()), SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(stoppedMs));
  kill(static_cast<pid_t>(child.processId()), SIGCONT);
  return outcomeOf(child);
}

}  // namespace

class TestMemoryRunsOut : public QObject {
  Q_OBJECT

 private slots:
  void endsWithStatusOneSayingWhy_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("thrown by an event handler in the event loop") << QByteArray("event");
    QTest::newRow("thrown by a script") << QByteArray("script");
    QTest::newRow("thrown on a thread of its own") << QByteArray("thread");
    // (The sanitizers' own reservations of address space do not fit a limit.)
    if (!underSanitizer()) {
      QTest::newRow("an allocation that fails") << QByteArray("allocation");
      // A library that did not check an allocation that failed, under a limit.
      QTest::newRow("a crash with the address space full") << QByteArray("crash, the space full");
      // Under a limit, the main thread waits for good after a thread could not start.
      QTest::newRow("a thread that could not start, the main thread waiting")
          << QByteArray("a thread failed, then a wait");
    }
  }
  void endsWithStatusOneSayingWhy() {
    QFETCH(QByteArray, name);
    const Outcome outcome = runChild(name.constData());
    QVERIFY2(!outcome.crashed, outcome.said.constData());
    QCOMPARE(outcome.status, 1);
    QVERIFY2(outcome.said.contains("not enough memory"), outcome.said.constData());
  }

  // After a thread could not start, a main thread that is long away from its event loop but
  // working, or a program stopped from outside for longer than the watch waits, is not taken
  // for one that waits: it goes on, and quits with status 0.
  void aMainThreadAwayButNotWaitingGoesOn_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("stoppedMs");
    QTest::newRow("working for 12 s") << QByteArray("a thread failed, then work") << 0;
    QTest::newRow("stopped for 8 s") << QByteArray("a thread failed, then a stop") << 8000;
  }
  void aMainThreadAwayButNotWaitingGoesOn() {
    QFETCH(QByteArray, name);
    QFETCH(int, stoppedMs);
    if (underSanitizer())
      QSKIP("the sanitizers' reservations do not fit a limit");
    const Outcome outcome =
        stoppedMs > 0 ? runStoppedChild(name.constData(), stoppedMs) : runChild(name.constData());
    QVERIFY2(!outcome.crashed, outcome.said.constData());
    QCOMPARE(outcome.status, 0);
    QVERIFY2(!outcome.said.contains("not enough memory"), outcome.said.constData());
  }

  // Under a limit with room left, a crash is a crash of the program's: not said as memory.
  void aCrashWithRoomLeftStaysACrash() {
    if (underSanitizer())
      QSKIP("the sanitizers' reservations do not fit a limit");
    const Outcome outcome = runChild("crash, room left");
    QVERIFY(outcome.crashed);
    QVERIFY(!outcome.said.contains("not enough memory"));
  }

  // Another exception nobody catches is a fault of the program: said, and still an abort.
  void anotherUncaughtExceptionIsSaidAndAborts() {
    const Outcome outcome = runChild("other");
    QVERIFY(outcome.crashed);
    QVERIFY2(outcome.said.contains("a fault of the program's own"), outcome.said.constData());
    QVERIFY(!outcome.said.contains("not enough memory"));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (const QByteArray name = qgetenv(kCase); !name.isEmpty()) {
    rt::prepareStandardError();
    rt::endWhenMemoryRunsOut();
    runCase(name, app);
    return 0;
  }
  TestMemoryRunsOut test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_memory_runs_out.moc"

// Writing to standard error never waits and never ends the program, whatever standard error is.

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <csignal>
#include <string>

#include "platform/qt/testing.h"

namespace {

// Standard error is the writing end of a fresh pipe for the scope (the reading end kept,
// unless `readerGone`), prepared as the program prepares it at its start; Qt's messages go
// through it. Everything is put back afterwards.
class PipeAsStandardError {
 public:
  explicit PipeAsStandardError(bool fill, bool readerGone = false) {
    saved_ = dup(STDERR_FILENO);
    qtestHandler_ = qInstallMessageHandler(nullptr);
    int ends[2];
    QVERIFY(pipe(ends) == 0);
    read_ = ends[0];
    if (fill) {
      fcntl(ends[1], F_SETFL, O_NONBLOCK);
      const std::string block(4096, 'x');
      while (write(ends[1], block.data(), block.size()) > 0) {
      }
      while (write(ends[1], "x", 1) > 0) {
      }
      fcntl(ends[1], F_SETFL, 0);  // given to the program as a shell gives it: blocking
    }
    if (readerGone) {
      close(read_);
      read_ = -1;
    }
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    rt::prepareStandardError();
  }
  ~PipeAsStandardError() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    if (read_ >= 0)
      close(read_);
    rt::prepareStandardError();
    qInstallMessageHandler(qtestHandler_);
  }

  // What has arrived at the reading end so far.
  std::string arrived() const {
    fcntl(read_, F_SETFL, O_NONBLOCK);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(read_, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  int saved_ = -1;
  int read_ = -1;
  QtMessageHandler qtestHandler_ = nullptr;
};

bool sigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

class TestStandardError : public QObject {
  Q_OBJECT

 private slots:
  void linesArriveWholeWhenThereIsRoom() {
    PipeAsStandardError err(false);
    rt::sayOnStandardError("quorvenda: %s: %d", "a line", 42);
    qWarning("a warning of Qt's");
    const std::string arrived = err.arrived();
    QCOMPARE(QString::fromStdString(arrived),
             QStringLiteral("quorvenda: a line: 42\na warning of Qt's\n"));
  }

  // Each way of writing, into a pipe that is full or whose reader has gone: it returns at
  // once, and no SIGPIPE is left to end the program.
  void writesIntoAStuckPipeReturnAtOnce_data() {
    QTest::addColumn<bool>("readerGone");
    QTest::newRow("full, nobody reads") << false;
    QTest::newRow("reader gone") << true;
  }
  void writesIntoAStuckPipeReturnAtOnce() {
    QFETCH(bool, readerGone);
    PipeAsStandardError err(true, readerGone);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 100; ++i) {
      rt::sayOnStandardError("quorvenda: line %d", i);
      qWarning("warning %d", i);
      rt::writeToStandardError("raw\n", 4);
    }
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!sigpipePending());
  }

  // The descriptor the program was given is shared with the processes that gave it (a shell's
  // terminal): it is left blocking.
  void theGivenDescriptorStaysBlocking() {
    PipeAsStandardError err(true);
    QCOMPARE(fcntl(STDERR_FILENO, F_GETFL) & O_NONBLOCK, 0);
  }
};

QTEST_GUILESS_MAIN(TestStandardError)
#include "test_standard_error.moc"

// Asking a bus whether it answers, within the bound, whatever the other side does.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/qt/testing.h"

using namespace std::chrono_literals;

namespace {

// A Unix socket that takes connections into its backlog and never says a word, as a stopped
// daemon does; or, with `answer`, says it once a client has written its first line.
class FakeDaemon {
 public:
  FakeDaemon(const QString& path, const char* answer = nullptr) : answer_(answer) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    if (answer_)
      thread_ = std::thread([this] { serve(); });
  }
  ~FakeDaemon() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    if (thread_.joinable())
      thread_.join();
  }

 private:
  void serve() {
    const int client = accept(fd_, nullptr, nullptr);
    if (client < 0)
      return;
    char buffer[256];
    [[maybe_unused]] ssize_t got = read(client, buffer, sizeof buffer);
    [[maybe_unused]] ssize_t sent = write(client, answer_, std::strlen(answer_));
    close(client);
  }
  int fd_ = -1;
  const char* answer_;
  std::thread thread_;
};

}  // namespace

class TestBusProbe : public QObject {
  Q_OBJECT
 private slots:
  void aSilentDaemonTimesOutWithinTheBound() {
    QTemporaryDir dir;
    const QString path = dir.filePath("bus");
    FakeDaemon silent(path);
    QElapsedTimer clock;
    clock.start();
    const rt::BusProbe probe = rt::probeBus("unix:path=" + path.toStdString() + ",guid=1", 300ms);
    QVERIFY(!probe.answers);
    QVERIFY(probe.timedOut);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!rt::askAccessibilityBusAddress("unix:path=" + path.toStdString(), 300ms));
  }

  void anAnsweringDaemonAnswers() {
    QTemporaryDir dir;
    const QString path = dir.filePath("bus");
    FakeDaemon daemon(path, "OK 0123456789abcdef\r\n");
    const rt::BusProbe probe = rt::probeBus("unix:path=" + path.toStdString(), 2000ms);
    QVERIFY2(probe.answers, probe.why.c_str());
  }

  void aMissingSocketFailsAtOnceWithoutTimingOut() {
    const rt::BusProbe probe = rt::probeBus("unix:path=/nonexistent/bus", 2000ms);
    QVERIFY(!probe.answers);
    QVERIFY(!probe.timedOut);
  }

  void otherAddressesAreNotAsked() {
    QVERIFY(rt::probeBus("tcp:host=127.0.0.1,port=1", 10ms).answers);
    QVERIFY(rt::probeBus("disabled:", 10ms).answers);
  }
};

QTEST_MAIN(TestBusProbe)
#include "test_bus_probe.moc"

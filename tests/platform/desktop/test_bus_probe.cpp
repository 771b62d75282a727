// Asking a bus whether it answers, within the bound, whatever the other side does: a socket that
// never speaks, a real daemon that is stopped, one that answers, and one that tells where the
// accessibility bus is.

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "platform/qt/testing.h"

using namespace std::chrono_literals;

namespace {

// A Unix socket that takes connections into its backlog and never says a word, as a stopped
// daemon does.
class FakeDaemon {
 public:
  explicit FakeDaemon(const QString& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
  }
  ~FakeDaemon() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
  }

 private:
  int fd_ = -1;
};

// A message bus of the test's own (dbus-daemon), stopped and started again as a signal would.
class PrivateBus {
 public:
  // Without the session's service folders: nothing is started on demand (asking it for the
  // accessibility bus would otherwise start the desktop's launcher).
  PrivateBus() {
    QFile config(dir_.filePath("bus.conf"));
    if (!config.open(QIODevice::WriteOnly))
      return;
    config.write("<busconfig><type>session</type><listen>unix:dir=" + dir_.path().toLocal8Bit() +
                 "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
                 "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>");
    config.close();
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
      address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed().toStdString();
  }
  ~PrivateBus() {
    resume();
    daemon_.terminate();
    daemon_.waitForFinished(5000);
  }
  const std::string& address() const { return address_; }
  void stop() { ::kill(static_cast<pid_t>(daemon_.processId()), SIGSTOP); }
  void resume() {
    if (daemon_.state() != QProcess::NotRunning)
      ::kill(static_cast<pid_t>(daemon_.processId()), SIGCONT);
  }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  std::string address_;
};

// The accessibility bus launcher's answer, from a thread of its own: the probe waits for it on
// the test's thread.
class AccessibilityBusService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

 public slots:
  QString GetAddress() { return QStringLiteral("unix:path=/run/the-accessibility-bus"); }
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

  void aStoppedDaemonTimesOutWithinTheBound() {
    PrivateBus bus;
    if (bus.address().empty())
      QSKIP("no dbus-daemon");
    bus.stop();
    QElapsedTimer clock;
    clock.start();
    const rt::BusProbe probe = rt::probeBus(bus.address(), 300ms);
    QVERIFY(!probe.answers);
    QVERIFY(probe.timedOut);
    QVERIFY(!rt::askAccessibilityBusAddress(bus.address(), 300ms));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
  }

  void anAnsweringDaemonAnswers() {
    PrivateBus bus;
    if (bus.address().empty())
      QSKIP("no dbus-daemon");
    const rt::BusProbe probe = rt::probeBus(bus.address(), 2000ms);
    QVERIFY2(probe.answers, probe.why.c_str());
    QVERIFY(!probe.timedOut);
    // A bus with no accessibility bus behind it says so: there is no address to ask.
    QVERIFY(!rt::askAccessibilityBusAddress(bus.address(), 2000ms));
  }

  void theSessionBusTellsTheAccessibilityBusAddress() {
    PrivateBus bus;
    if (bus.address().empty())
      QSKIP("no dbus-daemon");
    QThread thread;
    thread.start();
    auto* service = new AccessibilityBusService;
    service->moveToThread(&thread);
    const QString name = QStringLiteral("accessibility launcher");
    {
      QDBusConnection launcher =
          QDBusConnection::connectToBus(QString::fromStdString(bus.address()), name);
      QVERIFY(launcher.registerService(QStringLiteral("org.a11y.Bus")));
      QVERIFY(launcher.registerObject(QStringLiteral("/org/a11y/bus"), service,
                                      QDBusConnection::ExportAllSlots));
    }
    const std::optional<std::string> address =
        rt::askAccessibilityBusAddress("tcp:host=127.0.0.1,port=1;" + bus.address(), 5000ms);
    QDBusConnection::disconnectFromBus(name);
    // Deleted in its thread before that thread is told to end: a deleteLater() queued there can
    // come after the thread's loop has already ended, and the service then never goes (seen
    // under LeakSanitizer on Qt 6.11.2).
    QMetaObject::invokeMethod(
        service, [service] { delete service; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    QVERIFY(address.has_value());
    QCOMPARE(*address, std::string("unix:path=/run/the-accessibility-bus"));
  }

  void aMissingSocketFailsAtOnceWithoutTimingOut() {
    const rt::BusProbe probe = rt::probeBus("unix:path=/nonexistent/bus", 2000ms);
    QVERIFY(!probe.answers);
    QVERIFY(!probe.timedOut);
  }

  // What the desktop can do to the program is one entry each: this build's leaves a session bus
  // that does not answer out before Qt would wait for it (and the accessibility bus with it);
  // the do-nothing default leaves the session as it is.
  void aSilentSessionBusIsLeftOutByTheDesktopOnly_data() {
    QTest::addColumn<bool>("session");
    QTest::newRow("this build's desktop") << true;
    QTest::newRow("the do-nothing default") << false;
  }
  void aSilentSessionBusIsLeftOutByTheDesktopOnly() {
    QFETCH(bool, session);
    QTemporaryDir dir;
    const QString path = dir.filePath("bus");
    FakeDaemon silent(path);
    const QByteArray address = "unix:path=" + path.toLocal8Bit();
    const QByteArray savedSession = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedA11y = qgetenv("AT_SPI_BUS_ADDRESS");
    const QByteArray savedPortal = qgetenv("QT_NO_XDG_DESKTOP_PORTAL");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qunsetenv("QT_NO_XDG_DESKTOP_PORTAL");
    rt::Desktop nothing;
    QElapsedTimer clock;
    clock.start();
    (session ? rt::desktop() : nothing).leaveOutSilentBuses();
    const qint64 took = clock.elapsed();
    const QByteArray sessionAfter = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray a11yAfter = qgetenv("AT_SPI_BUS_ADDRESS");
    const QByteArray portalAfter = qgetenv("QT_NO_XDG_DESKTOP_PORTAL");
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedSession);
    if (savedPortal.isNull())
      qunsetenv("QT_NO_XDG_DESKTOP_PORTAL");
    else
      qputenv("QT_NO_XDG_DESKTOP_PORTAL", savedPortal);
    if (savedA11y.isNull())
      qunsetenv("AT_SPI_BUS_ADDRESS");
    else
      qputenv("AT_SPI_BUS_ADDRESS", savedA11y);
    QCOMPARE(sessionAfter, session ? QByteArray("disabled:") : address);
    QCOMPARE(a11yAfter, session ? QByteArray("disabled:") : QByteArray());
    // Nor does Qt ask the desktop portal over it.
    QCOMPARE(portalAfter, session ? QByteArray("1") : QByteArray());
    QVERIFY2(took < 5000, qPrintable(QString::number(took)));
  }

  void otherAddressesAreNotAsked() {
    QVERIFY(rt::probeBus("tcp:host=127.0.0.1,port=1", 10ms).answers);
    QVERIFY(rt::probeBus("disabled:", 10ms).answers);
  }
};

QTEST_MAIN(TestBusProbe)
#include "test_bus_probe.moc"

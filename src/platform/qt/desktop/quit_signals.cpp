#include "quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/application.h"
#include "platform/qt/core/core.h"
#include "platform/qt/windows/windows.h"
#include "platform/runtime_error.h"
#include "platform/window.h"

namespace rt {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeFds[2] = {-1, -1};
// Counted with one atomic step: a signal goes to any thread that does not block it, so two
// signals that arrive together (both pending while the program was stopped) can run their
// handlers at once on two threads, and a count read and then written would see each as the first.
std::atomic<int> signalsSeen{0};
static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

// Async-signal-safe only: write(2) (writeToStandardError never waits, endStandardErrorRelay
// reads and writes without waiting), signal(2), raise(3).
void onSignal(int number) {
  const int savedErrno = errno;
  if (signalsSeen.fetch_add(1) > 0) {
    static const char kNow[] = "quorvenda: a second signal while quitting: ending now\n";
    endStandardErrorRelay();  // the signal ends the program: nothing waits for the relay
    writeToStandardError(kNow, sizeof kNow - 1);
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] ssize_t ignored = write(pipeFds[1], &byte, 1);
  errno = savedErrno;
}

const char* signalName(int number) {
  switch (number) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

// One step of quitting: a modal window that is open closes first, as the window manager's close
// would close it, and the next step waits until its loop has returned; then the main windows
// close as their close boxes would close them.
// A modal window whose close event keeps it open stops the quitting there, as it would stop the
// window manager's close: it is asked a few times (its loop may be in the middle of something),
// then the user decides; a second signal still ends the program.
void quitStep() {
  static QPointer<QWidget> lastModal;
  static int asked = 0;
  while (QWidget* popup = QApplication::activePopupWidget())
    popup->close();  // an open menu goes as a click elsewhere would close it
  if (QWidget* modal = QApplication::activeModalWidget()) {
    asked = modal == lastModal ? asked + 1 : 1;
    lastModal = modal;
    if (asked > 3) {
      sayOnStandardError("quorvenda: \"%s\" stays open: not quitting",
                         qPrintable(modal->windowTitle()));
      asked = 0;
      return;
    }
    modal->close();
    QTimer::singleShot(50, qApp, quitStep);
    return;
  }
  bool anyOpen = false;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    Window* window = windowOfWidget(widget);
    WindowHost* host = window ? hostOf(window) : nullptr;
    if (!host || !host->open || host->closing || host->runsModally())
      continue;
    anyOpen = true;
    runScript(window->className(), "close", [window] { Close(Ref<Window>(window)); });
  }
  if (!anyOpen)
    requestQuit();
}

void onSignalRead(int fd) {
  unsigned char byte = 0;
  while (read(fd, &byte, 1) == 1) {
    sayOnStandardError("quorvenda: %s: quitting as File > Exit does", signalName(byte));
  }
  QTimer::singleShot(0, qApp, quitStep);
}

}  // namespace

void installQuitOnSignals() {
  if (pipeFds[0] >= 0)
    return;
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    sayOnStandardError("quorvenda: no pipe for signals (%s): signals end the program",
                       std::strerror(errno));
    return;
  }
  auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [](QSocketDescriptor, QSocketNotifier::Type) { onSignalRead(pipeFds[0]); });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kSignals)
    sigaction(number, &action, nullptr);
}

}  // namespace rt

#include "qt_application.h"

#include <QApplication>
#include <new>

#include "address_space.h"
#include "key_path.h"

namespace rt {

namespace {

class QtApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return KeyPath::beforeFilters(receiver, event) || QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
      endForWantOfMemory("memory ran out handling an event");
    }
  }
};

}  // namespace

int withQtApplication(const std::function<int()>& run) {
  static int argc = 1;
  static char name[] = "quorvenda";
  static char* argv[] = {name, nullptr};
  QtApplication qt(argc, argv);
  return run();
}

bool anyTopLevelWidget() {
  return !QApplication::topLevelWidgets().isEmpty();
}

int runEventLoop() {
  return QApplication::exec();
}

void setQtApplicationName(const std::string& name) {
  QApplication::setApplicationName(QString::fromUtf8(name.c_str()));
}

void keepRunningWhenTheLastWindowCloses() {
  QApplication::setQuitOnLastWindowClosed(false);
}

void freeDeferredDeletes() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void postQuit() {
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace rt

#include "event_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace rt {

namespace {

// Each queued call is matched by one Qt event, so the calls run in order through the event
// loop, behind whatever the loop already has waiting.
class PostedEventPump : public QObject {
 public:
  // A type of its own, registered with Qt, so that no other user event is taken for it.
  static QEvent::Type type() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
  }
  // The call an event of this pump runs.
  class Call : public QEvent {
   public:
    // The pump's type, not the type() it inherits from QEvent.
    explicit Call(void (*run)()) : QEvent(PostedEventPump::type()), run_(run) {}
    void run() const { run_(); }

   private:
    void (*run_)();
  };
  bool event(QEvent* e) override {
    if (e->type() != type())
      return QObject::event(e);
    static_cast<Call*>(e)->run();
    return true;
  }
};

PostedEventPump* pump() {
  static PostedEventPump* instance = nullptr;
  if (!instance && QCoreApplication::instance()) {
    instance = new PostedEventPump;
    instance->setParent(QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { instance = nullptr; });
  }
  return instance;
}

}  // namespace

void queueOnEventLoop(void (*run)()) {
  if (PostedEventPump* p = pump())
    QCoreApplication::postEvent(p, new PostedEventPump::Call(run));
}

void processEventLoop(void (*drain)()) {
  for (int round = 0; round < 5; ++round) {
    QCoreApplication::sendPostedEvents();
    drain();
    QCoreApplication::processEvents();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace rt

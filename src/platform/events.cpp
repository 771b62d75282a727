#include "platform/events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <deque>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

struct Posted {
  std::shared_ptr<detail::Anchor> target;
  std::string event;  // the name outlives the caller's constant, whatever made it
};

std::deque<Posted>& queue() {
  static std::deque<Posted> posted;
  return posted;
}

void runOne() {
  if (queue().empty())
    return;
  Posted next = std::move(queue().front());
  queue().pop_front();
  Object* object = next.target ? next.target->object : nullptr;
  if (!object)
    return;  // its target is gone
  runScript(object->className(), next.event, [&] { object->triggerEvent(EventName(next.event)); });
}

// Each posted event is matched by one Qt event, so the queue drains in order through the event
// loop, behind whatever the loop already has waiting.
class PostedEventPump : public QObject {
 public:
  // A type of its own, registered with Qt, so that no other user event is taken for it.
  static QEvent::Type type() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
  }
  bool event(QEvent* e) override {
    if (e->type() != type())
      return QObject::event(e);
    runOne();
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

void PostEvent(const Ref<Object>& target, EventName event) {
  target.get();  // a null or destroyed target is the caller's error
  queue().push_back({target.anchor(), event.str()});
  if (PostedEventPump* p = pump())
    QCoreApplication::postEvent(p, new QEvent(PostedEventPump::type()));
}

void DrainPostedEvents() {
  while (!queue().empty())
    runOne();
}

void RunWaitingPostedEvents() {
  for (std::size_t waiting = queue().size(); waiting > 0 && !queue().empty(); --waiting)
    runOne();
}

std::size_t PendingPostedEvents() {
  return queue().size();
}

void ProcessPendingEvents() {
  for (int round = 0; round < 5; ++round) {
    QCoreApplication::sendPostedEvents();
    DrainPostedEvents();
    QCoreApplication::processEvents();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace rt

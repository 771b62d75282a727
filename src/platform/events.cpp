#include "platform/events.h"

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

}  // namespace

void PostEvent(const Ref<Object>& target, EventName event) {
  target.get();  // a null or destroyed target is the caller's error
  queue().push_back({target.anchor(), event.str()});
  // Each posted event is matched by one turn of the event loop, so the queue drains in order,
  // behind whatever the loop already has waiting.
  queueOnEventLoop(&runOne);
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
  processEventLoop(&DrainPostedEvents);
}

}  // namespace rt

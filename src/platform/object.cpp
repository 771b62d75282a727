#include "platform/object.h"

#include <algorithm>

#include "platform/qt/core/core.h"

namespace rt {

Object::Object(std::string className)
    : className_(std::move(className)),
      anchor_(std::allocate_shared<detail::Anchor>(detail::AnchorAllocator<detail::Anchor>())) {
  anchor_->object = this;
}

Object::~Object() {
  anchor_->object = nullptr;
  // Whatever this object still owns goes with it.
  for (auto& anchor : owned_) {
    if (anchor->object)
      Destroy(anchor->object);
  }
}

void Object::declareEvent(EventName event, Handler handler) {
  for (auto& [name, existing] : events_) {
    if (name == event.view()) {
      existing = std::move(handler);  // a descendant's script replaces the ancestor's
      return;
    }
  }
  events_.emplace_back(event.str(), std::move(handler));
}

bool Object::hasEvent(EventName event) const {
  return std::any_of(events_.begin(), events_.end(),
                     [&](const auto& entry) { return entry.first == event.view(); }) ||
         std::any_of(classEvents_.begin(), classEvents_.end(),
                     [&](const ClassEvent& entry) { return entry.name == event; });
}

Any Object::triggerEvent(EventName event, const std::vector<Any>& args) {
  for (const auto& [name, handler] : events_) {
    if (name != event.view())
      continue;
    // Keep a copy: the script may destroy this very object.
    Handler script = handler;
    DispatchGuard guard;
    ScriptScope scope(className_, event.str());
    return script(args);
  }
  for (const ClassEvent& entry : classEvents_) {
    if (entry.name != event)
      continue;
    DispatchGuard guard;
    ScriptScope scope(className_, event.str());
    return entry.script(*this, args);
  }
  return Any();
}

void markCreated(Object* object) {
  object->created_ = true;
}

void runCreate(Object* object) {
  DispatchGuard guard;
  {
    ScriptScope scope(object->className(), "create");
    object->create();
  }
  markCreated(object);
}

void adopt(Object* owner, Object* child) {
  child->owner_ = owner;
  owner->owned_.push_back(child->anchor());
}

void Destroy(Object* object) {
  if (!object || object->destroying_)
    return;
  object->destroying_ = true;
  DispatchGuard guard;
  {
    ScriptScope scope(object->className(), "destroy");
    object->destroy();
  }
  // From here on every reference to the object reads as destroyed; the memory itself goes once
  // no script that might still be running on it is left on the stack.
  object->anchor_->object = nullptr;
  retire(object);
}

}  // namespace rt

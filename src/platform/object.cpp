#include "platform/object.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// One String for each class name: every object of a class shares it.
String sharedClassName(std::string name) {
  static std::mutex guard;
  static std::unordered_map<std::string, String> names;
  const std::lock_guard lock(guard);
  auto [at, added] = names.try_emplace(name);
  if (added)
    at->second = String(std::move(name));
  return at->second;
}

}  // namespace

Object::Object(std::string className)
    : className_(sharedClassName(std::move(className))),
      anchor_(std::allocate_shared<detail::Anchor>(detail::AnchorAllocator<detail::Anchor>())) {
  anchor_->object = this;
}

Object::~Object() {
  anchor_->object = nullptr;
  // Whatever this object still owns goes with it.
  if (owned_) {
    for (auto& anchor : *owned_) {
      if (anchor->object)
        Destroy(anchor->object);
    }
  }
}

void Object::declareEvent(EventName event, Handler handler) {
  if (!events_)
    events_ = std::make_unique<Events>();
  for (auto& [name, existing] : *events_) {
    if (name == event) {
      existing = std::move(handler);  // a descendant's script replaces the ancestor's
      return;
    }
  }
  events_->emplace_back(event, std::move(handler));
}

bool Object::hasEvent(EventName event) const {
  return (events_ && std::any_of(events_->begin(), events_->end(),
                                 [&](const auto& entry) { return entry.first == event; })) ||
         std::ranges::any_of(classEvents(),
                             [&](const ClassEvent& entry) { return entry.name == event; });
}

Any Object::triggerEvent(EventName event, const std::vector<Any>& args) {
  if (events_) {
    for (const auto& [name, handler] : *events_) {
      if (name != event)
        continue;
      // Keep a copy: the script may destroy this very object.
      Handler script = handler;
      DispatchGuard guard;
      ScriptScope scope(className(), event.str());
      return script(args);
    }
  }
  for (const ClassEvent& entry : classEvents()) {
    if (entry.name != event)
      continue;
    DispatchGuard guard;
    ScriptScope scope(className(), event.str());
    return entry.script(*this, args);
  }
  return Any();
}

void Object::reserveOwned(std::size_t count) {
  if (!owned_)
    owned_ = std::make_unique<Owned>();
  owned_->reserve(owned_->size() + count);
}

void markCreated(Object* object) {
  object->created_ = true;
  // Its events are all declared by now (by its classes' constructors): no room kept for more.
  if (object->events_)
    object->events_->shrink_to_fit();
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
  if (!owner->owned_)
    owner->owned_ = std::make_unique<Object::Owned>();
  owner->owned_->push_back(child->anchor());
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

#pragma once
// Objects and checked references. Every object of the system derives from `rt::Object`. A
// `Ref<T>` names an object or is null; using a null reference, or one whose object has been
// destroyed, raises the null-object-reference error instead of touching freed memory.
//
// Lifetime follows the runtime: `Create` makes an object and runs its `create` event, `Destroy`
// runs its `destroy` event and frees it. An object may be given an owner; whatever an owner
// still holds when it is destroyed goes with it (the way a non-visual object goes with the
// window that created it).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/event_name.h"
#include "platform/runtime_error.h"
#include "platform/value.h"

namespace rt {

class Object;

namespace detail {
struct Anchor {
  Object* object = nullptr;
};
}  // namespace detail

class Object {
 public:
  explicit Object(std::string className);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& className() const { return className_.str(); }
  bool isCreated() const { return created_; }

  // System events. A descendant's create and destroy first run the ancestor's.
  virtual void create() {}
  virtual void destroy() {}

  // Event call by name: runs the event's script and returns its value; an event for which the
  // class has no script does nothing and returns null.
  Any triggerEvent(EventName event, const std::vector<Any>& args = {});
  bool hasEvent(EventName event) const;

  std::shared_ptr<detail::Anchor> anchor() const { return anchor_; }

  // An event script shared by every object of a class (classEvents).
  struct ClassEvent {
    EventName name;
    Any (*script)(Object& self, const std::vector<Any>& args);
  };

 protected:
  using Handler = std::function<Any(const std::vector<Any>&)>;
  void declareEvent(EventName event, Handler handler);
  // Events whose scripts are the same for every object of a class, stated once for the class
  // (a sheet's menu has 46 items). An event declared with declareEvent comes first.
  virtual std::span<const ClassEvent> classEvents() const { return {}; }
  // Room for `count` more owned objects: an owner that knows how many it will have holds no more.
  void reserveOwned(std::size_t count);

 private:
  friend void Destroy(Object* object);
  friend void adopt(Object* owner, Object* child);
  Object* owner_ = nullptr;

 public:
  // The object that owns this one (the window of a control, the parent of a menu item).
  Object* owner() const { return owner_; }

 private:
  // An object of every sheet's menu is small: its class name is shared with every object of the
  // class, and what most objects never have (events of their own, objects they own) is held
  // apart, made when first needed. The flags come last: a derived class's small members take
  // the room after them.
  String className_;
  std::shared_ptr<detail::Anchor> anchor_;
  // Named by the class's constants (static text), not by copies of the names.
  using Events = std::vector<std::pair<EventName, Handler>>;
  std::unique_ptr<Events> events_;
  using Owned = std::vector<std::shared_ptr<detail::Anchor>>;
  std::unique_ptr<Owned> owned_;
  bool created_ = false;
  bool destroying_ = false;
  friend void markCreated(Object* object);
};

template <class T>
class Ref {
 public:
  using element_type = T;
  Ref() = default;
  Ref(NullValue) {}
  Ref(T* object) : anchor_(object ? object->anchor() : nullptr) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : anchor_(other.anchor()) {}

  // The object, or the null-object-reference error.
  T* get() const {
    if (!anchor_ || !anchor_->object)
      raise(NullObjectReference);
    return static_cast<T*>(anchor_->object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  bool isNull() const { return !anchor_; }
  // Names a live object.
  bool isValid() const { return anchor_ && anchor_->object; }
  T* peek() const { return isValid() ? static_cast<T*>(anchor_->object) : nullptr; }
  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }
  static Ref fromAnchor(std::shared_ptr<detail::Anchor> anchor) { return Ref(std::move(anchor)); }

  // The same object; a null on either side is not the same.
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.anchor_ && b.anchor() && a.anchor_ == b.anchor();
  }

 private:
  template <class>
  friend class Ref;
  template <class To, class From>
  friend Ref<To> ref_cast(const Ref<From>& from);
  explicit Ref(std::shared_ptr<detail::Anchor> anchor) : anchor_(std::move(anchor)) {}
  std::shared_ptr<detail::Anchor> anchor_;
};

// A reference held as another class: the same object when it is one, otherwise null.
template <class To, class From>
Ref<To> ref_cast(const Ref<From>& from) {
  if (!from.isValid())
    return Ref<To>(from.anchor());
  if (!dynamic_cast<To*>(from.peek()))
    return Ref<To>();
  return Ref<To>(from.anchor());
}

template <class T>
bool IsValid(const Ref<T>& ref) {
  return ref.isValid();
}

// The class name of a live object; the null-object-reference error otherwise.
template <class T>
String ClassName(const Ref<T>& ref) {
  return String(ref->className());
}

void markCreated(Object* object);
// Runs the object's create event as a script of its own and marks it created.
void runCreate(Object* object);
void adopt(Object* owner, Object* child);
void Destroy(Object* object);

// Runs the create event of an object made elsewhere (with `new`), tied to the owner.
template <class T>
Ref<T> CreateAs(Object* owner, T* object) {
  if (owner)
    adopt(owner, object);
  runCreate(object);
  return Ref<T>(object);
}

// Creates an object of class T, runs its create event and, with an owner, ties it to the owner.
template <class T, class... Args>
Ref<T> Create(Object* owner = nullptr, Args&&... args) {
  return CreateAs<T>(owner, new T(std::forward<Args>(args)...));
}

// Destroys the object a reference names (destroy event first); null or destroyed: the error.
template <class T>
void Destroy(const Ref<T>& ref) {
  Destroy(static_cast<Object*>(ref.get()));
}

// Mirrors `Any` for object references.
template <class T>
Any toAny(const Ref<T>& ref) {
  return Any(ObjectHandle{ref.anchor()});
}
template <class T>
Ref<T> refFromAny(const Any& any) {
  return ref_cast<T>(Ref<Object>::fromAnchor(any.object().anchor));
}

}  // namespace rt

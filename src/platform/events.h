#pragma once
// Calling events. `TriggerEvent` runs an event now and returns its value (null when the class
// has no script for it); `PostEvent` queues it to run after the current event, on the same
// thread, in posting order. `EventHandler` binds a member function as an event's script, so a
// class declares its events with their real prototypes.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace rt {

namespace detail {
template <class T>
T fromAny(const Any& any) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, String>) {
    return any.toString();
  } else if constexpr (std::is_same_v<D, Integer>) {
    return any.toInteger();
  } else if constexpr (std::is_same_v<D, Long>) {
    return any.toLong();
  } else if constexpr (std::is_same_v<D, Boolean>) {
    return any.toBoolean();
  } else if constexpr (std::is_same_v<D, Any>) {
    return any;
  } else {
    return refFromAny<typename D::element_type>(any);
  }
}

template <class C, class R, class... A, std::size_t... I>
Any invoke(C* self, R (C::*method)(A...), const std::vector<Any>& args, std::index_sequence<I...>) {
  auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : Any(); };
  if constexpr (std::is_void_v<R>) {
    (self->*method)(fromAny<A>(arg(I))...);
    return Any();
  } else {
    return Any((self->*method)(fromAny<A>(arg(I))...));
  }
}
}  // namespace detail

template <class C, class R, class... A>
std::function<Any(const std::vector<Any>&)> EventHandler(C* self, R (C::*method)(A...)) {
  // The script holds the object and where its method is named, one entry for every method
  // bound: two words, which a std::function keeps without allocating (every open sheet binds
  // its events).
  using Method = R (C::*)(A...);
  static std::deque<Method> methods;
  auto known = std::find(methods.begin(), methods.end(), method);
  const Method* named = known != methods.end() ? &*known : &methods.emplace_back(method);
  return [self, named](const std::vector<Any>& args) -> Any {
    return detail::invoke(self, *named, args, std::index_sequence_for<A...>{});
  };
}

// Event call: null or destroyed target raises the null-object-reference error.
template <class T>
Any TriggerEvent(const Ref<T>& target, EventName event, std::vector<Any> args = {}) {
  return target->triggerEvent(event, args);
}

// Queues an event for the target; it runs later as a dispatch of its own and is dropped if the
// target has been destroyed by then.
void PostEvent(const Ref<Object>& target, EventName event);
template <class T>
void PostEvent(const Ref<T>& target, EventName event) {
  PostEvent(Ref<Object>(target), event);
}

// Runs every posted event that is waiting (the queue also drains on its own through the event
// loop); for code that runs without one.
void DrainPostedEvents();
// Runs the posted events waiting now, not the ones they post in turn: those wait behind what
// comes next, so that no script can hold the queue for ever.
void RunWaitingPostedEvents();
std::size_t PendingPostedEvents();
// Lets everything that is waiting run: posted events, the window system's events and the
// deferred deletions, a few rounds over. For code that drives the program without its event loop.
void ProcessPendingEvents();

}  // namespace rt

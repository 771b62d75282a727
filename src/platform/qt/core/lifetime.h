#pragma once
// Deferred freeing of destroyed objects. A script may destroy the object it runs on (a button
// that closes its own window); the memory is released only when the outermost script has
// returned, so no frame on the stack ever touches a freed object.

#include "qt_side.h"

namespace rt {

class Object;

void retire(Object* object);
// Frees every retired object; called when no script is running.
void collectRetired();
// Depth of nested dispatches that keep retired objects alive.
class DispatchGuard {
 public:
  DispatchGuard();
  ~DispatchGuard();
  DispatchGuard(const DispatchGuard&) = delete;
  DispatchGuard& operator=(const DispatchGuard&) = delete;
};

}  // namespace rt

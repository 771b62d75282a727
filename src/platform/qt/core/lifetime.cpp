#include "lifetime.h"

#include <vector>

#include "platform/object.h"

namespace rt {

namespace {
int dispatchDepth = 0;
std::vector<Object*>& retired() {
  static std::vector<Object*> objects;
  return objects;
}
}  // namespace

void retire(Object* object) {
  retired().push_back(object);
  if (dispatchDepth == 0)
    collectRetired();
}

void collectRetired() {
  // Freeing one object may destroy and retire the objects it owned: loop until none are left.
  while (!retired().empty()) {
    std::vector<Object*> batch;
    batch.swap(retired());
    for (Object* object : batch)
      delete object;
  }
}

DispatchGuard::DispatchGuard() {
  ++dispatchDepth;
}
DispatchGuard::~DispatchGuard() {
  if (--dispatchDepth == 0)
    collectRetired();
}

}  // namespace rt

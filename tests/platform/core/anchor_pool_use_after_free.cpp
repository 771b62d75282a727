// Uses an anchor slot after giving it back to the pool. Built only under AddressSanitizer, where
// the pool poisons free slots: the read below must be reported, as a read of freed heap memory
// would be.
#include <cstdio>

#include "platform/qt/testing.h"

int main() {
  void* slot = rt::detail::allocateAnchorSlot();
  *static_cast<volatile int*>(slot) = 7;
  rt::detail::freeAnchorSlot(slot);
  const int late = *static_cast<volatile int*>(slot);
  std::printf("read %d from a freed slot unreported\n", late);
  return 0;
}

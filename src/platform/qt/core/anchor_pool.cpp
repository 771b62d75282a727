#include "anchor_pool.h"

#include <cstddef>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POOL_SANITIZED 1
#else
#define QV_POOL_SANITIZED 0
#endif

namespace rt::detail {

namespace {

union Slot {
  Slot* next;
  alignas(kAnchorSlotAlign) unsigned char bytes[kAnchorSlotSize];
};

// A free slot is poisoned for AddressSanitizer: only the pool itself, which unpoisons it for the
// moment it reads or writes the link, may touch it. A use after free of an anchor is then reported
// as it would be for a heap allocation.
inline void poison(Slot* slot) noexcept {
#if QV_POOL_SANITIZED
  ASAN_POISON_MEMORY_REGION(slot, sizeof(Slot));
#else
  (void)slot;
#endif
}
inline void unpoison(Slot* slot) noexcept {
#if QV_POOL_SANITIZED
  ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
#else
  (void)slot;
#endif
}

class AnchorPool {
 public:
  void* take() {
    if (!free_)
      grow();
    Slot* slot = free_;
    unpoison(slot);
    free_ = slot->next;
    return slot;
  }
  void give(void* p) noexcept {
    auto* slot = static_cast<Slot*>(p);
#if QV_POOL_SANITIZED
    // A slot freed just now is not handed out again at once: it waits in a ring behind the
    // slots freed before it, so that a late use still lands on poisoned memory.
    poison(slot);
    Slot* oldest = quarantine_[next_quarantined_];
    quarantine_[next_quarantined_] = slot;
    next_quarantined_ = (next_quarantined_ + 1) % kQuarantined;
    if (!oldest)
      return;
    slot = oldest;
#endif
    unpoison(slot);
    slot->next = free_;
    poison(slot);
    free_ = slot;
  }

 private:
  static constexpr std::size_t kSlotsPerBlock = 2048;
  void grow() {
    blocks_.push_back(std::make_unique<Slot[]>(kSlotsPerBlock));
    Slot* block = blocks_.back().get();
    // Hand the slots out in address order.
    for (std::size_t i = kSlotsPerBlock; i-- > 0;) {
      block[i].next = free_;
      poison(&block[i]);
      free_ = &block[i];
    }
  }
  Slot* free_ = nullptr;
  std::vector<std::unique_ptr<Slot[]> > blocks_;
#if QV_POOL_SANITIZED
  static constexpr std::size_t kQuarantined = 4096;
  Slot* quarantine_[kQuarantined] = {};
  std::size_t next_quarantined_ = 0;
#endif
};

// Never destroyed: anchors held by static objects may be released after main returns.
AnchorPool& pool() {
  static AnchorPool* instance = new AnchorPool;
  return *instance;
}

}  // namespace

void* allocateAnchorSlot() {
  return pool().take();
}

void freeAnchorSlot(void* slot) noexcept {
  pool().give(slot);
}

}  // namespace rt::detail

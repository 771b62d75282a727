#include "platform/anchor_pool.h"

#include <memory>
#include <vector>

namespace rt::detail {

#if defined(__SANITIZE_ADDRESS__)

// Under AddressSanitizer every anchor is an allocation of its own, so that a use after free is
// still caught.
void* allocateAnchorSlot() {
  return ::operator new(kAnchorSlotSize);
}

void freeAnchorSlot(void* slot) noexcept {
  ::operator delete(slot);
}

#else

namespace {

union Slot {
  Slot* next;
  alignas(std::max_align_t) unsigned char bytes[kAnchorSlotSize];
};

class AnchorPool {
 public:
  void* take() {
    if (!free_)
      grow();
    Slot* slot = free_;
    free_ = slot->next;
    return slot;
  }
  void give(void* p) noexcept {
    auto* slot = static_cast<Slot*>(p);
    slot->next = free_;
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
      free_ = &block[i];
    }
  }
  Slot* free_ = nullptr;
  std::vector<std::unique_ptr<Slot[]> > blocks_;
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

#endif

}  // namespace rt::detail

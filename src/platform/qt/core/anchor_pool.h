#pragma once
// Where the anchors of objects live. Every reference copy touches its anchor's count, and a walk
// over many objects copies many references: anchors made one after another are kept side by side
// in large blocks, so such a walk reads a few dense cache lines instead of one scattered
// allocation per object. Freed slots are reused; the blocks stay for the program's life.
//
// Single-threaded, like the rest of the runtime's objects.

#include "qt_side.h"

#include <cstddef>
#include <new>

namespace rt::detail {

void* allocateAnchorSlot();
void freeAnchorSlot(void* slot) noexcept;
// An anchor and its count take three words (the count's block is word-aligned): slots of that
// size, not of the largest alignment's, as each open sheet's menu has 47 of them.
inline constexpr std::size_t kAnchorSlotSize = 3 * sizeof(void*);
inline constexpr std::size_t kAnchorSlotAlign = alignof(void*);

// The allocator std::allocate_shared uses for an anchor and its count.
template <class T>
struct AnchorAllocator {
  using value_type = T;
  AnchorAllocator() = default;
  template <class U>
  AnchorAllocator(const AnchorAllocator<U>&) noexcept {}

  // What fits a slot comes from the pool; anything else from the heap.
  static constexpr bool kFitsSlot = sizeof(T) <= kAnchorSlotSize && alignof(T) <= kAnchorSlotAlign;

  T* allocate(std::size_t n) {
    if (kFitsSlot && n == 1)
      return static_cast<T*>(allocateAnchorSlot());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (kFitsSlot && n == 1) {
      freeAnchorSlot(p);
      return;
    }
    ::operator delete(p);
  }
  template <class U>
  bool operator==(const AnchorAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace rt::detail

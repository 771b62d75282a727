#pragma once
// FOR counter = first TO bound ... NEXT. The counter takes first, first + 1, ... up to the bound,
// which is read again before every step, and is never stepped past it: the step that would end
// the loop is not taken, so a 16-bit counter counts all the way to 32,767 instead of wrapping to
// -32,768 when the loop is done. A null bound ends the loop, as any comparison with null fails.
// A bound beyond the counter's range would make the counter wrap and the loop start over from the
// most negative value, for ever: that step raises the counter-overflow error instead.
//
//   for (rt::For loop_i(i, 1); loop_i.to(curr_total);) { ... }

#include <limits>
#include <type_traits>

#include "platform/runtime_error.h"

namespace rt {

template <class N>
class For {
 public:
  For(N& counter, std::type_identity_t<N> first) : counter_(counter) { counter_ = first; }
  For(const For&) = delete;
  For& operator=(const For&) = delete;

  // True while the body is to run with the counter's current value.
  template <class B>
  bool to(const B& bound) {
    if (started_) {
      if (!(counter_ < bound))
        return false;
      if (counter_.value() == std::numeric_limits<typename N::rep>::max())
        raise(CounterOverflow);
      counter_ = counter_ + N(1);
    }
    started_ = true;
    return counter_ <= bound;
  }

 private:
  N& counter_;
  bool started_ = false;
};

}  // namespace rt

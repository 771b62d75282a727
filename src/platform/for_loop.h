#pragma once
// FOR counter = first TO bound ... NEXT. The counter takes first, first + 1, ... up to the bound,
// which is read again before every step, and is never stepped past it: the step that would end
// the loop is not taken, so a 16-bit counter counts all the way to 32,767 instead of wrapping to
// -32,768 when the loop is done. A null bound ends the loop, as any comparison with null fails.
// A bound beyond the counter's range would make the counter wrap and the loop start over from the
// most negative value, for ever: that step raises the counter-overflow error instead.
//
// A loop whose body can only fail with a wrapped counter (it indexes a list with it, or counts
// alongside it in a counter that wraps no later) may let that one step run as the runtime's
// integer arithmetic has it: the counter wraps, the body runs once with it and raises its own
// error; a body that comes back still ends the loop with the counter-overflow error, so the loop
// never starts over.
//
//   for (rt::For loop_i(i, 1); loop_i.to(curr_total);) { ... }
//   for (rt::For loop_j(j, 1, rt::WrappedStepRuns); loop_j.to(bound);) { ... }

#include <limits>
#include <type_traits>

#include "platform/runtime_error.h"

namespace rt {

enum PastTheRange { CounterOverflowAtTheStep, WrappedStepRuns };

template <class N>
class For {
 public:
  For(N& counter, std::type_identity_t<N> first, PastTheRange past = CounterOverflowAtTheStep)
      : counter_(counter), past_(past) {
    counter_ = first;
  }
  For(const For&) = delete;
  For& operator=(const For&) = delete;

  // True while the body is to run with the counter's current value.
  template <class B>
  bool to(const B& bound) {
    if (wrapped_)
      raise(CounterOverflow);
    if (started_) {
      if (!(counter_ < bound))
        return false;
      if (counter_.value() == std::numeric_limits<typename N::rep>::max()) {
        if (past_ == CounterOverflowAtTheStep)
          raise(CounterOverflow);
        wrapped_ = true;
        counter_ = counter_ + N(1);  // wraps to the most negative value
        return true;
      }
      counter_ = counter_ + N(1);
    }
    started_ = true;
    return counter_ <= bound;
  }

 private:
  N& counter_;
  PastTheRange past_;
  bool started_ = false;
  bool wrapped_ = false;
};

}  // namespace rt

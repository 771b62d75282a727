#pragma once
// The state of the keyboard's round trip through a screen reader (screen_reader_keys.cpp):
// whether a key waits for the screen reader's answer, and every change of that, in one place.
// Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt::screen_reader {

// Who listens, as the registry says (GetRegisteredEvents, asked again on each of its
// EventListenerRegistered/Deregistered signals). Qt's bridge holds keys on the same rule.
enum class Listeners {
  Assumed,  // an accessibility bus just watched: listened on until the registry answers, so
            // that no key slips past before it does
  Some,
  None,  // nobody listens: keys go on at once, unasked
};

// Whether the registry answers within the bound.
enum class Registry {
  Answering,          // keys wait for their answers
  Stalled,            // a key waited out the bound: keys go on at once; the next one is asked
                      // about all the same (the probe), to find out when answers come again
  Probing,            // stalled, and the probe is out
  AnsweringProbeOut,  // an earlier key was answered in time while the probe was out: keys
                      // wait again; no second probe until that one is back
};

// What happens to the round trip.
enum class Happening {
  KeyInTime,     // a held key's answer came within the bound
  KeyNoReply,    // a held key's answer did not come within the bound
  KeyFailed,     // a held key's call ended in another error
  ProbeAsked,    // a key went on unheld and is asked about
  ProbeInTime,   // the probe's answer came within the bound
  ProbeNoReply,  // the probe's answer did not
  ProbeFailed,   // the probe's call ended in another error
};

struct Transition {
  Registry from;
  Happening on;
  Registry to;
};

// Every change of Registry; a happening not listed for a state leaves it as it is.
inline constexpr Transition kTransitions[] = {
    {Registry::Answering, Happening::KeyNoReply, Registry::Stalled},
    {Registry::Stalled, Happening::KeyInTime, Registry::Answering},
    {Registry::Stalled, Happening::ProbeAsked, Registry::Probing},
    {Registry::Probing, Happening::ProbeInTime, Registry::Answering},
    {Registry::Probing, Happening::ProbeNoReply, Registry::Stalled},
    {Registry::Probing, Happening::ProbeFailed, Registry::Stalled},
    {Registry::Probing, Happening::KeyInTime, Registry::AnsweringProbeOut},
    {Registry::AnsweringProbeOut, Happening::ProbeInTime, Registry::Answering},
    {Registry::AnsweringProbeOut, Happening::ProbeFailed, Registry::Answering},
    {Registry::AnsweringProbeOut, Happening::ProbeNoReply, Registry::Stalled},
    {Registry::AnsweringProbeOut, Happening::KeyNoReply, Registry::Probing},
};

constexpr Registry after(Registry now, Happening happening) {
  for (const Transition& t : kTransitions) {
    if (t.from == now && t.on == happening)
      return t.to;
  }
  return now;
}

struct KeyState {
  Listeners listeners = Listeners::Assumed;
  Registry registry = Registry::Answering;

  void on(Happening happening) { registry = after(registry, happening); }

  // Whether a key waits for its answer now (the shortcut check of a key press included).
  bool keysWait() const {
    return listeners != Listeners::None &&
           (registry == Registry::Answering || registry == Registry::AnsweringProbeOut);
  }
  // Whether the key going on unheld now is to be asked about.
  bool probeDue() const { return listeners != Listeners::None && registry == Registry::Stalled; }
};

}  // namespace rt::screen_reader

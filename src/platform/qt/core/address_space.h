#pragma once
// Running within a limit on the address space (`ulimit -v`). Private to the platform layer.

#include "qt_side.h"

namespace rt {

// Under such a limit, makes the program's reservations of address space fit it: before any
// thread starts (address_space.cpp says what and why). Without a limit it changes nothing.
void fitAddressSpaceLimit();

// Whether the address space is limited.
bool addressSpaceLimited();

// Says on standard error that `what` failed for want of memory (naming the limit, if any) and
// ends the program with status 1 at once, without the toolkit's teardown, which could wait
// for what could not start. Safe inside a signal handler.
[[noreturn]] void endForWantOfMemory(const char* what);

// Makes memory that runs out end the program as endForWantOfMemory does, wherever it runs
// out: an allocation that fails, and a std::bad_alloc that nothing catches (on any thread).
// First thing in the program, after standard error is prepared.
void endWhenMemoryRunsOut();

}  // namespace rt

#pragma once
// The program starts within a bound whatever its desktop's buses do. Before Qt starts, the
// session bus and the accessibility bus are each asked whether they answer; one that does not
// is left out of this run (Qt is given an address that fails at once), and standard error says
// so. Without the session bus there is no accessibility either.

#include "platform/qt/core/qt_side.h"

namespace rt {

void leaveOutSilentBuses();

}  // namespace rt

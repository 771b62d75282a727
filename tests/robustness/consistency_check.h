#pragma once
// The invariants the random run checks after every action, for any test to call: the program
// must be in a state its rules allow, as the model says. Each answers the first thing found
// wrong, or an empty text.

#include <QString>

#include "program_model.h"

namespace qvrandom {

// The windows on screen and in the sheet manager, the shown menu and its enabled items, the
// toolbar, nothing modal left, the prints and message boxes, the runtime errors.
QString checkProgram(qvtest::Session& s, const ProgramModel& m);
// The toolbar: where and as the settings dialog put it.
QString checkToolbar(qvtest::Session& s, const ProgramModel& m);
// Every runtime error raised is one a failure path of the program explains.
QString checkRuntimeErrors(qvtest::Session& s, const ProgramModel& m);

}  // namespace qvrandom

#pragma once
// Starting and ending the application object around an event loop of the caller's, and what the
// end of the last main window does.

#include "qt_side.h"

#include <functional>

#include "platform/application.h"

namespace rt {

// Sets up Qt the way the program runs: the style, the application's icon, quitting by the
// runtime's rule. runApplication does it; code that makes its own QApplication calls it.
void prepareApplication();

// The same start and end without the event loop, for code that runs its own (tests, benchmarks):
// create and open the application object; then close whatever windows are left and destroy it.
Ref<Application> startApplication(Application* app);
void finishApplication(const Ref<Application>& app);
// What happens when the last main window has closed; by default the event loop ends with 0.
std::function<void()> setQuitHandler(std::function<void()> handler);
void requestQuit();

}  // namespace rt

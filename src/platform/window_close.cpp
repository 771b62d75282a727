// Closing windows: what the window holds first (a frame's sheets), then the window's close and
// destroy events; the window's host takes it off the screen, whatever its kind.

#include "platform/window.h"

#include "platform/qt/core/core.h"
#include "platform/qt/windows/windows.h"

namespace rt {

Integer Close(const Ref<Window>& target) {
  Window* window = target.peek();
  WindowHost* host = hostOf(window);
  if (!window || !host || !host->open)
    return -1;
  if (host->closing)
    return 1;
  DispatchGuard guard;
  host->closeChildren();
  host->closing = true;
  runScript(window->className(), "close", [window] { window->close(); });
  host->takeOff();
  Destroy(static_cast<Object*>(window));
  host->closed();
  return 1;
}

}  // namespace rt

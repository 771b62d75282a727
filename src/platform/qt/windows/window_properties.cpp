#include "window_properties.h"

#include "platform/qt/core/core.h"
#include "platform/window.h"
#include "window_geometry.h"
#include "window_host.h"

namespace rt {

void followWindowProperties(Window* window) {
  window->title.follow([window](const String& value) {
    WindowHost* host = hostOf(window);
    if (host && host->top())
      host->top()->setWindowTitle(qs(value));
  });
  window->windowstate.follow(
      [window](const Integer& value) {
        WindowHost* host = hostOf(window);
        if (host && host->open)
          showInState(host->top(), value);
      },
      [window]() -> Integer {
        WindowHost* host = hostOf(window);
        if (!host || !host->top() || !host->open)
          return window->windowstate.stored();
        if (host->top()->isMinimized())
          return Integer(Minimized);
        if (host->top()->isMaximized())
          return Integer(Maximized);
        return Integer(Normal);
      });
}

}  // namespace rt

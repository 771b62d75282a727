#include "window_properties.h"

#include "platform/qt/core/qt_text.h"
#include "platform/qt/frame/frame_chrome.h"
#include "platform/window.h"
#include "window_geometry.h"
#include "window_host.h"

namespace rt {

void followWindowProperties(Window* window) {
  window->title.follow([window](const String& value) {
    WindowHost* host = hostOf(window);
    if (host && host->top)
      host->top->setWindowTitle(qs(value));
  });
  window->windowstate.follow(
      [window](const Integer& value) {
        WindowHost* host = hostOf(window);
        if (host && host->open)
          showInState(*host, value);
      },
      [window]() -> Integer {
        WindowHost* host = hostOf(window);
        if (!host || !host->top || !host->open)
          return window->windowstate.stored();
        if (host->top->isMinimized())
          return Integer(Minimized);
        if (host->top->isMaximized())
          return Integer(Maximized);
        return Integer(Normal);
      });
  window->toolbaralignment.follow(
      [window](const Integer& value) {
        WindowHost* host = hostOf(window);
        if (host && host->chrome)
          host->chrome->setAlignment(value);
      },
      [window]() -> Integer {
        WindowHost* host = hostOf(window);
        if (host && host->chrome)
          return host->chrome->alignment();
        return window->toolbaralignment.stored();
      });
  window->toolbarvisible.follow(
      [window](const Boolean& value) {
        WindowHost* host = hostOf(window);
        if (host && host->chrome)
          host->chrome->setToolbarVisible(value.isTrue());
      },
      [window]() -> Boolean {
        WindowHost* host = hostOf(window);
        // The user can hide a floating toolbar with its close box.
        if (host && host->chrome)
          return Boolean(host->chrome->toolbarVisible());
        return window->toolbarvisible.stored();
      });
}

}  // namespace rt

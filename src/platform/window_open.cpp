// Opening windows: a window of its own, a sheet in a frame, or one already open brought to the
// front. Each is the same calls on the window's host, whatever its kind.

#include "platform/window.h"

#include <memory>

#include "platform/qt/controls/controls.h"
#include "platform/qt/core/core.h"
#include "platform/qt/mdi/mdi.h"
#include "platform/qt/windows/windows.h"
#include "platform/standard_globals.h"

namespace rt {

namespace detail {

namespace {

// The window is placed on screen, its open event runs, and then it shows (a response window
// runs modally here, until it closes).
Integer openOn(WindowHost& host) {
  Window& window = host.window();
  host.place();
  orderWindowTabs(&window);
  host.open = true;
  runScript(window.className(), "open", [&window] { window.open(); });
  if (!window.isOpen())
    return 1;  // the open script closed it again
  host.show(window.windowstate.stored());
  return 1;
}

}  // namespace

Ref<Window> reopenExisting(const Ref<Window>& existing) {
  if (WindowHost* host = hostOf(existing.peek()))
    host->raise();
  return existing;
}

Integer openWindow(Window* window, const Ref<Object>& parm, bool withParm) {
  DispatchGuard guard;
  runCreate(window);
  WindowHost* host = hostOf(window);
  if (!host)
    return -1;
  if (withParm && global::message.isValid())
    global::message->ObjectParm = parm;
  return openOn(*host);
}

Integer openSheet(Window* sheet, const Ref<Window>& frame, Integer position, Integer arrangeopen) {
  DispatchGuard guard;
  WindowHost* frameHost = hostOf(frame.peek());
  if (!frameHost || !frameHost->clientArea()) {
    delete sheet;
    return -1;
  }
  runCreate(sheet);
  WindowHost* made = hostOf(sheet);
  if (!made)
    return -1;
  auto host =
      std::make_unique<SheetHost>(*sheet, made->releaseClient(), frame, position, arrangeopen);
  SheetHost& placed = *host;
  setHostOf(*sheet, std::move(host));
  return openOn(placed);
}

}  // namespace detail

}  // namespace rt

#include "window_manager.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace rt {

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply)
    return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The window that `window`'s _NET_SUPPORTING_WM_CHECK names, or none.
xcb_window_t checkWindowOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t check) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  if (!reply)
    return XCB_WINDOW_NONE;
  xcb_window_t named = XCB_WINDOW_NONE;
  if (reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
      xcb_get_property_value_length(reply) >= 4)
    named = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return named;
}

}  // namespace

bool windowManagerRuns() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
    return true;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection)
    return true;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  // A running window manager names a window of its own on the root window, and that window names
  // itself (the freedesktop.org window manager hints); a name left behind by one that has ended
  // names a window that is gone.
  const xcb_atom_t check = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
  if (!screen || check == XCB_ATOM_NONE)
    return false;
  const xcb_window_t named = checkWindowOf(connection, screen->root, check);
  return named != XCB_WINDOW_NONE && checkWindowOf(connection, named, check) == named;
}

}  // namespace rt

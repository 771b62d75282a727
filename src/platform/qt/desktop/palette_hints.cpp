#include "palette_hints.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QPoint>
#include <QPointF>
#include <QScreen>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace rt {

namespace {

// The Motif window manager hints, which window managers on X read for a window's decorations and
// for the actions that they offer on it.
constexpr std::uint32_t kHintsFunctions = 1;
constexpr std::uint32_t kHintsDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4;
constexpr std::uint32_t kFunctionClose = 32;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
  std::size_t length = 0;
  while (name[length] != '\0')
    ++length;
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(length), name),
      nullptr);
  if (!reply)
    return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

namespace {
xcb_connection_t* x11Connection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
    return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}
}  // namespace

bool positionOnDisplay(QWidget* palette, QPoint* where) {
  xcb_connection_t* connection = x11Connection();
  if (!connection || !palette || !palette->internalWinId())
    return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen)
    return false;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      connection,
      xcb_translate_coordinates(connection, static_cast<xcb_window_t>(palette->internalWinId()),
                                screen->root, 0, 0),
      nullptr);
  if (!reply)
    return false;
  const QPoint native(reply->dst_x, reply->dst_y);
  std::free(reply);
  // With QT_SCALE_FACTOR (or a screen's own scale) the server's pixels are not Qt's: taken for
  // Qt's, a palette at (640, 1104) at scale 2 was moved to (1280, 2208) and so off the screen.
  // Qt scales about the screen's top-left corner, the same point in both kinds of pixels.
  const QScreen* on = palette->screen();
  const qreal scale = palette->devicePixelRatioF();
  if (!on || scale <= 0) {
    *where = native;
    return true;
  }
  const QPoint origin = on->geometry().topLeft();
  *where = origin + QPointF(QPointF(native - origin) / scale).toPoint();
  return true;
}

void restrictWindowManagerActions(QWidget* palette) {
  // Only on X itself: other platforms may answer for X too, without a connection of their own.
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || !palette || !palette->internalWinId())
    return;
  const auto window = static_cast<xcb_window_t>(palette->internalWinId());

  // A toolbar first (window managers offer no minimize or maximize for one), a utility window
  // for those that do not know toolbars.
  const std::array<xcb_atom_t, 2> types{atomNamed(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                        atomNamed(connection, "_NET_WM_WINDOW_TYPE_UTILITY")};
  if (const xcb_atom_t type = atomNamed(connection, "_NET_WM_WINDOW_TYPE"); type != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32,
                        types.size(), types.data());

  // Flags, functions (move and close), decorations (none: the palette draws its own caption),
  // input mode, status.
  const std::array<std::uint32_t, 5> hints{kHintsFunctions | kHintsDecorations,
                                           kFunctionMove | kFunctionClose, 0, 0, 0};
  if (const xcb_atom_t motif = atomNamed(connection, "_MOTIF_WM_HINTS"); motif != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, hints.size(),
                        hints.data());
  xcb_flush(connection);
}

}  // namespace rt

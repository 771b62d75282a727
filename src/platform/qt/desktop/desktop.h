#pragma once
// What the desktop session can do to the program, and what the program does about each: the
// face of the desktop folder. Each entry of Desktop does nothing by default, as on a desktop
// without that fault; desktop() is this build's, which meets every one of them (desktop.cpp,
// through the file each entry names).

#include "platform/qt/core/qt_side.h"

#include <functional>

class QPoint;
class QWidget;

namespace rt {

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Buses. Before Qt starts: a session bus or an accessibility bus that takes the connection
  // but does not answer would hold the first window back for minutes; it is left out
  // (session_buses.h, bus_probe.h).
  virtual void leaveOutSilentBuses() {}
  // Display depth. Once Qt runs: false when the display cannot show the program's windows at
  // all (fewer than 16 bits a pixel), said on standard error (display_check.h).
  virtual bool displayCanDraw() { return true; }
  // The compositor going away. Qt's message, then status 1, on every Qt (display_loss.h).
  virtual void endWithStatusOneWhenTheCompositorGoes() {}
  // Signals. SIGTERM, SIGHUP and SIGINT ask the program to quit: it closes as File > Exit does
  // (quit_signals.h).
  virtual void quitOnSignals() {}
  // Language. Qt's own texts in the desktop's language (qt_translations.h).
  virtual void translateQtTexts() {}
  // Screen reader. Keys take the screen reader's round trip and reach the program when it lets
  // them; an access key handed back late still reaches its window (screen_reader_keys.h,
  // late_key_events.h).
  virtual void keepKeysWithScreenReader() {}
  // Wayland. Keys typed ahead of a menu that the compositor has not shown yet wait for it
  // (typed_ahead_menu_keys.h); a tool window that the compositor gives the keyboard hands it on
  // to its owner, and once hidden frees its native window through `releaseNativeWindow` where
  // the compositor would otherwise leave the keyboard nowhere (floating_keyboard.h).
  virtual void holdKeysTypedAheadOfMenus() {}
  virtual void leaveKeyboardToOwner(QWidget*, std::function<void()> /*releaseNativeWindow*/) {}
  // Wayland. The floating toolbar is a popup of its frame, which the compositor does not
  // activate in the frame's place (floatAsPopup: false where it is a window of its own), and is
  // moved where Qt cannot move a popup on the screen (movePopup: false where a plain move does)
  // (palette_popup.h).
  virtual bool floatAsPopup(QWidget*) { return false; }
  virtual bool movePopup(QWidget*, const QPoint&) { return false; }
  // X11. A key the X server reported on a menu that Qt has taken down since goes to the window
  // with the keyboard (keys_for_gone_windows.h).
  virtual void keepKeysForGoneWindows() {}
  // X window manager. A tool window gets no buttons or actions of the window manager's
  // (restrictWindowManagerActions); where the display has it, when Qt's idea of its position
  // lags behind (positionOnDisplay; false when it cannot tell) (palette_hints.h).
  virtual void restrictWindowManagerActions(QWidget*) {}
  virtual bool positionOnDisplay(QWidget*, QPoint*) { return false; }
};

// This build's desktop.
Desktop& desktop();

}  // namespace rt

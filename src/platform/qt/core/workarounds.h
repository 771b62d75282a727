#pragma once
// The program's workarounds of faults in Qt and in the desktop under it, each by name, each on
// only where its fault is: the Qt versions that have it (docs/workarounds.md is the register:
// the fault, the versions, the upstream report, the test that shows it). Private to the
// platform layer.
//
// QV_WORKAROUNDS_OFF=name,name,... in the environment switches the named ones off for a run,
// to see a fault as Qt has it; tests switch them off with testing::ScopedWorkaroundOff.

#include "qt_side.h"

#include <string_view>
#include <vector>

namespace rt {

enum class Workaround {
  ScreenReaderKeys,         // the keyboard's round trip through a screen reader, in place of Qt's
  LateAltPress,             // the Alt press that Qt's bridge hands back after its access key
  TypedAheadMenuKeys,       // keys typed ahead of a menu not on screen yet (Wayland)
  FloatingKeyboard,         // the floating toolbar hands the keyboard back to its owner
  KeptIcons,                // the style's standard pictures, one icon each
  PixmapCacheLimit,         // the pixmap cache held at a screen's worth
  PasteGuard,               // a paste takes plain text only
  MenuBarFocus,             // Escape out of the menu bar gives the focus back
  HiddenFloatingSurface,    // the hidden floating toolbar gives its native window up (Wayland)
  MenuPointerStart,         // a menu opened before any mouse event follows the pointer's first move
  WaylandExitStatus,        // status 1, not 255, when the Wayland compositor goes away
  SelectionWithoutWait,     // another X client's selection read without stopping the program
  PaintingThreadsKept,      // the painting threads all started at once and kept
  KeyboardAfterDialog,      // the frame asks for the keyboard when a dialog closes (IceWM)
  QtActiveWindow,           // Qt's active window set while the compositor keeps the keyboard
  InactiveSheetsUntouched,  // activating a sheet leaves the other inactive sheets alone
  KeysAheadOfModal,         // keys typed ahead of a modal window go to it, then back, in order
  KeysForGoneWindows,       // keys the X server gave a menu that Qt has taken down since (X11)
  TreeDeleteUnrecursed,     // a tree's rows deleted one at a time, not by Qt's recursion
  TreeRowColumn,            // a tree row holds one column, so that its changes are told
  MinimizedSheetDrag,       // a minimized sheet follows a drag of its title
  OutsideDestroy,           // a window another X client destroyed is closed (X11)
  PopupActivationNews,      // a popup's focus not told as its window's activation
  ExpansionAnnounced,       // a tree row's expanding and collapsing said in words
  LabelNameWithoutAmpersand,  // the window list's label named without its access key's "&"
  PaletteAsPopup,             // the floating toolbar shown as a popup of its frame (Wayland)
  PopupShownAgain,            // a popup moved by showing it again where Qt cannot reposition one
  LateActivation,             // news that a window hidden since took the keyboard is left unread
  SubmenuOnTop,               // a menu activated late leaves its open submenu the one with the keys
};

// Whether `workaround` runs in this process: the running Qt has its fault and it is not
// switched off.
bool workaroundOn(Workaround workaround);

// Whether the running Qt is one of the versions that have the fault.
bool qtHasFault(Workaround workaround);

// Whether `workaround` is switched off (QV_WORKAROUNDS_OFF, setWorkaroundOff), whatever the Qt.
// For code that is the program's own rule on every Qt and gives way to Qt's path only when
// switched off, to show the fault of the versions that have it (paste-guard).
bool workaroundSwitchedOff(Workaround workaround);

// Its name in QV_WORKAROUNDS_OFF and in the register.
std::string_view workaroundName(Workaround workaround);

// Every workaround, in the order of the enumeration.
std::vector<Workaround> everyWorkaround();

// Switches `workaround` off (or back on) for this process; answers whether it was off.
bool setWorkaroundOff(Workaround workaround, bool off);

}  // namespace rt

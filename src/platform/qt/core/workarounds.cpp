#include "workarounds.h"

#include <QByteArrayList>
#include <QVersionNumber>
#include <QtGlobal>
#include <array>
#include <cstddef>

namespace rt {

namespace {

// The Qt versions that have a fault: from `since` up to, not including, `fixedIn` (kAny: no
// version known to be without it). Keep in step with docs/workarounds.md, which says on which
// versions each was seen and which were not tried. kOldest is the oldest Qt the program builds
// with.
struct Entry {
  Workaround workaround;
  const char* name;
  int since;
  int fixedIn;
};

constexpr int kAny = 0;
constexpr int kOldest = QT_VERSION_CHECK(6, 4, 0);

constexpr Entry kEntries[] = {
    {Workaround::ScreenReaderKeys, "screen-reader-keys", kOldest, kAny},
    {Workaround::LateAltPress, "late-alt-press", kOldest, kAny},
    {Workaround::TypedAheadMenuKeys, "typed-ahead-menu-keys", kOldest, kAny},
    {Workaround::FloatingKeyboard, "floating-keyboard", kOldest, kAny},
    {Workaround::KeptIcons, "kept-icons", kOldest, kAny},
    {Workaround::PixmapCacheLimit, "pixmap-cache-limit", kOldest, kAny},
    {Workaround::PasteGuard, "paste-guard", kOldest, QT_VERSION_CHECK(6, 8, 0)},
    {Workaround::MenuBarFocus, "menu-bar-focus", kOldest, kAny},
    {Workaround::HiddenFloatingSurface, "hidden-floating-surface", QT_VERSION_CHECK(6, 9, 0), kAny},
    {Workaround::MenuPointerStart, "menu-pointer-start", QT_VERSION_CHECK(6, 8, 0),
     QT_VERSION_CHECK(6, 11, 0)},
    {Workaround::WaylandExitStatus, "wayland-exit-status", QT_VERSION_CHECK(6, 6, 0), kAny},
    {Workaround::SelectionWithoutWait, "selection-without-wait", kOldest, kAny},
    {Workaround::PaintingThreadsKept, "painting-threads-kept", kOldest, kAny},
    {Workaround::KeyboardAfterDialog, "keyboard-after-dialog", kOldest, kAny},
    {Workaround::QtActiveWindow, "qt-active-window", kOldest, kAny},
    {Workaround::InactiveSheetsUntouched, "inactive-sheets-untouched", kOldest, kAny},
    {Workaround::KeysAheadOfModal, "keys-ahead-of-modal", kOldest, kAny},
    {Workaround::KeysForGoneWindows, "keys-for-gone-windows", kOldest, kAny},
    {Workaround::TreeDeleteUnrecursed, "tree-delete-unrecursed", kOldest, kAny},
    {Workaround::TreeRowColumn, "tree-row-column", kOldest, kAny},
    {Workaround::MinimizedSheetDrag, "minimized-sheet-drag", kOldest, kAny},
    {Workaround::OutsideDestroy, "outside-destroy", kOldest, kAny},
    {Workaround::PopupActivationNews, "popup-activation-news", kOldest, kAny},
    {Workaround::ExpansionAnnounced, "expansion-announced", kOldest, kAny},
    {Workaround::LabelNameWithoutAmpersand, "label-name-without-ampersand",
     QT_VERSION_CHECK(6, 5, 0), kAny},
    {Workaround::PaletteAsPopup, "palette-as-popup", kOldest, kAny},
    {Workaround::PopupShownAgain, "popup-shown-again", kOldest, QT_VERSION_CHECK(6, 8, 0)},
    {Workaround::LateActivation, "late-activation", kOldest, kAny},
    {Workaround::SubmenuOnTop, "submenu-on-top", QT_VERSION_CHECK(6, 8, 0), kAny},
};
constexpr std::size_t kCount = std::size(kEntries);

constexpr std::size_t indexOf(Workaround workaround) {
  return static_cast<std::size_t>(workaround);
}

// Each entry stands at the place of its enumerator.
constexpr bool inOrder() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (indexOf(kEntries[i].workaround) != i)
      return false;
  }
  return true;
}
static_assert(inOrder(), "kEntries lists the workarounds in the order of Workaround");

// The Qt the program runs with, which may be newer than the one it was built with.
int runningQt() {
  static const int version = [] {
    const QVersionNumber running = QVersionNumber::fromString(QLatin1String(qVersion()));
    return QT_VERSION_CHECK(running.majorVersion(), running.minorVersion(), running.microVersion());
  }();
  return version;
}

std::array<bool, kCount>& switchedOff() {
  static std::array<bool, kCount> off = [] {
    std::array<bool, kCount> named{};
    const QByteArrayList names = qgetenv("QV_WORKAROUNDS_OFF").split(',');
    for (std::size_t i = 0; i < kCount; ++i)
      named[i] = names.contains(QByteArray(kEntries[i].name));
    return named;
  }();
  return off;
}

}  // namespace

bool qtHasFault(Workaround workaround) {
  const Entry& entry = kEntries[indexOf(workaround)];
  const int qt = runningQt();
  return qt >= entry.since && (entry.fixedIn == kAny || qt < entry.fixedIn);
}

bool workaroundOn(Workaround workaround) {
  return qtHasFault(workaround) && !workaroundSwitchedOff(workaround);
}

bool workaroundSwitchedOff(Workaround workaround) {
  return switchedOff()[indexOf(workaround)];
}

std::string_view workaroundName(Workaround workaround) {
  return kEntries[indexOf(workaround)].name;
}

std::vector<Workaround> everyWorkaround() {
  std::vector<Workaround> all;
  for (const Entry& entry : kEntries)
    all.push_back(entry.workaround);
  return all;
}

bool setWorkaroundOff(Workaround workaround, bool off) {
  bool& slot = switchedOff()[indexOf(workaround)];
  const bool was = slot;
  slot = off;
  return was;
}

}  // namespace rt

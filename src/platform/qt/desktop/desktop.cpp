#include "desktop.h"

#include "display_check.h"
#include "display_loss.h"
#include "floating_keyboard.h"
#include "keys_for_gone_windows.h"
#include "late_key_events.h"
#include "palette_hints.h"
#include "palette_popup.h"
#include "qt_translations.h"
#include "quit_signals.h"
#include "screen_reader_keys.h"
#include "session_buses.h"
#include "typed_ahead_menu_keys.h"

#include <utility>

namespace rt {

namespace {

// A Linux desktop session, X11 or Wayland, with D-Bus and AT-SPI.
class SessionDesktop final : public Desktop {
 public:
  void leaveOutSilentBuses() override { rt::leaveOutSilentBuses(); }
  bool displayCanDraw() override { return rt::displayCanDraw(); }
  void endWithStatusOneWhenTheCompositorGoes() override {
    rt::endWithStatusOneWhenTheCompositorGoes();
  }
  void quitOnSignals() override { installQuitOnSignals(); }
  void translateQtTexts() override { loadQtTranslations(); }
  void keepKeysWithScreenReader() override {
    holdKeysForScreenReader();
    keepAccessKeysWithScreenReader();
  }
  void holdKeysTypedAheadOfMenus() override { rt::holdKeysTypedAheadOfMenus(); }
  void keepKeysForGoneWindows() override { rt::keepKeysForGoneWindows(); }
  void leaveKeyboardToOwner(QWidget* tool, std::function<void()> releaseNativeWindow) override {
    rt::leaveKeyboardToOwner(tool, std::move(releaseNativeWindow));
  }
  bool floatAsPopup(QWidget* palette) override { return rt::floatAsPopup(palette); }
  bool movePopup(QWidget* palette, const QPoint& corner) override {
    return rt::movePopup(palette, corner);
  }
  void restrictWindowManagerActions(QWidget* tool) override {
    rt::restrictWindowManagerActions(tool);
  }
  bool positionOnDisplay(QWidget* window, QPoint* where) override {
    return rt::positionOnDisplay(window, where);
  }
};

}  // namespace

Desktop& desktop() {
  static SessionDesktop session;
  return session;
}

}  // namespace rt

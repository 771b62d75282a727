#pragma once
// What tests and benchmarks see of the Qt side: the widgets behind the runtime's objects, the
// seams that answer what would block (message boxes, modal loops, printing, quitting), and a
// guard for each process-wide hook and global, which puts the old one back however a scope
// ends (a failed check returns from a test function early). The one header of the Qt side they
// include; the targets that link qv_platform_testing may include it.

#include "platform/qt/core/qt_side.h"

#include <utility>

#include "platform/qt/controls/control_view.h"
#include "platform/qt/controls/text_edit.h"
#include "platform/qt/controls/treeview_counters.h"
#include "platform/qt/core/address_space.h"
#include "platform/qt/core/anchor_pool.h"
#include "platform/qt/core/application_hooks.h"
#include "platform/qt/core/error_report.h"
#include "platform/qt/core/key_path.h"
#include "platform/qt/core/keys_ahead_of_modal.h"
#include "platform/qt/core/message_box.h"
#include "platform/qt/core/modal_hooks.h"
#include "platform/qt/core/painting_threads.h"
#include "platform/qt/core/qt_text.h"
#include "platform/qt/core/standard_error.h"
#include "platform/qt/core/workarounds.h"
#include "platform/qt/desktop/bus_probe.h"
#include "platform/qt/desktop/desktop.h"
#include "platform/qt/desktop/keys_for_gone_windows.h"
#include "platform/qt/desktop/late_key_events.h"
#include "platform/qt/desktop/quit_signals.h"
#include "platform/qt/desktop/screen_reader_key_state.h"
#include "platform/qt/desktop/screen_reader_keys.h"
#include "platform/qt/desktop/typed_ahead_menu_keys.h"
#include "platform/qt/frame/frame_chrome.h"
#include "platform/qt/frame/frame_focus.h"
#include "platform/qt/frame/frame_host.h"
#include "platform/qt/frame/toolbar_palette.h"
#include "platform/qt/look/application_style.h"
#include "platform/qt/look/colours.h"
#include "platform/qt/look/fonts.h"
#include "platform/qt/look/han_captions.h"
#include "platform/qt/look/pixmap_cache.h"
#include "platform/qt/look/units.h"
#include "platform/qt/mdi/sheet_host.h"
#include "platform/qt/mdi/window_list_dialog.h"
#include "platform/qt/menus/menu_item_failures.h"
#include "platform/qt/menus/menu_path.h"
#include "platform/qt/menus/menu_view.h"
#include "platform/qt/menus/shortcut_text.h"
#include "platform/qt/printing/bounded_wait.h"
#include "platform/qt/printing/paper_sizes.h"
#include "platform/qt/printing/print_hooks.h"
#include "platform/qt/printing/print_messages.h"
#include "platform/qt/printing/print_server.h"
#include "platform/qt/printing/print_setup_dialog.h"
#include "platform/qt/windows/dialog_host.h"
#include "platform/qt/windows/window_host.h"

namespace rt::testing {

// Gives a variable another value for the rest of the scope.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), saved_(variable) {
    variable_ = std::move(value);
  }
  ~ScopedValue() { variable_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  // The value the variable had before.
  const T& saved() const { return saved_; }

 private:
  T& variable_;
  T saved_;
};

// Installs a process-wide hook through its setter (which answers the one it replaces) for the
// rest of the scope.
template <class Hook, Hook (*Install)(Hook)>
class ScopedHook {
 public:
  explicit ScopedHook(Hook hook) : saved_(Install(std::move(hook))) {}
  ~ScopedHook() { Install(std::move(saved_)); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

 private:
  Hook saved_;
};

using ScopedErrorReporter = ScopedHook<ErrorReporter, &setErrorReporter>;
using ScopedMessageBoxHandler = ScopedHook<MessageBoxHandler, &setMessageBoxHandler>;
using ScopedModalHandler = ScopedHook<ModalHandler, &setModalHandler>;
using ScopedQuitHandler = ScopedHook<std::function<void()>, &setQuitHandler>;
using ScopedPrinterFactory = ScopedHook<PrinterFactory, &setPrinterFactory>;
using ScopedPrintSetupHandler = ScopedHook<PrintSetupHandler, &setPrintSetupHandler>;
using ScopedPrintFailureHandler = ScopedHook<PrintFailureHandler, &setPrintFailureHandler>;
using ScopedPrintLibraryMissing = ScopedHook<bool, &print_server::setLibraryMissing>;

// Makes creating menu items of one class fail for the rest of the scope.
class ScopedMenuItemFailure {
 public:
  explicit ScopedMenuItemFailure(const char* typeName) { failMenuItemCreation(typeName); }
  ~ScopedMenuItemFailure() { clearMenuItemFailures(); }
  ScopedMenuItemFailure(const ScopedMenuItemFailure&) = delete;
  ScopedMenuItemFailure& operator=(const ScopedMenuItemFailure&) = delete;
};

// Switches a workaround off for the rest of the scope, to show the fault it is there for; with
// `off` false it leaves the workaround as it is (a table's "with it" row).
class ScopedWorkaroundOff {
 public:
  explicit ScopedWorkaroundOff(Workaround workaround, bool off = true)
      : workaround_(workaround), off_(off), was_(off && setWorkaroundOff(workaround, true)) {}
  ~ScopedWorkaroundOff() {
    if (off_)
      setWorkaroundOff(workaround_, was_);
  }
  ScopedWorkaroundOff(const ScopedWorkaroundOff&) = delete;
  ScopedWorkaroundOff& operator=(const ScopedWorkaroundOff&) = delete;

 private:
  Workaround workaround_;
  bool off_;
  bool was_;
};

}  // namespace rt::testing

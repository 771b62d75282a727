#pragma once
// The one path of the keyboard through the program: every key, and the few events that decide
// where keys go, pass the steps below in the order written here before Qt hands them on.
// Before all of them, in Qt's window-system event queue, a key for a window that a modal window
// blocks waits for a window that takes keys (keys_ahead_of_modal.h).
// Private to the platform layer.

#include "qt_side.h"

#include <QObject>
#include <array>
#include <cstddef>
#include <functional>

class QEvent;

namespace rt {

// The steps, in the order they run. Each one is set by the part of the program that needs it;
// a step not set lets everything pass.
enum class KeyStep {
  // The screen reader hears a key before the program does, and the key waits for its answer
  // (desktop/screen_reader_keys.h). Run by the application's notify(), ahead of every event
  // filter: Qt's AT-SPI bridge installs an application filter of its own whenever a screen
  // reader starts listening, and a filter installed later sees an event first.
  ScreenReaderHold,
  // The runtime's posted events run before the key or click that goes on to a window after them
  // (core/posted_before_input.h): after the screen reader, so that they run when a key it held
  // goes on. The one step that looks at clicks too; it takes nothing but input meant for a
  // window that its posted events closed.
  PostedEventsFirst,
  // A key typed while a menu is on its way to the screen waits until the menu is there
  // (desktop/typed_ahead_menu_keys.h). After the screen reader, so that a key the screen
  // reader handed back waits for the menu like one just typed.
  TypedAheadOfMenu,
  // A menu activated while a submenu opened from it is on screen leaves the submenu the menu
  // the keys go to (menus/submenu_on_top.h). It only looks; it takes nothing.
  SubmenuOnTop,
  // The Alt press that Qt's bridge hands back after an access key has opened its menu does not
  // close the menu again (desktop/late_key_events.h). After the wait for the menu: it judges a
  // key by the menu that is open when the key goes on.
  LateAlt,
  // A menu closed: the frame settles its focus and tells the screen reader where it is
  // (frame/frame_focus.h, through menuClosed()). It only looks; it takes nothing.
  MenuClosed,
  // A popup taking the keyboard from the active window and giving it back is not told to the
  // screen reader as the window's activation (windows/activation_news.h). The one step that
  // looks at focus changes; it takes only the window's own FocusOut and FocusIn around a popup.
  PopupActivation,
  // The window manager's close of a window waits while a call is bounded
  // (printing/bounded_wait.h): on some platforms Qt hands a close on as a window event while
  // the user's input is held back.
  CloseWhileBounded,
};
inline constexpr std::size_t kKeySteps = static_cast<std::size_t>(KeyStep::CloseWhileBounded) + 1;

class KeyPath final : public QObject {
  Q_OBJECT

 public:
  // A step's work: answers true when it takes the event, which then goes nowhere else.
  using Step = std::function<bool(QObject* receiver, QEvent* event)>;

  // The one path: made, and installed as the application's event filter, on first use.
  static KeyPath& get();
  // The path if it is there (it goes with the application object), else null: for undoing a
  // step on the way out, when the path may have gone first.
  static KeyPath* existing();

  // Called by the application's notify() first of all, for every event: runs the screen
  // reader's step. Answers true when the event is taken.
  static bool beforeFilters(QObject* receiver, QEvent* event);

  // Sets the work of `step` (empty: none); answers the work it had.
  Step set(KeyStep step, Step work);
  bool has(KeyStep step) const { return static_cast<bool>(steps_[static_cast<std::size_t>(step)]); }

 signals:
  // A menu has closed (the step MenuClosed).
  void menuClosed();

 protected:
  // The steps after the screen reader's, in order.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit KeyPath(QObject* parent);
  bool run(KeyStep step, QObject* receiver, QEvent* event) const;

  std::array<Step, kKeySteps> steps_;
};

}  // namespace rt

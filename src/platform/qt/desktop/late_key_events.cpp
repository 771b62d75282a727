#include "late_key_events.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// Qt's AT-SPI bridge holds every key press and release from the window system until the
// registry answers (100 ms at most, then it hands them all back), but not the shortcut check
// that Qt makes of a press before the window gets it. Alt+F then opens the File menu at once,
// and the Alt press of that same keystroke, handed back later, reaches the open menu, which
// takes a lone Alt press for "leave the menu" and closes again.
//
// The program's own round trip (screen_reader_keys.cpp) holds the shortcut check too, and the
// bridge never sees the keys it holds; but it lets keys go on unheld while the registry does
// not answer, and those the bridge holds as above.
//
// This step drops exactly that press: an Alt press handed back (not spontaneous) to a menu
// that opened after the last real Alt press. An Alt pressed while the menu is open still
// closes it.
class LateAltPress {
 public:
  // The key path's step: answers true when it drops the press.
  bool take(QObject* watched, QEvent* event) {
    if (!workaroundOn(Workaround::LateAltPress))
      return false;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // The bridge holds the press but not its shortcut check: this is when Alt went down.
        if (event->spontaneous() && isAlt(event))
          ++altPresses_;
        break;
      case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow()) {
          openedMenu_ = menu;
          altPressesAtOpening_ = altPresses_;
        }
        break;
      case QEvent::KeyPress:
        if (!event->spontaneous() && isAlt(event) && openedMenu_ &&
            QApplication::activePopupWidget() == openedMenu_ && altPresses_ == altPressesAtOpening_)
          return true;  // it belongs to the keystroke that opened the menu
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static bool isAlt(QEvent* event) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Alt || key == Qt::Key_Meta;
  }

  unsigned altPresses_ = 0;
  unsigned altPressesAtOpening_ = 0;
  QPointer<QMenu> openedMenu_;
};

}  // namespace

void keepAccessKeysWithScreenReader() {
  if (!qApp || KeyPath::get().has(KeyStep::LateAlt))
    return;
  KeyPath::get().set(KeyStep::LateAlt,
                     [press = std::make_shared<LateAltPress>()](QObject* watched, QEvent* event) {
                       return press->take(watched, event);
                     });
}

}  // namespace rt

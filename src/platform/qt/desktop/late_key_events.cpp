#include "late_key_events.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace rt {

namespace {

// While a screen reader listens to keys, every key press and release waits for its answer
// (screen_reader_keys.cpp, in place of Qt's AT-SPI bridge, which does the same) and reaches the
// widget again once the answer comes, tens of milliseconds later. Shortcuts do not wait: Alt+F
// opens the File menu at once, and the Alt press of that same keystroke then reaches the open
// menu, which takes a lone Alt press for "leave the menu" and closes again. Without a screen
// reader the Alt press comes first and nothing goes wrong; with one the menu stays open only
// when the registry answered before the letter was pressed.
//
// This filter drops exactly that press: an Alt press handed back (not spontaneous) to a menu
// that opened after the last real Alt press. An Alt pressed while the menu is open still
// closes it.
class LateAltPressFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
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
    return QObject::eventFilter(watched, event);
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
  static QPointer<LateAltPressFilter> filter;
  if (!filter && qApp)
    qApp->installEventFilter(filter = new LateAltPressFilter(qApp));
}

}  // namespace rt

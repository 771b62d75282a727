#include "menu_pointer_start.h"

#include "platform/qt/core/core.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

namespace rt {

namespace {

// Qt 6.8 (seen in 6.8.2; 6.4.2 and 6.11 are free of it) takes the pointer's place when a menu
// opens from the last mouse event the program got, where Qt 6.4 asked the window system
// (QCursor::pos()). Until the program has had a mouse event at all there is no such place, and
// its stand-in (INT_MAX, INT_MAX) makes QMenu's "has the pointer moved since the menu opened"
// overflow and answer no; the menu then takes a move of the pointer for real only after it has
// counted more than six (QMenuPrivate::hasMouseMoved). So a menu opened from the keyboard right
// after start-up, the pointer never over the program, keeps its highlight when the pointer moves
// onto another item once, and the status line goes on showing the help of the old one.
//
// Such a menu gets its first move over it as many times as it lets pass (it counts from -1 when
// the pointer has just entered it, and needs more than six), then the move itself, which it acts
// on; from then on it follows the pointer as any other menu does.
class MenuPointerStart final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        if (watched->isWindowType() && event->spontaneous())
          pointerSeen_ = true;  // Qt has taken the pointer's place from it
        if (event->type() == QEvent::MouseMove && !replaying_)
          replayFirstMove(watched, event);
        break;
      case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow() && !pointerSeen_)
          unplaced_.emplace_back(menu);
        break;
      case QEvent::Hide:
        if (auto* menu = qobject_cast<QMenu*>(watched))
          forget(menu);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static constexpr int kMovesLetPass = 8;

  void replayFirstMove(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || std::find(unplaced_.begin(), unplaced_.end(), menu) == unplaced_.end())
      return;
    forget(menu);
    replaying_ = true;
    for (int i = 0; i < kMovesLetPass && menu; ++i) {
      std::unique_ptr<QEvent> copy(event->clone());
      QCoreApplication::sendEvent(menu, copy.get());
    }
    replaying_ = false;
  }

  void forget(QMenu* menu) {
    std::erase_if(unplaced_, [menu](const QPointer<QMenu>& m) { return !m || m == menu; });
  }

  bool pointerSeen_ = false;
  bool replaying_ = false;
  std::vector<QPointer<QMenu>> unplaced_;  // open menus that opened before the pointer was seen
};

}  // namespace

void followPointerInMenusFromTheFirstMove() {
  static QPointer<MenuPointerStart> filter;
  if (!filter && qApp && workaroundOn(Workaround::MenuPointerStart))
    qApp->installEventFilter(filter = new MenuPointerStart(qApp));
}

}  // namespace rt

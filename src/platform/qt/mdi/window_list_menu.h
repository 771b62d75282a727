#pragma once
// The Window list: the frame's open sheets listed at the end of the title that the active sheet's
// menu position names (by default the title before the last, the Window menu).

#include "platform/qt/core/qt_side.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;

namespace rt {

class Menu;

// The title menu of the shown menu that lists the open windows, or null.
QMenu* windowListMenuOf(Menu* shown, QMdiArea* area);

class WindowListMenu : public QObject {
 public:
  WindowListMenu() = default;
  // Takes the entries listed before off their menu.
  void clear();
  // Lists the sheets of `area` at the end of `menu`; "More Windows..." opens the whole list
  // over `owner`.
  void fill(QMenu* menu, QMdiArea* area, QMainWindow* owner);

 private:
  std::vector<QPointer<QAction>> entries_;
};

}  // namespace rt

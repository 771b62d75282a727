#pragma once
// What a frame shows around its client area: the menu bar of the shown menu (the active sheet's,
// or the frame's own) with the Window list, the toolbar built from that menu, docked or floating,
// and the micro-help status line. Each has a file of its own: frame_menu_bar.cpp,
// window_list_menu.cpp, frame_toolbar.cpp, frame_docking.cpp and frame_status_line.cpp.
// Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/qt/mdi/mdi.h"
#include "platform/values.h"

namespace rt {

class Window;
class Menu;
class ToolbarPalette;
struct DetachedViews;

class FrameChrome : public QObject {
 public:
  FrameChrome(Window& frame, QMainWindow* main, bool withMicroHelp);
  ~FrameChrome() override;

  void attachMdiArea(QMdiArea* area);
  // Shows the menu that belongs on screen now and rebuilds the toolbar from it.
  void refresh();
  Menu* shownMenu() const { return shown_.peek(); }

  void setAlignment(Integer alignment);
  Integer alignment() const;
  void setToolbarVisible(bool visible);
  bool toolbarVisible() const { return toolbarVisible_; }
  QToolBar* toolbar() const { return toolbar_; }
  QWidget* floatingWindow() const;
  // The edge of the frame onto which a floating toolbar dropped at `global` docks, if any.
  Qt::ToolBarArea edgeAt(const QPoint& global) const;
  // From the floating toolbar: dropped at `global` (docks on an edge only), or double-clicked
  // (docks on the edge where it was last).
  void dockIfOnEdge(const QPoint& global);
  void dockWhereItWas();
  // Button texts and tips follow the application's toolbar options.
  void applyToolbarOptions();
  static void applyToolbarOptionsEverywhere();
  // The toolbar's context menu (frame_toolbar_menu.cpp), new, for the caller to free; and shown
  // at `local` in `over` (the toolbar or its palette), freed when it closes.
  QMenu* toolbarMenu(QWidget* parent);
  void showToolbarMenu(QWidget* over, const QPoint& local);

  void setMicroHelp(const std::string& text);
  std::string microHelp() const;
  // A highlighted item's help line, shown over the micro-help until the menu closes.
  void showItemHelp(const QString& help);
  void clearItemHelp();
  // The first frame's chrome that shows `menu`, or null.
  static FrameChrome* showing(const Menu* menu);
  // The shown menu is going (or going off screen): its Qt side waits for the menu shown next.
  void keepViewsOf(Menu& menu);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setUpMenuBar();
  void setUpToolbar();
  void setUpStatusLine();
  void showMenu(Menu* menu);
  void rebuildToolbar();
  bool toolbarIntact() const;
  // True the first time for a title's menu, which then rebuilds the Window list when it opens.
  bool hookWindowList(QMenu* menu);
  void rebuildWindowList(QMenu* menu);
  void dock(Qt::ToolBarArea area);
  void floatOut();
  // A drag of the docked toolbar let go inside the client area floats it (frame_toolbar.cpp).
  void followToolbarDrag(QEvent* event);

  Window& frame_;
  QPointer<QMainWindow> main_;
  QPointer<QMdiArea> mdi_;
  QPointer<QToolBar> toolbar_;
  QPointer<ToolbarPalette> floating_;
  QPointer<QLabel> microHelp_;
  Ref<Menu> shown_;
  std::unique_ptr<DetachedViews> spareViews_;
  WindowListMenu windowList_;
  std::vector<QPointer<QMenu>> hooked_;
  std::vector<QPointer<QAction>> gaps_;  // the toolbar's spacers
  // What the toolbar was last built from: each button's action after a gap of `space` units.
  struct ToolbarEntry {
    int space;
    QPointer<QAction> action;
    bool operator==(const ToolbarEntry& other) const {
      return space == other.space && action == other.action;
    }
  };
  std::vector<ToolbarEntry> toolbarEntries_;
  QPointer<QAction> rightEdge_;  // puts the titles after it at the right edge
  Qt::ToolBarArea dockedLast_ = Qt::TopToolBarArea;
  bool floatingNow_ = false;
  QPoint dragFrom_;  // where a press on the docked toolbar was, while the button is down
  Qt::ToolBarArea dragArea_ = Qt::TopToolBarArea;  // and where it was docked then
  bool toolbarVisible_ = true;
};

// The button a toolbar shows for the buttons it has no room for, or null. Qt offers no public
// way to it (it is made with the toolbar's layout): it is the toolbar's one tool button that
// stands for no action, which Qt also names "qt_toolbar_ext_button".
QToolButton* overflowButtonOf(QToolBar* toolbar);

}  // namespace rt

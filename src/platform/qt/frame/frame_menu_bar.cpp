// The frame's menu bar: the titles of the shown menu, the ones after a separator at the right
// edge, and the Window list under its title.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <memory>

#include "frame_chrome.h"
#include "platform/menu.h"
#include "platform/qt/look/look.h"
#include "platform/qt/mdi/mdi.h"
#include "platform/qt/menus/menus.h"

namespace rt {

namespace {

// A separator in the menu bar puts the titles after it at the right edge. Alt pressed and
// released alone puts the keyboard on the menu bar with its first title lit, as desktop MDI
// programs do (Fusion leaves that off); the arrow keys and Enter go on from there, and a menu
// opened by its access key leaves its title lit when Escape closes it.
class MenuBarStyle : public KeptIconsStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == QStyle::SH_DrawMenuBarSeparator || hint == QStyle::SH_MenuBar_AltKeyNavigation)
      return 1;
    return KeptIconsStyle::styleHint(hint, option, widget, data);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const HanCaptionFont han(painter, item && element == CE_MenuBarItem ? item->text : QString());
    KeptIconsStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

void FrameChrome::setUpMenuBar() {
  main_->menuBar()->setStyle(new MenuBarStyle);
  main_->menuBar()->style()->setParent(main_->menuBar());
}

void FrameChrome::keepViewsOf(Menu& menu) {
  spareViews_ = DetachedViews::take(menu);
}

void FrameChrome::showMenu(Menu* menu) {
  if (Menu* old = shown_.peek(); old && old != menu && showing(old) == this)
    keepViewsOf(*old);
  shown_ = Ref<Menu>(menu);
  // A menu of another shape builds its own; the spare one goes with the menu bar's clear().
  if (menu && spareViews_)
    spareViews_->giveTo(*menu);
  std::unique_ptr<DetachedViews> unused = std::move(spareViews_);
  QMenuBar* bar = main_->menuBar();
  QList<QAction*> titles;
  for (Long i = 1; menu && i <= UpperBound(menu->item); i = i + 1) {
    Menu* title = menu->item[i].read().peek();
    if (!title)
      continue;
    if (title->shifttoright.isTrue()) {
      // One separator for the frame's life: clear() takes actions off, it frees none.
      if (!rightEdge_) {
        rightEdge_ = new QAction(bar);
        rightEdge_->setSeparator(true);
      }
      titles.append(rightEdge_);
    }
    if (UpperBound(title->item) > 0) {
      QMenu* sub = viewOf(title)->submenu();
      titles.append(sub->menuAction());
      sub->menuAction()->setVisible(title->visible.get().isTrue());
      sub->menuAction()->setEnabled(title->enabled.get().isTrue());
      if (hookWindowList(sub))
        connect(sub, &QMenu::aboutToShow, this, [this, sub] { rebuildWindowList(sub); });
    } else {
      titles.append(viewOf(title)->action);
    }
  }
  // The menu shown next has been handed the same titles: the bar stays as it is, not laid out
  // and painted again.
  if (bar->actions() != titles) {
    bar->clear();
    bar->addActions(titles);
  }
  rebuildToolbar();
}

bool FrameChrome::hookWindowList(QMenu* menu) {
  // Held by guarded pointers: a menu that has gone reads as null, so a later menu at the same
  // address is another menu (a menu's item disconnects all its signals when it goes).
  hooked_.erase(std::remove(hooked_.begin(), hooked_.end(), nullptr), hooked_.end());
  if (std::find(hooked_.begin(), hooked_.end(), menu) != hooked_.end())
    return false;
  hooked_.emplace_back(menu);
  return true;
}

void FrameChrome::rebuildWindowList(QMenu* menu) {
  windowList_.clear();
  if (!mdi_ || !shown_.isValid())
    return;
  if (windowListMenuOf(shown_.peek(), mdi_) != menu)
    return;
  windowList_.fill(menu, mdi_, main_);
}

}  // namespace rt

#include "frame_chrome.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <algorithm>
#include <vector>

#include "frame_focus.h"
#include "platform/menu.h"
#include "platform/qt/mdi/mdi.h"
#include "platform/qt/menus/menus.h"
#include "platform/qt/windows/windows.h"
#include "platform/window.h"
#include "toolbar_palette.h"

namespace rt {

namespace {

std::vector<FrameChrome*>& chromes() {
  static std::vector<FrameChrome*> all;
  return all;
}

}  // namespace

FrameChrome::FrameChrome(Window& frame, QMainWindow* main, bool withMicroHelp)
    : frame_(frame), main_(main) {
  chromes().push_back(this);
  setUpMenuBar();
  setUpToolbar();
  if (withMicroHelp)
    setUpStatusLine();
  applyToolbarOptions();
  keepFrameFocus(main);
  // What the menu shown here tells (the first chrome showing it takes it).
  MenuNews& news = MenuNews::get();
  connect(&news, &MenuNews::itemHelp, this, [this](const Menu* root, const QString& help) {
    if (showing(root) == this)
      showItemHelp(help);
  });
  connect(&news, &MenuNews::dropDownClosed, this, [this](const Menu* root) {
    if (showing(root) == this)
      clearItemHelp();
  });
  connect(&news, &MenuNews::going, this, [this](Menu& root) {
    if (showing(&root) == this)
      keepViewsOf(root);
  });
}

FrameChrome::~FrameChrome() {
  chromes().erase(std::remove(chromes().begin(), chromes().end(), this), chromes().end());
  if (main_)
    main_->menuBar()->clear();
  if (floating_)
    floating_->deleteLater();
}

FrameChrome* FrameChrome::showing(const Menu* menu) {
  for (FrameChrome* chrome : chromes())
    if (chrome->shownMenu() == menu)
      return chrome;
  return nullptr;
}

void FrameChrome::attachMdiArea(QMdiArea* area) {
  mdi_ = area;
  installSheetKeys(main_, area);
  connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { refresh(); });
  keepSheetFocus(main_, area);
}

void FrameChrome::refresh() {
  Menu* menu = frame_.menuid.peek();
  if (mdi_) {
    if (Window* sheet = windowOfWidget(mdi_->currentSubWindow()); sheet && sheet->isOpen()) {
      // A sheet without a menu of its own shows the frame's.
      if (Menu* own = sheet->menuid.peek())
        menu = own;
    }
  }
  if (menu != shown_.peek())
    showMenu(menu);
}

void FrameChrome::applyToolbarOptionsEverywhere() {
  for (FrameChrome* chrome : chromes())
    chrome->applyToolbarOptions();
}

}  // namespace rt

#include "frame_chrome.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "accessible_views.h"
#include "frame_focus.h"
#include "menu_view.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "qt_text.h"
#include "sheet_keys.h"
#include "stock_icons.h"
#include "toolbar_palette.h"
#include "window_host.h"
#include "window_list_dialog.h"

namespace rt {

namespace {

std::vector<FrameChrome*>& chromes() {
  static std::vector<FrameChrome*> all;
  return all;
}

// A separator in the menu bar puts the titles after it at the right edge.
class MenuBarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == QStyle::SH_DrawMenuBarSeparator)
      return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

constexpr int kPixelsPerToolbarSpace = 8;

}  // namespace

FrameChrome::FrameChrome(Window& frame, QMainWindow* main, bool withMicroHelp)
    : frame_(frame), main_(main) {
  chromes().push_back(this);
  main->menuBar()->setStyle(new MenuBarStyle);
  main->menuBar()->style()->setParent(main->menuBar());
  toolbar_ = new QToolBar(main);
  toolbar_->setObjectName("frameToolbar");
  toolbar_->setFloatable(false);  // floating is the toolbar window's job, see floatOut()
  toolbar_->setMovable(true);
  toolbar_->installEventFilter(this);
  // The context menu of the menu bar and the toolbar shows and hides the toolbar, as the
  // Toolbars dialog does.
  connect(toolbar_->toggleViewAction(), &QAction::triggered, this,
          [this](bool shown) { setToolbarVisible(shown); });
  // The button that offers the buttons for which there is no room has no text of its own.
  if (auto* more = toolbar_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(QStringLiteral("More buttons"));
  main->addToolBar(Qt::TopToolBarArea, toolbar_);
  if (withMicroHelp) {
    microHelp_ = new QLabel(main->statusBar());
    microHelp_->setObjectName("microHelp");
    main->statusBar()->addWidget(microHelp_, 1);
    main->statusBar()->setSizeGripEnabled(true);
  }
  applyToolbarOptions();
  keepFrameFocus(main);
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

void FrameChrome::showMenu(Menu* menu) {
  shown_ = Ref<Menu>(menu);
  QMenuBar* bar = main_->menuBar();
  bar->clear();
  if (menu) {
    for (Long i = 1; i <= UpperBound(menu->item); i = i + 1) {
      Menu* title = menu->item[i].read().peek();
      if (!title)
        continue;
      if (title->shifttoright.isTrue()) {
        // One separator for the frame's life: clear() takes actions off, it frees none.
        if (!rightEdge_) {
          rightEdge_ = new QAction(bar);
          rightEdge_->setSeparator(true);
        }
        bar->addAction(rightEdge_);
      }
      if (UpperBound(title->item) > 0) {
        QMenu* sub = viewOf(title)->submenu();
        bar->addMenu(sub);
        sub->menuAction()->setVisible(title->visible.get().isTrue());
        sub->menuAction()->setEnabled(title->enabled.get().isTrue());
        // Marked on the menu itself: a later menu at the same address is another menu.
        if (!sub->property("qvWindowList").toBool()) {
          sub->setProperty("qvWindowList", true);
          connect(sub, &QMenu::aboutToShow, this, [this, sub] { rebuildWindowList(sub); });
        }
      } else {
        bar->addAction(viewOf(title)->action);
      }
    }
  }
  rebuildToolbar();
}

void FrameChrome::rebuildWindowList(QMenu* menu) {
  // The old entries leave the menu at once; the objects go once the event loop is back.
  for (const QPointer<QAction>& action : windowList_) {
    if (!action)
      continue;
    for (QObject* shownIn : action->associatedObjects())
      if (auto* widget = qobject_cast<QWidget*>(shownIn))
        widget->removeAction(action);
    action->deleteLater();
  }
  windowList_.clear();
  if (!mdi_ || !shown_.isValid())
    return;
  // The open windows are listed under the title that the menu position of the sheet asks for;
  // 0 means the title before the last one (the Window menu).
  Menu* root = shown_.peek();
  Long count = UpperBound(root->item);
  Long position = count - 1;
  if (Window* sheet = windowOfWidget(mdi_->currentSubWindow());
      sheet && sheet->menuid.peek() == root) {
    Integer asked = hostOf(sheet)->menuPosition;
    if (asked > 0 && Long(asked) <= count)
      position = Long(asked);
  }
  if (position < 1)
    return;
  Menu* title = root->item[position].read().peek();
  if (!title || viewOf(title)->menu != menu)
    return;
  const QList<QMdiSubWindow*> sheets = mdi_->subWindowList(QMdiArea::CreationOrder);
  if (sheets.isEmpty())
    return;
  windowList_.push_back(menu->addSeparator());
  // The first nine windows, with access keys 1 to 9; the active one carries the check mark and
  // the others no box at all. Any more are reached through the list behind "More Windows...".
  constexpr int kListed = 9;
  for (int number = 1; number <= std::min<int>(kListed, sheets.size()); ++number) {
    QMdiSubWindow* sub = sheets[number - 1];
    QString caption = sub->windowTitle();
    caption.replace('&', "&&");
    QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(caption));
    const bool active = sub == mdi_->currentSubWindow();
    entry->setCheckable(active);
    entry->setChecked(active);
    QPointer<QMdiSubWindow> target(sub);
    QPointer<QMdiArea> area(mdi_);
    connect(entry, &QAction::triggered, this, [target, area] { activateSubWindow(area, target); });
    windowList_.push_back(entry);
  }
  if (sheets.size() > kListed) {
    QAction* more = menu->addAction(QStringLiteral("&More Windows..."));
    QPointer<QMdiArea> area(mdi_);
    connect(more, &QAction::triggered, this, [this, area] {
      if (area)
        showWindowList(area, main_);
    });
    windowList_.push_back(more);
  }
}

void FrameChrome::rebuildToolbar() {
  // clear() removes the actions but leaves the spacers' widget actions to the toolbar.
  for (const QPointer<QAction>& gap : gaps_)
    if (gap)
      gap->deleteLater();
  gaps_.clear();
  toolbar_->clear();
  // A screen reader names the toolbar as its floating window is titled.
  Ref<Application> app = GetApplication();
  toolbar_->setAccessibleName(app.isValid() ? qs(app->toolbarframetitle) : QString());
  // The context menu names the toolbar by the same title.
  toolbar_->setWindowTitle(toolbar_->accessibleName());
  Menu* menu = shown_.peek();
  if (!menu)
    return;
  // Depth first, in menu order: every item with a toolbar picture gets a button.
  std::vector<Menu*> stack;
  for (Long i = UpperBound(menu->item); i >= 1; i = i - 1)
    if (Menu* child = menu->item[i].read().peek())
      stack.push_back(child);
  while (!stack.empty()) {
    Menu* item = stack.back();
    stack.pop_back();
    for (Long i = UpperBound(item->item); i >= 1; i = i - 1)
      if (Menu* child = item->item[i].read().peek())
        stack.push_back(child);
    if (item->toolbaritemname.str().empty())
      continue;
    if (item->toolbaritemspace > 0) {
      auto* gap = new QWidget(toolbar_);
      gap->setFixedWidth(item->toolbaritemspace.value() * kPixelsPerToolbarSpace);
      gaps_.push_back(toolbar_->addWidget(gap));
    }
    QAction* action = viewOf(item)->action;
    if (action->icon().isNull())
      action->setIcon(stockIcon(item->toolbaritemname.str(), toolbar_->style()));
    toolbar_->addAction(action);
    if (QWidget* button = toolbar_->widgetForAction(action))
      button->installEventFilter(this);
  }
}

bool FrameChrome::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    Ref<Application> app = GetApplication();
    if (app.isValid() && !app->toolbartips.get().isTrue())
      return true;  // tips are off
  }
  return QObject::eventFilter(watched, event);
}

void FrameChrome::applyToolbarOptions() {
  Ref<Application> app = GetApplication();
  const bool text = app.isValid() && app->toolbartext.get().isTrue();
  toolbar_->setToolButtonStyle(text ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  if (floating_)
    floating_->fit();
}

void FrameChrome::applyToolbarOptionsEverywhere() {
  for (FrameChrome* chrome : chromes())
    chrome->applyToolbarOptions();
}

QWidget* FrameChrome::floatingWindow() const {
  return floating_;
}

void FrameChrome::setAlignment(Integer alignment) {
  switch (alignment.isNull() ? -1 : alignment.value()) {
    case AlignAtLeft:
      return dock(Qt::LeftToolBarArea);
    case AlignAtTop:
      return dock(Qt::TopToolBarArea);
    case AlignAtRight:
      return dock(Qt::RightToolBarArea);
    case AlignAtBottom:
      return dock(Qt::BottomToolBarArea);
    case Floating:
      return floatOut();
    default:
      return;  // not an alignment: the toolbar stays where it is
  }
}

Integer FrameChrome::alignment() const {
  if (floatingNow_)
    return Integer(Floating);
  switch (main_->toolBarArea(toolbar_)) {
    case Qt::LeftToolBarArea:
      return Integer(AlignAtLeft);
    case Qt::RightToolBarArea:
      return Integer(AlignAtRight);
    case Qt::BottomToolBarArea:
      return Integer(AlignAtBottom);
    default:
      return Integer(AlignAtTop);
  }
}

void FrameChrome::dock(Qt::ToolBarArea area) {
  if (floatingNow_) {
    floatingNow_ = false;
    if (floating_)
      floating_->hide();
  }
  toolbar_->setOrientation(
      area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea ? Qt::Vertical : Qt::Horizontal);
  main_->addToolBar(area, toolbar_);
  toolbar_->setMovable(true);
  toolbar_->setVisible(toolbarVisible_);
}

void FrameChrome::floatOut() {
  if (!floating_)
    floating_ = new ToolbarPalette(main_, this);
  Ref<Application> app = GetApplication();
  floating_->setTitle(app.isValid() ? qs(app->toolbarframetitle) : QString());
  if (!floatingNow_) {
    dockedLast_ = main_->toolBarArea(toolbar_);
    main_->removeToolBar(toolbar_);
    floating_->hold(toolbar_);
    floating_->moveOnScreen(main_->mapToGlobal(QPoint(40, main_->menuBar()->height() + 40)));
    floatingNow_ = true;
  }
  floating_->setVisible(toolbarVisible_);
  if (QWidget* modal = QApplication::activeModalWidget())
    modal->activateWindow();
}

Qt::ToolBarArea FrameChrome::edgeAt(const QPoint& global) const {
  if (!main_)
    return Qt::NoToolBarArea;
  // The band along each inner edge of the frame, below the menu bar and above the status line,
  // as deep as the docked toolbar would be.
  const QPoint at = main_->mapFromGlobal(global);
  const int top = main_->menuBar()->isVisible() ? main_->menuBar()->geometry().bottom() + 1 : 0;
  const QStatusBar* status = main_->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
  const int bottom = status && status->isVisible() ? status->geometry().top() : main_->height();
  const QRect inside(0, top, main_->width(), bottom - top);
  if (!inside.contains(at))
    return Qt::NoToolBarArea;
  const int depth = std::max(toolbar_->sizeHint().height(), QApplication::startDragDistance() * 4);
  if (at.y() < inside.top() + depth)
    return Qt::TopToolBarArea;
  if (at.y() >= inside.bottom() + 1 - depth)
    return Qt::BottomToolBarArea;
  if (at.x() < inside.left() + depth)
    return Qt::LeftToolBarArea;
  if (at.x() >= inside.right() + 1 - depth)
    return Qt::RightToolBarArea;
  return Qt::NoToolBarArea;
}

void FrameChrome::dockIfOnEdge(const QPoint& global) {
  if (const Qt::ToolBarArea area = edgeAt(global); area != Qt::NoToolBarArea)
    dock(area);
}

void FrameChrome::dockWhereItWas() {
  dock(dockedLast_ == Qt::NoToolBarArea ? Qt::TopToolBarArea : dockedLast_);
}

void FrameChrome::setToolbarVisible(bool visible) {
  toolbarVisible_ = visible;
  if (floatingNow_) {
    if (floating_)
      floating_->setVisible(visible);
  } else {
    toolbar_->setVisible(visible);
  }
}

void FrameChrome::setMicroHelp(const std::string& text) {
  if (!microHelp_)
    return;
  microHelp_->setText(qs(text));
  // The line must show while the caller goes on working (printing, for one).
  microHelp_->repaint();
  // A screen reader hears what the program puts there ("Printing active sheet...").
  a11y::announce(main_, qs(text));
}

std::string FrameChrome::microHelp() const {
  return microHelp_ ? u8(microHelp_->text()) : "";
}

void FrameChrome::showItemHelp(const QString& help) {
  if (main_ && microHelp_)
    main_->statusBar()->showMessage(help);
}

void FrameChrome::clearItemHelp() {
  if (main_ && microHelp_)
    main_->statusBar()->clearMessage();
}

}  // namespace rt

// The frame's toolbar: a button for every item of the shown menu that has a toolbar picture,
// button texts and tips as the application's toolbar options say.

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <utility>
#include <vector>

#include "frame_chrome.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "platform/qt/menus/menus.h"
#include "toolbar_palette.h"

namespace rt {

namespace {
constexpr int kPixelsPerToolbarSpace = 8;
}  // namespace

QToolButton* overflowButtonOf(QToolBar* toolbar) {
  // Qt's name for it, where Qt still uses the name.
  if (auto* named = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                                     Qt::FindDirectChildrenOnly))
    return named;
  for (QToolButton* button :
       toolbar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (!button->defaultAction())
      return button;
  return nullptr;
}

void FrameChrome::setUpToolbar() {
  toolbar_ = new QToolBar(main_);
  toolbar_->setObjectName("frameToolbar");
  toolbar_->setFloatable(false);  // floating is the toolbar window's job, see floatOut()
  toolbar_->setMovable(true);
  toolbar_->installEventFilter(this);
  toolbar_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(toolbar_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { showToolbarMenu(toolbar_, at); });
  // The context menu of the menu bar and the toolbar shows and hides the toolbar, as the
  // Toolbars dialog does.
  connect(toolbar_->toggleViewAction(), &QAction::triggered, this,
          [this](bool shown) { setToolbarVisible(shown); });
  // The button that offers the buttons for which there is no room has no text of its own.
  if (QToolButton* more = overflowButtonOf(toolbar_))
    more->setAccessibleName(QStringLiteral("More buttons"));
  main_->addToolBar(Qt::TopToolBarArea, toolbar_);
}

void FrameChrome::rebuildToolbar() {
  // A screen reader names the toolbar as its floating window is titled.
  Ref<Application> app = GetApplication();
  toolbar_->setAccessibleName(app.isValid() ? qs(app->toolbarframetitle) : QString());
  // The context menu names the toolbar by the same title.
  toolbar_->setWindowTitle(toolbar_->accessibleName());
  // Depth first, in menu order: every item with a toolbar picture gets a button, after a gap of
  // its toolbar space.
  std::vector<ToolbarEntry> entries;
  std::vector<Menu*> stack;
  Menu* menu = shown_.peek();
  for (Long i = menu ? UpperBound(menu->item) : Long(0); i >= 1; i = i - 1)
    if (Menu* child = menu->item[i].read().peek())
      stack.push_back(child);
  while (!stack.empty()) {
    Menu* item = stack.back();
    stack.pop_back();
    for (Long i = UpperBound(item->item); i >= 1; i = i - 1)
      if (Menu* child = item->item[i].read().peek())
        stack.push_back(child);
    if (item->toolbaritemname.stored().str().empty())
      continue;
    QAction* action = viewOf(item)->action;
    if (action->icon().isNull())
      action->setIcon(stockIcon(item->toolbaritemname.stored().str(), toolbar_->style()));
    entries.push_back({item->toolbaritemspace > 0 ? item->toolbaritemspace.value() : 0, action});
  }
  // The same buttons as shown (the menu shown next was handed these actions): the toolbar stays
  // as it is, not laid out and painted again.
  if (entries == toolbarEntries_ && toolbarIntact())
    return;
  // clear() removes the actions but leaves the spacers' widget actions to the toolbar.
  for (const QPointer<QAction>& gap : gaps_)
    if (gap)
      gap->deleteLater();
  gaps_.clear();
  toolbar_->clear();
  toolbarEntries_ = entries;
  for (const ToolbarEntry& entry : entries) {
    if (entry.space > 0) {
      auto* gap = new QWidget(toolbar_);
      gap->setFixedWidth(entry.space * kPixelsPerToolbarSpace);
      gaps_.push_back(toolbar_->addWidget(gap));
    }
    toolbar_->addAction(entry.action);
    if (QWidget* button = toolbar_->widgetForAction(entry.action))
      button->installEventFilter(this);
  }
}

bool FrameChrome::toolbarIntact() const {
  // Whatever the toolbar shows beside its entries (none of them freed) makes it rebuilt.
  QList<QAction*> shown = toolbar_->actions();
  std::size_t gaps = 0;
  qsizetype at = 0;
  for (const ToolbarEntry& entry : toolbarEntries_) {
    if (entry.space > 0) {
      if (gaps >= gaps_.size() || !gaps_[gaps] || at >= shown.size() || shown[at] != gaps_[gaps])
        return false;
      ++gaps;
      ++at;
    }
    if (!entry.action || at >= shown.size() || shown[at] != entry.action)
      return false;
    ++at;
  }
  return at == shown.size();
}

bool FrameChrome::eventFilter(QObject* watched, QEvent* event) {
  if (watched == toolbar_.data() && !floatingNow_)
    followToolbarDrag(event);
  if (event->type() == QEvent::ToolTip) {
    Ref<Application> app = GetApplication();
    if (app.isValid() && !app->toolbartips.get().isTrue())
      return true;  // tips are off
  }
  return QObject::eventFilter(watched, event);
}

void FrameChrome::followToolbarDrag(QEvent* event) {
  // Qt's toolbar, dragged by its handle, docks on the edges only and snaps back from anywhere
  // else (it is not floatable: floating is the palette's job). Let go well inside the client
  // area, it floats there, as choosing Floating floats it.
  if (event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    dragFrom_ = press->button() == Qt::LeftButton ? press->globalPosition().toPoint() : QPoint();
    // Qt's drag docks it on the edges it passes over: it floats from where it was taken.
    dragArea_ = main_ ? main_->toolBarArea(toolbar_) : Qt::TopToolBarArea;
    return;
  }
  if (event->type() != QEvent::MouseButtonRelease || dragFrom_.isNull())
    return;
  auto* release = static_cast<QMouseEvent*>(event);
  const QPoint from = std::exchange(dragFrom_, QPoint());
  const QPoint to = release->globalPosition().toPoint();
  if (release->button() != Qt::LeftButton ||
      (to - from).manhattanLength() < QApplication::startDragDistance() * 2 || !mdi_ ||
      !mdi_->rect().contains(mdi_->mapFromGlobal(to)) || edgeAt(to) != Qt::NoToolBarArea)
    return;
  Window* frame = &frame_;
  QPointer<FrameChrome> self(this);
  const Qt::ToolBarArea takenFrom = dragArea_;
  // After Qt has ended its own drag (it puts the toolbar back first).
  QMetaObject::invokeMethod(
      this,
      [self, frame, to, takenFrom] {
        if (!self || self->floatingNow_)
          return;
        frame->toolbaralignment = Integer(Floating);
        self->dockedLast_ = takenFrom;
        frame->toolbarvisible = true;
        if (self->floating_)
          self->floating_->moveOnScreen(to - QPoint(self->floating_->width() / 2, 4));
      },
      Qt::QueuedConnection);
}

void FrameChrome::applyToolbarOptions() {
  Ref<Application> app = GetApplication();
  const bool text = app.isValid() && app->toolbartext.get().isTrue();
  toolbar_->setToolButtonStyle(text ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  if (floating_)
    floating_->fit();
}

}  // namespace rt

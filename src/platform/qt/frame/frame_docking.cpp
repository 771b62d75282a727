// Where the frame's toolbar is: docked on an edge of the frame, or floating in a window of its
// own (the toolbar palette), and whether it shows.

#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "frame_chrome.h"
#include "platform/application.h"
#include "platform/qt/core/core.h"
#include "platform/window.h"
#include "toolbar_palette.h"

namespace rt {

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
  if (!floating_) {
    floating_ = new ToolbarPalette(main_);
    QObject::connect(floating_, &ToolbarPalette::droppedAt, this,
                     [this](const QPoint& pointer) { dockIfOnEdge(pointer); });
    QObject::connect(floating_, &ToolbarPalette::dockRequested, this, [this] { dockWhereItWas(); });
    QObject::connect(floating_, &ToolbarPalette::closed, this,
                     [this] { setToolbarVisible(false); });
    // Its title bar offers the toolbar's context menu too (the toolbar offers its own).
    floating_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(floating_, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { showToolbarMenu(floating_, at); });
  }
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

}  // namespace rt

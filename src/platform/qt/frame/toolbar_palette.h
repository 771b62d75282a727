#pragma once
// The frame's toolbar while it floats: a small tool palette above the frame, with a title bar of
// its own (the application's toolbar title and a close box, nothing else). Dragging the title
// moves it; dropping it on an edge of the frame, or double-clicking the title, docks the toolbar
// again. It tells its owner through its signals. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

class QToolButton;

namespace rt {

class ToolbarPalette : public QFrame {
  Q_OBJECT

 public:
  explicit ToolbarPalette(QWidget* frame);

  // Takes the toolbar in and sizes itself to it and to its title.
  void hold(QToolBar* bar);
  void setTitle(const QString& title);
  // Fits the palette to its toolbar and title again (button texts on or off).
  void fit();
  // Moves the palette so that its top-left corner is at `corner`, kept on the screen.
  void moveOnScreen(const QPoint& corner);
  QWidget* titleBar() const { return titleBar_; }
  // Whether it floats as a popup of the frame (Wayland), not as a window of its own: it then
  // moves only once the user lets go of its title, and a menu it offers belongs to the frame.
  bool isPopup() const { return popup_; }
  QToolButton* closeBox() const { return closeBox_; }

  // From the title bar: where the user drags it to.
  void dragTo(const QPoint& corner);

 signals:
  // The user let go of the title bar with the pointer at `pointer` (global).
  void droppedAt(const QPoint& pointer);
  // A double-click on the title bar: the toolbar goes back where it was docked.
  void dockRequested();
  // The palette was closed (its close box, or the window manager): the toolbar is hidden.
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void checkPosition();
  void place(const QPoint& corner);
  bool popup_ = false;
  QTimer settle_;           // runs from the last move until the palette is at rest
  QPointer<QToolBar> bar_;  // the toolbar held
  bool fitting_ = false;    // a fit is on its way
  QSize fittedTo_;          // the toolbar's size when the palette was last fitted to it
  QWidget* titleBar_ = nullptr;
  QToolButton* closeBox_ = nullptr;
};

}  // namespace rt

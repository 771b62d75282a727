#pragma once
// The Window menu's "More Windows...": a small modal list of every window in a frame's client
// area, in the order in which the menu lists them, to pick one from with the mouse or the keys.
// Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

class QListWidget;

namespace rt {

// Brings a window of the client area to the front, restoring it first when it is minimized.
void activateSubWindow(QMdiArea* area, QMdiSubWindow* sub);

class WindowListDialog : public QDialog {
 public:
  WindowListDialog(QMdiArea* area, QWidget* parent);
  QListWidget* list() const { return list_; }
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tellCurrentWindow();

  QPointer<QMdiArea> area_;
  QList<QPointer<QMdiSubWindow>> windows_;
  QListWidget* list_;
};

// Opens the list over `parent`; it is gone once a window has been picked or it was cancelled.
WindowListDialog* showWindowList(QMdiArea* area, QWidget* parent);

}  // namespace rt

#pragma once
// The host of a sheet: a QMdiSubWindow in its frame's client area, holding the window's client
// widget. OpenSheet moves a window to a sheet host; closing it leaves its sub-window frame to
// the next sheet of that frame (sub_window_pool.h). Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QPointer>

#include "platform/qt/windows/windows.h"

class QMdiSubWindow;

namespace rt {

class SheetHost : public WindowHost {
 public:
  // The window's client goes into a sub-window frame of `frame`'s client area (a kept one when
  // there is one), opened at the OpenSheet `position` and `arrangeopen`.
  SheetHost(Window& sheet, QWidget* client, const Ref<Window>& frame, Integer position,
            Integer arrangeopen);
  ~SheetHost() override;

  void place() override;
  void show(Integer state) override;
  void raise() override;
  void takeOff() override;
  void closed() override;

  // The menu position the sheet was opened with (OpenSheet's `position`).
  Integer menuPosition() const { return menuPosition_; }

 private:
  QMdiArea* frameArea() const;

  QPointer<QMdiSubWindow> sub_;
  Ref<Window> frame_;
  Integer menuPosition_;
  Integer arrangeopen_;
};

}  // namespace rt

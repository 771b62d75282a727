#pragma once
// The host of a response window: a modal QDialog with a title bar, the control menu and the
// close box, at a fixed size. Opening it runs its modal loop; the program does not wait for it
// when it quits. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QPointer>

#include "window_host.h"

class QDialog;

namespace rt {

class DialogHost : public WindowHost {
 public:
  explicit DialogHost(Window& window);

  void place() override;
  void show(Integer state) override;
  void takeOff() override;
  bool runsModally() const override { return true; }

 private:
  DialogHost(Window& window, QDialog* dialog);
  QPointer<QDialog> dialog_;
};

}  // namespace rt

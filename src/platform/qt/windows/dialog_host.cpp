#include "dialog_host.h"

#include <QApplication>
#include <QDialog>

#include "close_routing.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "window_geometry.h"

namespace rt {

namespace {

QDialog* newDialog(Window& window) {
  QDialog* dialog = newResponseDialog(&window);
  dialog->setModal(true);
  // A title bar with the control menu and the close box; no minimize or maximize box.
  dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
  return dialog;
}

}  // namespace

DialogHost::DialogHost(Window& window) : DialogHost(window, newDialog(window)) {}

DialogHost::DialogHost(Window& window, QDialog* dialog)
    : WindowHost(window, dialog, dialog), dialog_(dialog) {}

void DialogHost::place() {
  Window& w = window();
  dialog_->setFixedSize(layout::toPixelsX(w.width), layout::toPixelsY(w.height));
  dialog_->move(layout::toPixelsX(w.x), layout::toPixelsY(w.y));
  if (w.center.isTrue())
    centreOn(dialog_, QApplication::activeWindow());
}

void DialogHost::show(Integer) {
  runModal(&window(), dialog_);
}

void DialogHost::takeOff() {
  WindowHost::takeOff();
  if (dialog_)
    dialog_->done(0);
}

}  // namespace rt

// Modal loops and message boxes, and the seams through which tests answer them
// (platform/qt/core/modal_hooks.h).

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include "modal_owner.h"
#include "platform/qt/core/core.h"
#include "platform/window.h"

namespace rt {

namespace {
ModalHandler& modalHandler() {
  static ModalHandler handler;
  return handler;
}
MessageBoxHandler& messageBoxHandler() {
  static MessageBoxHandler handler;
  return handler;
}
}  // namespace

ModalHandler setModalHandler(ModalHandler handler) {
  ModalHandler previous = std::move(modalHandler());
  modalHandler() = std::move(handler);
  return previous;
}

void runModal(Window* window, QDialog* dialog) {
  Ref<Window> keep(window);
  keepAboveOwner(dialog);
  if (modalHandler()) {
    dialog->show();
    modalHandler()(*window);
    if (keep.isValid() && keep->isOpen())
      Close(keep);
    return;
  }
  QPointer<QWidget> owner = modalOwner();
  dialog->exec();
  takeKeyboardBackAfterDialog(owner);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler previous = std::move(messageBoxHandler());
  messageBoxHandler() = std::move(handler);
  return previous;
}

int showMessageBox(const MessageBoxCall& call) {
  if (messageBoxHandler())
    return messageBoxHandler()(call);
  QMessageBox box(QMessageBox::Information, qs(call.title), qs(call.text), QMessageBox::Ok,
                  modalOwner());
  execMessageBox(box);
  return 1;
}

}  // namespace rt

#include "message_box.h"

#include <QLabel>
#include <QMessageBox>

namespace rt {

void makeMessageTextReadable(QMessageBox& box) {
  constexpr Qt::TextInteractionFlags keyboard =
      Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard | Qt::TextEditable;
  for (QLabel* label : box.findChildren<QLabel*>()) {
    // A label that the keyboard works in stays a focus stop: it is one.
    if (!(label->textInteractionFlags() & keyboard))
      label->setFocusPolicy(Qt::NoFocus);
  }
}

int execMessageBox(QMessageBox& box) {
  makeMessageTextReadable(box);
  return box.exec();
}

}  // namespace rt

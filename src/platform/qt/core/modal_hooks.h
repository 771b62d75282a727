#pragma once
// Modal windows and message boxes go through here, so that tests can answer them without a
// nested event loop that nobody would end.

#include "qt_side.h"

#include <functional>
#include <string>

class QDialog;

namespace rt {

class Window;

// Called instead of running a response window's modal loop; when it returns and the window is
// still open, the window is closed.
using ModalHandler = std::function<void(Window& window)>;
ModalHandler setModalHandler(ModalHandler handler);
void runModal(Window* window, QDialog* dialog);

struct MessageBoxCall {
  std::string title;
  std::string text;
};
// Answers the button number pressed (1 for OK).
using MessageBoxHandler = std::function<int(const MessageBoxCall& call)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);
// Shows a message box with OK (or asks the handler); answers the button pressed.
int showMessageBox(const MessageBoxCall& call);

}  // namespace rt

#include "shortcut_keys.h"

#include "platform/codes.h"

namespace rt {

namespace {
int qtKey(int vk) {
  if (vk >= 'A' && vk <= 'Z')
    return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9')
    return Qt::Key_0 + (vk - '0');
  if (vk >= keys::kF1 && vk < keys::kF1 + 24)
    return Qt::Key_F1 + (vk - keys::kF1);
  switch (vk) {
    case 8:
      return Qt::Key_Backspace;
    case 9:
      return Qt::Key_Tab;
    case 13:
      return Qt::Key_Return;
    case 27:
      return Qt::Key_Escape;
    case 32:
      return Qt::Key_Space;
    case 33:
      return Qt::Key_PageUp;
    case 34:
      return Qt::Key_PageDown;
    case 35:
      return Qt::Key_End;
    case 36:
      return Qt::Key_Home;
    case 37:
      return Qt::Key_Left;
    case 38:
      return Qt::Key_Up;
    case 39:
      return Qt::Key_Right;
    case 40:
      return Qt::Key_Down;
    case 45:
      return Qt::Key_Insert;
    case 46:
      return Qt::Key_Delete;
    default:
      return 0;
  }
}
}  // namespace

QKeySequence shortcutSequence(int code) {
  const int key = qtKey(code & 0xFF);
  if (code <= 0 || key == 0)
    return QKeySequence();
  int modifiers = 0;
  if (code & keys::kCtrl)
    modifiers |= Qt::CTRL;
  if (code & keys::kShift)
    modifiers |= Qt::SHIFT;
  if (code & keys::kAlt)
    modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

}  // namespace rt

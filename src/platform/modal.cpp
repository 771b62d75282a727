#include "platform/modal.h"

#include "platform/qt/core/core.h"

namespace rt {

Integer MessageBox(const String& title, const String& text) {
  return Integer(showMessageBox({title.str(), text.str()}));
}

}  // namespace rt

#pragma once
// Qt's own texts (the standard buttons of its message boxes and dialogs, the print dialog) in the
// desktop's language, from the translations installed with Qt. The program's own texts are
// never translated: they stay exactly as its classes give them.
// Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt {

// Loads Qt's translation for the user's locale into the running application, once; with none for
// that language Qt's texts stay English.
void loadQtTranslations();

}  // namespace rt

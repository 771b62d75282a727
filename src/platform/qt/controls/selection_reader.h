#pragma once
// Reading the text of another X client's selection (the clipboard, the primary selection)
// without waiting for it. Private to the platform layer.
//
// Qt reads a selection by asking its owner and waiting, with the whole program stopped, up to
// 5 s for each answer (QXcbClipboard::waitForClipboardEvent with the constant clipboard_timeout;
// Qt 5 to 6.8 at least, nothing to set): an owner that has stopped (SIGSTOP, a debugger, a
// program that hangs) held the window for 10 s a paste, the list of types and then the text.
// Here the owner is asked on Qt's own X connection and the answer taken as an event when it
// comes, while the program goes on; an owner that has not answered within a bound gets its paste
// dropped, and further pastes from that same owner soon after are dropped at once.

#include "platform/qt/core/qt_side.h"

#include <QClipboard>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QObject;

namespace rt {

// The selection whose text `source` would bring, when it is another X client's and must be read
// with readSelectionText; nothing for the program's own, on other platforms (Wayland, where the
// paste path differs), or for a payload that is no selection (a drop).
std::optional<QClipboard::Mode> selectionToReadLater(const QMimeData* source);

// Asks the owner of `mode`'s selection for its text. `done` runs later from the event loop,
// unless `context` is gone by then, with the text (empty when there is no owner, no text, or no
// answer within the bound). Requests for one selection while it is being read share the answer.
void readSelectionText(QClipboard::Mode mode, QObject* context,
                       std::function<void(const QString&)> done);

}  // namespace rt

#include "posted_before_input.h"

#include <QEvent>
#include <QPointer>

#include "key_path.h"
#include "platform/events.h"

namespace rt {

namespace {

// The desktop's input queue hands a window its posted events before the keys and clicks that
// wait behind them: a script that posts an event (a sheet numbering itself and filling in its
// menu once it is open) has it run before the next key the user typed. Qt delivers every
// input event the window system has queued first, and the posted events after the whole
// batch. Keys typed while the program is busy or stopped then reach a sheet whose menu is not
// filled in yet: Alt+F, N, Enter typed three times opened one sheet instead of three.
//
// So before a key or a click reaches a window, the posted events waiting by then run. The
// window may go with them; the input meant for it goes too.
bool runPostedEventsFirst(QObject* watched, QEvent* event) {
  if (!watched->isWindowType() || PendingPostedEvents() == 0)
    return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:  // a shortcut is looked for before its key press goes on
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      break;
    default:
      return false;
  }
  const QPointer<QObject> receiver(watched);
  RunWaitingPostedEvents();
  return receiver.isNull();
}

}  // namespace

void runPostedEventsBeforeInput() {
  KeyPath& path = KeyPath::get();
  if (!path.has(KeyStep::PostedEventsFirst))
    path.set(KeyStep::PostedEventsFirst, runPostedEventsFirst);
}

}  // namespace rt

#include "late_activation.h"

#include <QWindow>

#include "workarounds.h"

namespace rt {

// A menu takes the keyboard with a grab, which the X server grants once it reads the request,
// and tells the program so (a FocusIn). Keys typed before that, read by the program first, can
// close the menu again: Alt+F, N, Enter typed while the program lags. Qt (6.4 to 6.11 here)
// takes the news it reads after that all the same (QGuiApplicationPrivate::processActivatedEvent,
// processFocusWindowEvent from 6.7, asks nothing of the window): the hidden menu becomes the window
// with the keyboard and QApplication's active window, until the news that the frame has it again
// comes in. Keys read in between reach the frame, but its shortcuts ask for the frame to be the
// active window: the menu bar's Alt+F opened nothing, and the N and Enter after it went to the
// sheet (1 or 2 of 1,850 File > New commands typed fifty at a time were lost on the way to 1,800
// sheets). A hidden window cannot have the keyboard: such news is left unread, and the keyboard
// stays with the window that has it.
bool activationCameTooLate(const QWindow* window) {
  return window && !window->isVisible() && workaroundOn(Workaround::LateActivation);
}

}  // namespace rt

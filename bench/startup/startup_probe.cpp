// Starts the program exactly as main() does (the same QApplication set-up, through
// rt::runApplication) and ends it as soon as it is interactive: the frame is on screen and the
// start-up it posts from its open event (the sheet kinds it registers) has run. run.sh times the
// whole process and reads its peak memory.
//
// Exit status: 0 when the frame became interactive, 2 when it never did.

#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>

#include "app/globals.h"
#include "app/quorvenda.h"
#include "app/w_quorvenda_frame.h"
#include "platform/application.h"
#include "platform/qt/testing.h"
#include "sheets/n_quorvenda_sheetmanager.h"

namespace {

constexpr int kKindsRegistered = 3;

bool interactive() {
  const rt::Ref<w_quorvenda_frame>& frame = global::w_quorvenda_frame;
  if (!rt::IsValid(frame))
    return false;
  rt::FrameHost* host = rt::frameHostOf(frame.peek());
  if (!host || !host->mainWindow() || !host->mainWindow()->isVisible())
    return false;
  return rt::IsValid(frame->inv_sheetmgt) &&
         rt::UpperBound(frame->inv_sheetmgt->is_sheets) == kKindsRegistered;
}

// Each check is a posted event of its own, so the second one runs behind everything the start-up
// posted before it (the frame's posted event among them).
void checkLater(int left) {
  QTimer::singleShot(0, QCoreApplication::instance(), [left] {
    if (interactive())
      QCoreApplication::exit(0);
    else if (left == 0)
      QCoreApplication::exit(2);
    else
      checkLater(left - 1);
  });
}

}  // namespace

int main() {
  return rt::runApplication([] {
    checkLater(100);
    return new quorvenda();
  });
}

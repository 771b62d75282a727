// Starts the program exactly as main() does (the same QApplication set-up, through
// rt::runApplication) and ends it as soon as it is interactive: the frame has painted and the
// start-up it posts from its open event (the sheet kinds it registers) has run. The bare program
// stops at its own first paint (first_paint.h). run.sh times the whole process and reads its peak
// memory.
//
// Exit status: 0 when the frame became interactive, 2 when it never did.

#include "app/globals.h"
#include "app/quorvenda.h"
#include "app/w_quorvenda_frame.h"
#include "platform/application.h"
#include "platform/qt/testing.h"
#include "sheets/n_quorvenda_sheetmanager.h"

#include "first_paint.h"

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

}  // namespace

int main() {
  return rt::runApplication([] {
    new bench::QuitAfterFirstPaint(interactive);
    return new quorvenda();
  });
}

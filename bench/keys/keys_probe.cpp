// The program for the key benchmark: started exactly as main() starts it (rt::runApplication),
// with N sheets opened once it is interactive, the way a user opens them: File > New > "Untitled
// for Sheet 1" of the menu shown at that moment, triggered N times, each followed by the same
// event processing as the bare program's (rt::ProcessPendingEvents). Then it prints "ready
// WINDOW-ID PID" (the frame's X window, the process) and runs on until it is ended by a signal; it
// prints "sheets N" whenever the number of sheets has changed (sheet_count.h). qv_keys_bare is the
// baseline (its header says what it is and why).
//
//   qv_keys_probe [--sheets N]

#include <unistd.h>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/globals.h"
#include "app/quorvenda.h"
#include "app/w_quorvenda_frame.h"
#include "platform/application.h"
#include "platform/events.h"
#include "platform/qt/testing.h"
#include "sheets/n_quorvenda_sheetmanager.h"

#include "sheet_count.h"

namespace {

constexpr int kKindsRegistered = 3;
int sheets = 1;

QMainWindow* interactiveFrame() {
  const rt::Ref<w_quorvenda_frame>& frame = global::w_quorvenda_frame;
  if (!rt::IsValid(frame))
    return nullptr;
  rt::FrameHost* host = rt::frameHostOf(frame.peek());
  if (!host || !host->mainWindow() || !host->mainWindow()->isVisible())
    return nullptr;
  if (!rt::IsValid(frame->inv_sheetmgt) ||
      rt::UpperBound(frame->inv_sheetmgt->is_sheets) != kKindsRegistered)
    return nullptr;
  return host->mainWindow();
}

void openSheetsWhenReady() {
  QMainWindow* main = interactiveFrame();
  if (!main) {
    QTimer::singleShot(10, [] { openSheetsWhenReady(); });
    return;
  }
  bench::printSheetCounts(rt::frameHostOf(global::w_quorvenda_frame.peek())->clientArea());
  rt::ProcessPendingEvents();
  for (int i = 0; i < sheets; ++i) {
    QAction* item = rt::menuAction(main->menuBar(), {"&File", "&New", "Untitled for Sheet 1"});
    if (!item || !item->isEnabled()) {
      std::fprintf(stderr, "File > New > Untitled for Sheet 1 is not in the shown menu\n");
      std::exit(1);
    }
    item->trigger();
    rt::ProcessPendingEvents();
  }
  std::printf("ready 0x%llx %lld\n", static_cast<unsigned long long>(main->winId()),
              static_cast<long long>(getpid()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--sheets") && i + 1 < argc) {
      sheets = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: qv_keys_probe [--sheets N]\n");
      return 64;
    }
  }
  return rt::runApplication([] {
    QTimer::singleShot(0, [] { openSheetsWhenReady(); });
    return new quorvenda();
  });
}

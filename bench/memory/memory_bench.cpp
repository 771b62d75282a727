// Memory over many sheet lifetimes: opens a sheet through File > New and closes it through
// File > Close, again and again, and prints the growth of the resident set after the first
// cycles. Anything the program keeps per sheet after closing it shows up as steady growth.
//
//   qv_memory_bench [--cycles N] [--warmup W] [--limit PERCENT] [--bare] [--pixmap-cache-kib K]
//
// N defaults to 10,000, W to 100, PERCENT to 2. Exit status 1 when the growth from cycle W to
// cycle N is above PERCENT, or a check failed. --bare runs the same cycles on bare
// QMdiSubWindows in a QMdiArea as the baseline. --pixmap-cache-kib bounds Qt's pixmap cache
// further (the program holds it at 1 MiB), to tell growth of the program from a cache filling up.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/globals.h"
#include "app/quorvenda.h"
#include "app/w_quorvenda_frame.h"
#include "platform/application.h"
#include "platform/events.h"
#include "platform/modal.h"
#include "platform/qt/testing.h"
#include "sheets/n_quorvenda_sheetmanager.h"

namespace {

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

void settle() {
  rt::ProcessPendingEvents();
}

int argument(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0)
      return std::atoi(argv[i + 1]);
  return fallback;
}

// The baseline: sub-windows of the same size and title made and closed in a bare frame.
int bareCycles(int cycles, int warmup, int limit) {
  QMainWindow frame;
  auto* mdi = new QMdiArea;
  frame.setCentralWidget(mdi);
  frame.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&New"));
  frame.showMaximized();
  settle();
  long atWarmup = 0;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    auto* sub = new QMdiSubWindow;
    sub->setWidget(new QWidget);
    sub->setWindowTitle(QStringLiteral("Untitled for Sheet 1:1"));
    sub->resize(346, 289);
    mdi->addSubWindow(sub);
    sub->show();
    mdi->setActiveSubWindow(sub);
    settle();
    mdi->removeSubWindow(sub);
    sub->deleteLater();
    settle();
    if (cycle == warmup)
      atWarmup = residentKiB();
  }
  const long atEnd = residentKiB();
  const double growth =
      100.0 * static_cast<double>(atEnd - atWarmup) / static_cast<double>(atWarmup);
  std::printf("bare: resident set after %d cycles: %ld KiB; after %d: %ld KiB; growth %.2f%%\n",
              warmup, atWarmup, cycles, atEnd, growth);
  return growth <= limit ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argument(argc, argv, "--cycles", 10000);
  const int warmup = argument(argc, argv, "--warmup", 100);
  const int limit = argument(argc, argv, "--limit", 2);
  const int pixmapCache = argument(argc, argv, "--pixmap-cache-kib", 0);
  int qtArgc = 1;
  char name[] = "qv_memory_bench";
  char* qtArgv[] = {name, nullptr};
  QApplication qt(qtArgc, qtArgv);
  rt::prepareApplication();
  if (pixmapCache > 0)
    QPixmapCache::setCacheLimit(pixmapCache);
  int errors = 0;
  const rt::testing::ScopedErrorReporter errorHook([&](const rt::ErrorRecord&) { ++errors; });
  const rt::testing::ScopedQuitHandler quitHook([] {});

  if (std::any_of(argv + 1, argv + argc,
                  [](const char* a) { return std::strcmp(a, "--bare") == 0; }))
    return bareCycles(cycles, warmup, limit);

  rt::Ref<rt::Application> app = rt::startApplication(new quorvenda());
  settle();
  QMenuBar* bar = rt::frameHostOf(global::w_quorvenda_frame.peek())->mainWindow()->menuBar();
  QMdiArea* mdi = rt::frameHostOf(global::w_quorvenda_frame.peek())->clientArea();

  long atWarmup = 0;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    rt::menuAction(bar, {"&File", "&New", "Untitled for Sheet 1"})->trigger();
    settle();
    rt::menuAction(bar, {"&File", "&Close"})->trigger();
    settle();
    if (cycle == warmup)
      atWarmup = residentKiB();
  }
  const long atEnd = residentKiB();
  const bool clean = errors == 0 && mdi->subWindowList().isEmpty() &&
                     global::w_quorvenda_frame->of_getsheetcount() == 0;
  const double growth =
      100.0 * static_cast<double>(atEnd - atWarmup) / static_cast<double>(atWarmup);
  std::printf(
      "resident set after %d cycles: %ld KiB; after %d: %ld KiB; growth %.2f%% (limit %d%%)\n",
      warmup, atWarmup, cycles, atEnd, growth, limit);
  if (!clean)
    std::printf("check failed: sheets left open or runtime errors raised\n");
  rt::finishApplication(app);
  return clean && growth <= limit ? 0 : 1;
}

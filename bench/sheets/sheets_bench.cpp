// Opening and closing many sheets: the program, driven through its menu commands as a user
// would, against bare QMdiSubWindows in a QMdiArea of a QMainWindow, step by step the same way.
//
// Ours: each step triggers File > New > "Untitled for Sheet 1" of the menu shown at that moment
// (the frame's, then the active sheet's), then lets the posted events run; afterwards each step
// triggers File > Close, which closes the active sheet. Bare: each step makes a sub-window of the
// same size, placed the same way, titled "Untitled for Sheet 1:NNN", then closes the active one.
// Every step in both ends with the same event processing. Only the steps are timed: finding the
// QAction in the menu bar, starting and ending the session are not.
//
//   qv_sheets_bench [--sheets N] [--rounds R] [--only ours|bare]
//   qv_sheets_bench --scale [--sheets N] [--rounds R]
//
// N defaults to 1000 and R to 3; the two alternate, each round in the other order. Prints each
// round, the medians and the ratios ours/bare. Then the memory an open sheet holds, heap in use
// and resident, with 500 sheets open (--memory-sheets M): each side in a process of its own
// (qv_sheets_bench --memory ours|bare), after the same warm-up, so that neither reuses what the
// other freed.
//
// The bare sheet is a QMdiSubWindow of the sheet's own size (1582 x 1064 layout units) holding an
// empty widget that fills its background, placed by the same cascade: the program's sheets hold
// no control, so this is the window a user sees, made by Qt alone. Everything else a sheet of
// ours carries (its own menu of 40 items, its title numbering, the manager's lists) is the cost
// measured. Both sides run under the same application set-up (rt::prepareApplication: the style,
// its kept pictures, the fonts, the event filters) and end every step with the same event
// processing (rt::ProcessPendingEvents: five rounds of posted and window-system events).
// With --scale, how the time per sheet grows with the count instead: each side opens and closes
// N sheets and N/10, alternating, and the ratios of the time per sheet at N to that at N/10 are
// printed for both (1.00: every sheet costs the same however many are open).
// Exit status 0 when every check held.

#include <malloc.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStyle>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/quorvenda.h"
#include "app/w_quorvenda_frame.h"
#include "platform/application.h"
#include "platform/events.h"
#include "platform/modal.h"
#include "platform/qt/testing.h"

namespace {

using Clock = std::chrono::steady_clock;

const QString kSheet = QStringLiteral("Untitled for Sheet 1");
// The sheet's size in layout units (w_quorvenda_basesheet).
constexpr int kSheetWidthUnits = 1582;
constexpr int kSheetHeightUnits = 1064;
// The goals, ours against bare: the time of each step kind, and the heap an open sheet holds.
constexpr double kTimeGoal = 1.10;
constexpr double kHeapGoal = 1.5;  // heap and resident memory alike

struct Times {
  double openMs = 0;
  double closeMs = 0;
  double kbPerSheet = 0;     // heap in use with every sheet open, less before, per sheet
  double rssKbPerSheet = 0;  // resident memory, the same way
  double bothMs() const { return openMs + closeMs; }
};

bool failed = false;
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    failed = true;
  }
}

// The event processing after every step, in both: what a test session does to settle.
void settle() {
  rt::ProcessPendingEvents();
}

// Bytes of heap in use: what the open sheets hold, whatever memory freed earlier they reuse.
double heapInUse() {
  return static_cast<double>(mallinfo2().uordblks);
}

// Bytes resident: what the process holds of the machine's memory, heap and all.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The program, started as main() starts it but without a blocking loop; what would block or
// end the process (error boxes, message boxes, modal windows, quitting) is counted instead.
class Ours {
 public:
  Ours() {
    app_ = rt::startApplication(new quorvenda());
    settle();
    host_ = rt::frameHostOf(global::w_quorvenda_frame.peek());
    check(host_ && host_->mainWindow() && host_->clientArea(), "the frame is open");
    host_->mainWindow()->activateWindow();
    settle();
    check(QApplication::activeWindow() == host_->mainWindow(), "the frame is active");
  }
  ~Ours() {
    rt::finishApplication(app_);
    settle();
  }
  Ours(const Ours&) = delete;
  Ours& operator=(const Ours&) = delete;

  Times run(int sheets) {
    Times t;
    QMenuBar* bar = host_->mainWindow()->menuBar();
    const double heapBefore = heapInUse();
    const double residentBefore = residentBytes();
    for (int i = 1; i <= sheets; ++i) {
      QAction* item = rt::menuAction(bar, {"&File", "&New", kSheet});
      if (!item || !item->isEnabled()) {
        check(false, "File > New > Untitled for Sheet 1 is in the shown menu");
        return t;
      }
      const Clock::time_point start = Clock::now();
      item->trigger();
      settle();
      t.openMs += msSince(start);
    }
    t.kbPerSheet = (heapInUse() - heapBefore) / 1024 / sheets;
    t.rssKbPerSheet = (residentBytes() - residentBefore) / 1024 / sheets;
    const QList<QMdiSubWindow*> open = host_->clientArea()->subWindowList(QMdiArea::CreationOrder);
    check(open.size() == sheets, "every sheet opened");
    check(!open.isEmpty() && open.back()->windowTitle() == kSheet + ":" + QString::number(sheets),
          "the last sheet is numbered by the count");
    check(host_->clientArea()->currentSubWindow() == (open.isEmpty() ? nullptr : open.back()),
          "the last sheet is active");
    for (int i = 1; i <= sheets; ++i) {
      QAction* item = rt::menuAction(bar, {"&File", "&Close"});
      if (!item || !item->isEnabled()) {
        check(false, "File > Close is in the shown menu and enabled");
        return t;
      }
      const Clock::time_point start = Clock::now();
      item->trigger();
      settle();
      t.closeMs += msSince(start);
    }
    check(host_->clientArea()->subWindowList().isEmpty(), "every sheet closed");
    check(global::w_quorvenda_frame->of_getsheetcount() == 0, "the manager lists no sheet");
    check(errors_ == 0, "no runtime error, message box or modal window");
    return t;
  }

 private:
  rt::Ref<rt::Application> app_;
  rt::FrameHost* host_ = nullptr;
  int errors_ = 0;
  const rt::testing::ScopedErrorReporter errorHook_{[this](const rt::ErrorRecord& e) {
    std::fprintf(stderr, "runtime error %d: %s\n", e.number, e.text.c_str());
    ++errors_;
  }};
  const rt::testing::ScopedMessageBoxHandler messageBoxHook_{[this](const rt::MessageBoxCall&) {
    ++errors_;
    return 1;
  }};
  const rt::testing::ScopedModalHandler modalHook_{[this](rt::Window&) { ++errors_; }};
  const rt::testing::ScopedQuitHandler quitHook_{[] {}};
};

// The same with Qt alone.
class Bare {
 public:
  Bare() {
    main_.setCentralWidget(area_ = new QMdiArea);
    main_.showMaximized();
    main_.activateWindow();
    settle();
    check(QApplication::activeWindow() == &main_, "the bare window is active");
  }

  Times run(int sheets) {
    Times t;
    const int width = rt::layout::toPixelsX(rt::Long(kSheetWidthUnits));
    const int height = rt::layout::toPixelsY(rt::Long(kSheetHeightUnits));
    const double heapBefore = heapInUse();
    const double residentBefore = residentBytes();
    for (int i = 1; i <= sheets; ++i) {
      const Clock::time_point start = Clock::now();
      auto* sub = new QMdiSubWindow;
      auto* contents = new QWidget;
      contents->setAutoFillBackground(true);
      sub->setWidget(contents);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      sub->setWindowTitle(kSheet + ":" + QString::number(i));
      area_->addSubWindow(sub);
      sub->resize(width, height + sub->style()->pixelMetric(QStyle::PM_TitleBarHeight));
      // Cascading from the top-left corner as the program places new sheets.
      const QRect client = area_->viewport()->rect();
      const int step = area_->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
      const int room = std::max(
          1, std::min(client.width() - sub->width(), client.height() - sub->height()) / step + 1);
      const int offset = ((i - 1) % room) * step;
      sub->move(offset, offset);
      sub->show();
      area_->setActiveSubWindow(sub);
      settle();
      t.openMs += msSince(start);
    }
    t.kbPerSheet = (heapInUse() - heapBefore) / 1024 / sheets;
    t.rssKbPerSheet = (residentBytes() - residentBefore) / 1024 / sheets;
    check(area_->subWindowList().size() == sheets, "every bare sub-window opened");
    for (int i = 1; i <= sheets; ++i) {
      const Clock::time_point start = Clock::now();
      if (QMdiSubWindow* active = area_->currentSubWindow())
        active->close();
      settle();
      t.closeMs += msSince(start);
    }
    check(area_->subWindowList().isEmpty(), "every bare sub-window closed");
    return t;
  }

 private:
  QMainWindow main_;
  QMdiArea* area_ = nullptr;
};

Times runOurs(int sheets) {
  Ours ours;
  return ours.run(sheets);
}

Times runBare(int sheets) {
  Bare bare;
  return bare.run(sheets);
}

double median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Opening and closing N sheets against N/10, per sheet, for both sides (see the top).
int runScale(int sheets, int rounds) {
  const int few = std::max(1, sheets / 10);
  std::printf("platform: %s; %d sheets against %d, %d rounds, alternating\n",
              qPrintable(QApplication::platformName()), sheets, few, rounds);
  runOurs(std::min(few, 20));
  runBare(std::min(few, 20));
  // [side: ours, bare][count: few, many] -> ms per sheet of each round
  std::vector<double> open[2][2], close[2][2];
  std::printf("%-6s %-5s %7s %14s %14s\n", "round", "kind", "sheets", "open ms/sheet",
              "close ms/sheet");
  for (int round = 1; round <= rounds; ++round) {
    for (int turn = 0; turn < 4; ++turn) {
      // ours few, bare few, ours many, bare many; the sides swap places every other round
      const int side = (turn % 2) ^ (round % 2 == 0 ? 1 : 0);
      const int size = turn / 2;
      const int n = size ? sheets : few;
      const Times t = side == 0 ? runOurs(n) : runBare(n);
      open[side][size].push_back(t.openMs / n);
      close[side][size].push_back(t.closeMs / n);
      std::printf("%-6d %-5s %7d %14.3f %14.3f\n", round, side == 0 ? "ours" : "bare", n,
                  t.openMs / n, t.closeMs / n);
      std::fflush(stdout);
    }
  }
  std::printf("\nmedian ms per sheet, %d sheets against %d (ratio: per sheet at %d / at %d)\n",
              sheets, few, sheets, few);
  std::printf("%-6s %-5s %10s %10s %8s\n", "step", "kind", "few", "many", "ratio");
  double ratios[2][2] = {};
  for (int step = 0; step < 2; ++step) {
    for (int side = 0; side < 2; ++side) {
      const auto& v = step == 0 ? open[side] : close[side];
      const double a = median(v[0]);
      const double b = median(v[1]);
      ratios[step][side] = b / a;
      std::printf("%-6s %-5s %10.3f %10.3f %8.2f\n", step == 0 ? "open" : "close",
                  side == 0 ? "ours" : "bare", a, b, b / a);
    }
  }
  std::printf("ours/bare of the ratios: open %.2f, close %.2f\n", ratios[0][0] / ratios[0][1],
              ratios[1][0] / ratios[1][1]);
  if (failed)
    std::printf("FAILED: a check did not hold (see above)\n");
  return failed ? 1 : 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: qv_sheets_bench [--sheets N] [--rounds R] [--only ours|bare] "
               "[--memory-sheets M]\n"
               "       qv_sheets_bench --scale [--sheets N] [--rounds R]\n"
               "       qv_sheets_bench --memory ours|bare [--sheets N]\n");
  return 64;
}

// One side's memory per open sheet, measured in a process of its own (see the top).
struct Memory {
  double heapKb = 0;
  double residentKb = 0;
  bool ok = false;
};

Memory memoryOf(const char* self, const char* side, int sheets) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QString::fromLocal8Bit(self), {QStringLiteral("--memory"), QString::fromLatin1(side),
                                             QStringLiteral("--sheets"), QString::number(sheets)});
  Memory m;
  if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0)
    return m;
  const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
  if (words.size() == 2) {
    m.heapKb = words[0].toDouble(&m.ok);
    m.residentKb = words[1].toDouble();
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  int sheets = 1000;
  int rounds = 3;
  int memorySheets = 500;
  std::string only;
  std::string memory;  // set in the child that measures one side's memory
  bool scale = false;
  bool sheetsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--sheets") && hasValue) {
      sheets = std::atoi(argv[++i]);
      sheetsGiven = true;
    } else if (!std::strcmp(argv[i], "--memory-sheets") && hasValue)
      memorySheets = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--memory") && hasValue)
      memory = argv[++i];
    else if (!std::strcmp(argv[i], "--rounds") && hasValue)
      rounds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--scale"))
      scale = true;
    else if (!std::strcmp(argv[i], "--only") && hasValue)
      only = argv[++i];
    else
      return usage();
  }
  if (sheets < 1 || rounds < 1 || memorySheets < 1 ||
      (!only.empty() && only != "ours" && only != "bare") ||
      (!memory.empty() && memory != "ours" && memory != "bare") ||
      (scale && (!only.empty() || !memory.empty())))
    return usage();
  if (!memory.empty() && !sheetsGiven)
    sheets = memorySheets;
  const bool doOurs = only != "bare";
  const bool doBare = only != "ours";

  // Qt is set up as the program sets it up; none of our arguments reach it.
  static int qtArgc = 1;
  static char name[] = "qv_sheets_bench";
  static char* qtArgv[] = {name, nullptr};
  QApplication qt(qtArgc, qtArgv);
  rt::prepareApplication();  // both sides run under the program's own set-up

  if (!memory.empty()) {
    // The same warm-up as the timed runs, then one measured run: heap and resident KB per sheet.
    const bool ours = memory == "ours";
    const Times t = ours ? (runOurs(std::min(sheets, 20)), runOurs(sheets))
                         : (runBare(std::min(sheets, 20)), runBare(sheets));
    std::printf("%.2f %.2f\n", t.kbPerSheet, t.rssKbPerSheet);
    return failed ? 1 : 0;
  }

  if (scale)
    return runScale(sheets, rounds);

  std::printf("platform: %s; %d sheets, %d rounds%s\n", qPrintable(QApplication::platformName()),
              sheets, rounds, doOurs && doBare ? ", alternating" : "");
  // A short warm-up of each (fonts, styles, first-use caches), not counted.
  if (doOurs)
    runOurs(std::min(sheets, 20));
  if (doBare)
    runBare(std::min(sheets, 20));

  std::vector<double> oursOpen, oursClose, oursBoth, bareOpen, bareClose, bareBoth, oursKb, bareKb;
  std::printf("%-6s %-5s %12s %12s %12s\n", "round", "kind", "open ms", "close ms", "both ms");
  for (int round = 1; round <= rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool oursNow = (turn == 0) == (round % 2 == 1);
      if (oursNow && doOurs) {
        const Times t = runOurs(sheets);
        oursOpen.push_back(t.openMs);
        oursClose.push_back(t.closeMs);
        oursBoth.push_back(t.bothMs());
        oursKb.push_back(t.kbPerSheet);
        std::printf("%-6d %-5s %12.1f %12.1f %12.1f\n", round, "ours", t.openMs, t.closeMs,
                    t.bothMs());
      } else if (!oursNow && doBare) {
        const Times t = runBare(sheets);
        bareOpen.push_back(t.openMs);
        bareClose.push_back(t.closeMs);
        bareBoth.push_back(t.bothMs());
        bareKb.push_back(t.kbPerSheet);
        std::printf("%-6d %-5s %12.1f %12.1f %12.1f\n", round, "bare", t.openMs, t.closeMs,
                    t.bothMs());
      }
      std::fflush(stdout);
    }
  }

  std::printf("\n%-8s %12s %12s %10s\n", "median", "ours ms", "bare ms", "ours/bare");
  const struct {
    const char* what;
    const std::vector<double>& ours;
    const std::vector<double>& bare;
  } rows[] = {
      {"open", oursOpen, bareOpen}, {"close", oursClose, bareClose}, {"both", oursBoth, bareBoth}};
  bool met = true;
  for (const auto& row : rows) {
    const double o = median(row.ours);
    const double b = median(row.bare);
    if (doOurs && doBare) {
      std::printf("%-8s %12.1f %12.1f %10.2f\n", row.what, o, b, o / b);
      met = met && o / b <= kTimeGoal;
    } else {
      std::printf("%-8s %12.1f %12.1f %10s\n", row.what, o, b, "-");
    }
  }
  if (doOurs && doBare)
    std::printf("goal: ours/bare <= %.2f: %s\n", kTimeGoal, met ? "met" : "NOT met");
  const double oKb = median(oursKb);
  const double bKb = median(bareKb);
  std::printf("\nheap per open sheet in the timed runs (%d sheets): ours %.1f KB, bare %.1f KB\n",
              sheets, oKb, bKb);

  const Memory oursMem = doOurs ? memoryOf(argv[0], "ours", memorySheets) : Memory{};
  const Memory bareMem = doBare ? memoryOf(argv[0], "bare", memorySheets) : Memory{};
  check((!doOurs || oursMem.ok) && (!doBare || bareMem.ok), "the memory runs report");
  std::printf("\nper open sheet, %d sheets, each side in a process of its own:\n", memorySheets);
  std::printf("%-10s %10s %10s %10s %s\n", "", "ours KB", "bare KB", "ours/bare", "goal");
  const struct {
    const char* what;
    double ours;
    double bare;
  } memoryRows[] = {{"heap", oursMem.heapKb, bareMem.heapKb},
                    {"resident", oursMem.residentKb, bareMem.residentKb}};
  for (const auto& row : memoryRows) {
    if (doOurs && doBare)
      std::printf("%-10s %10.1f %10.1f %10.2f <= %.2f %s\n", row.what, row.ours, row.bare,
                  row.ours / row.bare, kHeapGoal,
                  row.ours / row.bare <= kHeapGoal ? "met" : "NOT met");
    else
      std::printf("%-10s %10.1f %10.1f\n", row.what, row.ours, row.bare);
  }
  if (failed)
    std::printf("FAILED: a check did not hold (see above)\n");
  return failed ? 1 : 0;
}

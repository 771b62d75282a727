// The baseline for the key benchmark: a bare Qt program with the frame's shape, written directly
// against Qt, with N sub-windows open. run.sh and qv_keys_client drive it with the same keys as
// the program and compare the time from a key press to the last repaint.
//
//   qv_keys_bare [--sheets N]
//
// The window: a maximized QMainWindow titled "Frame" whose menu bar has the program's five titles
// with the program's items under them (the same captions, shortcut keys, access keys, status tips
// and disabled items; Help on the right edge; Alt alone puts the keyboard on the menu bar, as the
// program does), a toolbar with the same two buttons, a status bar and a QMdiArea.
//
// The bare sheet, and why it is the fair one: a QMdiSubWindow of the program's sheet size (1582 x
// 1064 layout units) holding an empty widget that fills its background, titled as the program
// titles its sheets ("Untitled for Sheet 1:N"), placed by the same cascade. The program's sheets
// hold no control, so this is the window a user sees, made by Qt alone. Its system menu keeps
// Qt's entries but none of their keys, as the program's does (Qt binds Close there to Ctrl+W as
// well, which would make the File menu's Ctrl+W ambiguous). What Qt does not do by itself and a
// plain MDI program does the cheapest way is here too: closing the active sheet activates the one
// active before it (as in the program); Close, Print and the arrangement items are
// enabled while a sheet is active, and the Window menu lists the sheets (the first nine, then
// "More Windows...") when it opens. Everything else the program does on a key (a menu of its own
// for every sheet, shown in place of the frame's; the toolbar built from the shown menu; the
// micro-help line; the scripts' events) is the cost measured.
//
// Both sides run under the program's application set-up (rt::prepareApplication: the style, its
// kept pictures, the fonts, the event filters of the key path) and open their sheets the same way:
// File > New > "Untitled for Sheet 1" triggered N times, each followed by the same event
// processing (rt::ProcessPendingEvents). Then it prints "ready WINDOW-ID PID" (the frame's X
// window, the process)
// and runs until it is ended by a signal; it prints "sheets N" whenever the number of sheets has
// changed (sheet_count.h).

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/events.h"
#include "platform/qt/testing.h"
#include "sheet_count.h"

namespace {

const QString kSheet = QStringLiteral("Untitled for Sheet 1");
constexpr int kSheetWidthUnits = 1582;
constexpr int kSheetHeightUnits = 1064;
constexpr int kToolbarSpacePixels = 8;

// Help at the right edge and Alt alone to the menu bar, as the program's menu bar has them.
class MenuBarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == QStyle::SH_DrawMenuBarSeparator || hint == QStyle::SH_MenuBar_AltKeyNavigation)
      return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

class Frame : public QMainWindow {
 public:
  Frame() {
    setWindowTitle(QStringLiteral("Frame"));
    auto* style = new MenuBarStyle;
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    setCentralWidget(area_ = new QMdiArea);
    // As the program's client area: closing the active sheet activates the one active before.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    buildMenus();
    QToolBar* toolbar = addToolBar(QStringLiteral("Frame"));
    toolbar->setMovable(true);
    toolbar->setFloatable(false);
    toolbar->addAction(open_);
    auto* gap = new QWidget(toolbar);
    gap->setFixedWidth(kToolbarSpacePixels);
    toolbar->addWidget(gap);
    toolbar->addAction(exit_);
    statusBar()->addWidget(new QLabel(statusBar()), 1);
    statusBar()->setSizeGripEnabled(true);
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
      for (QAction* action : needSheet_)
        action->setEnabled(sub != nullptr);
    });
  }

  QAction* newSheet() const { return newSheet_; }
  QMdiArea* area() const { return area_; }

 private:
  QAction* item(QMenu* menu, const char* text, const char* tip, bool enabled = true,
                const QKeySequence& key = {}) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setStatusTip(QString::fromUtf8(tip));
    action->setShortcut(key);
    action->setEnabled(enabled);
    return action;
  }

  void buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* news = file->addMenu(QStringLiteral("&New"));
    news->menuAction()->setStatusTip(QStringLiteral("Open a new sheet"));
    for (int i = 1; i <= 10; ++i) {
      QAction* kind = news->addAction(i <= 3 ? QStringLiteral("Untitled for Sheet %1").arg(i)
                                             : QStringLiteral("<sheet%1>").arg(i));
      kind->setVisible(i <= 3);
      connect(kind, &QAction::triggered, this, [this, i] { openSheet(i); });
      if (i == 1)
        newSheet_ = kind;
    }
    open_ = item(file, "&Open...\tCtrl+O", "Open...", true, QKeySequence(Qt::CTRL | Qt::Key_O));
    open_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    open_->setIconText(QStringLiteral("Open"));
    QAction* close = item(file, "&Close\tCtrl+W", "Close active sheet", false,
                          QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, [this] {
      if (QMdiSubWindow* active = area_->currentSubWindow())
        active->close();
    });
    needSheet_.push_back(close);
    file->addSeparator();
    needSheet_.push_back(item(file, "&Print\tCtrl+P", "Print active sheet", false,
                              QKeySequence(Qt::CTRL | Qt::Key_P)));
    item(file, "Print Set&up...", "Setup printer");
    file->addSeparator();
    item(file, "&Toolbars...", "Configure toolbars");
    file->addSeparator();
    exit_ = item(file, "E&xit", "Exit program");
    exit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit_->setIconText(QStringLiteral("Exit"));

    QMenu* cast = menuBar()->addMenu(QStringLiteral("主演"));
    cast->addAction(QStringLiteral("主演0"));
    QMenu* cast1 = cast->addMenu(QStringLiteral("主演1"));
    cast1->addAction(QStringLiteral("歌曲"));
    cast1->addAction(QStringLiteral("音乐"));
    cast->addAction(QStringLiteral("主演2"));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    item(edit, "&Undo\tCtrl+Z", "Undo last operation", false, QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addSeparator();
    item(edit, "Cu&t\tCtrl+X", "Cut text to clipboard", false, QKeySequence(Qt::CTRL | Qt::Key_X));
    item(edit, "&Copy\tCtrl+C", "Copy text to clipboard", false,
         QKeySequence(Qt::CTRL | Qt::Key_C));
    item(edit, "&Paste\tCtrl+V", "Paste text from clipboard", false,
         QKeySequence(Qt::CTRL | Qt::Key_V));
    item(edit, "Clear", "Clear text", false);

    windowMenu_ = menuBar()->addMenu(QStringLiteral("&Window"));
    const struct {
      const char* text;
      const char* tip;
    } arrangements[] = {{"Tile &Vertical", "Arrange all as vertically tiled"},
                        {"Tile &Horizontal", "Arrange all as horizontally tiled"},
                        {"&Layer", "Arrange all as layered"},
                        {"&Cascade", "Arrange all as cascaded"}};
    for (const auto& row : arrangements)
      needSheet_.push_back(item(windowMenu_, row.text, row.tip, false));
    windowMenu_->addSeparator();
    needSheet_.push_back(item(windowMenu_, "Arrange &Icons", "Arrange all icons", false));
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { listSheets(); });

    menuBar()->addSeparator();
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    item(help, "Help &Index\tF1", "Display Help index", false, QKeySequence(Qt::Key_F1));
    item(help, "&Search for Help on...", "Search for Help topic", false);
    help->addSeparator();
    item(help, "&About...", "Display \"About\" window");
  }

  // The first nine sheets with access keys, the active one checked, then "More Windows...".
  void listSheets() {
    for (QAction* listed : listed_) {
      windowMenu_->removeAction(listed);
      listed->deleteLater();
    }
    listed_.clear();
    const QList<QMdiSubWindow*> sheets = area_->subWindowList(QMdiArea::CreationOrder);
    if (sheets.isEmpty())
      return;
    listed_.push_back(windowMenu_->addSeparator());
    for (int i = 0; i < std::min<int>(9, int(sheets.size())); ++i) {
      QMdiSubWindow* sub = sheets[i];
      QAction* entry =
          windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
      entry->setCheckable(sub == area_->currentSubWindow());
      entry->setChecked(sub == area_->currentSubWindow());
      connect(entry, &QAction::triggered, area_, [this, sub] { area_->setActiveSubWindow(sub); });
      listed_.push_back(entry);
    }
    if (sheets.size() > 9)
      listed_.push_back(windowMenu_->addAction(QStringLiteral("&More Windows...")));
  }

  void openSheet(int kind) {
    auto* sub = new QMdiSubWindow;
    auto* contents = new QWidget;
    contents->setAutoFillBackground(true);
    sub->setWidget(contents);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = kind <= 3 ? QStringLiteral("Untitled for Sheet %1").arg(kind) : kSheet;
    int count = 1;
    for (QMdiSubWindow* open : area_->subWindowList())
      count += open->windowTitle().startsWith(title + ':');
    sub->setWindowTitle(title + ':' + QString::number(count));
    area_->addSubWindow(sub);
    if (QMenu* system = sub->systemMenu())
      for (QAction* action : system->actions())
        action->setShortcut(QKeySequence());
    const int width = rt::layout::toPixelsX(rt::Long(kSheetWidthUnits));
    const int height = rt::layout::toPixelsY(rt::Long(kSheetHeightUnits));
    sub->resize(width, height + sub->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // Cascading from the top-left corner as the program places new sheets: the place follows
    // the number of sheets open.
    const QRect client = area_->viewport()->rect();
    const int step = area_->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    const int room = std::max(
        1, std::min(client.width() - sub->width(), client.height() - sub->height()) / step + 1);
    const int others = static_cast<int>(area_->subWindowList().size()) - 1;
    const int offset = (std::max(0, others) % room) * step;
    sub->move(offset, offset);
    sub->show();
    area_->setActiveSubWindow(sub);
  }

  QMdiArea* area_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QAction* newSheet_ = nullptr;
  QAction* open_ = nullptr;
  QAction* exit_ = nullptr;
  std::vector<QAction*> needSheet_;
  std::vector<QAction*> listed_;
};

}  // namespace

int main(int argc, char** argv) {
  int sheets = 1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--sheets") && i + 1 < argc) {
      sheets = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: qv_keys_bare [--sheets N]\n");
      return 64;
    }
  }
  // Like the program: no user arguments reach Qt, and the program's set-up.
  static int qtArgc = 1;
  static char name[] = "qv_keys_bare";
  static char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);
  rt::prepareApplication();
  QApplication::setQuitOnLastWindowClosed(true);

  Frame frame;
  bench::printSheetCounts(frame.area());
  frame.showMaximized();
  rt::ProcessPendingEvents();
  for (int i = 0; i < sheets; ++i) {
    frame.newSheet()->trigger();
    rt::ProcessPendingEvents();
  }
  std::printf("ready 0x%llx %lld\n", static_cast<unsigned long long>(frame.winId()),
              static_cast<long long>(getpid()));
  std::fflush(stdout);
  return QApplication::exec();
}

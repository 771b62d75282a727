// The baseline for the start-up probe: a bare Qt program with the same kind of window, written
// directly against Qt. A maximized main window with five menus holding 46 actions, a toolbar
// with two buttons, a status bar and an MDI area; it quits after one posted event. The menu
// titles are the program's own, the Chinese one included: its glyphs come from a fallback font,
// which costs both programs the same time and memory, so the comparison is of the code alone.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>

int main() {
  // Like the program: no user arguments reach Qt, and the same style.
  static int argc = 1;
  static char name[] = "qv_startup_bare";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QMainWindow main;
  main.setWindowTitle(QStringLiteral("Frame"));
  const struct {
    const char* title;
    int actions;
  } menus[] = {{"&File", 19}, {"主演", 5}, {"&Edit", 7}, {"&Window", 9}, {"&Help", 6}};
  int made = 0;
  for (const auto& m : menus) {
    if (made == 40)
      main.menuBar()->addSeparator();  // Help stands apart, on the right where the style does it
    QMenu* menu = main.menuBar()->addMenu(QString::fromUtf8(m.title));
    for (int i = 1; i <= m.actions; ++i) {
      QAction* action = menu->addAction(QStringLiteral("Item %1").arg(i));
      action->setStatusTip(QStringLiteral("Item %1 of %2").arg(i).arg(menu->title()));
      ++made;
    }
  }
  Q_ASSERT(made == 46);
  (void)made;

  QToolBar* toolbar = main.addToolBar(QStringLiteral("MDI Application Toolbar"));
  toolbar->addAction(main.style()->standardIcon(QStyle::SP_DialogOpenButton),
                     QStringLiteral("Open"));
  toolbar->addAction(main.style()->standardIcon(QStyle::SP_DialogCloseButton),
                     QStringLiteral("Exit"));
  main.statusBar()->showMessage(QStringLiteral("Ready"));
  main.setCentralWidget(new QMdiArea);
  main.showMaximized();

  QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
  return QApplication::exec();
}

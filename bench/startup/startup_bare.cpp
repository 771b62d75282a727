// The baseline for the start-up probe: a bare Qt program with the same kind of window, written
// directly against Qt. A maximized main window with five menus holding 46 actions, a toolbar
// with two buttons, a status bar and an MDI area; it quits once the window has painted, where
// the probe quits too (first_paint.h). The menu
// titles are the program's own, the Chinese one included, drawn in the same face as the
// program draws it (the desktop's font, falling back to the Song face): left to fontconfig it
// would come from another font file, with another cost in time and memory, and the comparison
// would no longer be of the code alone.

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include "first_paint.h"

int main() {
  // Like the program: no user arguments reach Qt, and the same style.
  static int argc = 1;
  static char name[] = "qv_startup_bare";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font = QApplication::font();
  font.setFamilies({QFontInfo(font).family(), QStringLiteral("AR PL UMing CN"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
  QApplication::setFont(font);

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
  new bench::QuitAfterFirstPaint([] { return true; });
  main.showMaximized();
  return QApplication::exec();
}

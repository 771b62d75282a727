// The frame's toolbar while it floats: a tool palette that docks again by a double-click on its
// title or by a drop on an edge of the frame; its close box and the frame's context menu hide it.
// Whatever the user does, the frame's toolbar properties say where the toolbar is.

#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <utility>

#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_frame.h"
#include "platform/qt/testing.h"
#include "support/test_support.h"

namespace {

rt::FrameChrome* chromeOf(qvtest::Session& s) {
  return rt::frameHostOf(s.frame().peek())->chrome();
}

rt::ToolbarPalette* floatToolbar(qvtest::Session& s) {
  s.frame()->toolbaralignment = rt::Integer(rt::Floating);
  qvtest::Session::settle();
  return static_cast<rt::ToolbarPalette*>(chromeOf(s)->floatingWindow());
}

int alignmentOf(qvtest::Session& s) {
  return s.frame()->toolbaralignment.get().value();
}

// Where the toolbar docked at `alignment` sits: its area in the frame, and on screen.
void verifyDocked(qvtest::Session& s, int alignment) {
  static const Qt::ToolBarArea kAreas[] = {Qt::LeftToolBarArea, Qt::TopToolBarArea,
                                           Qt::RightToolBarArea, Qt::BottomToolBarArea};
  QCOMPARE(alignmentOf(s), alignment);
  QCOMPARE(s.mainWindow()->toolBarArea(s.toolbar()), kAreas[alignment]);
  QVERIFY(s.toolbar()->window() == s.mainWindow());
  QVERIFY(s.toolbar()->isVisible());
  QVERIFY(!chromeOf(s)->floatingWindow() || !chromeOf(s)->floatingWindow()->isVisible());
  QVERIFY(s.frame()->toolbarvisible.get().isTrue());
}

// A point inside the frame, just within the edge that `alignment` names (or the middle).
QPoint nearEdge(qvtest::Session& s, int alignment) {
  QMainWindow* main = s.mainWindow();
  const int top = main->menuBar()->geometry().bottom() + 1;
  const int bottom = main->statusBar()->geometry().top();
  const int middleY = (top + bottom) / 2;
  QPoint local;
  switch (alignment) {
    case rt::AlignAtLeft:
      local = QPoint(4, middleY);
      break;
    case rt::AlignAtTop:
      local = QPoint(main->width() / 2, top + 4);
      break;
    case rt::AlignAtRight:
      local = QPoint(main->width() - 5, middleY);
      break;
    case rt::AlignAtBottom:
      local = QPoint(main->width() / 2, bottom - 5);
      break;
    default:
      local = QPoint(main->width() / 2, middleY);
  }
  return main->mapToGlobal(local);
}

QAction* contextEntry(QMenu* menu) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator())
      return a;
  return nullptr;
}

}  // namespace

class TestToolbarPalette : public QObject {
  Q_OBJECT
 private slots:
  void floatingItIsAPaletteWithTitleAndCloseBox() {
    qvtest::Session s;
    rt::ToolbarPalette* palette = floatToolbar(s);
    QVERIFY(palette);
    QVERIFY(palette->isVisible());
    QVERIFY(palette->isWindow());
    QVERIFY(palette->windowFlags().testFlag(Qt::Tool));
    // The palette draws its caption itself; the window system adds no buttons of its own.
    QVERIFY(palette->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(palette->parentWidget() == s.mainWindow());
    QCOMPARE(palette->windowTitle(), QString("MDI Application Toolbar"));
    QCOMPARE(palette->closeBox()->accessibleName(), QString("Close"));
    QVERIFY(palette->closeBox()->isVisible());
    // The whole title shows beside the close box, and the toolbar lies below the caption.
    QFont bold = palette->titleBar()->font();
    bold.setBold(true);
    QVERIFY(QFontMetrics(bold).horizontalAdvance(palette->windowTitle()) <
            palette->closeBox()->geometry().left());
    QVERIFY(s.toolbar()->window() == palette);
    QVERIFY(s.toolbar()->geometry().top() >= palette->titleBar()->geometry().bottom());
    QVERIFY(!s.toolbar()->isMovable());
    QCOMPARE(alignmentOf(s), int(rt::Floating));
    QVERIFY(s.errors.empty());
  }

  // A double-click on the title docks the toolbar on the edge where it was before it floated.
  void doubleClickOnTheTitleDocksItWhereItWas_data() {
    QTest::addColumn<int>("edge");
    QTest::newRow("left") << int(rt::AlignAtLeft);
    QTest::newRow("top") << int(rt::AlignAtTop);
    QTest::newRow("right") << int(rt::AlignAtRight);
    QTest::newRow("bottom") << int(rt::AlignAtBottom);
  }
  void doubleClickOnTheTitleDocksItWhereItWas() {
    QFETCH(int, edge);
    qvtest::Session s;
    s.frame()->toolbaralignment = rt::Integer(edge);
    rt::ToolbarPalette* palette = floatToolbar(s);
    QTest::mouseDClick(palette->titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 6));
    qvtest::Session::settle();
    verifyDocked(s, edge);
    QVERIFY(s.errors.empty());
  }

  // Dragged by its title and dropped on an edge of the frame, the toolbar docks there; dropped
  // anywhere else it goes on floating where it was dropped.
  void droppedOnAnEdgeItDocksThere_data() {
    QTest::addColumn<int>("target");
    QTest::newRow("left") << int(rt::AlignAtLeft);
    QTest::newRow("top") << int(rt::AlignAtTop);
    QTest::newRow("right") << int(rt::AlignAtRight);
    QTest::newRow("bottom") << int(rt::AlignAtBottom);
    QTest::newRow("middle") << int(rt::Floating);
  }
  void droppedOnAnEdgeItDocksThere() {
    QFETCH(int, target);
    qvtest::Session s;
    rt::ToolbarPalette* palette = floatToolbar(s);
    const QPoint grip = palette->titleBar()->mapToGlobal(QPoint(20, 6));
    const QPoint drop = nearEdge(s, target);
    qvtest::dragWithMouse(palette->titleBar(), grip, drop);
    qvtest::Session::settle();
    if (target == rt::Floating) {
      QCOMPARE(alignmentOf(s), int(rt::Floating));
      QVERIFY(palette->isVisible());
      // The palette followed the mouse: the point that was held is under the mouse again.
      QCOMPARE(palette->titleBar()->mapToGlobal(QPoint(20, 6)), drop);
    } else {
      verifyDocked(s, target);
    }
    QVERIFY(s.errors.empty());
  }

  void draggedAwayItStaysOnTheScreen() {
    qvtest::Session s;
    rt::ToolbarPalette* palette = floatToolbar(s);
    const QRect screen = palette->screen()->availableGeometry();
    for (const QPoint& far : {QPoint(-2000, -2000), QPoint(9000, 9000)}) {
      qvtest::dragWithMouse(palette->titleBar(), palette->titleBar()->mapToGlobal(QPoint(20, 6)),
                            far);
      QVERIFY2(screen.contains(palette->frameGeometry()), "the palette left the screen");
      QCOMPARE(alignmentOf(s), int(rt::Floating));
    }
    QVERIFY(s.errors.empty());
  }

  // The close box hides the toolbar: the frame says so, and it floats again once shown.
  void closeBoxHidesTheToolbar() {
    qvtest::Session s;
    rt::ToolbarPalette* palette = floatToolbar(s);
    QTest::mouseClick(palette->closeBox(), Qt::LeftButton);
    qvtest::Session::settle();
    QVERIFY(!palette->isVisible());
    QVERIFY(!s.frame()->toolbarvisible.get().isTrue());
    QCOMPARE(alignmentOf(s), int(rt::Floating));
    s.frame()->toolbarvisible = rt::Boolean(true);
    qvtest::Session::settle();
    QVERIFY(palette->isVisible());
    QVERIFY(s.toolbar()->window() == palette);
    QVERIFY(s.errors.empty());
  }

  // The context menu of the menu bar and the toolbar names the toolbar by its title; hiding and
  // showing the toolbar there is what the frame's toolbar properties report.
  void contextMenuNamesTheToolbarAndKeepsItsState() {
    qvtest::Session s;
    std::unique_ptr<QMenu> menu(s.mainWindow()->createPopupMenu());
    QVERIFY(menu);
    QAction* entry = contextEntry(menu.get());
    QVERIFY(entry);
    QCOMPARE(entry->text(), QString("MDI Application Toolbar"));
    QVERIFY(entry->isChecked());
    entry->trigger();
    qvtest::Session::settle();
    QVERIFY(s.toolbar()->isHidden());
    QVERIFY(!s.frame()->toolbarvisible.get().isTrue());
    menu.reset(s.mainWindow()->createPopupMenu());
    entry = contextEntry(menu.get());
    QVERIFY(entry && !entry->isChecked());
    entry->trigger();
    qvtest::Session::settle();
    QVERIFY(!s.toolbar()->isHidden());
    QVERIFY(s.frame()->toolbarvisible.get().isTrue());
    QCOMPARE(alignmentOf(s), int(rt::AlignAtTop));
    QVERIFY(s.errors.empty());
  }

  // The toolbar's context menu, docked and floating: every place, the button options and the
  // Toolbars dialog; what each entry does is what the frame's properties report after it.
  void toolbarMenuMovesItAsTheDialogDoes_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("to");
    const QString names[] = {"&Left", "T&op", "&Right", "&Bottom", "&Floating"};
    for (int from : {int(rt::AlignAtTop), int(rt::Floating)})
      for (int to = rt::AlignAtLeft; to <= rt::Floating; ++to)
        QTest::addRow("%d to %d", from, to) << from << names[to] << to;
  }
  void toolbarMenuMovesItAsTheDialogDoes() {
    QFETCH(int, from);
    QFETCH(QString, entry);
    QFETCH(int, to);
    qvtest::Session s;
    if (from == rt::Floating)
      QVERIFY(floatToolbar(s));
    std::unique_ptr<QMenu> menu(chromeOf(s)->toolbarMenu(nullptr));
    QStringList texts;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator())
        continue;
      texts << a->text();
      if (a->text() == entry)
        chosen = a;
      // The place it is at now is the one checked.
      if (a->text() == QStringList{"&Left", "T&op", "&Right", "&Bottom", "&Floating"}.value(from))
        QVERIFY(a->isChecked());
    }
    QCOMPARE(texts, QStringList({"MDI Application Toolbar", "&Left", "T&op", "&Right", "&Bottom",
                                 "&Floating", "Show Te&xt", "Show &PowerTips", "&Toolbars..."}));
    QVERIFY(chosen);
    chosen->trigger();
    qvtest::Session::settle();
    if (to == rt::Floating) {
      QCOMPARE(alignmentOf(s), int(rt::Floating));
      QVERIFY(chromeOf(s)->floatingWindow()->isVisible());
    } else {
      verifyDocked(s, to);
    }
    QVERIFY(s.errors.empty());
  }

  // The docked toolbar dragged by its handle: let go inside the client area it floats, as
  // choosing Floating floats it; let go on an edge it docks there, as Qt's toolbar does.
  void draggedIntoTheClientAreaItFloats_data() {
    QTest::addColumn<int>("droppedNear");
    QTest::addColumn<int>("expected");
    QTest::newRow("the middle") << -1 << int(rt::Floating);
    QTest::newRow("the top edge") << int(rt::AlignAtTop) << int(rt::AlignAtTop);
  }
  void draggedIntoTheClientAreaItFloats() {
    QFETCH(int, droppedNear);
    QFETCH(int, expected);
    qvtest::Session s;
    QToolBar* bar = s.toolbar();
    const QPoint handle(3, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    const QPoint drop = bar->mapFromGlobal(nearEdge(s, droppedNear));
    QTest::mouseMove(bar, (handle + drop) / 2);
    QTest::mouseMove(bar, drop);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, drop);
    qvtest::Session::settle();
    QCOMPARE(alignmentOf(s), expected);
    if (expected == rt::Floating)
      QVERIFY(chromeOf(s)->floatingWindow() && chromeOf(s)->floatingWindow()->isVisible());
    else
      verifyDocked(s, expected);
    QVERIFY(s.errors.empty());
  }

  // Its last entry is the menu item that the frame names as the one opening its toolbar
  // settings, in whichever menu is shown (a sheet's too); with none named there is no entry.
  void toolbarMenuOffersTheItemTheFrameNames_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("withSheet");
    QTest::addColumn<QStringList>("expected");  // the item's path, empty: no entry
    const QStringList toolbars{"&File", "&Toolbars..."};
    QTest::newRow("the frame's own, in its menu") << "own" << false << toolbars;
    QTest::newRow("the frame's own, in a sheet's menu") << "own" << true << toolbars;
    QTest::newRow("another item") << "close" << true << QStringList{"&File", "&Close"};
    QTest::newRow("none") << "none" << false << QStringList();
  }
  void toolbarMenuOffersTheItemTheFrameNames() {
    QFETCH(QString, named);
    QFETCH(bool, withSheet);
    QFETCH(QStringList, expected);
    qvtest::Session s;
    if (named == "close")
      s.frame()->toolbarSettingsItem = [](rt::Menu& shown) -> rt::Menu* {
        auto* menu = dynamic_cast<m_quorvenda_frame*>(&shown);
        return menu ? menu->m_file->m_close.peek() : nullptr;
      };
    else if (named == "none")
      s.frame()->toolbarSettingsItem = nullptr;
    if (withSheet)
      QVERIFY(s.openSheet("Untitled for Sheet 1"));
    std::unique_ptr<QMenu> menu(chromeOf(s)->toolbarMenu(nullptr));
    QAction* last = nullptr;
    for (QAction* a : menu->actions())
      if (!a->isSeparator())
        last = a;
    QVERIFY(last);
    if (expected.isEmpty()) {
      QCOMPARE(last->text(), QString("Show &PowerTips"));
      return;
    }
    QAction* item = s.action(expected);
    QVERIFY(item);
    QCOMPARE(last->text(), item->text());
    if (named == "close") {
      // Chosen, it runs that item's command: the sheet closes.
      last->trigger();
      qvtest::Session::settle();
      QVERIFY(s.mdi()->subWindowList().isEmpty());
    }
    QVERIFY(s.errors.empty());
  }

  // Every access key of the menu picks one entry: a key shared by two only moves between them.
  void toolbarMenuAccessKeysAreDistinct() {
    qvtest::Session s;
    std::unique_ptr<QMenu> menu(chromeOf(s)->toolbarMenu(nullptr));
    QHash<QChar, QString> taken;
    for (QAction* a : menu->actions()) {
      const QKeySequence key = QKeySequence::mnemonic(a->text());
      if (a->isSeparator() || key.isEmpty())
        continue;
      const QChar letter = QKeySequence(key[0].key()).toString().at(0).toLower();
      QVERIFY2(!taken.contains(letter),
               qPrintable(QString("%1 and %2").arg(taken.value(letter), a->text())));
      taken.insert(letter, a->text());
    }
    QVERIFY(taken.size() >= 8);
  }

  // Its option entries set the application's toolbar options, as the dialog's boxes do.
  void toolbarMenuSetsTheButtonOptions() {
    qvtest::Session s;
    QVERIFY(floatToolbar(s));
    for (const char* text : {"Show Te&xt", "Show &PowerTips"}) {
      std::unique_ptr<QMenu> menu(chromeOf(s)->toolbarMenu(nullptr));
      const auto options = std::pair{rt::GetApplication()->toolbartext.get().isTrue(),
                                     rt::GetApplication()->toolbartips.get().isTrue()};
      for (QAction* a : menu->actions())
        if (a->text() == QLatin1String(text))
          a->trigger();
      qvtest::Session::settle();
      const auto now = std::pair{rt::GetApplication()->toolbartext.get().isTrue(),
                                 rt::GetApplication()->toolbartips.get().isTrue()};
      QCOMPARE(now.first, QLatin1String(text) == "Show Te&xt" ? !options.first : options.first);
      QCOMPARE(now.second,
               QLatin1String(text) == "Show &PowerTips" ? !options.second : options.second);
    }
    QVERIFY(s.errors.empty());
  }

  // On its own, with no frame behind it, the palette tells whoever holds it what the user did:
  // each gesture on its title bar raises its one signal, and nothing else happens to it.
  void aPaletteOnItsOwnTellsItsOwnerBySignals_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("double-click on the title") << "double-click";
    QTest::newRow("close box") << "close box";
    QTest::newRow("drag and drop of the title") << "drop";
  }
  void aPaletteOnItsOwnTellsItsOwnerBySignals() {
    QFETCH(QString, gesture);
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    auto* palette = new rt::ToolbarPalette(&owner);
    palette->hold(new QToolBar);
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(palette));
    QSignalSpy docks(palette, &rt::ToolbarPalette::dockRequested);
    QSignalSpy drops(palette, &rt::ToolbarPalette::droppedAt);
    QSignalSpy closes(palette, &rt::ToolbarPalette::closed);
    const QPoint grip(20, 6);
    const QPoint target = palette->titleBar()->mapToGlobal(grip) + QPoint(60, 40);
    if (gesture == "double-click")
      QTest::mouseDClick(palette->titleBar(), Qt::LeftButton, Qt::NoModifier, grip);
    else if (gesture == "close box")
      QTest::mouseClick(palette->closeBox(), Qt::LeftButton);
    else
      qvtest::dragWithMouse(palette->titleBar(), palette->titleBar()->mapToGlobal(grip), target);
    QCOMPARE(docks.count(), gesture == "double-click" ? 1 : 0);
    QCOMPARE(closes.count(), gesture == "close box" ? 1 : 0);
    QCOMPARE(drops.count(), gesture == "drop" ? 1 : 0);
    if (gesture == "drop")
      QCOMPARE(drops.first().first().toPoint(), target);
    QCOMPARE(palette->isVisible(), gesture != "close box");
  }
};

QTEST_MAIN(TestToolbarPalette)
#include "test_toolbar_palette.moc"

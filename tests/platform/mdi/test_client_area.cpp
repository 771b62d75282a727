// The frame's client area as desktop MDI users know it: the keys for its windows, the Window
// menu's list and the list of every window, tiles for many sheets, minimized sheets in sight.

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVersionNumber>
#include <algorithm>
#include <set>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menutree/w_menutree.h"
#include "platform/qt/testing.h"
#include "support/test_support.h"

namespace {

const QString k1 = "Untitled for Sheet 1";
const QString k2 = "Untitled for Sheet 2";
const QString k3 = "Untitled for Sheet 3";

QList<QMdiSubWindow*> openSheets(qvtest::Session& s, int n) {
  QList<QMdiSubWindow*> subs;
  const QString kinds[] = {k1, k2, k3};
  for (int i = 0; i < n; ++i)
    subs << s.openSheet(kinds[i % 3]);
  return subs;
}

void key(qvtest::Session& s, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  if (QApplication::activeWindow() != s.mainWindow())
    qvtest::activate(s.mainWindow());
  QTest::keyClick(s.mainWindow(), k, modifiers);
  qvtest::Session::settle();
}

// The entries that the Window menu lists after its commands, as it shows them now.
QList<QAction*> windowEntries(qvtest::Session& s) {
  QMenu* menu = s.action({"&Window"})->menu();
  emit menu->aboutToShow();
  qvtest::Session::settle();
  QList<QAction*> entries;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator())
      entries.clear();
    else
      entries << a;
  }
  emit menu->aboutToHide();
  return entries;
}

// Keeps the titles that the sheets' title bars are drawn with.
class TitleBarTexts : public QProxyStyle {
 public:
  explicit TitleBarTexts(QStringList& texts)
      : QProxyStyle(QStyleFactory::create("Fusion")), texts_(texts) {}
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    if (const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
        bar && control == CC_TitleBar)
      texts_ << bar->text;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
  QStringList& texts_;
};

bool overlap(const QList<QMdiSubWindow*>& subs) {
  for (int i = 0; i < subs.size(); ++i)
    for (int j = i + 1; j < subs.size(); ++j)
      if (subs[i]->geometry().intersects(subs[j]->geometry()))
        return true;
  return false;
}

}  // namespace

class TestClientArea : public QObject {
  Q_OBJECT
 private slots:
  void ctrlF6StepsThroughEveryWindowInOpeningOrder() {
    qvtest::Session s;
    QList<QMdiSubWindow*> subs = openSheets(s, 4);
    s.choose({"主演", "主演1", "歌曲"});
    subs << s.mdi()->currentSubWindow();
    subs[1]->showMinimized();
    s.mdi()->setActiveSubWindow(subs[0]);
    qvtest::Session::settle();
    for (int press = 1; press <= 2 * subs.size(); ++press) {
      key(s, Qt::Key_F6, Qt::ControlModifier);
      QCOMPARE(s.mdi()->currentSubWindow(), subs[press % subs.size()]);
    }
    for (int press = 1; press <= subs.size(); ++press) {
      key(s, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(s.mdi()->currentSubWindow(), subs[(2 * subs.size() - press) % subs.size()]);
    }
    QVERIFY(s.errors.empty());
  }

  void ctrlF4ClosesTheActiveWindowWhateverItIs() {
    qvtest::Session s;
    QList<QMdiSubWindow*> subs = openSheets(s, 2);
    s.choose({"主演", "主演1", "歌曲"});
    QVERIFY(rt::IsValid(global::w_menutree) && global::w_menutree->isOpen());
    key(s, Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(!global::w_menutree.isValid() || !global::w_menutree->isOpen());
    QCOMPARE(s.mdi()->subWindowList().size(), 2);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 2);
    key(s, Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 1);
    // Ctrl+W stays File > Close.
    key(s, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 0);
    QVERIFY(s.errors.empty());
  }

  void altMinusOpensTheActiveSheetsControlMenu() {
    qvtest::Session s;
    QMdiSubWindow* sub = openSheets(s, 1).first();
    QStringList seen;
    QString lit, title;
    QTimer::singleShot(0, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
          if (!a->isSeparator() && a->isVisible())
            seen << a->text();
        lit = menu->activeAction() ? menu->activeAction()->text() : QString();
        title = menu->windowTitle();
        menu->close();
      }
    });
    key(s, Qt::Key_Minus, Qt::AltModifier);
    // Opened from the keyboard its first entry that can be chosen is lit (Restore is not, with
    // the sheet normal), and it is named after the sheet.
    QCOMPARE(lit, QString("&Move"));
    QCOMPARE(title, sub->windowTitle());
    QCOMPARE(seen, QStringList({"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize",
                                "&Close\tCtrl+F4"}));
    for (QAction* a : sub->systemMenu()->actions())
      QVERIFY(a->shortcut().isEmpty());
  }

  // The icon of a minimized sheet has room for part of its title: the part that tells the
  // sheets apart, the end, stays in sight, each icon reads differently, and a title that fits
  // stays whole.
  void minimizedSheetsKeepTheEndOfTheirTitles() {
    qvtest::Session s;
    QList<QMdiSubWindow*> subs = openSheets(s, 3);
    subs << s.openSheet(k1);  // "Untitled for Sheet 1:2"
    QSet<QString> shownTitles;
    for (QMdiSubWindow* sub : {subs[0], subs[1], subs[3]}) {
      // The faces of a desktop: an icon holds some 16 letters of its title.
      QFont font = sub->font();
      font.setPixelSize(16);
      sub->setFont(font);
      sub->showMinimized();
      qvtest::Session::settle();
      QStringList drawn;
      {
        rt::ApplicationStyle style(new TitleBarTexts(drawn));
        sub->setStyle(&style);
        sub->grab();
        sub->setStyle(nullptr);
      }
      QVERIFY(!drawn.isEmpty());
      const QString title = sub->windowTitle();
      const QString shown = drawn.last();
      QVERIFY2(shown != title && shown.startsWith(QChar(0x2026)),
               qPrintable(title + " drawn as " + shown + " in " + QString::number(sub->width()) +
                          " px, the title " +
                          QString::number(sub->fontMetrics().horizontalAdvance(title)) + " px"));
      QVERIFY2(shown.endsWith(title.right(5)), qPrintable(title + " drawn as " + shown));
      shownTitles << shown;
    }
    QCOMPARE(shownTitles.size(), 3);
    // Room enough, on the sheet that is not minimized: the whole title.
    QStringList drawn;
    {
      rt::ApplicationStyle style(new TitleBarTexts(drawn));
      subs[2]->setStyle(&style);
      subs[2]->grab();
      subs[2]->setStyle(nullptr);
    }
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(drawn.last(), subs[2]->windowTitle());
  }

  // F10, and Alt pressed and released alone, put the keyboard on the menu bar with the first
  // title lit and no menu open; the arrow keys move along the titles, Down and Enter open the lit
  // one, Escape gives the keyboard back. With a sheet active and without one.
  void f10AndALoneAltLightTheFirstTitle_data() {
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("sheets");
    QTest::newRow("F10") << false << 0;
    QTest::newRow("F10, a sheet active") << false << 1;
    QTest::newRow("Alt") << true << 0;
    QTest::newRow("Alt, a sheet active") << true << 1;
  }
  void f10AndALoneAltLightTheFirstTitle() {
    QFETCH(bool, alt);
    QFETCH(int, sheets);
    qvtest::Session s;
    openSheets(s, sheets);
    QMenuBar* bar = s.menuBar();
    if (QApplication::activeWindow() != s.mainWindow())
      qvtest::activate(s.mainWindow());
    if (alt) {
      QTest::keyPress(s.mainWindow(), Qt::Key_Alt, Qt::AltModifier);
      QTest::keyRelease(s.mainWindow(), Qt::Key_Alt, Qt::AltModifier);
      qvtest::Session::settle();
    } else {
      key(s, Qt::Key_F10);
    }
    QVERIFY(bar->activeAction());
    QCOMPARE(bar->activeAction()->text(), QString("&File"));
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction()->text(), QString("主演"));
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(bar->activeAction()->text(), QString("&File"));
    QTest::keyClick(bar, Qt::Key_Return);
    qvtest::Session::settle();
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(open);
    QCOMPARE(open, bar->actions().first()->menu());
    open->close();
    qvtest::Session::settle();
    QTest::keyClick(bar, Qt::Key_Escape);
    qvtest::Session::settle();
    QVERIFY(!bar->activeAction());
    QVERIFY(!bar->hasFocus());
  }

  void windowMenuListsNineThenMoreWindows() {
    qvtest::Session s;
    QList<QMdiSubWindow*> subs = openSheets(s, 12);
    s.mdi()->setActiveSubWindow(subs[4]);
    qvtest::Session::settle();
    QList<QAction*> entries = windowEntries(s);
    QCOMPARE(entries.size(), 10);
    for (int i = 0; i < 9; ++i) {
      QCOMPARE(entries[i]->text(), QString("&%1 %2").arg(i + 1).arg(subs[i]->windowTitle()));
      // A check mark on the active one only, no empty box before the others.
      QCOMPARE(entries[i]->isCheckable(), i == 4);
      QCOMPARE(entries[i]->isChecked(), i == 4);
    }
    QCOMPARE(entries[9]->text(), QString("&More Windows..."));

    // The list holds every window in the same order, the active one picked; the tenth, minimized,
    // is chosen with the arrow keys and Enter, and comes back restored and active.
    subs[9]->showMinimized();
    s.mdi()->setActiveSubWindow(subs[4]);
    qvtest::Session::settle();
    entries = windowEntries(s);
    entries[9]->trigger();
    auto* dialog = dynamic_cast<rt::WindowListDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QListWidget* list = dialog->list();
    QCOMPARE(list->count(), 12);
    for (int i = 0; i < 12; ++i)
      QCOMPARE(list->item(i)->text(), subs[i]->windowTitle());
    QCOMPARE(list->currentRow(), 4);
    for (int i = 0; i < 5; ++i)
      QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    qvtest::Session::settle();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(s.mdi()->currentSubWindow(), subs[9]);
    QVERIFY(!subs[9]->isMinimized());
  }

  // The active window is always on the menu, checked: past the ninth it takes the ninth place.
  void windowMenuListsTheActiveWindowPastTheNinth_data() {
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("active");  // 0-based, in opening order
    QTest::newRow("twelve, the twelfth") << 12 << 11;
    QTest::newRow("twelve, the tenth") << 12 << 9;
    QTest::newRow("twelve, the ninth") << 12 << 8;
    QTest::newRow("ten, the tenth") << 10 << 9;
  }
  void windowMenuListsTheActiveWindowPastTheNinth() {
    QFETCH(int, sheets);
    QFETCH(int, active);
    qvtest::Session s;
    QList<QMdiSubWindow*> subs = openSheets(s, sheets);
    s.mdi()->setActiveSubWindow(subs[active]);
    qvtest::Session::settle();
    QList<QAction*> entries = windowEntries(s);
    QCOMPARE(entries.size(), 10);
    for (int i = 0; i < 9; ++i) {
      QMdiSubWindow* shown = i < 8 ? subs[i] : subs[active < 9 ? 8 : active];
      QCOMPARE(entries[i]->text(), QString("&%1 %2").arg(i + 1).arg(shown->windowTitle()));
      QCOMPARE(entries[i]->isChecked(), shown == subs[active]);
    }
    QCOMPARE(entries[9]->text(), QString("&More Windows..."));
    // Its entry activates it; the one before takes it to the eighth window.
    entries[7]->trigger();
    qvtest::Session::settle();
    QCOMPARE(s.mdi()->currentSubWindow(), subs[7]);
    entries = windowEntries(s);
    QCOMPARE(entries[8]->text(), QString("&9 %1").arg(subs[8]->windowTitle()));
  }

  void tilesOfManySheetsMakeANearSquareGrid_data() {
    QTest::addColumn<int>("sheets");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");  // in the fullest column or row
    QTest::newRow("3 vertical") << 3 << true << 3 << 1;
    QTest::newRow("3 horizontal") << 3 << false << 1 << 3;
    QTest::newRow("4 vertical") << 4 << true << 2 << 2;
    QTest::newRow("5 vertical") << 5 << true << 3 << 2;
    QTest::newRow("5 horizontal") << 5 << false << 2 << 3;
    QTest::newRow("10 vertical") << 10 << true << 4 << 3;
    QTest::newRow("10 horizontal") << 10 << false << 3 << 4;
  }
  void tilesOfManySheetsMakeANearSquareGrid() {
    QFETCH(int, sheets);
    QFETCH(bool, vertical);
    QFETCH(int, columns);
    QFETCH(int, rows);
    qvtest::Session s;
    s.mainWindow()->showNormal();
    s.mainWindow()->resize(1400, 1000);
    qvtest::Session::settle();
    QList<QMdiSubWindow*> subs = openSheets(s, sheets);
    s.choose({"&Window", vertical ? "Tile &Vertical" : "Tile &Horizontal"});
    const QRect client = s.mdi()->viewport()->rect();
    std::set<int> lefts, tops;
    long area = 0;
    for (QMdiSubWindow* sub : subs) {
      lefts.insert(sub->x());
      tops.insert(sub->y());
      area += long(sub->width()) * sub->height();
      QVERIFY(client.contains(sub->geometry()));
    }
    QVERIFY(!overlap(subs));
    QCOMPARE(area, long(client.width()) * client.height());
    if (vertical) {
      QCOMPARE(int(lefts.size()), columns);
      // Columns first: the last sheet stands under the one before, in the last column.
      if (rows > 1)
        QVERIFY(subs[sheets - 1]->x() == subs[sheets - 2]->x() &&
                subs[sheets - 1]->y() > subs[sheets - 2]->y());
    } else {
      QCOMPARE(int(tops.size()), rows);
      if (columns > 1)
        QVERIFY(subs[sheets - 1]->y() == subs[sheets - 2]->y() &&
                subs[sheets - 1]->x() > subs[sheets - 2]->x());
    }
  }

  // A grid that would make sheets smaller than they allow reaches past the client area, which
  // then scrolls.
  void tilesAreNeverSmallerThanASheetAllowsAndTheAreaScrolls() {
    qvtest::Session s;
    s.mainWindow()->showNormal();
    s.mainWindow()->resize(500, 400);
    qvtest::Session::settle();
    QList<QMdiSubWindow*> subs = openSheets(s, 30);
    s.choose({"&Window", "Tile &Vertical"});
    for (QMdiSubWindow* sub : subs) {
      QVERIFY(sub->width() >= sub->minimumSizeHint().width());
      QVERIFY(sub->height() >= sub->minimumSizeHint().height());
    }
    QVERIFY(!overlap(subs));
    QVERIFY(s.mdi()->horizontalScrollBar()->isVisible() ||
            s.mdi()->verticalScrollBar()->isVisible());
  }

  // Minimize the active sheet, tile, close: what closes is the sheet the user sees active.
  void theActiveSheetIsOneInViewAfterMinimizingAndArranging() {
    qvtest::Session s;
    QList<QMdiSubWindow*> subs = openSheets(s, 3);
    subs[2]->showMinimized();
    qvtest::Session::settle();
    QCOMPARE(s.mdi()->currentSubWindow(), subs[1]);
    for (const char* item : {"Tile &Vertical", "Tile &Horizontal", "&Layer", "&Cascade"}) {
      s.mdi()->setActiveSubWindow(subs[2]);  // an icon made active by the user
      s.choose({"&Window", item});
      QVERIFY(s.mdi()->currentSubWindow() != subs[2]);
      QVERIFY(!s.mdi()->currentSubWindow()->isMinimized());
      QVERIFY(subs[2]->isMinimized());
      QVERIFY(!subs[2]->geometry().intersects(subs[0]->geometry()));
      QVERIFY(!subs[2]->geometry().intersects(subs[1]->geometry()));
    }
    QMdiSubWindow* active = s.mdi()->currentSubWindow();
    s.choose({"&File", "&Close"});
    QVERIFY(!s.mdi()->subWindowList().contains(active));
    QVERIFY(s.mdi()->subWindowList().contains(subs[2]));
    // Only icons left: one of them stays active.
    s.mdi()->currentSubWindow()->showMinimized();
    qvtest::Session::settle();
    QVERIFY(s.mdi()->currentSubWindow());
  }

  void aMinimizedSheetShowsItsWholeTitleOnHover() {
    qvtest::Session s;
    QMdiSubWindow* sub = openSheets(s, 2).last();
    sub->showMinimized();
    qvtest::Session::settle();
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), sub->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(sub, &tip);
    QCOMPARE(QToolTip::text(), sub->windowTitle());
    QToolTip::hideText();
  }

  // The window list's label, "&Select Window:", as assistive technologies are told its name: Qt
  // 6.8.2 and 6.11.2 tell it with the access key's "&" as the label is made (a label's text set
  // before its buddy), and Orca 51 says it so; the name told last is without it. Qt 6.4.2 tells
  // no name then (its offscreen platform tells assistive technologies nothing).
  void theWindowListsLabelIsToldWithoutItsAmpersand_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("with it") << false;
    QTest::newRow("without label-name-without-ampersand") << true;
  }
  void theWindowListsLabelIsToldWithoutItsAmpersand() {
    QFETCH(bool, off);
    if (off && !rt::qtHasFault(rt::Workaround::LabelNameWithoutAmpersand))
      QSKIP("this Qt tells a label's name without its access key's \"&\"");
    rt::testing::ScopedWorkaroundOff switchedOff(rt::Workaround::LabelNameWithoutAmpersand, off);
    qvtest::Session s;
    openSheets(s, 2);
    static QStringList told;
    told.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      if (event->type() == QAccessible::NameChanged && qobject_cast<QLabel*>(event->object()))
        if (QAccessibleInterface* label = event->accessibleInterface())
          told << label->text(QAccessible::Name);
    });
    QAccessible::setActive(true);
    {
      rt::WindowListDialog dialog(s.mdi(), s.mdi()->window());
      dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
    if (told.isEmpty()) {
      QVERIFY2(!off, qPrintable(QStringLiteral("Qt %1 told no name of the label: no fault shown")
                                    .arg(QLatin1String(qVersion()))));
      QSKIP("this Qt tells no label's name as it is made");
    }
    QCOMPARE(told.last().contains(QLatin1Char('&')), off);
  }

  // A drag of a minimized sheet's title moves its icon; Qt's sub-window takes no notice of it
  // once minimized (without minimized-sheet-drag the icon stays: 6.4.2, 6.8.2, 6.11.2).
  void aMinimizedSheetFollowsADragOfItsTitle_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("with it") << false;
    QTest::newRow("without minimized-sheet-drag") << true;
  }
  void aMinimizedSheetFollowsADragOfItsTitle() {
    QFETCH(bool, off);
    if (off && !rt::qtHasFault(rt::Workaround::MinimizedSheetDrag))
      QSKIP("this Qt's minimized sub-window follows a drag");
    rt::testing::ScopedWorkaroundOff switchedOff(rt::Workaround::MinimizedSheetDrag, off);
    qvtest::Session s;
    QMdiSubWindow* sub = openSheets(s, 2).last();
    sub->showMinimized();
    qvtest::Session::settle();
    QVERIFY(sub->isMinimized());
    const QPoint before = sub->pos();
    const QPoint at(sub->width() / 3, sub->height() / 2);  // the title, clear of the buttons
    const auto move = [sub](const QPoint& to, Qt::MouseButtons buttons) {
      QMouseEvent event(QEvent::MouseMove, QPointF(to), QPointF(sub->mapToGlobal(to)), Qt::NoButton,
                        buttons, Qt::NoModifier);
      QApplication::sendEvent(sub, &event);
    };
    move(at, Qt::NoButton);  // the pointer comes over the title first
    QTest::mousePress(sub, Qt::LeftButton, {}, at);
    for (int step = 1; step <= 8; ++step)
      move(at + QPoint(12 * step, -12 * step), Qt::LeftButton);
    QTest::mouseRelease(sub, Qt::LeftButton, {}, at + QPoint(96, -96));
    qvtest::Session::settle();
    QVERIFY(sub->isMinimized());
    const QPoint moved = sub->pos() - before;
    const bool followed = moved.x() > 50 && moved.y() < -50;
    QVERIFY2(followed == !off, qPrintable(QStringLiteral("Qt %1: the icon moved by (%2, %3)")
                                              .arg(QLatin1String(qVersion()))
                                              .arg(moved.x())
                                              .arg(moved.y())));
  }
};

QTEST_MAIN(TestClientArea)
#include "test_client_area.moc"

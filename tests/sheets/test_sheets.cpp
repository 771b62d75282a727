// Sheet windows: numbered titles, their own menu shown while active, closing in every way.

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <functional>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_sheet.h"
#include "platform/events.h"
#include "platform/qt/testing.h"
#include "sheets/n_quorvenda_sheetmanager.h"
#include "sheets/w_quorvenda_basesheet.h"
#include "support/test_support.h"

namespace {
QStringList titlesOf(QMdiArea* mdi) {
  QStringList out;
  for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder))
    out << sub->windowTitle();
  return out;
}
const QString k1 = "Untitled for Sheet 1", k2 = "Untitled for Sheet 2";

// Where the menu bar differs from the menu it should show: each title and item in order, with
// its text, visibility and enabled state; empty when it shows exactly that menu.
QString barDiffersFrom(QMenuBar* bar, rt::Menu& menu) {
  QList<QAction*> titles;
  for (QAction* a : bar->actions())
    if (!a->isSeparator())
      titles << a;
  std::function<QString(const QList<QAction*>&, rt::Menu&, const QString&)> compare =
      [&compare](const QList<QAction*>& shown, rt::Menu& parent, const QString& where) {
        const rt::Long count = rt::UpperBound(parent.item);
        if (shown.size() != count.value())
          return where + ": " + QString::number(shown.size()) + " entries";
        for (int i = 0; i < shown.size(); ++i) {
          rt::Menu& item = *parent.item[rt::Long(i + 1)].read();
          const QString text = QString::fromStdString(rt::String(item.text).str());
          QAction* a = shown[i];
          const QString at = where + " > " + text;
          if (text != "-" && rt::shownCaption(a) != text)
            return at + ": shows " + a->text();
          // Qt counts a hidden action as disabled too.
          const bool visible = rt::Boolean(item.visible).isTrue();
          if (a->isVisible() != visible ||
              (visible && a->isEnabled() != rt::Boolean(item.enabled).isTrue()))
            return at + ": visible or enabled not as the item";
          const QList<QAction*> below = a->menu() ? a->menu()->actions() : QList<QAction*>();
          if (QString deeper = compare(below, item, at); !deeper.isEmpty())
            return deeper;
        }
        return QString();
      };
  return compare(titles, menu, "bar");
}
}  // namespace

class TestSheets : public QObject {
  Q_OBJECT
 private slots:
  void titlesCountTheOpenSheetsOfAKind() {
    qvtest::Session s;
    s.openSheet(k1);
    s.openSheet(k1);
    s.openSheet(k1);
    s.openSheet(k2);
    QCOMPARE(titlesOf(s.mdi()), QStringList({k1 + ":1", k1 + ":2", k1 + ":3", k2 + ":1"}));
  }

  void aCountNotASerial() {
    qvtest::Session s;
    QMdiSubWindow* first = s.openSheet(k1);
    s.openSheet(k1);
    first->close();
    qvtest::Session::settle();
    s.openSheet(k1);
    // The sheet that stayed keeps its title; the new one counts two open sheets.
    QCOMPARE(titlesOf(s.mdi()), QStringList({k1 + ":2", k1 + ":2"}));
    QCOMPARE(s.frame()->of_getsheetcount().value(), 2);
  }

  // A sheet shows the button face as its background: through the palette it inherits where the
  // two colours are one, through one of its own where the application's differ.
  void aSheetShowsTheButtonFace_data() {
    QTest::addColumn<bool>("distinct");  // the application's button face differs from its window
    QTest::newRow("the same colour") << false;
    QTest::newRow("another colour") << true;
  }
  void aSheetShowsTheButtonFace() {
    QFETCH(bool, distinct);
    const QPalette saved = QApplication::palette();
    if (distinct) {
      QPalette changed = saved;
      changed.setColor(QPalette::Button, QColor(12, 34, 56));
      QApplication::setPalette(changed);
    }
    {
      qvtest::Session s;
      QMdiSubWindow* sheet = s.openSheet(k1);
      QVERIFY(sheet && sheet->widget());
      const QColor face = QApplication::palette().color(QPalette::Button);
      QCOMPARE(sheet->widget()->palette().color(QPalette::Window), face);
      QVERIFY(sheet->widget()->autoFillBackground());
    }
    QApplication::setPalette(saved);
  }

  void titleIsSheetUntilThePostedEventRuns() {
    qvtest::Session s;
    s.action({"&File", "&New", k1})->trigger();
    QCOMPARE(s.mdi()->currentSubWindow()->windowTitle(), QString("Sheet"));
    qvtest::Session::settle();
    QCOMPARE(s.mdi()->currentSubWindow()->windowTitle(), k1 + ":1");
  }

  // Keys typed faster than the program runs (it was busy, or stopped) reach its windows one
  // after another with nothing run in between, the sheets' posted start-ups included. Each
  // Alt+F, N [Down...] Enter opens its sheet all the same, through the menu of the sheet opened
  // before.
  void keysTypedAheadOpenEverySheet_data() {
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("kind");
    QTest::newRow("first kind") << 0 << k1;
    QTest::newRow("second kind") << 1 << k2;
  }
  void keysTypedAheadOpenEverySheet() {
    QFETCH(int, downs);
    QFETCH(QString, kind);
    qvtest::Session s;
    QVERIFY(QTest::qWaitForWindowActive(s.mainWindow()));
    QWindow* window = s.mainWindow()->windowHandle();
    // QTest's own key clicks let the event loop run after each key.
    auto type = [window](Qt::Key key, const QString& text, Qt::KeyboardModifiers held = {}) {
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, held, text);
        QCoreApplication::sendEvent(window, &event);
      }
    };
    for (int i = 0; i < 3; ++i) {
      type(Qt::Key_F, "f", Qt::AltModifier);
      type(Qt::Key_N, "n");
      for (int d = 0; d < downs; ++d)
        type(Qt::Key_Down, QString());
      type(Qt::Key_Return, "\r");
    }
    qvtest::Session::settle();
    QCOMPARE(titlesOf(s.mdi()), QStringList({kind + ":1", kind + ":2", kind + ":3"}));
    QVERIFY(s.errors.empty());
  }

  void activeSheetsMenuIsShown() {
    qvtest::Session s;
    QVERIFY(!s.action({"&File", "&Close"})->isEnabled());
    s.openSheet(k1);
    QVERIFY(s.action({"&File", "&Close"})->isEnabled());
    QVERIFY(s.action({"&File", "&Print"})->isEnabled());
    QVERIFY(s.action({"&Window", "&Cascade"})->isEnabled());
    QVERIFY(!s.action({"&Edit", "&Undo"})->isEnabled());
    // The sheet's File > New matches the frame's.
    QVERIFY(s.action({"&File", "&New", k2})->isVisible());
    QVERIFY(!s.action({"&File", "&New", "<sheet4>"})->isVisible());
    QVERIFY(global::m_quorvenda_frame == global::m_quorvenda_sheet);
    // The toolbar keeps its two buttons.
    QStringList buttons;
    for (QAction* a : s.toolbar()->actions())
      if (!a->iconText().isEmpty())
        buttons << a->iconText();
    QCOMPARE(buttons, QStringList({"Open", "Exit"}));
    s.choose({"&File", "&Close"});
    QVERIFY(!s.action({"&File", "&Close"})->isEnabled());
  }

  // The bar's actions serve whichever menu is shown, however often the active sheet changes and
  // sheets close: they show its items and choosing one runs that item's own script.
  void barFollowsTheShownMenu() {
    qvtest::Session s;
    QMdiSubWindow* first = s.openSheet(k1);
    s.openSheet(k1);
    s.openSheet(k2);
    auto shown = [&s]() -> rt::Menu& {
      auto* sheet = dynamic_cast<rt::Window*>(s.frame()->GetActiveSheet().peek());
      return *(sheet ? sheet->menuid : s.frame()->menuid).peek();
    };
    s.mdi()->setActiveSubWindow(first);
    qvtest::Session::settle();
    QCOMPARE(barDiffersFrom(s.menuBar(), shown()), QString());
    // This sheet's "Untitled for Sheet 1" item now names the second kind: the bar's item opens
    // that kind, as only this sheet's item would.
    auto& menu = dynamic_cast<m_quorvenda_sheet&>(shown());
    menu.m_file->m_new->m_sheet1->tag = "w_quorvenda_sheet2";
    s.choose({"&File", "&New", k1});
    QCOMPARE(s.mdi()->currentSubWindow()->windowTitle(), k2 + ":2");
    QCOMPARE(barDiffersFrom(s.menuBar(), shown()), QString());
    // Ctrl+W closes the active sheet each time, through the menu shown at that moment.
    QVERIFY(QTest::qWaitForWindowActive(s.mainWindow()));
    for (qsizetype open = s.mdi()->subWindowList().size(); open > 0; --open) {
      QTest::keyClick(s.mainWindow(), Qt::Key_W, Qt::ControlModifier);
      qvtest::Session::settle();
      QCOMPARE(s.mdi()->subWindowList().size(), open - 1);
      QCOMPARE(barDiffersFrom(s.menuBar(), shown()), QString());
    }
    QVERIFY(!s.action({"&File", "&Close"})->isEnabled());
    QVERIFY(s.errors.empty() && s.boxes.empty());
  }

  void closingInEveryWayReports_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("close box") << 0;
    QTest::newRow("File > Close") << 1;
    QTest::newRow("Ctrl+W") << 2;
    QTest::newRow("control menu") << 3;
  }
  void closingInEveryWayReports() {
    QFETCH(int, how);
    qvtest::Session s;
    QMdiSubWindow* sub = s.openSheet(k1);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 1);
    switch (how) {
      case 0:
        sub->close();
        break;
      case 1:
        s.choose({"&File", "&Close"});
        break;
      case 2:
        QVERIFY(QTest::qWaitForWindowActive(s.mainWindow()));
        QTest::keyClick(s.mainWindow(), Qt::Key_W, Qt::ControlModifier);
        break;
      case 3:
        for (QAction* a : sub->systemMenu()->actions())
          if (a->text().contains("Close"))
            a->trigger();
        break;
    }
    qvtest::Session::settle();
    QCOMPARE(s.frame()->of_getsheetcount().value(), 0);
    QCOMPARE(s.mdi()->subWindowList().size(), 0);
    QVERIFY(s.errors.empty());
  }

  // Every kind answers the five Edit events (a kind puts its editing there); as shipped they
  // leave the sheet as it was.
  void everyKindAnswersTheEditEvents() {
    using events = w_quorvenda_basesheet::events;
    qvtest::Session s;
    const QStringList kinds = {k1, "Untitled for Sheet 2", "Untitled for Sheet 3"};
    for (const QString& kind : kinds)
      s.openSheet(kind);
    for (int i = 1; i <= kinds.size(); ++i) {
      rt::Ref<w_quorvenda_basesheet> sheet = s.frame()->inv_sheetmgt->iw_opensheets[i];
      for (rt::EventName event :
           {events::ue_undo, events::ue_cut, events::ue_copy, events::ue_paste, events::ue_clear}) {
        QVERIFY2(sheet->hasEvent(event), qPrintable(QString::fromStdString(event.str())));
        rt::TriggerEvent(sheet, event);
      }
      QCOMPARE(QString::fromStdString(rt::String(sheet->title).str()), kinds[i - 1] + ":1");
    }
    QCOMPARE(s.mdi()->subWindowList().size(), kinds.size());
    QVERIFY(s.errors.empty() && s.boxes.empty());
  }

  void sheetWithoutFrameReportsTheError() {
    qvtest::Session s;
    QMdiSubWindow* sub = s.openSheet(k1);
    {
      rt::testing::ScopedValue noFrame(global::w_quorvenda_frame, rt::Ref<w_quorvenda_frame>());
      sub->close();
      qvtest::Session::settle();
    }
    QCOMPARE(s.errorNumbers(), std::vector<int>{rt::NullObjectReference});
    QCOMPARE(s.errors[0].event, std::string("close"));
    // The sheet closed all the same; the manager still lists it, as it was never told.
    QCOMPARE(s.mdi()->subWindowList().size(), 0);
  }
};

QTEST_MAIN(TestSheets)
#include "test_sheets.moc"

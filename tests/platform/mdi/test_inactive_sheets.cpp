// Activating a sheet repaints the sheet that was active and the one becoming active, and no
// other: Qt's own area deactivates every sheet on each activation, the inactive ones too
// (workaround inactive-sheets-untouched). What the user sees stays Qt's: the active sheet, the
// order of activation, a maximized sheet handing its state to the next.

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>

#include "platform/qt/testing.h"
#include "support/test_support.h"

namespace {

const QString kSheet = "Untitled for Sheet 1";

// Counts the paint events of the sub-windows it watches (their frames and title bars).
class Paints : public QObject {
 public:
  void watch(QMdiSubWindow* sub) { sub->installEventFilter(this); }
  QSet<QObject*> painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted.insert(watched);
    return false;
  }
};

// The sheets whose windows state they are active, and the area's active one.
QList<QMdiSubWindow*> shownActive(QMdiArea* area) {
  QList<QMdiSubWindow*> active;
  for (QMdiSubWindow* sub : area->subWindowList()) {
    if (sub->windowState() & Qt::WindowActive)
      active << sub;
  }
  return active;
}

}  // namespace

class TestInactiveSheets : public QObject {
  Q_OBJECT
 private slots:
  void activatingASheetLeavesTheOtherInactiveOnesAlone_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("on") << false;
    QTest::newRow("off") << true;
  }
  void activatingASheetLeavesTheOtherInactiveOnesAlone() {
    QFETCH(bool, off);
    rt::testing::ScopedWorkaroundOff switchedOff(rt::Workaround::InactiveSheetsUntouched, off);
    qvtest::Session s;
    QMdiArea* area = s.mdi();
    QList<QMdiSubWindow*> subs;
    for (int i = 0; i < 6; ++i)
      subs << s.openSheet(kSheet);
    // A closed sheet's window serves the next one: it is taken out as the others are.
    s.choose({"&File", "&Close"});
    subs.removeLast();
    subs << s.openSheet(kSheet);
    QCOMPARE(area->subWindowList().size(), 6);
    area->tileSubWindows();
    qvtest::Session::settle();
    Paints paints;
    for (QMdiSubWindow* sub : subs)
      paints.watch(sub);

    // From the last sheet to the first, then to the third: each time the two sheets concerned
    // are repainted, and the others only where Qt's area deactivates them all.
    const struct {
      int from;
      int to;
    } steps[] = {{5, 0}, {0, 2}, {2, 5}};
    for (const auto& step : steps) {
      QCOMPARE(area->activeSubWindow(), subs[step.from]);
      paints.painted.clear();
      area->setActiveSubWindow(subs[step.to]);
      qvtest::Session::settle();
      QCOMPARE(area->activeSubWindow(), subs[step.to]);
      QCOMPARE(shownActive(area), QList<QMdiSubWindow*>{subs[step.to]});
      QVERIFY(paints.painted.contains(subs[step.from]));
      QSet<QObject*> others = paints.painted;
      others.remove(subs[step.from]);
      others.remove(subs[step.to]);
      if (off && rt::qtHasFault(rt::Workaround::InactiveSheetsUntouched))
        QCOMPARE(others.size(), subs.size() - 2);
      else
        QCOMPARE(others.size(), 0);
    }
    const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    QCOMPARE(history.mid(history.size() - 3), (QList<QMdiSubWindow*>{subs[0], subs[2], subs[5]}));

    // A maximized active sheet hands its state to the next one activated.
    subs[5]->showMaximized();
    qvtest::Session::settle();
    area->setActiveSubWindow(subs[1]);
    qvtest::Session::settle();
    QVERIFY(subs[1]->isMaximized());
    QVERIFY(!subs[5]->isMaximized());
    QCOMPARE(shownActive(area), QList<QMdiSubWindow*>{subs[1]});

    // Closing the active sheet activates another, as ever.
    s.choose({"&File", "&Close"});
    QCOMPARE(area->subWindowList().size(), 5);
    QVERIFY(area->activeSubWindow() != nullptr);
    QCOMPARE(shownActive(area), QList<QMdiSubWindow*>{area->activeSubWindow()});
    QVERIFY(s.errors.empty());
  }
};

QTEST_MAIN(TestInactiveSheets)
#include "test_inactive_sheets.moc"

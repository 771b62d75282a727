// A signal asking the program to quit, delivered for real inside the process: the open modal
// window closes first, then the frame with its sheets, each sheet reporting its closing, as
// File > Exit does.

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTest>
#include <csignal>
#include <map>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "platform/qt/testing.h"
#include "sheets/n_quorvenda_sheetmanager.h"
#include "sheets/w_quorvenda_basesheet.h"
#include "support/test_support.h"

namespace {

// Notes whether each watched sheet had left the manager's list (its close event had reported
// it) by the time it went off screen.
class ClosingReports : public QObject {
 public:
  std::map<QObject*, rt::Ref<w_quorvenda_basesheet>> watched;
  int reported = 0;
  int unreported = 0;

  bool eventFilter(QObject* object, QEvent* event) override {
    auto found = watched.find(object);
    if (event->type() != QEvent::Hide || found == watched.end())
      return false;
    rt::Ref<w_quorvenda_frame> frame = global::w_quorvenda_frame;
    bool listed = !frame.isValid() || !frame->inv_sheetmgt.isValid();
    if (!listed) {
      auto& sheets = frame->inv_sheetmgt->iw_opensheets;
      for (rt::Long i = 1; i <= rt::UpperBound(sheets); i = i + 1)
        listed = listed || sheets[i].read() == found->second;
    }
    ++(listed ? unreported : reported);
    watched.erase(found);
    return false;
  }
};

// Lets the event loop run until `done` holds, for at most two seconds.
template <class F>
bool settleUntil(F done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000)
    QTest::qWait(20);
  return done();
}

}  // namespace

class TestQuitSignals : public QObject {
  Q_OBJECT
 private slots:
  void sigtermClosesTheDialogThenTheFrameAndItsSheets() {
    qvtest::Session s;
    rt::installQuitOnSignals();
    ClosingReports reports;
    for (const char* kind :
         {"Untitled for Sheet 1", "Untitled for Sheet 2", "Untitled for Sheet 3"}) {
      QMdiSubWindow* sub = s.openSheet(kind);
      QVERIFY(sub);
      reports.watched[sub] =
          rt::ref_cast<w_quorvenda_basesheet>(rt::Ref<rt::Window>(rt::windowOfWidget(sub)));
      sub->installEventFilter(&reports);
    }
    QCOMPARE(s.frame()->of_getsheetcount().value(), 3);

    // The Toolbars dialog is open, as modal as it is for the user, when the signal comes.
    bool dialogClosedBySignal = false;
    s.onModal = [&](rt::Window& dialog) {
      rt::Ref<rt::Window> open(&dialog);
      QVERIFY(QApplication::activeModalWidget() != nullptr);
      std::raise(SIGTERM);
      dialogClosedBySignal = settleUntil([&] { return !open.isValid() || !open->isOpen(); });
    };
    s.choose({"&File", "&Toolbars..."});
    QVERIFY(dialogClosedBySignal);

    QVERIFY(settleUntil([&] { return s.quits > 0; }));
    qvtest::Session::settle();
    QCOMPARE(s.quits, 1);
    QVERIFY(!global::w_quorvenda_frame.isValid());
    QCOMPARE(reports.reported, 3);
    QCOMPARE(reports.unreported, 0);
    QVERIFY(s.errors.empty());
  }
};

QTEST_MAIN(TestQuitSignals)
#include "test_quit_signals.moc"

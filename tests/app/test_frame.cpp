// Start-up, the application object and the MDI frame.

#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "platform/application.h"
#include "platform/qt/testing.h"
#include "platform/standard_globals.h"
#include "sheets/n_quorvenda_sheetmanager.h"
#include "support/test_support.h"

// Checks the application object and the frame from start-up to the end of a session: global
// objects, return values of the frame's events, toolbar, menu bar and status line. Each slot
// starts the program through its own Session, which by default also lets the posted start-up event
// run before the checks begin. One slot turns that off to see the state in between. Events are
// called directly on the frame, so an error they raise reaches the test as an exception, while the
// visible results are read from the Qt widgets.
class TestFrame : public QObject {
  Q_OBJECT
 private slots:
  void startUpOpensTheMaximizedFrameOnly() {
    qvtest::Session s;
    rt::Ref<rt::Application> app = rt::GetApplication();
    QCOMPARE(app->appname.str(), std::string("quorvenda"));
    QCOMPARE(app->toolbarframetitle.str(), std::string("MDI Application Toolbar"));
    QCOMPARE(app->toolbarsheettitle.str(), std::string("MDI Application Toolbar"));
    QVERIFY(rt::IsValid(global::message) && rt::IsValid(global::sqlca) &&
            rt::IsValid(global::sqlda) && rt::IsValid(global::sqlsa) && rt::IsValid(global::error));
    QVERIFY(s.mainWindow()->isVisible());
    QVERIFY(s.mainWindow()->isMaximized());
    QCOMPARE(s.mainWindow()->windowTitle(), QString("Frame"));
    QCOMPARE(s.mdi()->subWindowList().size(), 0);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 0);
    QVERIFY(s.errors.empty());
  }

  void standardObjectsGoAtTheEnd() {
    rt::Ref<rt::Message> message;
    {
      // The inner block ends the session while the outer reference lives on, so the check after it
      // can ask whether the object itself was destroyed.
      qvtest::Session s;
      message = global::message;
      QVERIFY(rt::IsValid(message));
    }
    QVERIFY(!rt::IsValid(message));
    QVERIFY(!rt::IsValid(global::sqlca));
  }

  void fileNewIsLabelledOnlyAfterThePostedStartUp() {
    qvtest::Session s(/*settle=*/false);
    // Until the posted event runs, the placeholders stand and nothing is registered.
    QVERIFY(s.action({"&File", "&New", "<sheet1>"}) != nullptr);
    // Script arrays count from 1, so an upper bound of 0 means that the register is empty.
    QCOMPARE(rt::UpperBound(s.frame()->inv_sheetmgt->is_sheets).value(), 0);
    qvtest::Session::settle();
    QVERIFY(s.action({"&File", "&New", "Untitled for Sheet 1"})->isVisible());
    QVERIFY(s.action({"&File", "&New", "Untitled for Sheet 3"})->isVisible());
    // Start-up registers three kinds, so the fourth item keeps its placeholder text and is hidden;
    // the lookup finds it all the same.
    QVERIFY(!s.action({"&File", "&New", "<sheet4>"})->isVisible());
  }

  void closeAndPrintWithoutASheet() {
    qvtest::Session s;
    s.frame()->SetMicroHelp("Ready");
    // Without a sheet the two events answer differently: closing reports -1, while printing counts
    // as done with 1. Neither touches the micro-help line.
    QCOMPARE(s.frame()->ue_close().value(), -1);
    QCOMPARE(s.frame()->ue_print().value(), 1);
    QCOMPARE(s.frame()->microHelp().str(), std::string("Ready"));
    QCOMPARE(s.frame()->ue_open().value(), -1);
  }

  void unknownSheetNameAnswersMinusOne() {
    qvtest::Session s;
    QCOMPARE(s.frame()->ue_new("w_no_such_window").value(), -1);
    // A default-constructed name gets the same -1 as an unknown one, and neither attempt leaves a
    // sheet in the count.
    QCOMPARE(s.frame()->ue_new(rt::String()).value(), -1);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 0);
  }

  void forwardingWithoutAManagerRaises() {
    qvtest::Session s;
    // Only the frame's reference to its manager is replaced; the frame itself stays, so the error
    // comes from forwarding the call and not from reaching the frame.
    rt::testing::ScopedValue noManager(s.frame()->inv_sheetmgt,
                                       rt::Ref<n_quorvenda_sheetmanager>());
    int raised = 0;
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { s.frame()->ue_new("w_quorvenda_sheet1"); },
             [&] { s.frame()->of_getsheetcount(); },
             [&] { s.frame()->ue_postopen(); },
         }) {
      try {
        call();
      } catch (const rt::RuntimeError& e) {
        // Only this error number counts. A call that returns normally or raises another number
        // leaves the total below 3.
        if (e.number() == rt::NullObjectReference)
          ++raised;
      }
    }
    QCOMPARE(raised, 3);
  }

  void toolbarHasOpenThenExitAfterASpace() {
    qvtest::Session s;
    QToolBar* bar = s.toolbar();
    QStringList buttons;
    int gaps = 0;
    for (QAction* a : bar->actions()) {
      // A space has a widget on the bar but no text, which sets it apart from the command buttons;
      // it is noted as "|" so that its place in the order is checked too.
      if (bar->widgetForAction(a) && a->text().isEmpty()) {
        ++gaps;
        buttons << "|";
        continue;
      }
      buttons << a->iconText();
    }
    QCOMPARE(buttons, QStringList({"Open", "|", "Exit"}));
    QCOMPARE(s.action({"&File", "E&xit"})->toolTip(), QString("Exit Application"));
    QCOMPARE(gaps, 1);
  }

  // The button for the buttons that find no room is named for a screen reader. Qt offers no
  // public way to it: this finds it by what it is, as the program must on a Qt that changes it.
  void toolbarOverflowButtonHasAName() {
    qvtest::Session s;
    QToolBar* bar = s.toolbar();
    int overflow = 0;
    // Only direct children are searched, so a tool button inside some other widget on the bar is
    // not mistaken for the overflow button.
    for (QToolButton* button :
         bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
      // Buttons made for the bar's actions have a default action; the overflow button has none.
      if (button->defaultAction())
        continue;
      ++overflow;
      QCOMPARE(button->accessibleName(), QString("More buttons"));
    }
    // Without this count the loop would pass on a bar where no such button was found at all.
    QCOMPARE(overflow, 1);
    QCOMPARE(rt::overflowButtonOf(bar)->accessibleName(), QString("More buttons"));
  }

  void menuBarTitlesWithHelpAtTheRight() {
    qvtest::Session s;
    QCOMPARE(s.titles(), QStringList({"&File", "主演", "&Edit", "&Window", "&Help"}));
    // A wide window leaves spare room in the menu bar, without which Help could not stand apart
    // from Window; settling lets the bar lay itself out again.
    s.mainWindow()->resize(900, 600);
    qvtest::Session::settle();
    QMenuBar* bar = s.menuBar();
    QAction* help = s.action({"&Help"});
    QAction* window = s.action({"&Window"});
    QVERIFY(bar->actionGeometry(help).right() > bar->width() - 20);
    // Titles placed side by side would not be 100 pixels apart, so this gap shows that Help was
    // pushed to the right and is not merely the last title.
    QVERIFY(bar->actionGeometry(help).left() > bar->actionGeometry(window).right() + 100);
  }

  void microHelpFollowsTheHighlightedItem() {
    qvtest::Session s;
    QAction* open = s.action({"&File", "&Open..."});
    QMenu* file = s.action({"&File"})->menu();
    // The signals are emitted by hand, so the link from menu to status line is tested without
    // opening a popup.
    emit file->hovered(open);
    QCOMPARE(s.mainWindow()->statusBar()->currentMessage(), QString("Open..."));
    emit file->aboutToHide();
    QCOMPARE(s.mainWindow()->statusBar()->currentMessage(), QString());
  }

  // With no sheet open, Close and Print are disabled: the arrow keys and the mouse still
  // highlight them and the status line shows their help, but choosing them does nothing.
  void disabledItemsCanBeHighlightedAndShowTheirHelp() {
    qvtest::Session s;
    QMenu* file = s.action({"&File"})->menu();
    QAction* close = s.action({"&File", "&Close\tCtrl+W"});
    QAction* print = s.action({"&File", "&Print\tCtrl+P"});
    QVERIFY(close && !close->isEnabled() && print && !print->isEnabled());
    // popup() returns at once, unlike exec(), so the test can go on to send keys; they are sent
    // only after the menu is on screen.
    file->popup(s.mainWindow()->mapToGlobal(QPoint(10, 30)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    for (int i = 0; i < 3; ++i)  // New, Open..., Close
      QTest::keyClick(file, Qt::Key_Down);
    QCOMPARE(file->activeAction(), close);
    QCOMPARE(s.mainWindow()->statusBar()->currentMessage(), QString("Close active sheet"));
    QTest::keyClick(file, Qt::Key_Return);
    // Lets anything the key press may have posted run now, so that it would show in the checks
    // below.
    qvtest::Session::settle();
    QTest::mouseMove(file, file->actionGeometry(print).center());
    // The highlight may follow the mouse with a delay, so this polls until it arrives.
    QTRY_COMPARE(file->activeAction(), print);
    QCOMPARE(s.mainWindow()->statusBar()->currentMessage(), QString("Print active sheet"));
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(print).center());
    qvtest::Session::settle();
    file->hide();
    qvtest::Session::settle();
    // Nothing ran: no print job, no message, no error, and the micro-help line is empty again.
    QVERIFY(s.errors.empty() && s.boxes.empty());
    QCOMPARE(s.mainWindow()->statusBar()->currentMessage(), QString());
    QCOMPARE(s.mdi()->subWindowList().size(), 0);
  }
};

QTEST_MAIN(TestFrame)
#include "test_frame.moc"

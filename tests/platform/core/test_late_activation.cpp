// The window system's news that a window took the keyboard, read by Qt only after that window
// was hidden: a menu's, whose grab the X server granted while the keys that closed it were
// still on their way.

#include <qpa/qwindowsysteminterface.h>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "platform/qt/testing.h"

// Tells Qt, as a platform does, that `window` took the keyboard (renamed in Qt 6.7).
void tellFocusWindow(QWindow* window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
  QWindowSystemInterface::handleFocusWindowChanged(window, Qt::ActiveWindowFocusReason);
#else
  QWindowSystemInterface::handleWindowActivated(window, Qt::ActiveWindowFocusReason);
#endif
  QWindowSystemInterface::flushWindowSystemEvents();
}

class TestLateActivation : public QObject {
  Q_OBJECT

  // A frame whose menu bar has a File menu, shown active, the menu not open.
  struct Frame : QMainWindow {
    QMenu* file = nullptr;
    QAction* newSheet = nullptr;
    Frame() {
      file = menuBar()->addMenu(QStringLiteral("&File"));
      newSheet = file->addAction(QStringLiteral("&New"));
      resize(400, 300);
      show();
      activateWindow();
    }
  };

  // The File menu opened and closed, as Enter in it closes it, and then the news that it took
  // the keyboard, read late.
  static void menuClosedThenToldActive(Frame& frame) {
    frame.file->popup(frame.mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(frame.file->isVisible());
    frame.file->hide();
    tellFocusWindow(frame.file->windowHandle());
  }

 private slots:
  void initTestCase() { QVERIFY(rt::holdKeysAheadOfModalWindows()); }

  // The frame keeps the keyboard: Alt+F typed next opens the File menu, and N in it chooses New.
  void theFrameKeepsTheKeyboard() {
    Frame frame;
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    menuClosedThenToldActive(frame);
    QCOMPARE(QApplication::activeWindow(), &frame);
    QCOMPARE(QGuiApplication::focusWindow(), frame.windowHandle());

    QSignalSpy chosen(frame.newSheet, &QAction::triggered);
    QTest::keyClick(frame.windowHandle(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(frame.file->isVisible());
    QTest::keyClick(frame.file->windowHandle(), Qt::Key_N);
    QTRY_COMPARE(chosen.count(), 1);
  }

  // A window shown when Qt reads the news is told active, as ever.
  void aWindowOnScreenIsToldActive() {
    Frame frame;
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QMainWindow other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    tellFocusWindow(other.windowHandle());
    QCOMPARE(QApplication::activeWindow(), &other);
  }

  // Qt's own way, switched off: the closed menu is taken for the active window, and the menu
  // bar's Alt+F, meant for the frame, opens nothing.
  void withoutItTheClosedMenuIsActiveAndAltFOpensNothing() {
    const rt::testing::ScopedWorkaroundOff off(rt::Workaround::LateActivation);
    Frame frame;
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    menuClosedThenToldActive(frame);
    const bool fault = rt::qtHasFault(rt::Workaround::LateActivation);
    QCOMPARE(QApplication::activeWindow() == frame.file, fault);
    QTest::keyClick(frame.windowHandle(), Qt::Key_F, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(frame.file->isVisible(), !fault);
    frame.file->hide();
  }
};

QTEST_MAIN(TestLateActivation)
#include "test_late_activation.moc"

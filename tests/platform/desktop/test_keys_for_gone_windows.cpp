// Keys the X server reported on a window that Qt has taken down since it queued them: on the X
// platform, in an X session of its own. A key is handed to the program's X event filters as
// Qt's queue hands it on, and the window it names afterwards is the one Qt gives it to.

#include <xcb/xcb.h>

#include <qpa/qwindowsysteminterface.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/qt/testing.h"

class TestKeysForGoneWindows : public QObject {
  Q_OBJECT

  // Where the keyboard is when the menu the key was reported on goes: with the frame (the
  // menu was never opened), with the menu, or with the menu while Qt reads the window system's
  // news that the menu took it only after the menu went (a command chosen in it ran long).
  enum class Keyboard { WithTheFrame, WithTheMenu, WithTheMenuToldLate };

  // A frame with a File menu.
  struct Fixture {
    QWidget frame;
    QMenu* file = nullptr;

    Fixture() {
      frame.resize(300, 200);
      frame.show();
      frame.activateWindow();
      file = new QMenu(QStringLiteral("&File"), &frame);
      file->addAction(QStringLiteral("&New"));
    }

    void openMenu() {
      file->popup(frame.mapToGlobal(QPoint(10, 10)));
      QTRY_COMPARE(QGuiApplication::focusWindow(), file->windowHandle());
    }
  };

  // What the X server sends for a key pressed while `window` has it.
  static xcb_key_press_event_t keyPress(xcb_window_t window) {
    xcb_key_press_event_t key{};
    key.response_type = XCB_KEY_PRESS;
    key.detail = 41;  // f on the X server's usual keyboard
    key.event = window;
    key.child = XCB_NONE;
    key.same_screen = 1;
    return key;
  }

  // Hands `key` to the program's X event filters as Qt's queue does.
  static void readByQt(xcb_key_press_event_t& key) {
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("xcb_generic_event_t"), &key, &result);
  }

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    rt::keepKeysForGoneWindows();
  }

  // The key was reported on the menu's X window, which Qt took down before it read the key (File
  // > New chosen in it replaced the frame's menus): it goes where the X server gives keys once
  // the menu has gone, to the frame, also while Qt still holds that the keyboard is the menu's.
  void aKeyForATakenDownMenuGoesToTheFrame_data() {
    QTest::addColumn<Keyboard>("keyboard");
    QTest::newRow("with the frame") << Keyboard::WithTheFrame;
    QTest::newRow("with the menu") << Keyboard::WithTheMenu;
    QTest::newRow("with the menu, told late") << Keyboard::WithTheMenuToldLate;
  }
  void aKeyForATakenDownMenuGoesToTheFrame() {
    QFETCH(Keyboard, keyboard);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.frame));
    if (keyboard == Keyboard::WithTheFrame)
      f.file->winId();
    else
      f.openMenu();
    xcb_key_press_event_t key = keyPress(static_cast<xcb_window_t>(f.file->winId()));

    // Qt takes the menu down before it reads what the X server has queued since.
    f.file->hide();
    f.file->windowHandle()->destroy();
    if (keyboard == Keyboard::WithTheMenuToldLate) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
      QWindowSystemInterface::handleFocusWindowChanged(f.file->windowHandle());
#else
      QWindowSystemInterface::handleWindowActivated(f.file->windowHandle());
#endif
      QWindowSystemInterface::flushWindowSystemEvents();
      QCOMPARE(QGuiApplication::focusWindow(), f.file->windowHandle());
    }
    readByQt(key);
    QCOMPARE(key.event, static_cast<xcb_window_t>(f.frame.winId()));
  }

  // Switched off, the key names the window that has gone, and Qt drops it.
  void withoutItTheKeyStaysWithTheGoneWindow() {
    const rt::testing::ScopedWorkaroundOff off(rt::Workaround::KeysForGoneWindows);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.frame));
    f.openMenu();
    const auto gone = static_cast<xcb_window_t>(f.file->winId());
    xcb_key_press_event_t key = keyPress(gone);
    f.file->hide();
    f.file->windowHandle()->destroy();
    readByQt(key);
    QCOMPARE(key.event, gone);
  }

  // A key for a window Qt has is left as the X server reported it.
  void aKeyForAWindowQtHasIsLeftAlone() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.frame));
    f.openMenu();
    xcb_key_press_event_t key = keyPress(static_cast<xcb_window_t>(f.file->winId()));
    readByQt(key);
    QCOMPARE(key.event, static_cast<xcb_window_t>(f.file->winId()));
    f.file->hide();
  }
};

QTEST_MAIN(TestKeysForGoneWindows)
#include "test_keys_for_gone_windows.moc"

// Keys typed ahead of a menu that is not on screen yet, as on Wayland: the test says when a
// menu is on screen, and types into the window as the display server would.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <set>

#include "platform/qt/testing.h"

class TestTypedAheadMenuKeys : public QObject {
  Q_OBJECT

  // A window with a text box that has the focus, and a File menu whose "New" opens a submenu.
  struct Fixture {
    QWidget window;
    QLineEdit* edit = nullptr;
    QMenu* file = nullptr;
    QMenu* newMenu = nullptr;
    QAction* one = nullptr;
    std::set<const QWidget*> onScreen;
    std::unique_ptr<QObject> filter;

    Fixture() {
      auto* layout = new QVBoxLayout(&window);
      edit = new QLineEdit(&window);
      layout->addWidget(edit);
      file = new QMenu(QStringLiteral("&File"), &window);
      newMenu = file->addMenu(QStringLiteral("&New"));
      one = newMenu->addAction(QStringLiteral("&One"));
      file->addAction(QStringLiteral("E&xit"));
      window.resize(300, 200);
      window.show();
      window.activateWindow();
      edit->setFocus();
      filter.reset(rt::holdKeysTypedAheadOfMenus(
          [this](const QWidget* menu) { return onScreen.count(menu) > 0; }));
    }

    // What the display server does with a key: it gives it to the window with the keyboard.
    void type(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
    void type(const char* text) {
      for (const char* c = text; *c; ++c)
        QTest::keyClick(window.windowHandle(), *c);
    }
  };

 private slots:
  void keysWaitForTheMenuAndGoOnInOrder() {
    Fixture f;
    QSignalSpy chosen(f.one, &QAction::triggered);
    f.file->popup(f.window.mapToGlobal(QPoint(0, 0)));
    QVERIFY(f.file->isVisible());

    // N opens the submenu and Enter chooses its first entry; x is meant for the text box.
    f.type(Qt::Key_N);
    f.type(Qt::Key_Return);
    f.type("x");
    QTest::qWait(100);
    QVERIFY2(!f.newMenu->isVisible(), "N waits while the File menu is not on screen");
    QCOMPARE(f.edit->text(), QString());

    f.onScreen.insert(f.file);
    QTRY_VERIFY(f.newMenu->isVisible());
    QTest::qWait(100);
    QCOMPARE(chosen.count(), 0);  // Enter waits for the submenu that N opened

    f.onScreen.insert(f.newMenu);
    QTRY_COMPARE(chosen.count(), 1);
    QTRY_COMPARE(f.edit->text(), QStringLiteral("x"));
    QVERIFY(!f.file->isVisible());
  }

  void keysForAMenuThatNeverShowedAreDropped() {
    Fixture f;
    QSignalSpy submenuOpened(f.newMenu, &QMenu::aboutToShow);
    f.file->popup(f.window.mapToGlobal(QPoint(0, 0)));
    f.type(Qt::Key_N);
    f.type("x");
    // The compositor refuses the menu and closes it before it is ever on screen.
    f.file->hide();
    QTest::qWait(200);
    QCOMPARE(submenuOpened.count(), 0);  // a submenu of a closed menu would be a protocol error
    QCOMPARE(f.edit->text(), QString());

    f.type("y");  // typed afterwards, with no menu open: it goes where it always would
    QCOMPARE(f.edit->text(), QStringLiteral("y"));
  }

  void keysThatWaitTooLongAreDropped() {
    Fixture f;
    f.file->popup(f.window.mapToGlobal(QPoint(0, 0)));
    f.type(Qt::Key_N);
    QTest::qWait(3500);  // the menu never reaches the screen
    f.onScreen.insert(f.file);
    QTest::qWait(200);
    QVERIFY(!f.newMenu->isVisible());
    f.file->hide();
    f.type("y");
    QCOMPARE(f.edit->text(), QStringLiteral("y"));
  }

  // Switched off, a key typed ahead of the menu goes to it at once: N asks for the submenu of
  // a menu that is not on screen, which a compositor that has refused the menu takes for a
  // protocol error.
  void withoutTheWorkaroundKeysGoToAMenuNotOnScreen() {
    const rt::testing::ScopedWorkaroundOff off(rt::Workaround::TypedAheadMenuKeys);
    Fixture f;
    f.file->popup(f.window.mapToGlobal(QPoint(0, 0)));
    f.type(Qt::Key_N);
    QCOMPARE(f.newMenu->isVisible(), rt::qtHasFault(rt::Workaround::TypedAheadMenuKeys));
    f.file->hide();
  }

  void aMenuOnScreenTakesKeysAtOnce() {
    Fixture f;
    f.onScreen.insert(f.file);
    f.file->popup(f.window.mapToGlobal(QPoint(0, 0)));
    f.type(Qt::Key_N);
    QVERIFY(f.newMenu->isVisible());
  }
};

QTEST_MAIN(TestTypedAheadMenuKeys)
#include "test_typed_ahead_menu_keys.moc"

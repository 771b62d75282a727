// Keys on their round trip through a screen reader: a registry of the test's own, on a private
// bus, answers each key late or early, keeps it or not, or never answers; the keys typed into a
// line edit show what reached the program.

#include <QAction>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "platform/qt/testing.h"

namespace {

// How long the program lets a key wait for its answer.
constexpr int kAnswerBoundMs = 1500;

// The registry's DeviceEvent, as the registry reads it.
struct DeviceEvent {
  uint type = 0;
  int id = 0;
  int code = 0;
  int modifiers = 0;
  int time = 0;
  QString text;
  bool isText = false;
};

// One registered event listener: (bus name, event).
struct Listener {
  QString bus;
  QString event;
};

}  // namespace

Q_DECLARE_METATYPE(DeviceEvent)
Q_DECLARE_METATYPE(Listener)

namespace {

const QDBusArgument& operator>>(const QDBusArgument& in, DeviceEvent& e) {
  in.beginStructure();
  in >> e.type >> e.id >> e.code >> e.modifiers >> e.time >> e.text >> e.isText;
  in.endStructure();
  return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const DeviceEvent& e) {
  out.beginStructure();
  out << e.type << e.id << e.code << e.modifiers << e.time << e.text << e.isText;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Listener& l) {
  in.beginStructure();
  in >> l.bus >> l.event;
  in.endStructure();
  return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const Listener& l) {
  out.beginStructure();
  out << l.bus << l.event;
  out.endStructure();
  return out;
}

// How the screen reader answers a key, by its event string and press or release.
struct Answer {
  bool kept = false;
  int afterMs = 0;  // negative: never
};

class FakeKeyController : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.a11y.atspi.DeviceEventController")

 public:
  explicit FakeKeyController(QDBusConnection bus) : bus_(std::move(bus)) {}
  QMap<QString, Answer> script;  // "a press", "a release"; unlisted: not kept, at once
  QStringList asked;

 public slots:
  bool NotifyListenersSync(const DeviceEvent& event, const QDBusMessage& call) {
    const QString what = event.text + (event.type == 0 ? " press" : " release");
    asked << what;
    const Answer answer = script.value(what);
    call.setDelayedReply(true);
    if (answer.afterMs >= 0) {
      QTimer::singleShot(answer.afterMs, this,
                         [this, reply = call.createReply(answer.kept)] { bus_.send(reply); });
    }
    return false;
  }

 private:
  QDBusConnection bus_;
};

class FakeRegistry : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.a11y.atspi.Registry")

 public slots:
  QList<Listener> GetRegisteredEvents() {
    return {{QStringLiteral(":1.1"), QStringLiteral("focus:")}};
  }
};

// Keys as the window system gives them: spontaneous, to the window.
void type(QWindow* window, const QString& keys) {
  for (const QChar key : keys)
    QTest::keyClick(window, key.toLatin1());
}

// The program's own application object does the same: the key path's first step runs before
// every event filter.
class HoldingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    return rt::KeyPath::beforeFilters(receiver, event) || QApplication::notify(receiver, event);
  }
};

}  // namespace

class TestScreenReaderKeys : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qDBusRegisterMetaType<DeviceEvent>();
    qDBusRegisterMetaType<Listener>();
    qDBusRegisterMetaType<QList<Listener>>();
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000))
      QSKIP("no dbus-daemon");
    const QString address = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
    QDBusConnection registry = QDBusConnection::connectToBus(address, QStringLiteral("registry"));
    QVERIFY(registry.registerService(QStringLiteral("org.a11y.atspi.Registry")));
    controller_ = std::make_unique<FakeKeyController>(registry);
    QVERIFY(registry.registerObject(QStringLiteral("/org/a11y/atspi/registry"), &registry_,
                                    QDBusConnection::ExportAllSlots));
    QVERIFY(
        registry.registerObject(QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
                                controller_.get(), QDBusConnection::ExportAllSlots));
    // The accessibility bus, under the name Qt's bridge gives it.
    QVERIFY(QDBusConnection::connectToBus(address, QStringLiteral("a11y")).isConnected());
  }

  void cleanupTestCase() {
    daemon_.terminate();
    daemon_.waitForFinished(5000);
  }

  void init() {
    controller_->script.clear();
    controller_->asked.clear();
    window_ = std::make_unique<QWidget>();
    edit_ = new QLineEdit(window_.get());
    window_->show();
    window_->activateWindow();
    edit_->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    // Answers still due go to this test's window, not to the next one's.
    QTest::qWait(kAnswerBoundMs + 200);
    edit_ = nullptr;
    window_.reset();
  }

  // Each answer belongs to its key, however late it comes; the keys reach the program in the
  // order they were typed, the kept ones not at all.
  void eachAnswerGoesWithItsOwnKey_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("late");
    QTest::addColumn<QString>("reached");
    QTest::newRow("all answered at once") << "abc" << QStringList{} << QStringList{} << "abc";
    QTest::newRow("the first answered last") << "abc" << QStringList{} << QStringList{"a"} << "abc";
    QTest::newRow("a kept key, answered late, then more keys")
        << "abcd" << QStringList{"b"} << QStringList{"b"} << "acd";
    QTest::newRow("a late answer, then a kept key")
        << "abcd" << QStringList{"c"} << QStringList{"a"} << "abd";
    QTest::newRow("every key late, two kept")
        << "abcde" << QStringList{"a", "d"} << QStringList{"a", "b", "c", "d", "e"} << "bce";
  }
  void eachAnswerGoesWithItsOwnKey() {
    QFETCH(QString, typed);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, late);
    QFETCH(QString, reached);
    for (const QChar key : typed) {
      // Late: well past the 100 ms that Qt's own bridge waits, the later the earlier typed.
      const int after = late.contains(key) ? 150 + 60 * int(typed.size() - typed.indexOf(key)) : 0;
      for (const char* edge : {" press", " release"})
        controller_->script[key + QLatin1String(edge)] = {kept.contains(key), after};
    }
    type(window_->windowHandle(), typed);
    // Every key waits for its answer: while the first one's is late, none has gone on. (An
    // answer due at once may come in between two typed keys on a slow machine.)
    if (late.contains(typed.left(1)))
      QCOMPARE(edit_->text(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(edit_->text(), reached, 3000);
    QTest::qWait(100);
    QCOMPARE(edit_->text(), reached);
    QCOMPARE(controller_->asked.size(), 2 * typed.size());  // each press and release asked once
    QCOMPARE(controller_->asked.value(0), typed.left(1) + " press");
  }

  // A screen reader that never answers holds a key back for a bounded time only.
  void aKeyNeverAnsweredGoesOnAfterTheBound() {
    controller_->script[QStringLiteral("a press")] = {false, -1};
    QElapsedTimer clock;
    clock.start();
    type(window_->windowHandle(), QStringLiteral("ab"));
    QTRY_COMPARE_WITH_TIMEOUT(edit_->text(), QStringLiteral("ab"), 5000);
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
  }

  // Once a key has waited out the bound, the keys after it are not held back a bound each (a
  // hung bus would slow typing to a key every second and a half); when the registry answers
  // again, keys wait for their answers again.
  void aRegistryThatStopsAnsweringDoesNotSlowTyping() {
    controller_->script[QStringLiteral("a press")] = {false, -1};
    controller_->script[QStringLiteral("b press")] = {false, -1};
    type(window_->windowHandle(), QStringLiteral("a"));
    QTRY_COMPARE_WITH_TIMEOUT(edit_->text(), QStringLiteral("a"), 5000);
    QElapsedTimer clock;
    clock.start();
    type(window_->windowHandle(), QStringLiteral("bcd"));
    QTRY_COMPARE_WITH_TIMEOUT(edit_->text(), QStringLiteral("abcd"), 1000);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // "b" went on unheld and is never answered; the next key asked about is answered, and
    // holding starts again: a kept key no longer reaches the window.
    QTest::qWait(2000);
    controller_->script[QStringLiteral("x press")] = {true, 0};
    controller_->script[QStringLiteral("x release")] = {true, 0};
    type(window_->windowHandle(), QStringLiteral("e"));
    QTRY_COMPARE_WITH_TIMEOUT(edit_->text(), QStringLiteral("abcde"), 3000);
    QTest::qWait(200);
    type(window_->windowHandle(), QStringLiteral("x"));
    QTest::qWait(500);
    QCOMPARE(edit_->text(), QStringLiteral("abcde"));
  }

  // A key that is a shortcut waits for its answer like any other: the screen reader hears it
  // before the program acts on it (else it finds the menu open before it has heard the key,
  // and says nothing of it), and one it keeps (a command of its own) does nothing here.
  void aShortcutWaitsForItsAnswer_data() {
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("triggered");
    QTest::newRow("answered late") << false << 1;
    QTest::newRow("kept by the screen reader") << true << 0;
  }
  void aShortcutWaitsForItsAnswer() {
    QFETCH(bool, kept);
    QFETCH(int, triggered);
    int seen = 0;
    QAction action(window_.get());
    action.setShortcut(QKeySequence(Qt::ALT | Qt::Key_K));
    window_->addAction(&action);
    connect(&action, &QAction::triggered, this, [&] { ++seen; });
    controller_->script[QStringLiteral("k press")] = {kept, 300};
    QTest::keyClick(window_->windowHandle(), Qt::Key_K, Qt::AltModifier);
    QTest::qWait(150);
    QCOMPARE(seen, 0);
    QVERIFY(controller_->asked.contains(QStringLiteral("k press")));
    QTest::qWait(400);
    QTRY_COMPARE_WITH_TIMEOUT(seen, triggered, 3000);
    QCOMPARE(edit_->text(), QString());  // the shortcut's key is typed nowhere
  }

  // A key goes to the window that has the focus when it goes on: of an Escape that closes a
  // menu and a letter typed right after it, both in the menu, the letter reaches the window
  // beneath.
  void aKeyGoesToTheWindowFocusedWhenItGoesOn() {
    QMenu menu(window_.get());
    menu.addAction(QStringLiteral("Item"));
    menu.popup(window_->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTRY_COMPARE(QGuiApplication::focusWindow(), menu.windowHandle());
    controller_->script[QStringLiteral("Escape press")] = {false, 200};
    QTest::keyClick(menu.windowHandle(), Qt::Key_Escape);
    type(menu.windowHandle(), QStringLiteral("x"));
    QTRY_VERIFY_WITH_TIMEOUT(!menu.isVisible(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(edit_->text(), QStringLiteral("x"), 3000);
  }

 private:
  QProcess daemon_;
  FakeRegistry registry_;
  std::unique_ptr<FakeKeyController> controller_;
  std::unique_ptr<QWidget> window_;
  QLineEdit* edit_ = nullptr;
};

int main(int argc, char** argv) {
  HoldingApplication app(argc, argv);
  rt::holdKeysForScreenReader();
  TestScreenReaderKeys test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_screen_reader_keys.moc"

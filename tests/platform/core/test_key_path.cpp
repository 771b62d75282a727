// The key path's steps, each shown by the fault it is there for: the step is taken away and the
// fault shows; with it, the fault is gone. Also the screen reader's key state, change by change.

#include <QtTest/qtestspontaneevent.h>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/qt/testing.h"

using namespace std::chrono_literals;
using rt::KeyStep;

Q_DECLARE_METATYPE(rt::screen_reader::Registry)
Q_DECLARE_METATYPE(rt::screen_reader::Happening)

namespace {

// Stands in for Qt's AT-SPI bridge: an application filter, installed last and so run first,
// that holds every key press and release from the window system and posts a copy of each back
// a while later, in order. The shortcut check of a press is not held.
class LateKeys : public QObject {
 public:
  LateKeys() { qApp->installEventFilter(this); }
  ~LateKeys() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
        !event->spontaneous())
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* copy = new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                               key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                               key->isAutoRepeat(), key->count());
    QTimer::singleShot(100, watched,
                       [watched, copy] { QCoreApplication::postEvent(watched, copy); });
    return true;
  }
};

// A frame with an MDI area and a File menu.
struct FrameWithFileMenu {
  QMainWindow frame;
  QMdiArea* area = new QMdiArea;
  QMenu* file = nullptr;

  FrameWithFileMenu() {
    frame.setCentralWidget(area);
    file = frame.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
  }
  // Keeps the frame's focus as the program does, shows it and makes it the active window;
  // answers whether it became so.
  bool showActive() {
    rt::keepFrameFocus(&frame);
    frame.resize(400, 300);
    frame.show();
    frame.activateWindow();
    return QTest::qWaitForWindowActive(&frame);
  }
};

// Counts the focus changes a window is told of.
class FocusChanges : public QObject {
 public:
  FocusChanges(QObject* window, int* count) : window_(window), count_(count) {
    window_->installEventFilter(this);
  }
  ~FocusChanges() override { window_->removeEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      ++*count_;
    return false;
  }

 private:
  QObject* window_;
  int* count_;
};

// Takes a step away for the rest of the scope.
class WithoutStep {
 public:
  explicit WithoutStep(KeyStep step) : step_(step), work_(rt::KeyPath::get().set(step, {})) {}
  ~WithoutStep() { rt::KeyPath::get().set(step_, std::move(work_)); }
  WithoutStep(const WithoutStep&) = delete;
  WithoutStep& operator=(const WithoutStep&) = delete;

 private:
  KeyStep step_;
  rt::KeyPath::Step work_;
};

}  // namespace

class TestKeyPath : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { rt::prepareApplication(); }

  // An access key with keys handed back late: the Alt press of Alt+F comes after the File
  // menu has opened, and must not close it again.
  void anAltPressHandedBackLateLeavesTheMenuOpen_data() {
    QTest::addColumn<bool>("withStep");
    QTest::addColumn<bool>("switchedOff");
    QTest::newRow("with the step") << true << false;
    QTest::newRow("without it the menu closes again") << false << false;
    QTest::newRow("with the workaround switched off, as without it") << true << true;
  }
  void anAltPressHandedBackLateLeavesTheMenuOpen() {
    QFETCH(bool, withStep);
    QFETCH(bool, switchedOff);
    if (switchedOff && !rt::qtHasFault(rt::Workaround::LateAltPress))
      QSKIP("the running Qt has not the fault late-alt-press works around: it is off anyway");
    rt::testing::ScopedWorkaroundOff off(rt::Workaround::LateAltPress, switchedOff);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    window.setCentralWidget(new QTextEdit);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    std::unique_ptr<WithoutStep> without;
    if (!withStep)
      without = std::make_unique<WithoutStep>(KeyStep::LateAlt);
    LateKeys late;
    QTest::keyClick(window.windowHandle(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());  // the shortcut acts at once
    QTest::qWait(400);               // the held keys have come back
    QCOMPARE(file->isVisible(), withStep && !switchedOff);
    file->hide();
  }

  // The window manager's close of a window during a bounded call waits for the call's end; the
  // window closes afterwards.
  void aCloseDuringABoundedCallWaitsForItsEnd() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool closedAtOnce = true;
    QTimer::singleShot(100, &window, [&] {
      // As the window manager's close reaches the window where Qt does not hold it back.
      QCloseEvent close;
      QSpontaneKeyEvent::setSpontaneous(&close);
      qApp->notify(&window, &close);
      closedAtOnce = close.isAccepted();
    });
    QVERIFY(!rt::runBounded([] { std::this_thread::sleep_for(600ms); }, 400ms));
    QVERIFY2(!closedAtOnce, "closed in the middle of the call");
    QVERIFY(window.isVisible());
    QTRY_VERIFY(!window.isVisible());
  }

  // A menu that closes on a command gives the focus back to the active sheet when it is
  // nowhere. (The offscreen platform has no accessibility bridge: what the screen reader is
  // told then is heard in the end-to-end tests.)
  void aMenuClosingSettlesTheFocusOnTheSheet_data() {
    QTest::addColumn<bool>("withStep");
    QTest::newRow("with the step") << true;
    QTest::newRow("without it the focus stays nowhere") << false;
  }
  void aMenuClosingSettlesTheFocusOnTheSheet() {
    QFETCH(bool, withStep);
    FrameWithFileMenu f;
    QMainWindow& frame = f.frame;
    QMenu* file = f.file;
    QMdiSubWindow* sheet = f.area->addSubWindow(new QTextEdit);
    QVERIFY(f.showActive());
    f.area->setActiveSubWindow(sheet);
    QTest::qWait(500);  // what the activation queued is through
    std::unique_ptr<WithoutStep> without;
    if (!withStep)
      without = std::make_unique<WithoutStep>(KeyStep::MenuClosed);
    if (QWidget* focus = QApplication::focusWidget())
      focus->clearFocus();
    file->popup(frame.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    file->hide();
    QTest::qWait(100);
    QWidget* focus = QApplication::focusWidget();
    QCOMPARE(focus && sheet->isAncestorOf(focus), withStep);
  }

  // A popup menu over the active window takes the keyboard and gives it back: the window's own
  // focus changes then, which Qt's widget window reports as its activation to assistive
  // technologies, do not reach it; the window stays the active one throughout.
  void aPopupOverTheActiveWindowIsNoActivationOfIt_data() {
    QTest::addColumn<bool>("withStep");
    QTest::newRow("with the step") << true;
    QTest::newRow("without it the window hears the popup") << false;
  }
  void aPopupOverTheActiveWindowIsNoActivationOfIt() {
    QFETCH(bool, withStep);
    FrameWithFileMenu f;
    QMainWindow& frame = f.frame;
    QMenu* file = f.file;
    QVERIFY(f.showActive());
    int focusChanges = 0;
    FocusChanges watch(frame.windowHandle(), &focusChanges);
    std::unique_ptr<WithoutStep> without;
    if (!withStep)
      without = std::make_unique<WithoutStep>(KeyStep::PopupActivation);
    file->popup(frame.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    QTRY_COMPARE(QGuiApplication::focusWindow(), file->windowHandle());
    file->hide();
    // The offscreen platform leaves the keyboard where it was: give it back as a desktop does.
    frame.windowHandle()->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), frame.windowHandle());
    QTest::qWait(50);
    QCOMPARE(focusChanges == 0, withStep);
    QCOMPARE(QApplication::activeWindow(), &frame);
  }

  // What Qt tells assistive technologies of it: its widget window reports a change of the
  // frame's active state on each of those focus changes, as the popup opens and as it closes
  // (the AT-SPI bridge sends each as the window's activation); with popup-activation-news on,
  // none. Qt 6.4's offscreen platform tells assistive technologies nothing at all: there only
  // the end-to-end run with a screen reader shows it.
  void aPopupOverTheActiveWindowIsNotToldAsItsActivation_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("with it") << false;
    QTest::newRow("without popup-activation-news") << true;
  }
  void aPopupOverTheActiveWindowIsNotToldAsItsActivation() {
    QFETCH(bool, off);
    if (off && !rt::qtHasFault(rt::Workaround::PopupActivationNews))
      QSKIP("this Qt tells no activation for a popup's focus");
    rt::testing::ScopedWorkaroundOff switchedOff(rt::Workaround::PopupActivationNews, off);
    FrameWithFileMenu f;
    QMainWindow& frame = f.frame;
    QMenu* file = f.file;
    QVERIFY(f.showActive());
    static int told = 0;
    static int frameActivations = 0;
    static QObject* watched = nullptr;
    told = frameActivations = 0;
    watched = &frame;
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      ++told;
      if (event->type() == QAccessible::StateChanged && event->object() == watched &&
          static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active)
        ++frameActivations;
    });
    QAccessible::setActive(true);
    file->popup(frame.mapToGlobal(QPoint(0, 0)));
    const bool shown = QTest::qWaitForWindowExposed(file);
    QTRY_COMPARE(QGuiApplication::focusWindow(), file->windowHandle());
    file->hide();
    frame.windowHandle()->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), frame.windowHandle());
    QTest::qWait(50);
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
    QVERIFY(shown);
    if (told == 0)
      QSKIP("this Qt's offscreen platform tells assistive technologies nothing");
    QVERIFY2((frameActivations > 0) == off,
             qPrintable(QStringLiteral("Qt %1: %2 change(s) of the frame's active state told, "
                                       "of %3 news")
                            .arg(QLatin1String(qVersion()))
                            .arg(frameActivations)
                            .arg(told)));
    QCOMPARE(QApplication::activeWindow(), &frame);
  }

  // The window system's news that a menu has the keyboard can come after a key already opened
  // one of its submenus (keys typed ahead: Alt+F, N read before the X server's answer to the
  // File menu's grab). The submenu stays the menu the keys go to: Enter chooses in it.
  void aLateActivationOfAMenuLeavesItsSubmenuOnTop_data() {
    QTest::addColumn<bool>("withStep");
    QTest::addColumn<bool>("switchedOff");
    QTest::newRow("with the step") << true << false;
    QTest::newRow("without it the keys go to the menu under the submenu") << false << false;
    QTest::newRow("with the workaround switched off, as without it") << true << true;
  }
  void aLateActivationOfAMenuLeavesItsSubmenuOnTop() {
    QFETCH(bool, withStep);
    QFETCH(bool, switchedOff);
    const bool fixed = withStep && !switchedOff;
    if (!fixed && !rt::qtHasFault(rt::Workaround::SubmenuOnTop))
      QSKIP("the running Qt keeps its popups in the order they opened: no fault to show");
    rt::testing::ScopedWorkaroundOff off(rt::Workaround::SubmenuOnTop, switchedOff);
    FrameWithFileMenu f;
    QMenu* kinds = new QMenu(QStringLiteral("&New"), f.file);
    f.file->clear();
    f.file->addMenu(kinds);
    f.file->addAction(QStringLiteral("&Close"));
    QAction* first = kinds->addAction(QStringLiteral("Sheet &1"));
    kinds->addAction(QStringLiteral("Sheet &2"));
    int chosen = 0;
    connect(first, &QAction::triggered, this, [&chosen] { ++chosen; });
    QVERIFY(f.showActive());
    std::unique_ptr<WithoutStep> without;
    if (!withStep)
      without = std::make_unique<WithoutStep>(KeyStep::SubmenuOnTop);
    f.file->popup(f.frame.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(f.file));
    QTest::keyClick(f.frame.windowHandle(), Qt::Key_N);
    QTRY_COMPARE(QApplication::activePopupWidget(), kinds);
    QTest::qWait(50);  // whatever the popups queued is through
    // The File menu's activation, late, as the window system reports it.
    f.file->windowHandle()->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), f.file->windowHandle());
    QTest::qWait(50);
    QCOMPARE(QApplication::activePopupWidget() == kinds, fixed);
    QTest::keyClick(f.frame.windowHandle(), Qt::Key_Return);
    QTest::qWait(100);  // a choice acts at once and closes the menus
    QCOMPARE(chosen, fixed ? 1 : 0);
    QCOMPARE(f.file->isVisible(), !fixed);
    f.file->hide();
  }

  // A step's holder that the application object owns goes with it, after the path: undoing
  // its step then must not make the path again (the application object is gone by then).
  void aStepHeldToTheEndGoesWithTheApplication() {
    rt::holdKeysTypedAheadOfMenus([](const QWidget*) { return true; });
    QVERIFY(rt::KeyPath::get().has(KeyStep::TypedAheadOfMenu));
  }

  // Each change of the screen reader's key state, and what it means for the keys.
  void theScreenReaderKeyStateChangesAsStated_data() {
    using rt::screen_reader::Happening;
    using rt::screen_reader::Registry;
    QTest::addColumn<Registry>("from");
    QTest::addColumn<Happening>("on");
    QTest::addColumn<Registry>("to");
    QTest::addColumn<bool>("keysWait");
    QTest::addColumn<bool>("probeDue");
    QTest::newRow("answering, a key in time")
        << Registry::Answering << Happening::KeyInTime << Registry::Answering << true << false;
    QTest::newRow("answering, a key failed")
        << Registry::Answering << Happening::KeyFailed << Registry::Answering << true << false;
    QTest::newRow("answering, a key waited out the bound")
        << Registry::Answering << Happening::KeyNoReply << Registry::Stalled << false << true;
    QTest::newRow("stalled, a probe asked")
        << Registry::Stalled << Happening::ProbeAsked << Registry::Probing << false << false;
    QTest::newRow("stalled, an earlier key in time after all")
        << Registry::Stalled << Happening::KeyInTime << Registry::Answering << true << false;
    QTest::newRow("stalled, another key waited out the bound")
        << Registry::Stalled << Happening::KeyNoReply << Registry::Stalled << false << true;
    QTest::newRow("probing, the probe in time")
        << Registry::Probing << Happening::ProbeInTime << Registry::Answering << true << false;
    QTest::newRow("probing, the probe waited out the bound")
        << Registry::Probing << Happening::ProbeNoReply << Registry::Stalled << false << true;
    QTest::newRow("probing, the probe failed")
        << Registry::Probing << Happening::ProbeFailed << Registry::Stalled << false << true;
    QTest::newRow("probing, an earlier key in time")
        << Registry::Probing << Happening::KeyInTime << Registry::AnsweringProbeOut << true
        << false;
    QTest::newRow("probing, an earlier key waited out the bound")
        << Registry::Probing << Happening::KeyNoReply << Registry::Probing << false << false;
    QTest::newRow("answering with the probe out, the probe in time")
        << Registry::AnsweringProbeOut << Happening::ProbeInTime << Registry::Answering << true
        << false;
    QTest::newRow("answering with the probe out, the probe failed")
        << Registry::AnsweringProbeOut << Happening::ProbeFailed << Registry::Answering << true
        << false;
    QTest::newRow("answering with the probe out, the probe waited out the bound")
        << Registry::AnsweringProbeOut << Happening::ProbeNoReply << Registry::Stalled << false
        << true;
    QTest::newRow("answering with the probe out, a key waited out the bound")
        << Registry::AnsweringProbeOut << Happening::KeyNoReply << Registry::Probing << false
        << false;
  }
  void theScreenReaderKeyStateChangesAsStated() {
    using rt::screen_reader::Happening;
    using rt::screen_reader::KeyState;
    using rt::screen_reader::Listeners;
    using rt::screen_reader::Registry;
    QFETCH(Registry, from);
    QFETCH(Happening, on);
    QFETCH(Registry, to);
    QFETCH(bool, keysWait);
    QFETCH(bool, probeDue);
    KeyState state{Listeners::Some, from};
    state.on(on);
    QCOMPARE(state.registry, to);
    QCOMPARE(state.keysWait(), keysWait);
    QCOMPARE(state.probeDue(), probeDue);
    // With nobody listening, keys go on unasked whatever the registry's state.
    state.listeners = Listeners::None;
    QVERIFY(!state.keysWait());
    QVERIFY(!state.probeDue());
    state.listeners = Listeners::Assumed;
    QCOMPARE(state.keysWait(), keysWait);
  }
};

QTEST_MAIN(TestKeyPath)
#include "test_key_path.moc"

// Keys typed ahead of a modal dialog that one of them opens: the keys are queued for the frame
// all at once, as the window system's reader hands Qt a batch read together, before the dialog
// opens and before the window system gives it the keyboard.

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "platform/qt/testing.h"

namespace {

// What the window system does when it gives `window` the keyboard (none: another program).
void giveKeyboardTo(QWindow* window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
  QWindowSystemInterface::handleFocusWindowChanged(window);
#else
  QWindowSystemInterface::handleWindowActivated(window);
#endif
}

// A frame with a text box; F2 typed into it opens a modal dialog with a text box and a default
// OK button (Escape closes it too). As a window manager would, the window system gives the
// dialog the keyboard once it is shown (the offscreen platform), and the frame once it has gone.
// A dialog still open after a few seconds is closed, so that
// a key that never reaches it cannot keep the test waiting.
class Frame : public QWidget {
 public:
  Frame() {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    layout->addWidget(edit);
    edit->installEventFilter(&opener_);
    resize(300, 200);
    show();
    activateWindow();
  }

  QLineEdit* edit = nullptr;
  QStringList dialogTexts;  // what each dialog's text box held when it closed
  int leftOpen = 0;         // dialogs that no key closed

  void runDialog() {
    QDialog dialog(this);
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(text);
    layout->addWidget(ok);
    text->setFocus();
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, &dialog, [&] {
      ++leftOpen;
      dialog.reject();
    });
    stuck.start(4000);
    dialog.exec();
    // The window system gives the keyboard back to the frame once the dialog has gone.
    giveKeyboardTo(windowHandle());
    dialogTexts << text->text();
  }

 private:
  class Opener : public QObject {
   public:
    explicit Opener(Frame* frame) : frame_(frame) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F2)
        return false;
      frame_->runDialog();
      return true;
    }

   private:
    Frame* frame_;
  };
  Opener opener_{this};
};

// Queues the keys of `typed` for `window` in one go, as the window system's reader does with
// what it read together: '<' stands for F2, '\e' for Escape, '\n' for Enter.
void queueKeys(QWindow* window, const QString& typed) {
  for (const QChar c : typed) {
    int key = c.toUpper().unicode();
    QString text(c);
    if (c == u'<') {
      key = Qt::Key_F2;
      text.clear();
    } else if (c == u'\x1b') {
      key = Qt::Key_Escape;
    } else if (c == u'\n') {
      key = Qt::Key_Return;
      text = QStringLiteral("\r");
    }
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
          window, type, key, Qt::NoModifier, text);
    }
  }
}

// The bound on a key's wait, for the rest of the scope.
class LongestWait {
 public:
  explicit LongestWait(int ms) : was_(rt::testing::setKeysAheadOfModalLongestWait(ms)) {}
  ~LongestWait() { rt::testing::setKeysAheadOfModalLongestWait(was_); }
  LongestWait(const LongestWait&) = delete;
  LongestWait& operator=(const LongestWait&) = delete;

 private:
  int was_;
};

}  // namespace

class TestKeysAheadOfModal : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(rt::holdKeysAheadOfModalWindows()); }

  void keysGoToTheDialogTheyOpenedThenBack_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("dialogTexts");
    QTest::addColumn<QString>("frameText");
    QTest::newRow("Escape closes it, the rest goes to the frame")
        << QStringLiteral(
               "a<\x1b"
               "bc")
        << QStringList{QString()} << QStringLiteral("abc");
    QTest::newRow("text into it, Enter closes it")
        << QStringLiteral("<xy\nz") << QStringList{QStringLiteral("xy")} << QStringLiteral("z");
    QTest::newRow("opened twice, by keys that waited")
        << QStringLiteral("<1\x1b<2\n3") << QStringList{QStringLiteral("1"), QStringLiteral("2")}
        << QStringLiteral("3");
  }
  void keysGoToTheDialogTheyOpenedThenBack() {
    QFETCH(QString, typed);
    QFETCH(QStringList, dialogTexts);
    QFETCH(QString, frameText);
    Frame frame;
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.edit->setFocus();
    queueKeys(frame.windowHandle(), typed);
    QTRY_COMPARE(frame.dialogTexts.size(), dialogTexts.size());
    QTRY_COMPARE(frame.edit->text(), frameText);
    QCOMPARE(frame.dialogTexts, dialogTexts);
    QCOMPARE(frame.leftOpen, 0);
  }

  // Qt's own way, switched off: every key after the one that opened the dialog is dropped.
  void withoutItTheKeysAfterTheDialogAreLost() {
    const rt::testing::ScopedWorkaroundOff off(rt::Workaround::KeysAheadOfModal);
    Frame frame;
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.edit->setFocus();
    queueKeys(frame.windowHandle(), QStringLiteral("<x\x1b"
                                                   "y"));
    QTRY_COMPARE_WITH_TIMEOUT(frame.dialogTexts.size(), 1, 6000);
    QCOMPARE(frame.leftOpen, rt::qtHasFault(rt::Workaround::KeysAheadOfModal) ? 1 : 0);
    QCOMPARE(frame.dialogTexts.front().isEmpty(), rt::qtHasFault(rt::Workaround::KeysAheadOfModal));
  }

  // A key that the program hands on itself (as the screen reader's round trip does) for a window
  // that a modal dialog blocks waits, and goes to the dialog once it has the keyboard.
  void keysTheProgramHandsOnWaitToo() {
    Frame frame;
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.edit->setFocus();
    const auto key = [](char c) {
      return std::make_shared<QKeyEvent>(QEvent::KeyPress, QChar(c).toUpper().unicode(),
                                         Qt::NoModifier, QString(QChar(c)));
    };
    QVERIFY(!rt::holdKeyAheadOfModalWindow(frame.windowHandle(), key('a')));  // no dialog
    QDialog dialog(&frame);
    auto* text = new QLineEdit(&dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    giveKeyboardTo(nullptr);
    QTRY_VERIFY(!QGuiApplication::focusWindow());
    QVERIFY(rt::holdKeyAheadOfModalWindow(frame.windowHandle(), key('x')));
    QVERIFY(rt::holdKeyAheadOfModalWindow(dialog.windowHandle(), key('y')));  // behind x
    QTest::qWait(100);
    QCOMPARE(text->text(), QString());
    giveKeyboardTo(dialog.windowHandle());
    QTRY_COMPARE(text->text(), QStringLiteral("xy"));
    QCOMPARE(frame.edit->text(), QString());
  }

  // A dialog that never gets the keyboard: the keys typed ahead of it wait no longer than the
  // bound, and the program answers all along; once the dialog has gone, keys reach the frame.
  void aDialogThatNeverGetsTheKeyboardHoldsNothingForLong() {
    const LongestWait bound(300);
    Frame frame;
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.edit->setFocus();
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    QDialog dialog(&frame);
    auto* text = new QLineEdit(&dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // The window system never gives the dialog the keyboard (Qt itself hands it to the dialog
    // whenever a window that the dialog blocks gets it).
    giveKeyboardTo(nullptr);
    QTRY_VERIFY(!QGuiApplication::focusWindow());
    queueKeys(frame.windowHandle(), QStringLiteral("q\x1b"));
    QTest::qWait(100);
    QVERIFY2(dialog.isVisible(), "Escape waits while the dialog has not got the keyboard");
    const int before = ticks;
    QTest::qWait(500);
    QVERIFY2(ticks - before >= 10, "the program answers while keys wait");
    QVERIFY(dialog.isVisible());  // the keys that waited too long went nowhere
    QCOMPARE(text->text(), QString());
    dialog.hide();
    queueKeys(frame.windowHandle(), QStringLiteral("r"));
    QTRY_COMPARE(frame.edit->text(), QStringLiteral("r"));
  }
};

QTEST_MAIN(TestKeysAheadOfModal)
#include "test_keys_ahead_of_modal.moc"

// The About box inside the running application.

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/globals.h"
#include "dialog_support.h"
#include "dialogs/w_quorvenda_about.h"
#include "support/test_support.h"

using About = w_quorvenda_about;
using dlgtest::widgetOf;

namespace {

QPushButton* okButton(About& a) {
  return widgetOf<QPushButton>(a.cb_ok);
}
QLabel* textLabel(About& a) {
  return widgetOf<QLabel>(a.st_copyright);
}

// Opens the box as Help > About... does.
int viaMenu(qvtest::Session& s, const std::function<void(About&)>& drive) {
  return dlgtest::whileOpen<About>(
      s,
      [&] {
        s.choose({"&Help", "&About..."});
      },
      drive);
}

}  // namespace

class TestAboutBox : public QObject {
  Q_OBJECT
 private slots:
  void designAndLayout() {
    qvtest::Session s;
    const int entered = viaMenu(s, [&](About& a) {
      QDialog* dialog = dlgtest::dialogOf(a);
      QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
      QCOMPARE(dialog->windowTitle(), QString("About"));
      // Centred over the frame.
      QVERIFY(
          (dialog->geometry().center() - s.mainWindow()->geometry().center()).manhattanLength() <
          8);
      QCOMPARE(rt::UpperBound(a.Control).value(), 2);
      QVERIFY(a.Control[1].read().get() == a.cb_ok.get());
      QVERIFY(a.Control[2].read().get() == a.st_copyright.get());

      QCOMPARE(okButton(a)->text(), QString("OK"));
      QVERIFY(okButton(a)->isDefault());
      QCOMPARE(okButton(a)->font().pointSize(), 8);

      QLabel* label = textLabel(a);
      QCOMPARE(label->text(), QString("<Your text here>"));
      QCOMPARE(label->textFormat(), Qt::PlainText);  // the angle brackets are text, not markup
      QVERIFY(label->alignment() & Qt::AlignHCenter);
      QCOMPARE(label->font().pointSize(), 8);
      QVERIFY(!label->isEnabled());
      // 16711680 is 0x00BBGGRR blue; disabled, it keeps its colour on the dialog's background.
      QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 255));
      QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
      QCOMPARE(label->palette().color(QPalette::Window), dialog->palette().color(QPalette::Window));

      // The text spans almost the whole width above the button, which stands near the middle.
      const QRect t = label->geometry(), b = okButton(a)->geometry();
      QVERIFY(t.bottom() < b.top());
      QVERIFY(t.left() < b.left() && t.right() > b.right());
      QVERIFY(t.width() > dialog->width() * 9 / 10);
      QVERIFY(qAbs(b.center().x() - dialog->width() / 2) < dialog->width() / 10);
    });
    QCOMPARE(entered, 1);
    QVERIFY(s.errors.empty());
  }

  // "OK", Enter as soon as the box is shown, and the close box all close it alike.
  void everyWayOfClosingCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Return") << "return";
    QTest::newRow("keypad Enter") << "enter";
    QTest::newRow("Space on OK") << "space";
    QTest::newRow("close box") << "close box";
  }
  void everyWayOfClosingCloses() {
    QFETCH(QString, how);
    qvtest::Session s;
    rt::Ref<rt::Window> seen;
    bool closedAtOnce = false;
    viaMenu(s, [&](About& a) {
      seen = rt::Ref<rt::Window>(&a);
      QDialog* dialog = dlgtest::dialogOf(a);
      if (how == "ok")
        QTest::mouseClick(okButton(a), Qt::LeftButton);
      else if (how == "return")
        dlgtest::typeKey(dialog, Qt::Key_Return);
      else if (how == "enter")
        dlgtest::typeKey(dialog, Qt::Key_Enter);
      else if (how == "space")
        QTest::keyClick(okButton(a), Qt::Key_Space);
      else
        dialog->close();
      closedAtOnce = !dlgtest::stillOpen(seen);
    });
    QVERIFY(closedAtOnce);
    QVERIFY(!dlgtest::stillOpen(seen));
    QVERIFY(s.errors.empty());
    QVERIFY(s.mainWindow()->isVisible());
  }

  // The text never takes the focus: not by Tab, not by a click.
  void theTextNeverTakesTheFocus() {
    qvtest::Session s;
    viaMenu(s, [&](About& a) {
      QDialog* dialog = dlgtest::dialogOf(a);
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      QLabel* label = textLabel(a);
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
      okButton(a)->setFocus(Qt::OtherFocusReason);
      for (int i = 0; i < 3; ++i) {
        dlgtest::typeKey(dialog, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != label);
      }
      QTest::mouseClick(label, Qt::LeftButton);
      QVERIFY(QApplication::focusWidget() != label);
      QVERIFY(a.isOpen());
      // Clicking the disabled text closes nothing; Enter still presses OK.
      dlgtest::typeKey(dialog, Qt::Key_Return);
      QVERIFY(!a.isOpen());
    });
    QVERIFY(s.errors.empty());
  }

  // Each opening makes a fresh box; the last one's controls are gone.
  void eachOpeningIsAFreshBox() {
    qvtest::Session s;
    rt::Ref<rt::Window> first, second;
    QPointer<QWidget> firstLabel;
    viaMenu(s, [&](About& a) {
      first = rt::Ref<rt::Window>(&a);
      firstLabel = textLabel(a);
    });
    QVERIFY(!dlgtest::stillOpen(first));
    QVERIFY(firstLabel.isNull());
    viaMenu(s, [&](About& a) {
      second = rt::Ref<rt::Window>(&a);
      QCOMPARE(textLabel(a)->text(), QString("<Your text here>"));
      QTest::mouseClick(okButton(a), Qt::LeftButton);
    });
    QVERIFY(!(first == second));
    QVERIFY(!dlgtest::stillOpen(second));
    QVERIFY(s.errors.empty());
  }
};

QTEST_MAIN(TestAboutBox)
#include "test_w_quorvenda_about.moc"

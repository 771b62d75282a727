// The program's message boxes, as a screen reader finds them: their text is not a focus stop,
// or Orca (51 and later) takes it for a control's label and says the box by its title alone.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/qt/testing.h"

namespace {

// The box's labels that show text, with their accessibles' focusable state.
struct TextLabel {
  QString text;
  bool focusable;
  Qt::TextInteractionFlags flags;
};
QList<TextLabel> textLabels(QMessageBox& box) {
  QList<TextLabel> found;
  for (QLabel* label : box.findChildren<QLabel*>()) {
    if (label->text().isEmpty())
      continue;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    found.append({label->text(), iface && iface->state().focusable, label->textInteractionFlags()});
  }
  return found;
}

}  // namespace

class TestMessageBoxes : public QObject {
  Q_OBJECT

 private slots:
  // As the program makes them: text alone, and text with informative text below.
  void theTextIsReadAsTheBoxsOwn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative");
    QTest::newRow("text") << "No 'Open' logic defined." << QString();
    QTest::newRow("text and informative text") << "The job was not printed."
                                               << "No printer.";
  }
  void theTextIsReadAsTheBoxsOwn() {
    QFETCH(QString, text);
    QFETCH(QString, informative);
    QMessageBox box(QMessageBox::Warning, "Menu Error", text, QMessageBox::Ok);
    box.setInformativeText(informative);
    rt::makeMessageTextReadable(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QList<TextLabel> labels = textLabels(box);
    QCOMPARE(labels.size(), informative.isEmpty() ? 1 : 2);
    for (const TextLabel& label : labels) {
      QVERIFY2(!label.focusable, qPrintable(label.text));
      // Still selectable with the mouse, as Qt makes it.
      QVERIFY(label.flags & Qt::TextSelectableByMouse);
    }
  }

  // The box the scripts open (MessageBox) goes through it.
  void theScriptsBoxTextIsNoFocusStop() {
    QList<TextLabel> labels;
    bool seen = false;
    // Looked at once it is up, then closed whatever it shows (a check failing in here would
    // leave the box's loop running).
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        labels = textLabels(*box);
        seen = true;
        box->accept();
      }
    });
    rt::showMessageBox({"Menu Error", "No 'Open' logic defined."});
    QVERIFY(seen);
    QCOMPARE(labels.size(), 1);
    QVERIFY2(!labels[0].focusable, qPrintable(labels[0].text));
  }
};

QTEST_MAIN(TestMessageBoxes)
#include "test_message_boxes.moc"

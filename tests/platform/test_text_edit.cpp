// The multi-line edit's insertion path: pastes and drops of whatever another program offers.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <memory>

#include "platform/text_edit.h"

namespace {

enum class Payload { None, Empty, EmptyText, Image, OddType, Text, TextWithCrLf };

// What another program offers (null: nothing at all).
std::unique_ptr<QMimeData> offered(Payload payload) {
  if (payload == Payload::None)
    return nullptr;
  auto data = std::make_unique<QMimeData>();
  switch (payload) {
    case Payload::EmptyText:
      data->setText(QString());
      break;
    case Payload::Image: {
      QImage picture(4, 4, QImage::Format_RGB32);
      picture.fill(Qt::red);
      data->setImageData(picture);
      break;
    }
    case Payload::OddType:
      data->setData(QStringLiteral("application/x-odd"), QByteArray("\0\xff", 2));
      break;
    case Payload::Text:
      data->setText(QStringLiteral("歌曲 pasted"));
      break;
    case Payload::TextWithCrLf:
      data->setText(QStringLiteral("one\r\ntwo\rthree"));
      break;
    default:
      break;
  }
  return data;
}

}  // namespace

class TestTextEdit : public QObject {
  Q_OBJECT
 private slots:
  void pastesAndDropsInsertPlainTextOnly_data() {
    QTest::addColumn<Payload>("payload");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("nothing offered") << Payload::None << QString();
    QTest::newRow("no type at all") << Payload::Empty << QString();
    QTest::newRow("an empty text") << Payload::EmptyText << QString();
    QTest::newRow("a picture") << Payload::Image << QString();
    QTest::newRow("a type nobody reads") << Payload::OddType << QString();
    QTest::newRow("text") << Payload::Text << QStringLiteral("歌曲 pasted");
    QTest::newRow("line breaks of any kind")
        << Payload::TextWithCrLf << QStringLiteral("one\ntwo\nthree");
  }
  void pastesAndDropsInsertPlainTextOnly() {
    QFETCH(Payload, payload);
    QFETCH(QString, inserted);
    rt::TextEdit edit;
    edit.resize(200, 100);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setPlainText(QStringLiteral("ab"));
    edit.moveCursor(QTextCursor::End);

    // Ctrl+V and Shift+Insert with the clipboard holding the payload (or nothing).
    std::unique_ptr<QMimeData> data = offered(payload);
    if (data)
      QApplication::clipboard()->setMimeData(data.release());
    else
      QApplication::clipboard()->clear();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit.toPlainText(), "ab" + inserted + inserted);

    // A drop of the payload (the drag's data may be missing altogether).
    edit.setPlainText(QStringLiteral("ab"));
    std::unique_ptr<QMimeData> dropped = offered(payload);
    const QPointF at = edit.viewport()->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, dropped.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);
    QCOMPARE(edit.toPlainText(), "ab" + inserted);
    if (!inserted.isEmpty())
      QVERIFY(drop.isAccepted());
    QApplication::clipboard()->clear();
  }

  void aReadOnlyEditTakesNothing() {
    rt::TextEdit edit;
    edit.setReadOnly(true);
    auto data = offered(Payload::Text);
    QApplication::clipboard()->setMimeData(data.release());
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.toPlainText(), QString());
    QApplication::clipboard()->clear();
  }
};

QTEST_MAIN(TestTextEdit)
#include "test_text_edit.moc"

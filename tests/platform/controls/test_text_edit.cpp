// The multi-line edit's insertion path: pastes and drops of whatever another program offers.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <memory>

#include "platform/qt/testing.h"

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

  // Setting a text that extends the one shown appends in place; whatever the two texts, the
  // edit then reads back what an edit given the second text whole reads back.
  void aSetTextReadsBackAsSetWhole_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("typed");  // typed at the end in between
    QTest::addColumn<QString>("added");  // appended to the text read back
    QTest::newRow("lines added") << "a\r\nb\r\n"
                                 << ""
                                 << "歌曲\r\nc\r\n";
    QTest::newRow("from empty") << ""
                                << ""
                                << "x\r\n";
    QTest::newRow("a lone line feed") << "a\r\n"
                                      << ""
                                      << "b\nc";
    QTest::newRow("a lone carriage return") << "a"
                                            << ""
                                            << "b\rc\r\n";
    QTest::newRow("a line separator") << "a"
                                      << "" << QString("b") + QChar::LineSeparator + "c";
    QTest::newRow("typed in between") << "a\r\n"
                                      << "typed"
                                      << "\r\nb";
    QTest::newRow("a typed no-break space") << "a" << QString(QChar::Nbsp) << "b";
    QTest::newRow("a no-break space added") << "a"
                                            << "" << QString(QChar::Nbsp) + "b\r\n";
    QTest::newRow("a zero-width no-break space added") << "a"
                                                       << "" << QString(QChar(0xfeff)) + "b\r\n";
  }
  void aSetTextReadsBackAsSetWhole() {
    QFETCH(QString, first);
    QFETCH(QString, typed);
    QFETCH(QString, added);
    rt::TextEdit edit;
    edit.setText(first.toStdString());
    if (!typed.isEmpty()) {
      edit.moveCursor(QTextCursor::End);
      edit.insertPlainText(typed);
    }
    const rt::String second = edit.text() + rt::String(added.toStdString());
    edit.setText(second);
    rt::TextEdit whole;
    whole.setText(second);
    QCOMPARE(QString::fromStdString(edit.text().str()), QString::fromStdString(whole.text().str()));
    QCOMPARE(edit.toPlainText(), whole.toPlainText());
    QVERIFY(!edit.document()->isUndoAvailable());
    QCOMPARE(edit.textCursor().position(), edit.document()->characterCount() - 1);
    // Once more, on what is read back now.
    edit.setText(edit.text() + "end\r\n");
    whole.setText(whole.text() + "end\r\n");
    QCOMPARE(QString::fromStdString(edit.text().str()), QString::fromStdString(whole.text().str()));
  }

  // Whatever a script sets, a text said to read back as set is what the edit gives back once it
  // holds it; a text made of two such texts is one too. Bytes, not characters: a script's text
  // may hold malformed UTF-8.
  void readsBackAsSetWhereTheEditGivesItBack_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("asSet");
    const auto row = [](const char* name, QByteArray text, bool asSet) {
      QTest::newRow(name) << text << asSet;
    };
    row("empty", "", true);
    row("lines with CR LF", "a\r\nb\r\n", true);
    row("two and three byte characters", "\xc3\xa9 \xe6\xad\x8c\xe6\x9b\xb2\r\n", true);
    row("four byte character", "\xf0\x9f\x98\x80", true);
    row("a replacement character as such", "\xef\xbf\xbd", true);
    row("a tab, a form feed, a vertical tab", "a\tb\fc\vd", true);
    row("a NUL", QByteArray("a\0b", 3), true);
    row("an object replacement character", "a\xef\xbf\xbc", true);
    row("a zero-width no-break space",
        "\xef\xbb\xbf"
        "a",
        true);
    row("a next-line character",
        "a\xc2\x85"
        "b",
        true);
    row("a lone LF", "a\nb", false);
    row("a lone CR", "a\rb", false);
    row("a CR at the end", "a\r", false);
    row("LF CR", "a\n\rb", false);
    row("a no-break space",
        "a\xc2\xa0"
        "b",
        false);
    row("a line separator", "a\xe2\x80\xa8", false);
    row("a paragraph separator", "a\xe2\x80\xa9", false);
    row("a frame mark", "\xef\xb7\x90", false);
    row("a stray continuation byte",
        "a\x80"
        "b",
        false);
    row("a sequence cut short", "a\xe6\xad", false);
    row("a sequence cut short by ASCII",
        "\xe6\xad"
        "b",
        false);
    row("an overlong slash", "\xc0\xaf", false);
    row("an overlong three byte form", "\xe0\x80\xaf", false);
    row("a surrogate", "\xed\xa0\x80", false);
    row("past U+10FFFF", "\xf4\x90\x80\x80", false);
    row("a byte never in UTF-8", "\xff", false);
  }
  void readsBackAsSetWhereTheEditGivesItBack() {
    QFETCH(QByteArray, text);
    QFETCH(bool, asSet);
    const std::string set = text.toStdString();
    QCOMPARE(rt::TextEdit::readsBackAsSet(set), asSet);
    rt::TextEdit edit;
    edit.setText(set);
    if (asSet)
      QCOMPARE(QByteArray::fromStdString(edit.text().str()), text);
    // After a text that reads back as set, and before one.
    for (const std::string& other : {std::string("x\r\n"), std::string("\xe6\xad\x8c")}) {
      for (const std::string& whole : {other + set, set + other}) {
        QCOMPARE(rt::TextEdit::readsBackAsSet(whole), asSet);
        rt::TextEdit box;
        box.setText(whole);
        QCOMPARE(box.text() == whole, asSet);
        // What the edit gives back is what its document holds.
        QCOMPARE(QByteArray::fromStdString(box.text().str()),
                 box.toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
      }
    }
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

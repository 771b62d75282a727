#include "text_edit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMimeData>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qt/controls/selection_reader.h"
#include "platform/qt/core/core.h"

namespace rt {

namespace {

// A script's text as the document's paragraphs. QString::fromUtf8 drops a U+FEFF at the start,
// taking it for a byte order mark (Qt 6): here it is a character like any other, kept whether the
// text is set whole or its tail added.
QString toParagraphs(std::string_view utf8) {
  QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
  QString text = decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// A pasted text keeps paragraphs: a line break of any platform is one.
QString pastedParagraphs(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The user's input that must follow a paste under way rather than overtake it.
bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return true;
    default:
      return false;
  }
}

}  // namespace

TextEdit::TextEdit() {
  // An edit by the user (or anything but setText) makes the kept text stale.
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (!settingText_)
      shownKnown_ = false;
  });
}

String TextEdit::text() const {
  if (!shownKnown_) {
    QString plain = toPlainText();
    plain.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const String read(u8(plain));
    shown_ = KeptString(read);
    // A no-break space reads back as a space: a text built on what was read would differ from
    // the document there, so it is set whole.
    shownKnown_ = !document()->toRawText().contains(QChar::Nbsp);
    shownAsSet_ = readsBackAsSet(read.str());
  }
  return shown_.value();
}

void TextEdit::setText(const String& text) {
  if (!shownKnown_)
    (void)this->text();
  const std::size_t current = shown_.size();
  const bool extends = shownKnown_ && text.str().size() > current && shown_.isPrefixOf(text);
  settingText_ = true;
  if (extends) {
    const std::string_view tail = std::string_view(text.str()).substr(current);
    appendInPlace(toParagraphs(tail));
    // A tail the document keeps otherwise (a lone line break, malformed UTF-8) is read from it.
    shownKnown_ = readsBackAsSet(tail);
  } else {
    setPlainText(toParagraphs(text.str()));
    moveCursor(QTextCursor::End);
    // What reads back as set needs no reading from the document.
    shownKnown_ = readsBackAsSet(text.str());
  }
  if (shownKnown_)
    shown_ = KeptString(text.isNull() ? String("") : text);  // a null text reads back empty
  shownAsSet_ = shownKnown_;
  settingText_ = false;
}

bool TextEdit::readsBackAsSet(std::string_view text) {
  // On the UTF-8 bytes, without converting. Its line breaks are all CR LF and it holds no
  // character the document stores as a break or reads back as another (a lone CR or LF, the
  // Unicode separators, a no-break space, the frame marks); its UTF-8 is well-formed (the edit
  // takes a malformed sequence as U+FFFD and reads that back).
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const auto continuation = [&](std::size_t at, unsigned char low = 0x80,
                                unsigned char high = 0xbf) {
    return at < size && bytes[at] >= low && bytes[at] <= high;
  };
  for (std::size_t i = 0; i < size;) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      if (lead == '\r') {
        if (i + 1 >= size || bytes[i + 1] != '\n')
          return false;
        i += 2;
      } else if (lead == '\n') {
        return false;
      } else {
        ++i;
      }
    } else if (lead >= 0xc2 && lead <= 0xdf) {
      if (!continuation(i + 1) || (lead == 0xc2 && bytes[i + 1] == 0xa0))  // U+00A0
        return false;
      i += 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      const unsigned char low = lead == 0xe0 ? 0xa0 : 0x80;   // no overlong form
      const unsigned char high = lead == 0xed ? 0x9f : 0xbf;  // no surrogate
      if (!continuation(i + 1, low, high) || !continuation(i + 2))
        return false;
      const char32_t c = (char32_t(lead & 0x0f) << 12) | (char32_t(bytes[i + 1] & 0x3f) << 6) |
                         char32_t(bytes[i + 2] & 0x3f);
      if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == 0xfdd0 || c == 0xfdd1)
        return false;
      i += 3;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      const unsigned char low = lead == 0xf0 ? 0x90 : 0x80;   // no overlong form
      const unsigned char high = lead == 0xf4 ? 0x8f : 0xbf;  // nothing past U+10FFFF
      if (!continuation(i + 1, low, high) || !continuation(i + 2) || !continuation(i + 3))
        return false;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

QString TextEdit::pastedText(const QMimeData* source) {
  if (!source || !source->hasText())
    return {};
  return pastedParagraphs(source->text());
}

bool TextEdit::canInsertFromMimeData(const QMimeData* source) const {
  if (workaroundSwitchedOff(Workaround::PasteGuard))
    return QPlainTextEdit::canInsertFromMimeData(source);
  if (isReadOnly() || !source)
    return false;
  // Asking another client's selection what it holds would wait for it (the context menu asks
  // whether to offer Paste): a paste is offered, and brings what it brings.
  return selectionToReadLater(source) || source->hasText();
}

void TextEdit::insertFromMimeData(const QMimeData* source) {
  // Qt's own path, crash and all (Qt 6.4), only when switched off: the plain text is the rule.
  if (workaroundSwitchedOff(Workaround::PasteGuard))
    return QPlainTextEdit::insertFromMimeData(source);
  if (isReadOnly())
    return;
  if (const auto mode = selectionToReadLater(source)) {
    pasteWhenRead(*mode);
    return;
  }
  insertPasted(pastedText(source));
}

void TextEdit::pasteWhenRead(QClipboard::Mode mode) {
  ++pastesUnderWay_;
  readSelectionText(mode, this, [this](const QString& text) {
    --pastesUnderWay_;
    if (!isReadOnly())
      insertPasted(pastedParagraphs(text));
    carryOutHeld();
  });
}

void TextEdit::insertPasted(const QString& text) {
  if (text.isEmpty())
    return;
  QTextCursor cursor = textCursor();
  cursor.insertText(text);  // over the selection, if any
  setTextCursor(cursor);
  ensureCursorVisible();
}

bool TextEdit::heldBack(QObject* target, QEvent* event) {
  if (pastesUnderWay_ == 0 || !isUserInput(event->type()))
    return false;
  held_.push_back({target, std::unique_ptr<QEvent>(event->clone())});
  event->accept();
  return true;
}

void TextEdit::carryOutHeld() {
  // A held paste starts another read: what follows it waits again.
  while (pastesUnderWay_ == 0 && !held_.empty()) {
    Held next = std::move(held_.front());
    held_.pop_front();
    if (next.target)
      QCoreApplication::sendEvent(next.target, next.event.get());
  }
}

bool TextEdit::event(QEvent* event) {
  return heldBack(this, event) || QPlainTextEdit::event(event);
}

bool TextEdit::viewportEvent(QEvent* event) {
  return heldBack(viewport(), event) || QPlainTextEdit::viewportEvent(event);
}

void TextEdit::appendInPlace(const QString& tail) {
  QTextDocument* doc = document();
  // As when the whole text is set: the addition is no step the user could undo.
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  QTextCursor end(doc);
  end.movePosition(QTextCursor::End);
  end.insertText(tail);
  doc->setUndoRedoEnabled(undo);
  moveCursor(QTextCursor::End);
}

}  // namespace rt

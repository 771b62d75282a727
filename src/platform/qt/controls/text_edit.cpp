#include "text_edit.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// Whether `tail`, added to a text read back from the edit, reads back unchanged: its line
// breaks are all CR LF and it holds no character the document stores as a break or reads back
// as another (a lone CR or LF, the Unicode separators, a no-break space).
bool readsBackUnchanged(const QString& tail) {
  for (qsizetype i = 0; i < tail.size(); ++i) {
    const char16_t c = tail[i].unicode();
    if (c == u'\r') {
      if (i + 1 >= tail.size() || tail[i + 1] != u'\n')
        return false;
      ++i;
    } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator ||
               c == QChar::Nbsp || c == 0xfdd0 || c == 0xfdd1) {
      return false;
    }
  }
  return true;
}

QString toParagraphs(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

TextEdit::TextEdit() {
  // An edit by the user (or anything but setText) makes the kept text stale.
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (!settingText_)
      shownKnown_ = false;
  });
}

std::string TextEdit::text() const {
  if (!shownKnown_) {
    QString plain = toPlainText();
    plain.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    shown_ = u8(plain);
    // A no-break space reads back as a space: a text built on what was read would differ from
    // the document there, so it is set whole.
    shownKnown_ = !document()->toRawText().contains(QChar::Nbsp);
  }
  return shown_;
}

void TextEdit::setText(const std::string& text) {
  const std::string current = this->text();
  const bool extends =
      shownKnown_ && text.size() > current.size() && text.compare(0, current.size(), current) == 0;
  settingText_ = true;
  if (extends) {
    const QString tail = qs(text.substr(current.size()));
    appendInPlace(toParagraphs(tail));
    shownKnown_ = readsBackUnchanged(tail);
    if (shownKnown_)
      shown_ = text;
  } else {
    setPlainText(toParagraphs(qs(text)));
    moveCursor(QTextCursor::End);
    shownKnown_ = false;
  }
  settingText_ = false;
}

bool TextEdit::readsBackAsSet(const std::string& text) {
  return readsBackUnchanged(qs(text));
}

QString TextEdit::pastedText(const QMimeData* source) {
  if (!source || !source->hasText())
    return {};
  QString text = source->text();
  // The edit keeps paragraphs: a line break of any platform is one.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

bool TextEdit::canInsertFromMimeData(const QMimeData* source) const {
  if (!workaroundOn(Workaround::PasteGuard))
    return QPlainTextEdit::canInsertFromMimeData(source);
  return !isReadOnly() && source && source->hasText();
}

void TextEdit::insertFromMimeData(const QMimeData* source) {
  if (!workaroundOn(Workaround::PasteGuard))
    return QPlainTextEdit::insertFromMimeData(source);
  if (isReadOnly())
    return;
  const QString text = pastedText(source);
  if (text.isEmpty())
    return;
  QTextCursor cursor = textCursor();
  cursor.insertText(text);  // over the selection, if any
  setTextCursor(cursor);
  ensureCursorVisible();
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

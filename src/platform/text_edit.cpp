#include "platform/text_edit.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace rt {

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
  return !isReadOnly() && source && source->hasText();
}

void TextEdit::insertFromMimeData(const QMimeData* source) {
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
  // As when the whole text is set: the insertion is no step the user could undo.
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  QTextCursor end(doc);
  end.movePosition(QTextCursor::End);
  end.insertText(tail);
  doc->setUndoRedoEnabled(undo);
  moveCursor(QTextCursor::End);
}

}  // namespace rt

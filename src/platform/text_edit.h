#pragma once
// The Qt side of a multi-line edit. Private to the platform layer.
//
// What a paste brings comes from another program (the X primary selection under a middle
// click, the clipboard under Ctrl+V and Shift+Insert, a drop): it may be missing, empty, a
// picture, or of a type nobody reads. Qt's own insertion path reads such payloads unguarded and
// has been seen to crash on a middle click with no selection owner. Every one of those ways
// ends in insertFromMimeData; here it takes plain text only and inserts nothing otherwise.

#include <QPlainTextEdit>

class QMimeData;

namespace rt {

class TextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

  // The plain text a payload brings, with line breaks as the edit keeps them; empty when it
  // brings none (no payload, no text, a picture).
  static QString pastedText(const QMimeData* source);

  // Appends `tail` at the end of the document in place; the view follows the end.
  void appendInPlace(const QString& tail);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace rt

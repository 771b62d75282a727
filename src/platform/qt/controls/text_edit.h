#pragma once
// The Qt side of a multi-line edit. Private to the platform layer.
//
// Its text, as set and as read, keeps lines apart with CR LF (UTF-8); Qt keeps paragraphs.
//
// What a paste brings comes from another program (the X primary selection under a middle
// click, the clipboard under Ctrl+V and Shift+Insert, a drop): it may be missing, empty, a
// picture, or of a type nobody reads. Every one of those ways ends in insertFromMimeData; here it
// takes plain text only and inserts nothing otherwise, on every Qt. Qt 6.4's own insertion path
// (QPlainTextEdit::insertFromMimeData) crashes on a middle click with nobody owning the X
// selection (6.4.2; not 6.8.2 nor 6.11.2; 6.5 to 6.7 not tried): the workaround paste-guard,
// switched off, hands pastes to that path to show it.
//
// Another X client's selection is read without waiting (selection_reader.h): its text is
// inserted when it comes, and what the user types or clicks into the edit meanwhile is held
// back and carried out afterwards, in order, so that it lands after the paste as it would have.

#include "platform/kept_string.h"
#include "platform/qt/core/qt_side.h"
#include "platform/values.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

class QMimeData;

namespace rt {

class TextEdit : public QPlainTextEdit {
 public:
  TextEdit();

  // The text with CR LF between lines. While nobody but setText changed the document, the text
  // set, shared rather than copied, where it reads back as set.
  String text() const;
  // Sets the text. A text that extends the one shown (a script adding lines one by one) grows
  // in place: laying out the whole text anew on every addition takes seconds once it is large.
  // Either way the result is the same, and no step of it can be undone.
  void setText(const String& text);
  // The text held where it is known to read back as set (as readsBackAsSet), without reading
  // the document; null where it is not known.
  KeptString textKnownAsSet() const { return shownKnown_ && shownAsSet_ ? shown_ : KeptString(); }

  // Whether `text`, once set, reads back exactly as it was set (CR LF between lines, none of
  // the characters the document keeps otherwise, well-formed UTF-8). A text made of two that
  // each read back as set reads back as set.
  static bool readsBackAsSet(std::string_view text);

  // The plain text a payload brings, with line breaks as the edit keeps them; empty when it
  // brings none (no payload, no text, a picture).
  static QString pastedText(const QMimeData* source);

  // Whether a paste is still awaiting another client's selection.
  bool pasting() const { return pastesUnderWay_ > 0; }

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void appendInPlace(const QString& tail);
  void pasteWhenRead(QClipboard::Mode mode);
  void insertPasted(const QString& text);
  // Holds `event` for `target` while a paste is under way; answers whether it did.
  bool heldBack(QObject* target, QEvent* event);
  void carryOutHeld();

  int pastesUnderWay_ = 0;
  struct Held {
    QPointer<QObject> target;
    std::unique_ptr<QEvent> event;
  };
  std::deque<Held> held_;

  // The text as text() reads it, kept while nobody else changes the document; a text that
  // extends it is appended in place.
  mutable KeptString shown_;
  mutable bool shownKnown_ = false;
  mutable bool shownAsSet_ = false;  // and reads back as set
  bool settingText_ = false;
};

}  // namespace rt

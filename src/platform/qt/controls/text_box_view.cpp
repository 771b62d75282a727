// The multi-line edit: its TextEdit, and its text as a script sets it and reads it back.

#include <QApplication>
#include <QPlainTextEdit>
#include <memory>
#include <string>
#include <string_view>

#include "control_views.h"
#include "platform/kept_string.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "platform/qt/windows/windows.h"
#include "text_edit.h"

namespace rt {

namespace {

// Text that a script puts into a text box while the user works elsewhere (a button filled it)
// is news that the focus does not reveal: a screen reader is told how many lines it holds now.
void announceNewText(QPlainTextEdit* edit) {
  if (edit->hasFocus() || QApplication::activeWindow() != edit->window())
    return;
  const QString plain = edit->toPlainText();
  const int lines = plain.isEmpty() ? 0 : int(plain.count('\n')) + (plain.endsWith('\n') ? 0 : 1);
  const QString name = edit->accessibleName();
  const QString count =
      lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines);
  a11y::announce(edit, name.isEmpty() ? count : QStringLiteral("%1: %2").arg(name, count));
}

}  // namespace

std::unique_ptr<ControlView> makeControlView(MultiLineEdit& control) {
  auto view = std::make_unique<ControlView>();
  auto* edit = new TextEdit;
  edit->setLineWrapMode(control.hscrollbar.isTrue() ? QPlainTextEdit::NoWrap
                                                    : QPlainTextEdit::WidgetWidth);
  edit->setHorizontalScrollBarPolicy(control.hscrollbar.isTrue() ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(control.vscrollbar.isTrue() ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
  edit->setTabChangesFocus(true);
  QPalette palette = edit->palette();
  layout::applyColor(palette, QPalette::Text, control.textcolor);
  edit->setPalette(palette);
  view->widget = edit;
  QPointer<TextEdit> guard(edit);
  // A script that adds line after line reads back what it set at once, but the box takes only
  // the last text, once the script is through: each change of a text box sends assistive
  // technologies a burst of events, and a screen reader drops everything else (the news of the
  // change among it) while hundreds of them wait. A text waiting to be shown reads back as set
  // where that is what the box would give; else it is shown at once and read from the box.
  struct Pending {
    // The text last set: the one waiting for the box while `waiting`, the one it holds after.
    KeptString text;
    bool waiting = false;
    // How much of the waiting text is known to read back as set: a script adding lines has only
    // the new line checked on each read, and a text that grew from the one read takes its tail.
    std::size_t checked = 0;
    bool shown = false;  // a text went into the box since the last announcement
  };
  auto pending = std::make_shared<Pending>();
  auto show = [](TextEdit* box, Pending& last) {
    last.waiting = false;
    box->setText(last.text.value());
    last.shown = true;
  };
  control.text.followTaking(
      [guard, pending, show](String&& v) {
        // A null text reads back empty.
        KeptString next(v.isNull() ? String("") : std::move(v));
        if (!guard) {
          pending->text = std::move(next);
          return;
        }
        if (pending->waiting) {
          if (!pending->text.isPrefixOf(next.value()))
            pending->checked = 0;
          pending->text = std::move(next);
          return;
        }
        // A text that grew from the one the box holds, known to read back as set, has only its
        // tail to check.
        const KeptString shown = guard->textKnownAsSet();
        pending->checked = shown.isPrefixOf(next.value()) ? shown.size() : 0;
        pending->text = std::move(next);
        pending->waiting = true;
        QMetaObject::invokeMethod(
            guard,
            [guard, pending, show] {
              if (!guard)
                return;
              if (pending->waiting)
                show(guard.data(), *pending);
              if (pending->shown)
                announceNewText(guard.data());
              pending->shown = false;
            },
            Qt::QueuedConnection);
      },
      [c = &control, guard, pending, show]() -> String {
        if (!guard)
          return pending->text.isNull() ? c->text.stored() : pending->text.value();
        if (pending->waiting) {
          const std::string_view waiting = pending->text.view();
          if (TextEdit::readsBackAsSet(waiting.substr(pending->checked))) {
            pending->checked = waiting.size();
            return pending->text.value();
          }
          show(guard.data(), *pending);
        }
        return guard->text();
      });
  return view;
}

}  // namespace rt

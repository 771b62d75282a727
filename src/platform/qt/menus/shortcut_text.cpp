#include "shortcut_text.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace rt {

namespace {
constexpr char kShortcutText[] = "qvShortcutText";
}  // namespace

void setCaption(QAction* action, const QString& caption) {
  if (!action)
    return;
  const qsizetype tab = caption.indexOf('\t');
  const QKeySequence shortcut = action->shortcut();
  if (tab >= 0 && !shortcut.isEmpty() &&
      caption.mid(tab + 1) == shortcut.toString(QKeySequence::PortableText)) {
    action->setProperty(kShortcutText, caption.mid(tab + 1));
    action->setText(caption.left(tab));
  } else {
    action->setProperty(kShortcutText, QVariant());
    action->setText(caption);
  }
}

QString shownCaption(const QAction* action) {
  if (!action)
    return QString();
  const QVariant stored = action->property(kShortcutText);
  return stored.isValid() ? action->text() + '\t' + stored.toString() : action->text();
}

QString shownMenuItemText(const QWidget* menu, const QString& text) {
  const qsizetype tab = text.indexOf('\t');
  if (!menu || tab < 0)
    return text;
  const QString head = text.left(tab);
  const QString tail = text.mid(tab + 1);
  for (const QAction* action : menu->actions()) {
    if (action->text() == head && action->property(kShortcutText).isValid() &&
        action->shortcut().toString(QKeySequence::NativeText) == tail)
      return shownCaption(action);
  }
  return text;
}

}  // namespace rt

#include "sheet_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

QAction* addKey(QMainWindow* main, const QKeySequence& key, std::function<void()> fn) {
  auto* action = new QAction(main);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, main, std::move(fn));
  main->addAction(action);
  return action;
}

// F10 does what Alt pressed and released alone does: the menu bar takes the keyboard with its
// first title lit (or gives it back when it has it). Qt offers that only to a lone Alt, which
// the menu bar watches for: it is handed one (a press, which Qt first offers as a shortcut, then
// the release).
void menuBarKeyboardMode(QMainWindow* main) {
  if (!main->menuBar() || !main->menuBar()->isVisible())
    return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(main, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(main, &release);
}

}  // namespace

QMdiSubWindow* steppedSubWindow(QMdiArea* area, int step) {
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty())
    return nullptr;
  const auto n = windows.size();
  const auto at = windows.indexOf(area->currentSubWindow());
  if (at < 0)
    return windows[step > 0 ? 0 : n - 1];
  return windows[((at + step) % n + n) % n];
}

void installSheetKeys(QMainWindow* main, QMdiArea* area) {
  QPointer<QMdiArea> mdi(area);
  addKey(main, QKeySequence(Qt::CTRL | Qt::Key_F4), [mdi] {
    // Through the window's own closing, which runs its close event.
    if (QMdiSubWindow* sub = mdi ? mdi->currentSubWindow() : nullptr)
      sub->close();
  });
  addKey(main, QKeySequence(Qt::CTRL | Qt::Key_F6), [mdi] {
    if (QMdiSubWindow* next = mdi ? steppedSubWindow(mdi, 1) : nullptr)
      mdi->setActiveSubWindow(next);
  });
  addKey(main, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), [mdi] {
    if (QMdiSubWindow* previous = mdi ? steppedSubWindow(mdi, -1) : nullptr)
      mdi->setActiveSubWindow(previous);
  });
  addKey(main, QKeySequence(Qt::ALT | Qt::Key_Minus), [mdi] {
    QMdiSubWindow* sub = mdi ? mdi->currentSubWindow() : nullptr;
    if (!sub)
      return;
    sub->showSystemMenu();
    // Opened from the keyboard, the menu has its first entry that can be chosen lit, as a menu of
    // the menu bar has: the arrow keys start from there, and a screen reader names it at once
    // (with no entry lit it names the frame again, as if nothing had opened).
    if (QMenu* menu = sub->systemMenu(); menu && menu->isVisible() && !menu->activeAction()) {
      for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
          menu->setActiveAction(action);
          break;
        }
      }
    }
  });
  QPointer<QMainWindow> frame(main);
  addKey(main, QKeySequence(Qt::Key_F10), [frame] {
    if (frame)
      menuBarKeyboardMode(frame);
  });
}

void prepareControlMenu(QMdiSubWindow* sub) {
  QMenu* menu = sub->systemMenu();
  if (!menu)
    return;
  // A screen reader names the menu by its title: the sheet's, whose control menu it is. Once per
  // menu (a kept sub-window comes back with its menu). A menu of the menu bar is named by its
  // title in the bar; a popup menu is named by no one (a screen reader says its first entry
  // only): the control menu tells that it opened, before its first entry is lit.
  if (!menu->property("qvTitled").toBool()) {
    menu->setProperty("qvTitled", true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, sub] {
      menu->setWindowTitle(sub->windowTitle());
      a11y::announce(sub, QStringLiteral("%1 control menu").arg(sub->windowTitle()));
    });
  }
  // The entries are found by what they do, not by their texts, which Qt translates: Stay on Top
  // is the one entry with a check mark, Close the one bound to the standard Close keys.
  const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
  for (QAction* action : menu->actions()) {
    if (action->isSeparator())
      continue;
    const bool closes = !closeKeys.isEmpty() && action->shortcuts() == closeKeys;
    action->setShortcut(QKeySequence());
    if (action->isCheckable()) {
      menu->removeAction(action);
    } else if (closes) {
      // Shown, not bound: the frame's Ctrl+F4 closes whichever window is active.
      action->setText(action->text().section('\t', 0, 0) + '\t' +
                      QKeySequence(Qt::CTRL | Qt::Key_F4).toString(QKeySequence::NativeText));
    }
  }
}

}  // namespace rt

#pragma once
// Finds the QAction that a menu bar shows under a path of captions ("&File", "&New", ...), the
// way a user reads the menus: a caption matches with or without its shortcut text. For code
// that drives the real widgets (tests, benchmarks). Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include "platform/qt/menus/shortcut_text.h"

namespace rt {

inline QAction* menuAction(QMenuBar* bar, const QStringList& path) {
  QList<QAction*> level = bar->actions();
  QAction* found = nullptr;
  for (const QString& caption : path) {
    found = nullptr;
    for (QAction* action : level) {
      const QString shown = shownCaption(action);
      if (shown == caption || shown.section('\t', 0, 0) == caption) {
        found = action;
        break;
      }
    }
    if (!found)
      return nullptr;
    level = found->menu() ? found->menu()->actions() : QList<QAction*>();
  }
  return found;
}

}  // namespace rt

#include "submenu_on_top.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWindow>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Qt's list of open popups, the last one the one that takes the keys: Qt's private headers.
#include <private/qguiapplication_p.h>
#endif

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// Since Qt 6.8 the open popups are one list of windows (QGuiApplicationPrivate::popup_list), and
// the last one gets every key (QGuiApplicationPrivate::processKeyEvent hands a key to it before
// any window or filter sees it). A popup's activation moves it to the end of that list
// (activatePopup), even when a submenu opened from it is on screen: the submenu no longer gets
// the keys. On X the window system's news that a menu has the keyboard comes back only after the
// grab of its opening; a key read before that news and opening one of its submenus (Alt+F, N
// typed ahead, or read in one batch once the program goes on) leaves the menu under its
// submenu, and the keys after it go to the menu: Enter opened the submenu again instead of
// choosing in it, and the command typed was lost. Qt 6.4 kept the popups in the order they
// opened.
//
// So when a menu with an open submenu is activated, its open submenus go back on top of it, in
// the order they opened.
bool keepOpenSubmenusOnTop(QObject* watched, QEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  if (event->type() != QEvent::FocusIn || !watched->isWindowType() ||
      static_cast<QWindow*>(watched)->type() != Qt::Popup ||
      !workaroundOn(Workaround::SubmenuOnTop))
    return false;
  // Qt's private list is that of the Qt built with: with another one, the fault stays.
  static const bool sameQt = qstrcmp(qVersion(), QT_VERSION_STR) == 0;
  if (!sameQt || QGuiApplicationPrivate::activePopupWindow() != watched)
    return false;
  for (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget()); open;) {
    QAction* entry = open->activeAction();
    QMenu* submenu = entry ? entry->menu() : nullptr;
    if (!submenu || !submenu->isVisible() || !submenu->windowHandle())
      break;
    QGuiApplicationPrivate::activatePopup(submenu->windowHandle());
    open = submenu;
  }
#else
  Q_UNUSED(watched);
  Q_UNUSED(event);
#endif
  return false;  // it only looks
}

}  // namespace

void keepSubmenusOnTop() {
  KeyPath& path = KeyPath::get();
  if (!path.has(KeyStep::SubmenuOnTop))
    path.set(KeyStep::SubmenuOnTop, keepOpenSubmenusOnTop);
}

}  // namespace rt

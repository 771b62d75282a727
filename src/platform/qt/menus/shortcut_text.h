#pragma once
// A menu item's caption with its shortcut text after a tab ("&Open...\tCtrl+O"). The menu shows
// the caption as stored; a screen reader is to get the part before the tab as the item's name
// and the shortcut as its key binding. Qt takes the name from the action's text, tab part and
// all (Orca reads "Open...⇥Ctrl+O"), and shows after the tab what that text holds or, with no
// tab, the action's shortcut in the desktop's words. So where the stored shortcut text names
// the action's shortcut the action holds the caption before the tab, and the menus show the
// stored shortcut text in place of the one Qt writes (menu_style.cpp). Private to the platform
// layer.

#include "platform/qt/core/qt_side.h"

#include <QString>

class QAction;
class QWidget;

namespace rt {

// Gives the action its caption; call again when the action's shortcut changes.
void setCaption(QAction* action, const QString& caption);
// The caption as stored, shortcut text included.
QString shownCaption(const QAction* action);
// The text that the menu `menu` draws for an item that Qt gives as `text`: the stored caption
// where Qt wrote the shortcut itself.
QString shownMenuItemText(const QWidget* menu, const QString& text);

}  // namespace rt

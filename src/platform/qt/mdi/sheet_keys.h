#pragma once
// The frame's keys for the windows of its client area, as desktop MDI programs have them:
// Ctrl+F4 closes the active window, whatever it is; Ctrl+F6 and Ctrl+Shift+F6 step to the next
// and the previous window in the order in which they opened; Alt+- opens the active window's
// control menu; F10 puts the keyboard on the menu bar, as Alt alone does. Ctrl+W stays with
// File > Close and Ctrl+Tab with the client area. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace rt {

void installSheetKeys(QMainWindow* main, QMdiArea* area);

// The window after (step 1) or before (step -1) the active one, in opening order, round the end.
QMdiSubWindow* steppedSubWindow(QMdiArea* area, int step);

// A sheet's control menu: Restore, Move, Size, Minimize, Maximize and Close, whose key is the
// frame's Ctrl+F4. None of its entries holds a key of its own: Qt's Close would take Ctrl+W.
void prepareControlMenu(QMdiSubWindow* sub);

}  // namespace rt

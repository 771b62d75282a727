#pragma once
// Every message box the program shows goes through here, so that its text reaches a screen
// reader as the box's own text.

#include "qt_side.h"

class QMessageBox;

namespace rt {

// Makes the box's text labels no focus stop. Qt gives a message box's text mouse selection
// (every Qt 6 seen: 6.4, 6.8, 6.11), and with it the click focus, so its accessible says
// "focusable"; Orca 51 and later read a box's text only from labels that are not (a focusable
// label is taken for a control's): the box is then said by its title alone. The text stays
// selectable with the mouse, and Ctrl+C still copies the box's text (QMessageBox's own).
void makeMessageTextReadable(QMessageBox& box);

// Shows `box` modally, its text readable as above; answers exec()'s result.
int execMessageBox(QMessageBox& box);

}  // namespace rt

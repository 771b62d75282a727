#pragma once
// Keys typed ahead of a menu that the compositor has not shown yet. Private to the platform
// layer.

#include "platform/qt/core/qt_side.h"

#include <functional>

class QObject;
class QWidget;

namespace rt {

// On Wayland, a key typed while a menu is on its way to the screen waits until the menu is
// there, and a menu that never gets there takes its keys with it (typed_ahead_menu_keys.cpp
// says why). Elsewhere nothing changes.
void holdKeysTypedAheadOfMenus();

// The same, with the test of "on screen" given: for tests, on a platform that shows every
// window at once. Answers the step's holder, which qApp owns; deleting it takes the step away
// again.
QObject* holdKeysTypedAheadOfMenus(std::function<bool(const QWidget*)> onScreen);

}  // namespace rt

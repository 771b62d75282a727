#pragma once
// The window classes that can be opened from their class name: exactly the ones listed in
// window_classes.cpp, never anything found at run time.

void registerWindowClasses();

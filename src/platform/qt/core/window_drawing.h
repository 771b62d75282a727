#pragma once
// A window the program cannot draw. Private to the platform layer.
//
// Short of memory, Qt cannot make a window's image: every painting into it fails ("QPainter::
// begin: Paint device returned engine == 0") and the window stays black or empty, while the
// program runs on as if all were well. It says why instead and ends with status 1. Under a
// limit on the address space, a program whose first window is not drawn within 10 seconds
// of its start (held back by whatever could not start) ends the same way.

#include "qt_side.h"

namespace rt {

// Once, after the QApplication exists and before the first window shows.
void watchWindowDrawing();

}  // namespace rt

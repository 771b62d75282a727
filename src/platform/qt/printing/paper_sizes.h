#pragma once
// Paper sizes as the print server names them ("iso_a4_210x297mm", "na_letter_8.5x11in").
// Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QPageSize>
#include <string>

namespace rt {

// The size a standard paper name gives (with Qt's name for it, "A4"), or an invalid size for
// a name that states no size (a custom range, a roll).
QPageSize pageSizeOf(const std::string& paperName);

// The paper of this country when a printer names none: Letter in North America, else A4.
std::string localPaper();

}  // namespace rt

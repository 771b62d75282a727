#pragma once
// What Print Setup chooses and every later print job uses. Private to the platform layer.

#include <string>

namespace rt {

struct PrintSettings {
  std::string printer;  // empty: the system's default printer at the time of printing
  std::string paper;    // standard paper name ("iso_a4_210x297mm"); empty: the printer's default
  bool landscape = false;
  int copies = 1;
};

// The settings of this run of the program.
PrintSettings& printSettings();

}  // namespace rt

#pragma once

// The percentage level control: a rating shown as a band and a percentage. The force data pages
// place it through their dialog resources by its window class, which the program registers at start.

inline constexpr const char* kPercentageLevelCtrlClass = "PercentageLevelCtrl";

// Registers the class: double clicks, redrawn when resized, the arrow cursor, the default procedure.
// False when it cannot be registered (registered already included).
bool RegisterPercentageLevelCtrlClass();

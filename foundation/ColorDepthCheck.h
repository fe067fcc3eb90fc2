#pragma once

#include <functional>
#include <string>

// The screen's colour depth in bits per pixel, as a memory device context compatible with it reports.
int MeasureScreenColorDepth();

// True when the screen shows at least 16 bits per pixel. Below that the user is told, in a box
// captioned with the program's title, that the program needs more, and may change the display
// settings before closing it; the depth is then measured again.
bool CheckColorDepth(const std::string& title, const std::function<int()>& measure = MeasureScreenColorDepth);

#pragma once

// Pictures of what the window system shows, for a person to look at: the composed screen, or part of
// a device context, written as a file.

#include "platform/base/WinTypes.h"

#include <string>

namespace platform {

// Composes the screen and writes it: a path ending in ".png" gives a .png file, others a .bmp.
bool SaveScreenPicture(const std::string& path);
// The width x height pixels at the device context's top-left as a .png file.
bool SaveDcAsPng(HDC source, int width, int height, const std::string& path);
bool IsPngPath(const std::string& path);

} // namespace platform

#pragma once

// The screen's size and colour depth, one setting for the process: what GetDeviceCaps reports and
// what bitmaps compatible with a display DC get. Display mode changes set it.

namespace gdi {

struct ScreenFormat {
    int width = 1024;
    int height = 768;
    int bitsPerPixel = 32;
};

ScreenFormat GetScreenFormat();
// Refuses (false) sizes outside 1..16384 and depths other than 16, 24 and 32.
bool SetScreenFormat(const ScreenFormat& format);

} // namespace gdi

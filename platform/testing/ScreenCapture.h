#pragma once

// Reading what the window system shows: pixels of the composed screen or of a window, and .bmp
// pictures of either for a person to look at.

#include "platform/window/UserTypes.h"

#include <string>

namespace platform::test {

class ScreenCapture {
public:
    // Composes the screen first; CLR_INVALID outside it.
    static COLORREF ScreenPixel(int x, int y);
    // What the last presentation showed, without composing.
    static COLORREF PresentedPixel(int x, int y);
    // A client-area point of a window, as its top-level window's bitmap holds it; CLR_INVALID outside.
    static COLORREF WindowPixel(HWND window, int x, int y);
    static bool SaveScreen(const std::string& path);
    // The whole window (frame included). A path ending in ".png" gives a .png file, others a .bmp.
    static bool SaveWindow(HWND window, const std::string& path);
};

} // namespace platform::test

#pragma once

// Where the screen shows in a window of another size (a full-screen window on a desktop of its own
// size, say): enlarged by the largest whole factor that fits and centred, with borders round it, so
// that every screen pixel becomes the same square of window pixels and text stays even; only a
// window too small for the screen shrinks it, smoothly. Every point the device reports goes through
// the same conversion, so motion, buttons and the wheel agree.

#include "platform/base/WinTypes.h"

namespace platform {

class ScreenFit {
public:
    ScreenFit(SIZE screen, SIZE window);

    // In window pixels.
    const RECT& Shown() const { return m_shown; }
    // The picture is shrunk and wants smooth filtering.
    bool Smooth() const { return m_smooth; }
    // The screen point under a window point; points on the borders go to the nearest screen edge.
    POINT ToScreen(POINT window) const;

private:
    SIZE m_screen;
    RECT m_shown;
    bool m_smooth = false;
};

} // namespace platform

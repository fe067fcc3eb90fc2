/*
 * Places a screen picture in a window and maps window points back to screen points. The
 * constructor fixes the placement and the filter choice once, and ToScreen only reads them, so a
 * resized window needs a new object.
 */
#include "platform/backend/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

RECT Centred(SIZE picture, SIZE window) {
    const LONG left = (window.cx - picture.cx) / 2;
    const LONG top = (window.cy - picture.cy) / 2;
    return RECT{left, top, left + picture.cx, top + picture.cy};
}

LONG Scaled(LONG value, LONG numerator, LONG denominator) {
    return static_cast<LONG>(std::int64_t{value} * numerator / denominator);
}

LONG ToScreenAxis(LONG window, LONG shownStart, LONG shownLength, LONG screenLength) {
    // An empty length would mean dividing by zero, and an empty screen would give the clamp an
    // upper bound below its lower one.
    if (shownLength <= 0 || screenLength <= 0)
        return 0;
    // A 640-wide screen shown from 320 to 1600 puts window x 1599 at 1279 * 640 / 1280 = 639; x
    // 1600 gives 640 and is clamped to 639.
    return std::clamp(Scaled(window - shownStart, screenLength, shownLength), LONG{0}, screenLength - 1);
}

} // namespace

ScreenFit::ScreenFit(SIZE screen, SIZE window) : m_screen(screen) {
    const bool valid = screen.cx > 0 && screen.cy > 0 && window.cx > 0 && window.cy > 0;
    if (!valid) {
        m_shown = RECT{0, 0, screen.cx, screen.cy};
        return;
    }
    const LONG whole = std::min(window.cx / screen.cx, window.cy / screen.cy);
    if (whole >= 1) {
        m_shown = Centred(SIZE{screen.cx * whole, screen.cy * whole}, window);
        return;
    }
    // Shrunk to fit the tighter side, keeping the screen's proportions.
    const bool widthLimits = std::int64_t{window.cx} * screen.cy <= std::int64_t{window.cy} * screen.cx;
    const SIZE fitted = widthLimits ? SIZE{window.cx, Scaled(screen.cy, window.cx, screen.cx)}
                                    : SIZE{Scaled(screen.cx, window.cy, screen.cy), window.cy};
    m_shown = Centred(fitted, window);
    m_smooth = true;
}

POINT ScreenFit::ToScreen(POINT window) const {
    return POINT{ToScreenAxis(window.x, m_shown.left, m_shown.right - m_shown.left, m_screen.cx),
                 ToScreenAxis(window.y, m_shown.top, m_shown.bottom - m_shown.top, m_screen.cy)};
}

} // namespace platform

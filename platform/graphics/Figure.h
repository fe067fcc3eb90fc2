#pragma once

// Figures: the point sequences that shapes, pens and paths work on, in device coordinates with
// sixteen steps per pixel, so that curves and wide pens keep their shape between pixels while shapes
// with whole-pixel corners stay exact. The point (x, y) of a whole pixel is that pixel's sample point:
// a fill covers the pixel when the point lies inside, or on a left or top edge.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

namespace gdi {

inline constexpr int kSubpixels = 16;

struct SubpixelPoint {
    std::int64_t x;
    std::int64_t y;

    bool operator==(const SubpixelPoint&) const = default;
};

// Integer division rounding down or up, for a positive divisor.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b < 0 ? 1 : 0);
}
constexpr std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return a / b + (a % b > 0 ? 1 : 0);
}

constexpr SubpixelPoint ToSubpixels(POINT pixel) {
    return SubpixelPoint{std::int64_t{pixel.x} * kSubpixels, std::int64_t{pixel.y} * kSubpixels};
}

// The nearest pixel; halves go to the larger coordinate.
constexpr POINT ToPixel(SubpixelPoint point) {
    return POINT{static_cast<LONG>((point.x + kSubpixels / 2) >> 4),
                 static_cast<LONG>((point.y + kSubpixels / 2) >> 4)};
}
static_assert(kSubpixels == 1 << 4, "ToPixel shifts by the subpixel bits");

// An open figure is a polyline; a closed one returns from its last point to its first. Fills treat
// every figure as closed.
struct Figure {
    std::vector<SubpixelPoint> points;
    bool closed = false;
};

} // namespace gdi

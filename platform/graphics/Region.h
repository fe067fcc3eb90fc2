#pragma once

// A set of pixels as y-x banded rectangles: rectangles sorted by top, then left; the rectangles of one
// band share top and bottom, do not touch one another, and adjacent bands with the same spans are
// merged. The form is canonical, so two regions covering the same pixels compare equal. Clip regions
// and HRGN objects both hold one.

#include "platform/base/WinTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi {

// Device coordinates and region coordinates stay within ±2^27, as the platform's do, so that widths
// and sums of them never overflow an int.
inline constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 27;
inline LONG LimitedCoordinate(LONG value) {
    return static_cast<LONG>(value < -kCoordinateLimit  ? -kCoordinateLimit
                             : value > kCoordinateLimit ? kCoordinateLimit
                                                        : value);
}

// Rectangle helpers shared by regions, clipping and blits; inline, as every drawing call runs several.
inline RECT Normalised(const RECT& rect) {
    return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}
inline RECT Intersection(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}
inline RECT Shifted(const RECT& rect, int dx, int dy) {
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}
inline bool HasArea(const RECT& rect) {
    return rect.left < rect.right && rect.top < rect.bottom;
}

class Region {
public:
    Region() = default;
    // A rectangle without area (right <= left or bottom <= top) gives an empty region.
    explicit Region(const RECT& rect);

    bool IsEmpty() const { return m_rects.empty(); }
    // All zero when empty.
    const RECT& Bounds() const { return m_bounds; }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    const std::vector<RECT>& Rects() const { return m_rects; }

    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    void Offset(int dx, int dy);

    // mode: RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF (first minus second).
    static Region Combine(const Region& first, const Region& second, int mode);

    // Calls fn(const RECT&) with each piece of the region inside area, top to bottom.
    template <class Fn>
    void ForEachRectIn(const RECT& area, Fn&& fn) const {
        // Most clips are one rectangle, which needs no search.
        if (m_rects.size() == 1) {
            const RECT piece = Intersection(m_rects.front(), area);
            if (HasArea(piece))
                fn(piece);
            return;
        }
        for (std::size_t i = FirstRectReaching(area.top); i < m_rects.size() && m_rects[i].top < area.bottom;
             ++i) {
            const RECT piece = Intersection(m_rects[i], area);
            if (HasArea(piece))
                fn(piece);
        }
    }

    bool operator==(const Region& other) const;

private:
    // The first rectangle whose bottom lies below y.
    std::size_t FirstRectReaching(LONG y) const;
    void UpdateBounds();

    std::vector<RECT> m_rects;
    RECT m_bounds{0, 0, 0, 0};
};

} // namespace gdi

/*
 * Turns a box with elliptical corners into pixel rows or into an outline for stroking. Row finds
 * one row's span from the corner ellipses, and SameRowsUntil tells how far down that span holds.
 * Rasterize uses both to step from change to change, cutting out a second shape's rows if given
 * one, and hands the bands to a BandBuilder. Outline works apart from the rows, placing subpixel
 * points along the four corner arcs.
 */
#include "platform/graphics/RoundedBox.h"

#include "platform/graphics/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace gdi {

namespace {

using Wide = __int128;

constexpr int kMaxArcSteps = 256;

// In doubled coordinates, where pixel centres are odd numbers and a corner ellipse's semi-axes are
// its width and height: the largest d >= 0 with (d / width)² + (dy / height)² <= 1.
std::int64_t HalfChord(std::int64_t width, std::int64_t height, std::int64_t dy) {
    // The ellipse test is multiplied out to avoid division: d² · height² <= width² · (height² -
    // dy²). These fourth-degree products can pass 64 bits. The caller must keep 0 < dy < height,
    // as Row does; a zero height never gets here.
    const Wide limit = Wide{width} * width * (Wide{height} * height - Wide{dy} * dy);
    const auto fits = [&](std::int64_t d) { return Wide{d} * d * height * height <= limit; };
    const double ratio = static_cast<double>(dy) / static_cast<double>(height);
    auto d =
        static_cast<std::int64_t>(static_cast<double>(width) * std::sqrt(std::max(0.0, 1 - ratio * ratio)));
    // The floating-point root is only an estimate, so the exact test settles it. For width and
    // height 4 and dy 3, limit is 112 and d² · 16 <= 112 gives d = 2.
    while (fits(d + 1))
        ++d;
    while (d > 0 && !fits(d))
        --d;
    return d;
}

// Grows a side pair by the inflations, leaving an empty extent rather than a reversed one.
void Inflate(LONG& low, LONG& high, LONG lowBy, LONG highBy) {
    low -= lowBy;
    // Without the max, sides 0 and 4 deflated by 3 each would become 3 and 1, which the
    // constructor would put in order as a box two wide.
    high = std::max(low, high + highBy);
}

} // namespace

RoundedBox::RoundedBox(const RECT& box, LONG cornerWidth, LONG cornerHeight)
    : m_box(Normalised(box)), m_cornerWidth(std::clamp<LONG>(cornerWidth, 0, m_box.right - m_box.left)),
      m_cornerHeight(std::clamp<LONG>(cornerHeight, 0, m_box.bottom - m_box.top)) {}

RoundedBox RoundedBox::Ellipse(const RECT& box) {
    // Ordered first, because a reversed box would give negative sizes, which the constructor
    // clamps to square corners.
    const RECT normal = Normalised(box);
    return RoundedBox(normal, normal.right - normal.left, normal.bottom - normal.top);
}

RoundedBox RoundedBox::Inflated(LONG left, LONG top, LONG right, LONG bottom) const {
    RECT box = m_box;
    Inflate(box.left, box.right, left, right);
    Inflate(box.top, box.bottom, top, bottom);
    return RoundedBox(box, m_cornerWidth + left + right, m_cornerHeight + top + bottom);
}

Span RoundedBox::Row(LONG y) const {
    if (y < m_box.top || y >= m_box.bottom)
        return Span{0, 0};
    const std::int64_t doubledY = 2 * std::int64_t{y} + 1;
    const std::int64_t topCentre = 2 * std::int64_t{m_box.top} + m_cornerHeight;
    const std::int64_t bottomCentre = 2 * std::int64_t{m_box.bottom} - m_cornerHeight;
    const std::int64_t dy =
        doubledY < topCentre ? topCentre - doubledY : std::max<std::int64_t>(0, doubledY - bottomCentre);
    if (dy == 0)
        return Span{m_box.left, m_box.right};
    const std::int64_t reach = HalfChord(m_cornerWidth, m_cornerHeight, dy);
    const std::int64_t leftCentre = 2 * std::int64_t{m_box.left} + m_cornerWidth;
    const std::int64_t rightCentre = 2 * std::int64_t{m_box.right} - m_cornerWidth;
    // Pixel x counts when its centre 2x + 1 is within reach of the corner centres. Row 0 of a 4×4
    // ellipse has reach 2 about centre 4, so left is ceil(1 / 2) = 1 and right is floor(5 / 2) + 1
    // = 3.
    return Span{static_cast<LONG>(CeilDiv(leftCentre - reach - 1, 2)),
                static_cast<LONG>(FloorDiv(rightCentre + reach - 1, 2) + 1)};
}

LONG RoundedBox::SameRowsUntil(LONG y) const {
    // Rasterize meets the rows above and below the box only through a hole, which may start later
    // and end sooner than the shape around it.
    if (y < m_box.top)
        return m_box.top;
    if (y >= m_box.bottom)
        return std::numeric_limits<LONG>::max();
    const std::int64_t doubledY = 2 * std::int64_t{y} + 1;
    const std::int64_t topCentre = 2 * std::int64_t{m_box.top} + m_cornerHeight;
    const std::int64_t bottomCentre = 2 * std::int64_t{m_box.bottom} - m_cornerHeight;
    if (doubledY < topCentre || doubledY >= bottomCentre)
        return y + 1;
    // In a box of rows 0 to 9 with corners 4 high, bottomCentre is 16, so row 2 holds until
    // floor(15 / 2) + 1 = 8.
    return static_cast<LONG>(std::min<std::int64_t>(m_box.bottom, FloorDiv(bottomCentre - 1, 2) + 1));
}

void RoundedBox::Rasterize(const RECT& limit, const RoundedBox* hole, BandBuilder& out) const {
    const LONG end = std::min(m_box.bottom, limit.bottom);
    std::vector<Span> spans;
    for (LONG y = std::max(m_box.top, limit.top); y < end && !out.Overflowed();) {
        const Span row = Row(y);
        const Span inside{std::max(row.left, limit.left), std::min(row.right, limit.right)};
        const Span cut = hole ? hole->Row(y) : Span{0, 0};
        spans.clear();
        if (cut.left >= cut.right) {
            spans.push_back(inside);
        } else {
            spans.push_back(Span{inside.left, std::min(inside.right, cut.left)});
            spans.push_back(Span{std::max(inside.left, cut.right), inside.right});
        }
        // A change in either shape ends the band. Both answers lie after y, so the loop always
        // advances.
        LONG next = std::min(end, SameRowsUntil(y));
        if (hole)
            next = std::min(next, hole->SameRowsUntil(y));
        out.AddRows(y, next, spans);
        y = next;
    }
}

Figure RoundedBox::Outline() const {
    Figure figure;
    figure.closed = true;
    if (!HasArea(m_box))
        return figure;
    // Corner ellipses through the outermost pixel centres: one pixel narrower than in pixel edges.
    const double radiusX = kSubpixels / 2.0 * std::max(0, m_cornerWidth - 1);
    const double radiusY = kSubpixels / 2.0 * std::max(0, m_cornerHeight - 1);
    const std::int64_t left = std::int64_t{m_box.left} * kSubpixels + std::llround(radiusX);
    const std::int64_t right = (std::int64_t{m_box.right} - 1) * kSubpixels - std::llround(radiusX);
    const std::int64_t top = std::int64_t{m_box.top} * kSubpixels + std::llround(radiusY);
    const std::int64_t bottom = (std::int64_t{m_box.bottom} - 1) * kSubpixels - std::llround(radiusY);
    // About one chord per pixel of the larger radius, and at least one, since step is divided by
    // steps.
    const int steps =
        std::clamp(static_cast<int>(std::ceil(std::max(radiusX, radiusY) / kSubpixels)), 1, kMaxArcSteps);
    // Quarter by quarter clockwise on screen (y grows downwards), from the left side's top end.
    const SubpixelPoint centres[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (int step = 0; step <= steps; ++step) {
            const double angle = std::numbers::pi * (1 + (quarter + static_cast<double>(step) / steps) / 2);
            const SubpixelPoint point{centres[quarter].x + std::llround(radiusX * std::cos(angle)),
                                      centres[quarter].y + std::llround(radiusY * std::sin(angle))};
            // Zero radii put a whole quarter on its centre, so a square corner becomes one point.
            if (figure.points.empty() || !(figure.points.back() == point))
                figure.points.push_back(point);
        }
    }
    // The last arc ends where the first began. The size test keeps the only point of a one-pixel
    // box.
    if (figure.points.size() > 1 && figure.points.back() == figure.points.front())
        figure.points.pop_back();
    return figure;
}

} // namespace gdi

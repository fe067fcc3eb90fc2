/*
 * Computes the curves drawn around a unit and picks the weapon ranges to outline. Both outlines
 * start from the same two offsets, half the depth along the facing and half the width a quarter
 * turn from it, and reach the corners by adding or negating them. PlacementRanges is independent
 * of any rectangle: it yields distances and colours, and the caller passes each distance to
 * RangeOutline.
 */
#include "mapview/GameAnimFootprint.h"

#include "data/estab/EstabForce.h"

namespace {

constexpr int32_t kFootprintBombardCursor = 14;
constexpr int32_t kFootprintFireCursor = 16;
// A quarter turn in 20.12 radians.
constexpr int32_t kFootprintQuarterTurn = 12868 / 2;
// The row of the establishment's tables that holds for a deployed force.
constexpr int32_t kFootprintDeployedRow = 1;

struct FootprintOffset {
    int32_t dx;
    int32_t dy;

    FootprintOffset operator+(const FootprintOffset& other) const { return {dx + other.dx, dy + other.dy}; }
    FootprintOffset operator-() const { return {-dx, -dy}; }
};

FootprintOffset FootprintPolar(CKepFloat angle, int32_t length) {
    const KSPolarCoord<int32_t> polar(angle, length);
    return {polar.GetDX(), polar.GetDY()};
}

// The lowest bit of the first value carries the smooth flag, so x is doubled to make room for it:
// x 100 with an offset of 5 gives 210 as a corner point and 211 as a smooth one. The y value is
// stored as it is.
FlaggedPoint FootprintPoint(const KSPoint<int32_t>& centre, const FootprintOffset& offset, bool smooth) {
    return {(centre.GetX() + offset.dx) * 2 + (smooth ? 1 : 0), centre.GetY() + offset.dy};
}

} // namespace

GameAnimFootprint::GameAnimFootprint(const KSPoint<int32_t>& centre, CKepFloat facing, int32_t width,
                                     int32_t depth)
    : m_centre(centre), m_facing(facing), m_width(width), m_depth(depth) {}

std::vector<FlaggedPoint> GameAnimFootprint::Outline() const {
    const FootprintOffset front = FootprintPolar(m_facing, m_depth / 2);
    const FootprintOffset side =
        FootprintPolar(m_facing + CKepFloat::FromRaw(kFootprintQuarterTurn), m_width / 2);
    // The first corner is repeated at the end to close the curve.
    const FootprintOffset corners[] = {front + side, front + -side, -front + -side, -front + side,
                                       front + side};
    std::vector<FlaggedPoint> points;
    for (const FootprintOffset& corner : corners)
        points.push_back(FootprintPoint(m_centre, corner, false));
    return points;
}

std::vector<FlaggedPoint> GameAnimFootprint::RangeOutline(int32_t distance) const {
    const CKepFloat across = m_facing + CKepFloat::FromRaw(kFootprintQuarterTurn);
    const FootprintOffset front = FootprintPolar(m_facing, m_depth / 2);
    const FootprintOffset side = FootprintPolar(across, m_width / 2);
    const FootprintOffset grownFront = FootprintPolar(m_facing, distance);
    const FootprintOffset grownSide = FootprintPolar(across, distance);
    // Walking round the rectangle: each side pushed out by the distance, then the rounded corner to
    // the next side.
    struct Side {
        FootprintOffset from;
        FootprintOffset to;
        FootprintOffset out;
    };
    // The sides must stay in walking order, each starting at the corner where the one before it
    // ends, because the loop rounds the corner between a side and its successor.
    const Side sides[] = {{front + side, front + -side, grownFront},
                          {front + -side, -front + -side, -grownSide},
                          {-front + -side, -front + side, -grownFront},
                          {-front + side, front + side, grownSide}};
    std::vector<FlaggedPoint> points;
    for (size_t i = 0; i < 4; ++i) {
        const Side& current = sides[i];
        const Side& next = sides[(i + 1) % 4];
        points.push_back(FootprintPoint(m_centre, current.from + current.out, false));
        points.push_back(FootprintPoint(m_centre, current.to + current.out, false));
        // This is the corner of the grown rectangle, outside the two pushed sides. With a depth of
        // 100, a width of 200 and a distance of 50, the front side lies 100 ahead and ends 100
        // across, and this point lies 100 ahead and 150 across.
        points.push_back(FootprintPoint(m_centre, current.to + current.out + next.out, true));
    }
    // Closes the curve, which makes 13 points: three for each side and the first one again.
    points.push_back(points.front());
    return points;
}

std::vector<GameAnimFootprint::Range> GameAnimFootprint::PlacementRanges(const EstabForce* estab,
                                                                         int32_t cursor, int zoomShift) {
    std::vector<Range> ranges;
    if (estab == nullptr)
        return ranges;
    if (cursor == kFootprintBombardCursor) {
        const int32_t bombard = estab->GetFireValues(kFootprintDeployedRow).bombardRange;
        if (bombard != 0)
            ranges.push_back({bombard, KSColor(0, 0, 128)});
    } else if (cursor == kFootprintFireCursor) {
        const int32_t pixel = int32_t{1} << zoomShift;
        const int32_t second = estab->GetMaxRangeB(kFootprintDeployedRow);
        const int32_t first = estab->GetMaxRangeA(kFootprintDeployedRow);
        const int32_t maroon = second != 0 ? second : pixel;
        int32_t green = first != 0 ? first : pixel;
        // Equal ranges would hide one curve under the other. With both ranges 0 at zoom shift 3 a
        // pixel is 8 map units, so maroon becomes 8 and green 8 + 8 = 16.
        if (green == maroon)
            green += pixel;
        ranges.push_back({maroon, KSColor(128, 0, 0)});
        ranges.push_back({green, KSColor(0, 128, 0)});
    }
    return ranges;
}

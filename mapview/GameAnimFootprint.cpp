#include "mapview/GameAnimFootprint.h"

#include "data/estab/EstabForce.h"

namespace {

constexpr int32_t kBombardCursor = 14;
constexpr int32_t kFireCursor = 16;
// A quarter turn in 20.12 radians.
constexpr int32_t kQuarterTurn = 12868 / 2;
// The row of the establishment's tables that holds for a deployed force.
constexpr int32_t kDeployedRow = 1;

struct Offset {
    int32_t dx;
    int32_t dy;

    Offset operator+(const Offset& other) const { return {dx + other.dx, dy + other.dy}; }
    Offset operator-() const { return {-dx, -dy}; }
};

Offset Polar(CKepFloat angle, int32_t length) {
    const KSPolarCoord<int32_t> polar(angle, length);
    return {polar.GetDX(), polar.GetDY()};
}

FlaggedPoint Flagged(const KSPoint<int32_t>& centre, const Offset& offset, bool smooth) {
    return {(centre.GetX() + offset.dx) * 2 + (smooth ? 1 : 0), centre.GetY() + offset.dy};
}

} // namespace

GameAnimFootprint::GameAnimFootprint(const KSPoint<int32_t>& centre, CKepFloat facing, int32_t width,
                                     int32_t depth)
    : m_centre(centre), m_facing(facing), m_width(width), m_depth(depth) {}

std::vector<FlaggedPoint> GameAnimFootprint::Outline() const {
    const Offset front = Polar(m_facing, m_depth / 2);
    const Offset side = Polar(m_facing + CKepFloat::FromRaw(kQuarterTurn), m_width / 2);
    const Offset corners[] = {front + side, front + -side, -front + -side, -front + side, front + side};
    std::vector<FlaggedPoint> points;
    for (const Offset& corner : corners)
        points.push_back(Flagged(m_centre, corner, false));
    return points;
}

std::vector<FlaggedPoint> GameAnimFootprint::RangeOutline(int32_t distance) const {
    const CKepFloat across = m_facing + CKepFloat::FromRaw(kQuarterTurn);
    const Offset front = Polar(m_facing, m_depth / 2);
    const Offset side = Polar(across, m_width / 2);
    const Offset grownFront = Polar(m_facing, distance);
    const Offset grownSide = Polar(across, distance);
    // Walking round the rectangle: each side pushed out by the distance, then the rounded corner to
    // the next side.
    struct Side {
        Offset from;
        Offset to;
        Offset out;
    };
    const Side sides[] = {{front + side, front + -side, grownFront},
                          {front + -side, -front + -side, -grownSide},
                          {-front + -side, -front + side, -grownFront},
                          {-front + side, front + side, grownSide}};
    std::vector<FlaggedPoint> points;
    for (size_t i = 0; i < 4; ++i) {
        const Side& current = sides[i];
        const Side& next = sides[(i + 1) % 4];
        points.push_back(Flagged(m_centre, current.from + current.out, false));
        points.push_back(Flagged(m_centre, current.to + current.out, false));
        points.push_back(Flagged(m_centre, current.to + current.out + next.out, true));
    }
    points.push_back(points.front());
    return points;
}

std::vector<GameAnimFootprint::Range> GameAnimFootprint::PlacementRanges(const EstabForce* estab,
                                                                         int32_t cursor, int zoomShift) {
    std::vector<Range> ranges;
    if (estab == nullptr)
        return ranges;
    if (cursor == kBombardCursor) {
        const int32_t bombard = estab->GetFireValues(kDeployedRow).bombardRange;
        if (bombard != 0)
            ranges.push_back({bombard, KSColor(0, 0, 128)});
    } else if (cursor == kFireCursor) {
        const int32_t pixel = int32_t{1} << zoomShift;
        const int32_t second = estab->GetMaxRangeB(kDeployedRow);
        const int32_t first = estab->GetMaxRangeA(kDeployedRow);
        const int32_t maroon = second != 0 ? second : pixel;
        int32_t green = first != 0 ? first : pixel;
        if (green == maroon)
            green += pixel;
        ranges.push_back({maroon, KSColor(128, 0, 0)});
        ranges.push_back({green, KSColor(0, 128, 0)});
    }
    return ranges;
}

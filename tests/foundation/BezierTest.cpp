#include "foundation/Bezier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <vector>

void PrintTo(const Bezier::Point& point, std::ostream* stream) {
    *stream << "(" << point.x << ", " << point.y << ")";
}

namespace {

using BezierPoint = Bezier::Point;
using Points = std::vector<BezierPoint>;

struct Corner {
    int32_t x;
    int32_t y;
    bool curved;
};

Points Outline(std::initializer_list<Corner> corners) {
    Bezier bezier;
    for (const Corner& corner : corners)
        bezier.AddCorner({corner.x, corner.y}, corner.curved);
    bezier.Flush();
    return bezier.GetPoints();
}

// The quadratic arc from start through control to end at t = k/8. Its Bernstein weights are
// (8 - k)^2, 2k(8 - k) and k^2 over 64, so each coordinate is a weighted sum divided by 64,
// rounded down.
Points Arc(BezierPoint start, BezierPoint control, BezierPoint end) {
    Points arc;
    for (int64_t k = 0; k <= 8; ++k) {
        const int64_t a = (8 - k) * (8 - k);
        const int64_t b = 2 * k * (8 - k);
        const int64_t c = k * k;
        arc.push_back({static_cast<int32_t>((a * start.x + b * control.x + c * end.x) >> 6),
                       static_cast<int32_t>((a * start.y + b * control.y + c * end.y) >> 6)});
    }
    return arc;
}

Points Joined(std::initializer_list<Points> parts) {
    Points all;
    for (const Points& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(BezierTest, PlainCornersStayAsTheyAre) {
    EXPECT_EQ(Outline({{0, 0, false}, {10, 0, false}, {10, 10, false}}), (Points{{0, 0}, {10, 0}, {10, 10}}));
}

TEST(BezierTest, CurvedCornerBecomesAnArc) {
    const Points outline = Outline({{-3, 5, false}, {17, -11, true}, {40, 23, false}});
    const Points arc = Arc({-3, 5}, {17, -11}, {40, 23});
    EXPECT_EQ(outline, Joined({{{-3, 5}}, arc, {{40, 23}}}));
    // Halfway: (16 * -3 + 32 * 17 + 16 * 40) / 64 = 17.75 and (16 * 5 + 32 * -11 + 16 * 23) / 64 = 1.5.
    EXPECT_EQ(arc[4], (BezierPoint{17, 1}));
}

TEST(BezierTest, NeighbouringCurvedCornersMeetHalfway) {
    // The midpoint of (-10, 0) and (-10, -11) is (-10, -5): halves truncate towards zero.
    const Points outline = Outline({{0, 0, false}, {-10, 0, true}, {-10, -11, true}, {0, -10, false}});
    EXPECT_EQ(
        outline,
        Joined(
            {{{0, 0}}, Arc({0, 0}, {-10, 0}, {-10, -5}), Arc({-10, -5}, {-10, -11}, {0, -10}), {{0, -10}}}));
}

TEST(BezierTest, CurvedCornerOnAnEmptyOutlineOnlyAddsItsEnd) {
    EXPECT_EQ(Outline({{5, 5, true}, {20, 5, false}, {20, 20, false}}), (Points{{20, 5}, {20, 5}, {20, 20}}));
}

TEST(BezierTest, NearCornerPassesItsMarkToTheLastOne) {
    // (97, 103) lies within 3 of (100, 100): that corner takes the plain mark.
    EXPECT_EQ(Outline({{0, 0, false}, {100, 0, false}, {100, 100, true}, {97, 103, false}}),
              (Points{{0, 0}, {100, 0}, {100, 100}, {97, 103}}));

    // 4 apart is not near.
    EXPECT_EQ(Outline({{0, 0, false}, {100, 0, false}, {100, 100, true}, {96, 103, false}}),
              Joined({{{0, 0}, {100, 0}}, Arc({100, 0}, {100, 100}, {96, 103}), {{96, 103}}}));

    // With only two corners pending the mark stays.
    EXPECT_EQ(Outline({{0, 0, false}, {100, 0, true}, {101, 1, false}}),
              Joined({{{0, 0}}, Arc({0, 0}, {100, 0}, {101, 1}), {{101, 1}}}));
}

TEST(BezierTest, ScaledCornersShiftRight) {
    Bezier bezier;
    bezier.AddScaledCorner({-9, 17}, 2, false);
    bezier.AddScaledCorner({40, -40}, 2, false);
    bezier.Flush();
    EXPECT_EQ(bezier.GetPoints(), (Points{{-3, 4}, {10, -10}}));

    EXPECT_THROW(bezier.AddScaledCorner({1, 1}, 32, false), std::invalid_argument);
    EXPECT_THROW(bezier.AddScaledCorner({1, 1}, -1, false), std::invalid_argument);
}

// The map's vector drawing adds points at its zoom shift and segment ends as they are; a point
// that lands within 3 pixels of the last one passes its mark on after scaling.
TEST(BezierTest, PointsAreScaledBeforeTheyAreComparedAndSegmentsAreCornersAsGiven) {
    Bezier bezier;
    bezier.AddPoint({0, 0}, 2, false);
    bezier.AddPoint({400, 0}, 2, false);
    bezier.AddPoint({400, 400}, 2, true);
    bezier.AddPoint({388, 412}, 2, false);
    bezier.Flush();
    EXPECT_EQ(bezier.GetPoints(), (Points{{0, 0}, {100, 0}, {100, 100}, {97, 103}}));

    bezier.Clear();
    bezier.AddSegment({0, 0}, false);
    bezier.AddSegment({100, 0}, true);
    bezier.AddSegment({100, 100}, false);
    bezier.Flush();
    EXPECT_EQ(bezier.GetPoints(), Joined({{{0, 0}}, Arc({0, 0}, {100, 0}, {100, 100}), {{100, 100}}}));
}

TEST(BezierTest, OutlinesAccumulateUntilCleared) {
    Bezier bezier;
    bezier.Reserve(8);
    bezier.Flush();
    EXPECT_TRUE(bezier.GetPoints().empty());

    bezier.AddCorner({1, 2}, false);
    bezier.AddCorner({3, 4}, false);
    bezier.Flush();
    bezier.AddCorner({5, 6}, false);
    bezier.Flush();
    EXPECT_EQ(bezier.GetPoints(), (Points{{1, 2}, {3, 4}, {5, 6}}));

    bezier.AddCorner({7, 8}, false);
    bezier.Clear();
    bezier.Flush();
    EXPECT_TRUE(bezier.GetPoints().empty()) << "Clear drops pending corners too";
}

} // namespace

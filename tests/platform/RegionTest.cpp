/*
 * Checks region algebra against a brute-force answer worked out pixel by pixel, then checks the
 * HRGN functions by their return codes. Rectangles are half-open throughout, so right and bottom
 * lie outside. Small helpers build a region by repeated union and regroup its rectangles into
 * bands to check their form, while a plain point-in-rectangle test supplies the expected pixels.
 */
#include "platform/graphics/Region.h"
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using gdi::Region;

Region UnionOf(std::initializer_list<RECT> rects) {
    // Starts empty and adds one rectangle at a time, so the list order is the construction order.
    // The equality test uses this to reach one shape by another route.
    Region region;
    for (const RECT& rect : rects)
        region = Region::Combine(region, Region(rect), RGN_OR);
    return region;
}

bool In(int x, int y, std::initializer_list<RECT> rects) {
    for (const RECT& rect : rects) {
        // Overlapping rectangles need no special care, since the first hit already answers for the
        // whole union.
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
            return true;
    }
    return false;
}

bool Expected(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    default:
        // RGN_DIFF lands here, and so would any mode not listed above.
        return a && !b;
    }
}

struct Band {
    LONG top;
    LONG bottom;
    std::vector<std::pair<LONG, LONG>> spans;
};

std::vector<Band> BandsOf(const Region& region) {
    std::vector<Band> bands;
    for (const RECT& rect : region.Rects()) {
        // A change of top opens a new band, so this relies on Rects() listing a band's rectangles
        // together. Tops in the order 0, 4, 0 would give three bands, and ExpectBanded would then
        // reject the third.
        if (bands.empty() || bands.back().top != rect.top)
            bands.push_back(Band{rect.top, rect.bottom, {}});
        EXPECT_EQ(rect.bottom, bands.back().bottom) << "a band's rectangles share top and bottom";
        bands.back().spans.emplace_back(rect.left, rect.right);
    }
    return bands;
}

// The banded form: bands top to bottom without overlap, spans left to right without touching, and no
// two touching bands with the same spans.
void ExpectBanded(const Region& region) {
    const std::vector<Band> bands = BandsOf(region);
    for (size_t i = 0; i < bands.size(); ++i) {
        // The comparison is strict: spans 0-4 and 4-8 must already have been joined into 0-8.
        for (size_t k = 1; k < bands[i].spans.size(); ++k)
            EXPECT_GT(bands[i].spans[k].first, bands[i].spans[k - 1].second);
        if (i == 0)
            continue;
        EXPECT_GE(bands[i].top, bands[i - 1].bottom);
        // Equal spans are fine when a gap separates the bands, so they are compared only when one
        // starts where the other ends.
        if (bands[i].top == bands[i - 1].bottom) {
            EXPECT_NE(bands[i].spans, bands[i - 1].spans) << "bands at " << bands[i].top << " should be one";
        }
    }
}

TEST(RegionTest, CombinationsHoldExactlyTheRightPixels) {
    const std::initializer_list<RECT> first = {{0, 0, 10, 4}, {3, 2, 7, 12}, {12, 1, 15, 9}};
    const std::initializer_list<RECT> second = {{5, 0, 14, 3}, {1, 6, 13, 8}, {2, 10, 4, 14}};
    const Region a = UnionOf(first);
    const Region b = UnionOf(second);
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
        SCOPED_TRACE(mode);
        const Region result = Region::Combine(a, b, mode);
        ExpectBanded(result);
        // Starts inside out so that the first inside pixel replaces all four sides: pixel 5,0
        // gives 5,0,6,1.
        RECT bounds{100, 100, -100, -100};
        // The inputs cover x 0 to 14 and y 0 to 13, so the grid also visits pixels outside them on
        // every side.
        for (int y = -1; y < 16; ++y) {
            for (int x = -1; x < 17; ++x) {
                const bool inside = Expected(mode, In(x, y, first), In(x, y, second));
                ASSERT_EQ(result.Contains(x, y), inside) << x << "," << y;
                // The bounds are built from the expected pixels, not from the result; the + 1
                // makes right and bottom exclusive.
                if (inside)
                    bounds = RECT{std::min(bounds.left, x), std::min(bounds.top, y),
                                  std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1)};
            }
        }
        EXPECT_EQ(result.Bounds().left, bounds.left);
        EXPECT_EQ(result.Bounds().top, bounds.top);
        EXPECT_EQ(result.Bounds().right, bounds.right);
        EXPECT_EQ(result.Bounds().bottom, bounds.bottom);
        EXPECT_EQ(result.Type(), COMPLEXREGION);
    }
}

TEST(RegionTest, SamePixelsGiveEqualRegionsWhateverTheConstruction) {
    const Region whole(RECT{0, 0, 8, 6});
    // The upper pieces 0-4 and 4-8 join into span 0-8, which then matches the lower band and
    // merges with it at y 3, leaving one rectangle.
    const Region pieces = UnionOf({{0, 3, 8, 6}, {4, 0, 8, 3}, {0, 0, 4, 3}});
    EXPECT_TRUE(pieces == whole);
    EXPECT_EQ(pieces.Type(), SIMPLEREGION);
    const Region carved = Region::Combine(whole, Region(RECT{2, 2, 4, 4}), RGN_DIFF);
    // The patch covers the whole hole and overlaps the ring around it, so no trace of the cut may
    // remain.
    const Region refilled = Region::Combine(carved, Region(RECT{1, 1, 5, 5}), RGN_OR);
    EXPECT_TRUE(refilled == whole);
    EXPECT_TRUE(Region::Combine(whole, whole, RGN_XOR).IsEmpty());
    // Zero width makes a region empty even though its height is 4.
    EXPECT_EQ(Region(RECT{5, 5, 5, 9}).Type(), NULLREGION);
}

TEST(RegionTest, AnswersPointAndRectangleQueriesWithExclusiveEdges) {
    const Region region = UnionOf({{0, 0, 4, 4}, {6, 0, 8, 4}});
    EXPECT_TRUE(region.Contains(3, 3));
    EXPECT_FALSE(region.Contains(4, 0));
    EXPECT_FALSE(region.Contains(0, 4));
    EXPECT_TRUE(region.Contains(6, 0));
    // This rectangle fills the gap exactly. It lies within the region's bounds but shares no
    // pixel, so a bounds check alone would answer wrongly.
    EXPECT_FALSE(region.Intersects(RECT{4, 0, 6, 4}));
    EXPECT_TRUE(region.Intersects(RECT{5, 3, 7, 9}));
}

TEST(RegionFunctionTest, ManageRegionObjects) {
    HRGN region = CreateRectRgn(8, 6, 2, 1);
    RECT box;
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 6) << "corners are put in order";
    // The box 2,1,8,6 becomes 12,0,18,5, which the next queries probe at its left and right edges.
    EXPECT_EQ(OffsetRgn(region, 10, -1), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(region, 12, 0));
    EXPECT_FALSE(PtInRegion(region, 18, 0));
    const RECT touching{18, 0, 20, 5};
    EXPECT_FALSE(RectInRegion(region, &touching));
    EXPECT_EQ(OffsetRgn(region, 1 << 28, 0), ERROR);
    EXPECT_TRUE(PtInRegion(region, 12, 0)) << "a refused offset leaves the region alone";

    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetRgnBox(copy, &box), NULLREGION);
    // A null second source is accepted for RGN_COPY, while RGN_OR below refuses it.
    EXPECT_EQ(CombineRgn(copy, region, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(copy, region));
    HRGN hole = CreateRectRgn(13, 1, 14, 2);
    // The destination is also a source here, so the sources must be read before the result is
    // stored. Removing pixel 13,1 leaves a ring.
    EXPECT_EQ(CombineRgn(copy, copy, hole, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(EqualRgn(copy, region));
    EXPECT_EQ(CombineRgn(copy, copy, hole, 9), ERROR);
    EXPECT_EQ(CombineRgn(copy, copy, nullptr, RGN_OR), ERROR);

    // The handle value is used again below to show that a deleted region is refused, even for a
    // point it used to hold.
    DeleteObject(hole);
    EXPECT_EQ(CombineRgn(copy, copy, hole, RGN_OR), ERROR);
    EXPECT_FALSE(PtInRegion(hole, 13, 1));
    EXPECT_EQ(EqualRgn(copy, hole), ERROR);
    DeleteObject(copy);
    DeleteObject(region);
}

} // namespace

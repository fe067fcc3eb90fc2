/*
 * Checks that altitude codes lying in flat steps become slopes between contour levels, while flat
 * ground, plateau tops, water and the map's edge keep their altitude. A test fills a square grid
 * with one ground level, may raise a block in its middle or mark a river cell, runs the
 * interpolation and reads the altitudes back from the same cells. The grid therefore has to be
 * shaped before Interpolate, which overwrites the starting altitudes.
 */
#include "data/map/MapAltitudeInterpolation.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainCode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
// A square grid of altitude codes with a plateau in its middle.
class ContourGrid {
public:
    ContourGrid(int32_t size, int32_t ground) : m_size(size), m_codes(static_cast<size_t>(size * size)) {
        for (MapTerrainCode& code : m_codes)
            code.SetValue11(ground);
    }

    // Both ends are inclusive and serve rows and columns alike: Raise(10, 19, 10) lifts a block of
    // 10 by 10 cells. The range must lie within the grid, as At does not check it.
    void Raise(int32_t first, int32_t last, int32_t altitude) {
        for (int32_t row = first; row <= last; ++row)
            for (int32_t column = first; column <= last; ++column)
                At(column, row).SetValue11(altitude);
    }

    MapTerrainCode& At(int32_t column, int32_t row) {
        return m_codes[static_cast<size_t>(row * m_size + column)];
    }
    int32_t Altitude(int32_t column, int32_t row) { return At(column, row).GetValue11(); }

    void Interpolate(std::vector<int32_t> contours) {
        MapAltitudeInterpolation(m_codes, m_size, m_size, std::move(contours)).Run();
    }

    // The altitudes of a row, for messages.
    std::string Row(int32_t row) {
        // Each altitude is followed by a space, the last one too, so expected rows in the tests
        // end with a space.
        std::ostringstream text;
        for (int32_t column = 0; column < m_size; ++column)
            text << Altitude(column, row) << ' ';
        return text.str();
    }

private:
    int32_t m_size;
    std::vector<MapTerrainCode> m_codes;
};

TEST(AltitudeInterpolationTest, GroundAtOneLevelKeepsItsAltitude) {
    ContourGrid grid(7, 20);
    // The levels are out of order and lie above, at and below the ground, yet ground that meets no
    // other level must stay at 20.
    grid.Interpolate({30, 0, 20, 10});
    for (int32_t row = 0; row < 7; ++row)
        EXPECT_EQ(grid.Row(row), "20 20 20 20 20 20 20 ");
}

TEST(AltitudeInterpolationTest, TheGroundRisesTowardsTheContourAbove) {
    ContourGrid grid(30, 0);
    grid.Raise(10, 19, 10);
    grid.Interpolate({0, 10});
    const std::string middle = grid.Row(15);
    int32_t previous = 0;
    // Equal neighbours are allowed on the way up, since whole-number altitudes can repeat; only a
    // dip or a value above the contour fails.
    for (int32_t column = 0; column < 10; ++column) {
        const int32_t altitude = grid.Altitude(column, 15);
        EXPECT_GE(altitude, previous) << middle;
        EXPECT_LE(altitude, 10) << middle;
        previous = altitude;
    }
    EXPECT_EQ(grid.Altitude(0, 15), 0) << "the map's edge stays where it is";
    EXPECT_GT(grid.Altitude(5, 15), 0) << middle;
    EXPECT_LT(grid.Altitude(5, 15), 10) << middle;
    for (int32_t column = 10; column < 20; ++column)
        EXPECT_EQ(grid.Altitude(column, 15), 10) << "a flat top: " << middle;
}

TEST(AltitudeInterpolationTest, WaterHoldsItsAltitude) {
    ContourGrid dry(30, 0);
    dry.Raise(10, 19, 10);
    dry.Interpolate({0, 10});
    // The dry grid is the control: it proves that this cell would rise, so the 0 in the wet grid
    // can only come from the river.
    ASSERT_GT(dry.Altitude(6, 15), 0);
    ContourGrid wet(30, 0);
    wet.Raise(10, 19, 10);
    wet.At(6, 15).SetFeature(MapLayerID::kMajorRiver, 100);
    wet.Interpolate({0, 10});
    EXPECT_EQ(wet.Altitude(6, 15), 0) << wet.Row(15);
}

TEST(AltitudeInterpolationTest, WithoutContoursNothingChanges) {
    ContourGrid grid(5, 0);
    grid.Raise(1, 3, 40);
    grid.Interpolate({});
    EXPECT_EQ(grid.Row(2), "0 40 40 40 0 ");
}
// A single raised cell: its ring takes its levels from the neighbours in walk order (north first,
// clockwise), so the ring is lopsided where two neighbours are equally near, and each ring cell lies
// between its two levels by its two distances, rounded down.
TEST(AltitudeInterpolationTest, TiesGoToTheFirstNeighbourClockwiseFromNorth) {
    // The peak is at column 2, row 2, so its ring covers rows and columns 1 to 3 and the outermost
    // cells stay 0. The west cell gets 5, halfway from 0 to 10, but the east cell only 2, so a
    // change in the walk order shows up here.
    ContourGrid grid(5, 0);
    grid.Raise(2, 2, 10);
    grid.Interpolate({0, 10});
    EXPECT_EQ(grid.Row(0), "0 0 0 0 0 ");
    EXPECT_EQ(grid.Row(1), "0 3 2 2 0 ");
    EXPECT_EQ(grid.Row(2), "0 5 10 2 0 ");
    EXPECT_EQ(grid.Row(3), "0 3 5 3 0 ");
    EXPECT_EQ(grid.Row(4), "0 0 0 0 0 ");
}
} // namespace

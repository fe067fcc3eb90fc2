/*
 * Checks that remembered sight results follow the ground. One memo answers the same request before
 * and after an altitude changes, and each answer is compared with a fresh computation by the table
 * and with a value worked out by hand.
 */
#include "data/map/MapLayerID.h"
#include "data/route/MapSightMemo.h"
#include "data/route/MapSightRequest.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
constexpr int32_t kFullLight = 6;

// The fixture map (100-unit cells, flat at altitude 0) with a 10 m hill in cell 7 of row 4, in full
// light and clear weather.
class SightMemoTest : public ::testing::Test {
protected:
    SightMemoTest() {
        fixture.GetMap().SetVisibilityFactor(0, CKepFloat(1));
        SetAltitude(7, 4, 10);
    }

    void SetAltitude(int32_t column, int32_t row, int32_t metres) {
        // Cells are numbered row by row. Contour layers stand 10 m apart here, so 10 m is
        // kFirstContour + 1 and 20 m is kFirstContour + 2.
        table.SetCellFeature(row * TerrainFixtureMap::kColumns + column,
                             MapLayerID::kFirstContour + metres / 10, 100);
    }

    static MapSightRequest Request(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target) {
        MapSightRequest request;
        request.observer = observer;
        request.target = target;
        request.lightIndex = kFullLight;
        request.targetExposure = 1;
        request.sightClass = 1;
        request.targetFormation = 11;
        return request;
    }

    TerrainFixtureMap fixture;
    MapTerrainTable& table = fixture.GetTable();
    MapSightMemo memo;
};

TEST_F(SightMemoTest, ALookRememberedAgreesWithTheGroundAfterTheGroundChanges) {
    const MapSightRequest request = Request({50, 450}, {950, 450});
    const int32_t target = 0;
    const CKepFloat belowTheHill = memo.GetVisibility(table, &target, request, 0, 0);
    EXPECT_EQ(belowTheHill, table.ComputeLineOfSight(request, 0, 0));
    // 4096 stands for 1.0, so this is 4096 - 400 - 2457 = 1239.
    EXPECT_EQ(belowTheHill.GetRaw(), 4096 - 10 * 40 - 3 * 819) << "the line passes through the hill";

    // A target on a 20 m rise lifts the line over the hill.
    SetAltitude(9, 4, 20);
    // Same memo, target and request as before: an answer kept from the first look would still be
    // 1239 instead of 3696.
    const CKepFloat overTheHill = memo.GetVisibility(table, &target, request, 0, 0);
    EXPECT_EQ(overTheHill, table.ComputeLineOfSight(request, 0, 0));
    EXPECT_EQ(overTheHill.GetRaw(), 4096 - 10 * 40);
}
} // namespace

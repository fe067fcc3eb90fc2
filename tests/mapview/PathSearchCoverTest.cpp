// The weighted searches with cover blended into movement, on the sample map's terrain, against the
// independent Dijkstra of tests/fixtures/RouteReference.h: cover needs the terrain layers of a
// real map, which only the map display's rasteriser draws.
#include "data/map/Map.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/RouteReference.h"
#include "tools/sample/SampleMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {
// Serves both as the cell size of the terrain and as the step length of each request, so the two
// stay equal.
constexpr int32_t kCellSize = 400;

// Each random request is solved by the search under test and by the reference, and the two results
// are compared.
TEST(PathSearchCoverTest, CoveredSearchesOnTheSampleMapFindWhatDijkstraFinds) {
    CKepDatabase database;
    Map& map = *BuildSampleMap(database);
    ASSERT_TRUE(BuildSampleTerrain(map, kCellSize));
    MapTerrainTable& table = *map.GetTerrainTable();
    // The danger grid has its own cell size, separate from kCellSize, so its width is counted
    // separately and handed over with the data.
    const int32_t dangerCellSize = GetGridCellSize();
    const int32_t dangerWidth = MapTerrainTable::CountCells(map.GetSize().GetCX(), dangerCellSize);
    std::vector<uint16_t> danger(static_cast<size_t>(
        dangerWidth * MapTerrainTable::CountCells(map.GetSize().GetCY(), dangerCellSize)));
    // The fixed seed repeats the same requests on each run with the same library, so a failure can
    // be reproduced. Adding or removing a draw shifts the requests after it.
    std::mt19937 generator(1813);
    // About one cell in four gets 1200, the others 0.
    for (uint16_t& value : danger)
        value = std::uniform_int_distribution<int32_t>(0, 3)(generator) == 0 ? 1200 : 0;
    // The bounds are inclusive, so the size less one keeps points on the map.
    std::uniform_int_distribution<int32_t> x(0, map.GetSize().GetCX() - 1);
    std::uniform_int_distribution<int32_t> y(0, map.GetSize().GetCY() - 1);
    int32_t cases = 0;
    for (const int32_t movementClass : {1, 5})
        for (const int32_t movementKind : {0, 1, 2})
            for (const RouteSearchKind kind : {RouteSearchKind::kWeighted, RouteSearchKind::kExclusion})
                for (int32_t query = 0; query < 24; ++query) {
                    KSRouteInput request;
                    request.SetMovementTable(table.GetMovementTable(movementClass));
                    request.SetStepLength(kCellSize);
                    request.SetMap(&map);
                    request.SetOptionFlag(1);
                    request.SetOption1(movementKind);
                    request.SetStart({x(generator), y(generator)});
                    request.SetEnd({x(generator), y(generator)});
                    // Odd queries add danger, 12 of each 24; even ones leave it unset. The request
                    // gets a raw pointer, so the vector must not be resized meanwhile.
                    if (query % 2 == 1) {
                        request.SetOption3(danger.data());
                        request.SetOption4(dangerWidth);
                        request.SetDangerCellSize(dangerCellSize);
                        request.SetRate(2000, CKepFloat(1));
                    }
                    if (kind == RouteSearchKind::kExclusion)
                        request.SetPoints({{{x(generator), y(generator)}, 1500}});
                    SCOPED_TRACE(testing::Message() << "class " << movementClass << ", kind " << movementKind
                                                    << ", query " << query);
                    // An empty text means agreement; otherwise the returned text appears in the
                    // failure.
                    EXPECT_EQ(CompareWithReference(table, request, kind), "");
                    ++cases;
                }
    // 2 classes × 3 kinds × 2 searches × 24 queries = 288, which shows that no combination was
    // skipped.
    EXPECT_EQ(cases, 288);
}
} // namespace

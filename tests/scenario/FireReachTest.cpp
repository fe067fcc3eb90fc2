#include "scenario/forces/GridAreaAccumulator.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {
// An enemy force of the east side at a cell of the coarse grid, and the west side's picture of it.
class FireReachTest : public ::testing::Test, public IntelFixture {
protected:
    void SetUp() override { GetGround().GetMap().SetVisibilityFactor(0, CKepFloat(1)); }

    ScenIntelEnemyForce* EnemyAt(int32_t x, int32_t y, int16_t fire = 400) {
        return AddRecord(AddSideForce(Enemy(), AddFiringTemplate(fire, 300), CellCentre(x, y)));
    }
    uint16_t ReachA(int32_t x, int32_t y) { return OwnGrid().GetLayer13At(GridLoc(x, y)); }

    // The three reach layers after stamping the record alone on a cleared grid.
    std::vector<uint16_t> StampAlone(const ScenIntelEnemyForce& record) {
        OwnGrid().Clear();
        GridAreaAccumulator::Instance().Accumulate(OwnGrid(), record);
        std::vector<uint16_t> layers;
        const size_t cells = static_cast<size_t>(kGridCells * kGridCells);
        for (int32_t layer :
             {ScenSideIntel::kReachFireA, ScenSideIntel::kReachFireB, ScenSideIntel::kReachArmour})
            layers.insert(layers.end(), OwnGrid().GetLayer(layer), OwnGrid().GetLayer(layer) + cells);
        return layers;
    }
};

// Within the footprint the band-0 values go in unchanged; beyond it they fade with distance and
// range band, each at least 1 where the band has fire.
TEST_F(FireReachTest, TheFootprintTakesTheFullFireAndTheRingsBeyondLess) {
    Play();
    ScenIntelEnemyForce* record = EnemyAt(10, 10);
    ASSERT_EQ(ScenSideIntel::GetFootprintRadius(record->GetFootprintExtent()), 0);
    GridAreaAccumulator::Instance().Accumulate(OwnGrid(), *record);
    EXPECT_EQ(ReachA(10, 10), 400);
    EXPECT_EQ(OwnGrid().GetLayer14At(GridLoc(10, 10)), 200);
    EXPECT_EQ(OwnGrid().GetLayer15At(GridLoc(10, 10)), 300);
    EXPECT_GT(ReachA(11, 10), 0);
    EXPECT_LT(ReachA(11, 10), 400);
    EXPECT_GE(ReachA(11, 10), ReachA(14, 10));
    EXPECT_GT(ReachA(19, 10), 0);
    // 3000 m is the disc's edge; beyond it nothing arrives.
    EXPECT_GT(ReachA(10, 0), 0);
    EXPECT_EQ(ReachA(0, 0), 0);
}

// The same record stamps the same reach on every side of it on level ground; a hill two cells east
// hides the ground behind it, which the west side still reaches.
TEST_F(FireReachTest, AHillShadowsTheGroundBehindIt) {
    GetGround().RaiseCells(24, 0, 26, 59, 100);
    Play();
    GridAreaAccumulator::Instance().Accumulate(OwnGrid(), *EnemyAt(6, 10));
    EXPECT_GT(ReachA(8, 10), 0);
    EXPECT_EQ(ReachA(10, 10), 0);
    EXPECT_EQ(ReachA(12, 12), 0);
    EXPECT_GT(ReachA(2, 10), 0);
    EXPECT_GT(ReachA(6, 4), 0);
}

// Looking down from the edge of a plateau (grid rows 0 to 9) adds 1.2 times as much as along it;
// looking up at it, 0.8 times.
TEST_F(FireReachTest, HeightDifferencesWeighTheReach) {
    GetGround().RaiseCells(0, 0, 59, 29, 100);
    Play();
    GridAreaAccumulator::Instance().Accumulate(OwnGrid(), *EnemyAt(10, 9));
    const uint16_t level = ReachA(13, 9);
    const uint16_t down = ReachA(10, 12);
    OwnGrid().Clear();
    GridAreaAccumulator::Instance().Accumulate(OwnGrid(), *EnemyAt(10, 12));
    const uint16_t up = ReachA(10, 9);
    EXPECT_GT(down, level);
    EXPECT_LT(up, level);
    EXPECT_GT(up, 0);
}

TEST_F(FireReachTest, ARetreatingRecordReachesWithHalfItsFire) {
    Play();
    ScenIntelEnemyForce* record = EnemyAt(10, 10);
    record->SetRoutStatus(kRoutRetreating);
    GridAreaAccumulator::ThreatRows rows;
    GridAreaAccumulator::GetThreatRows(*record, rows);
    EXPECT_EQ(rows.fireA[0], 200);
    EXPECT_EQ(rows.armour, 150);
    GridAreaAccumulator::Instance().Accumulate(OwnGrid(), *record);
    EXPECT_EQ(ReachA(10, 10), 200);
}

// A stamp from the place where the record stamped before reuses what was worked out there; each
// change below alters the stamp, and the stamp after it must be the one worked out afresh.
TEST_F(FireReachTest, AStampFromAPlaceStampedBeforeFollowsEveryChangeOfTheRecord) {
    GetGround().RaiseCells(24, 0, 26, 59, 100);
    GetGround().RaiseCells(30, 30, 30, 30, 50);
    Play();
    ScenIntelEnemyForce* record = EnemyAt(10, 10);
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"moves to another cell", [&] { record->SetLocation(CellCentre(9, 10)); }},
        {"comes back", [&] { record->SetLocation(CellCentre(10, 10)); }},
        {"climbs a knoll in its own cell",
         [&] {
             record->SetLocation({3050, 3050});
         }},
        {"widens its footprint", [&] { record->SetFrontage(1500); }},
        {"falls back with half its fire", [&] { record->SetRoutStatus(kRoutRetreating); }},
        {"sees less far", [&] { GetGround().GetMap().SetVisibilityFactor(0, CKepFloat::FromRaw(2048)); }},
    };
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        const std::vector<uint16_t> before = StampAlone(*record);
        apply();
        const std::vector<uint16_t> remembered = StampAlone(*record);
        GridAreaAccumulator::Instance().ForgetPlans();
        EXPECT_EQ(remembered, StampAlone(*record));
        EXPECT_NE(remembered, before);
    }
}

} // namespace

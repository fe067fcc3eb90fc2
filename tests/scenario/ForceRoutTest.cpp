/*
 * Checks the movement of routing forces: when a rout times out, how incoming fire scores the eight
 * sectors around a force, and how the next fallback step is chosen. AddRouting builds a force in a
 * given rout state by moving the fixture's clock and then the force itself. The sector test reads
 * the scores directly, and the remaining tests call PrepareRoutMove and look at the fallback point
 * and rout start it leaves.
 */
#include "tests/fixtures/CombatFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"

namespace {
class ForceRoutTest : public CombatFixture {
protected:
    ScenRealForce* AddCompany(KSPoint<int32_t> at = {5000, 5000}) {
        return AddForce(AddTemplate(100), 100, nullptr, at);
    }

    // A routing force whose rout began so many minutes before now, and has gone so far east.
    ScenRealForce* AddRouting(int32_t status, int32_t minutesAgo, int32_t metres) {
        // The order matters: the start is marked while the force is still at x 5000 and the clock
        // reads 100 - minutesAgo. Only then do clock and force move on, so 31 minutes and 499
        // metres give a start at minute 69 and a present x of 5499.
        ScenRealForce* force = AddCompany();
        force->SetRoutStatus(status);
        fixture.SetNow(100 - minutesAgo);
        force->MarkRoutStart();
        fixture.SetNow(100);
        force->SetLocation({5000 + metres, 5000});
        return force;
    }
};
} // namespace

TEST_F(ForceRoutTest, AStalledRoutAndTheFirstHourOfRecoveryTimeOut) {
    struct Case {
        int32_t status;
        int32_t minutesAgo;
        int32_t metres;
        bool timedOut;
    };
    // Both routing limits are pinned from either side: a rout has stalled only after more than 30
    // minutes with less than 500 metres gained. Recovery works the other way round, timing out at
    // 59 minutes but no longer at 60.
    for (const Case& c : {Case{kRoutRouting, 30, 0, false}, Case{kRoutRouting, 31, 499, true},
                          Case{kRoutRouting, 31, 500, false}, Case{kRoutRoutRecovery, 59, 0, true},
                          Case{kRoutRoutRecovery, 60, 0, false}, Case{kRoutRetreating, 5, 0, false}}) {
        const ScenRealForce* force = AddRouting(c.status, c.minutesAgo, c.metres);
        EXPECT_EQ(force->CheckRoutTimeout(), c.timedOut)
            << c.status << " " << c.minutesAgo << " " << c.metres;
    }
}

TEST_F(ForceRoutTest, SectorsScoreTheFireFromAroundThem) {
    ScenRealForce* quiet = AddCompany();
    for (int32_t sector = 0; sector < 8; ++sector)
        EXPECT_EQ(quiet->GetRoutSectorScore(sector), CKepFloat(-4)) << sector;
    // 40 of fire from sector 7, added four at a time so that nothing spills.
    ScenRealForce* force = AddCompany();
    for (int32_t step = 0; step < 10; ++step)
        force->AddIncomingFireByDirection(7, 4);
    // Sector numbers wrap, so 0 and 6 are both neighbours of 7 and score 17, while 1 and 5, two
    // steps away, score -3. Sectors further off keep the -4 of a force under no fire.
    const std::array<int32_t, 8> expected{17, -3, -4, -4, -4, -3, 17, 40};
    for (int32_t sector = 0; sector < 8; ++sector)
        EXPECT_EQ(force->GetRoutSectorScore(sector), CKepFloat(expected[static_cast<size_t>(sector)]))
            << sector;
}

TEST_F(ForceRoutTest, ResetLeavesNoStartAndTheNextStepRenewsIt) {
    ScenRealForce* force = AddCompany();
    fixture.SetNow(10);
    force->MarkRoutStart();
    force->ResetRoutStart();
    EXPECT_EQ(force->GetRoutStartPoint(), kNullLocation);
    EXPECT_EQ(force->GetRoutStartTime(), KSDateTime::FromMinutes(0));
    fixture.SetNow(20);
    // No start is marked by hand after the reset, so the place and minute 20 read below can only
    // come from this call.
    EXPECT_TRUE(force->PrepareRoutMove());
    EXPECT_EQ(force->GetRoutStartPoint(), force->GetLocation());
    EXPECT_EQ(force->GetRoutStartTime(), ScenarioFixture::AtMinute(20));
    const KSSize<int32_t> step = force->GetFallbackPoint() - force->GetLocation();
    // The step is not exactly 150 long because the point is held in whole metres; the bounds leave
    // room for that.
    EXPECT_LE(step.GetLength(), 150);
    EXPECT_GE(step.GetLength(), 148);
    EXPECT_EQ(draws.GetCount(), 8);
}

TEST_F(ForceRoutTest, AForceWithoutATemplateOrSideFallsBackWhereItStands) {
    ScenRealForce* force = fixture.AddForce(nullptr, 10);
    force->SetLocation({300, 300});
    // Refusal still sets the fallback point, to the force's own place, so whoever reads it after a
    // false result gets no stale position.
    EXPECT_FALSE(force->PrepareRoutMove());
    EXPECT_EQ(force->GetFallbackPoint(), force->GetLocation());
}

// On the fixture map the river's cells are open to no force on foot: a force beside the river never
// steps into it.
TEST_F(ForceRoutTest, StepsIntoGroundTheForceCannotEnterAreBlocked) {
    // The terrain is declared before the scope that lends its map to the scenario, so it is
    // destroyed after it.
    const TerrainFixtureMap terrain;
    const ScopedScenarioMap inUse(fixture.GetRoot(), terrain.GetMap());
    ScenRealForce* force = AddCompany(TerrainFixtureMap::CellCentre(3, 1));
    // Choosing a step uses random draws, so one attempt could miss the river by luck; eight give a
    // wrong choice more chances to show.
    for (int32_t attempt = 0; attempt < 8; ++attempt) {
        force->PrepareRoutMove();
        EXPECT_LT(force->GetFallbackPoint().GetX(), 400) << force->GetFallbackPoint().GetY();
    }
}

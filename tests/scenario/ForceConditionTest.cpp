/*
 * Checks the arithmetic by which a force's condition changes: suppression, fatigue, breaking,
 * cover, steadiness and recovery times. The tests build a fresh force, set the state that matters
 * and compare one update or query with an exact figure. Raw(n) counts in steps of 1/4096, so
 * Raw(2048) is 0.5. Random draws are forced just before a roll, and the draw counter shows when a
 * result is reached without chance.
 */
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/CombatFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"

namespace {
class ForceConditionTest : public CombatFixture {
protected:
    ScenRealForce* AddCompany(int32_t men = 100) { return AddForce(AddTemplate(100), men); }

    // A force whose task has an event of the type.
    ScenRealForce* AddTasked(int32_t taskType, int32_t men = 100) {
        ScenRealForce* force = AddCompany(men);
        ScenTask* task = fixture.AddTask(taskType, force);
        force->SetCurrentTask(task);
        return force;
    }
};
} // namespace

TEST_F(ForceConditionTest, SuppressionWearsOffByTheRating) {
    ScenRealForce* force = AddCompany();
    force->SetCombatState(Raw(2048));
    force->UpdateSuppression(Raw(2048));
    // Rate 0.2 x 0.85 = 0.17: 0.5 falls to about 0.415.
    EXPECT_EQ(force->GetSuppression(), Raw(2048 - 348));
    // Raw(20) is about 0.005. The 0.17 rate alone would leave some 17 steps, so the expected zero
    // shows that a tiny remainder is cleared.
    force->SetCombatState(Raw(20));
    force->UpdateSuppression(Raw(2048));
    EXPECT_EQ(force->GetSuppression(), CKepFloat());
}

TEST_F(ForceConditionTest, FatigueRisesFasterOnLowSuppliesInClearDaylightAndRestsUnlessAssaulting) {
    auto* region = fixture.Add<ScenWeatherRegion>();
    fixture.GetRoot().SetWeatherRegion(region);
    ScenRealForce* force = AddCompany();
    force->SetBasicsLevel(Raw(819));
    force->UpdateFatigue(CKepFloat(1));
    // 9216 / 4096 = 2.25 points for an input of 1, with supplies at 819 / 4096, about 0.2.
    EXPECT_EQ(force->GetFatiguePoints(), Raw(9216));

    ScenRealForce* resting = AddTasked(kTaskHold);
    resting->SetFitness(CKepFloat(1));
    resting->SetBasicsLevel(CKepFloat(1));
    resting->SetFatiguePoints(CKepFloat(10));
    // A negative input rests the force: 5120 / 4096 = 1.25 points come off, so 10 falls to 8.75.
    resting->UpdateFatigue(CKepFloat(-1));
    EXPECT_EQ(resting->GetFatiguePoints(), CKepFloat(10) - Raw(5120));

    ScenRealForce* assaulting = AddTasked(kTaskAssault);
    assaulting->SetFatiguePoints(CKepFloat(10));
    assaulting->UpdateFatigue(CKepFloat(-1));
    EXPECT_EQ(assaulting->GetFatiguePoints(), CKepFloat(10));
}

TEST_F(ForceConditionTest, AForceInItsFirstHourOfRecoveryAlwaysHolds) {
    ScenRealForce* force = AddCompany();
    force->SetMorale(Raw(205));
    force->SetRoutStatus(kRoutRoutRecovery);
    force->MarkRoutStart();
    // Half an hour after the rout mark, so still inside the hour. The outcome must be settled
    // before any random number is taken.
    fixture.SetNow(30);
    for (int32_t draw = 0; draw < 5; ++draw)
        EXPECT_TRUE(force->CheckBreak());
    EXPECT_EQ(draws.GetCount(), 0);
}

TEST_F(ForceConditionTest, CoverOfTheDeploymentIsHeldToAThird) {
    ScenRealForce* force = AddCompany();
    struct Case {
        int32_t deployment;
        int32_t bonus;
    };
    // Without terrain the factor is 1.0, which adds nothing; none reaches the third.
    for (const Case& c : {Case{kDeploymentTakingCover, 0}, Case{kDeploymentDeployed, 410},
                          Case{kDeploymentDugIn, 614}, Case{kDeploymentFortified, 1024}}) {
        force->SetDeployment(c.deployment);
        EXPECT_EQ(force->GetCoverBonus(), Raw(c.bonus)) << c.deployment;
    }
}

// In ground whose factor is below 0.6 a Fortified force would gain more than a third.
TEST_F(ForceConditionTest, AFortifiedForceInPoorGroundGetsAThird) {
    const TerrainFixtureMap terrain;
    // Locals are destroyed in reverse order, so this scope ends before the terrain fixture whose
    // map it uses; keep the two in this order.
    const ScopedScenarioMap inUse(fixture.GetRoot(), terrain.GetMap());
    ScenRealForce* force = AddCompany();
    force->SetDeployment(kDeploymentFortified);
    force->SetLocation(TerrainFixtureMap::CellCentre(0, 0));
    const CKepFloat factor = terrain.GetTable().GetTerrainFactor(0, force->GetLocation(),
                                                                 kDeploymentFortified, force->GetFormation());
    // Guards the premise. Fortified alone gives 0.25, which leaves 0.08 before the limit; better
    // ground than 0.6 would not reach it.
    ASSERT_LT(factor, Raw(2458));
    // The limit is 0.33, not an exact third: 0.33 x 4096 rounds to 1352, while a third would be
    // 1365.
    EXPECT_EQ(force->GetCoverBonus(), Raw(1352));
}

// With training and experience 0.5 both factors are 1.0: a strike 12 minutes ago costs 0.05 of
// steadiness, one 8 minutes ago adds 0.05 and one 3 minutes ago 0.15.
TEST_F(ForceConditionTest, TheStrikeTermTurnsFromPenaltyToBonusAsTheStrikeGrowsRecent) {
    ScenRealForce* force = AddCompany();
    force->SetMorale(Raw(2048));
    fixture.SetNow(100);
    // Taken before any strike is stamped. Each pass overwrites the one stamp, so the three changes
    // do not accumulate.
    const CKepFloat calm = force->GetSteadiness();
    for (const auto& [minutesAgo, change] : {std::pair{12, -205}, std::pair{8, 205}, std::pair{3, 614}}) {
        force->SetTimeStamp(ScenRealForce::kLastStrike, ScenarioFixture::AtMinute(100 - minutesAgo));
        EXPECT_EQ(force->GetSteadiness() - calm, Raw(change)) << minutesAgo;
    }
}

TEST_F(ForceConditionTest, CasualtyShockRaisesTheBreakChanceAndAForceWithoutMenHasNoShock) {
    ScenRealForce* force = AddCompany(95);
    force->SetMorale(Raw(2048));
    const CKepFloat calm = force->GetBreakChance();
    // Written as a division and a product because 5 / 100 is rounded to a step of 1/4096 first, so
    // five times it is not exactly 0.25.
    force->AddRecentCasualties(5);
    // 5 of min(95 + 5, 100): 0.05 x 5.0.
    EXPECT_EQ(force->GetBreakChance(), calm + CKepFloat(5) * (CKepFloat(5) / CKepFloat(100)));
    ScenRealForce* empty = AddForce(AddTemplate(0), 0);
    empty->SetMorale(Raw(2048));
    empty->AddRecentCasualties(5);
    // With no men and no establishment there is nothing to measure the five casualties against.
    // Only the base chance remains: a tenth of what steadiness lacks to 1.0.
    EXPECT_EQ(empty->GetBreakChance(), (CKepFloat(1) - empty->GetSteadiness()) / CKepFloat(10));
}

TEST_F(ForceConditionTest, DurationsByMenAndRecentCasualties) {
    struct Case {
        int32_t men;
        int32_t recent;
        int32_t rest;
        int32_t reorg;
        int32_t strength;
        int32_t strength2;
    };
    // Rest and reorganisation follow the men, with a step between 150 and 151. Both strength times
    // start at 10 and 60 and grow with recent casualties: 15 in a force of 150 add 25 and 50
    // minutes. A force with no men left but 3 recent casualties gets the same 135 and 310 as the
    // one with 60.
    for (const Case& c :
         {Case{30, 0, 3, 10, 10, 60}, Case{150, 15, 7, 15, 35, 110}, Case{151, 0, 15, 25, 10, 60},
          Case{100, 60, 7, 15, 135, 310}, Case{0, 3, 3, 10, 135, 310}, Case{0, 0, 3, 10, 10, 60}}) {
        ScenRealForce* force = AddCompany(c.men);
        force->AddRecentCasualties(c.recent);
        EXPECT_EQ(force->GetRestDuration().GetMinutes(), c.rest) << c.men;
        EXPECT_EQ(force->GetReorgDuration().GetMinutes(), c.reorg) << c.men;
        EXPECT_EQ(force->GetStrengthDuration().GetMinutes(), c.strength) << c.men << " " << c.recent;
        EXPECT_EQ(force->GetStrengthDuration2().GetMinutes(), c.strength2) << c.men << " " << c.recent;
    }
}

TEST_F(ForceConditionTest, PinnedAndExhaustedTests) {
    ScenRealForce* force = AddCompany();
    force->SetCombatState(Raw(2048));
    // Suppression 0.5 at rating 0.5: pinned when the draw is at most 0.5.
    RandomDraws::SetNextDraw(2048);
    EXPECT_FALSE(force->RollChance(Raw(2048)));
    RandomDraws::SetNextDraw(2049);
    EXPECT_TRUE(force->RollChance(Raw(2048)));
    force->SetFatiguePoints(CKepFloat(750));
    draws.ResetCount();
    EXPECT_TRUE(force->RollRecovery(Raw(2048)));
    EXPECT_EQ(draws.GetCount(), 0);
    // Fatigue 0.8 at rating 0.5: exhausted when the draw is below 0.8.
    force->SetFatiguePoints(CKepFloat(800));
    // 0.8 x 4096 is 3276.8 and is cut to 3276, so 3275 is the highest draw that fails. Equality
    // passes here, whereas it fails in the pinned test above.
    RandomDraws::SetNextDraw(3275);
    EXPECT_FALSE(force->RollRecovery(Raw(2048)));
    RandomDraws::SetNextDraw(3276);
    EXPECT_TRUE(force->RollRecovery(Raw(2048)));
}

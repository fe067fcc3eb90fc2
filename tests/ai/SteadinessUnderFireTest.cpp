#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

namespace {
// The Axis's first company at (400, 500) is fired on while it holds a Defend task of middling
// aggression; the Coalition's first company is the enemy it may meet.
class SteadinessUnderFireTest : public ::testing::Test {
protected:
    SteadinessUnderFireTest() {
        fixture.SetNow(30);
        force->SetEstabForce(fixture.AddTemplate(figures));
        force->SetCount(figures.personnel);
        ScenMissionPlan* plan = fixture.AddOwnPlan(force, kTaskDefend, 600);
        task = fixture.AddCurrentTask(force, kTaskDefend, plan, 600);
        task->SetAggression(CKepFloat::FromRaw(2048));
        force->SetMorale(CKepFloat(1));
    }

    // The update under fire with the steadiness draw given; answers the draws made.
    int32_t UpdateWithDraw(int32_t raw) {
        RandomDraws draws;
        RandomDraws::SetNextDraw(raw);
        TaskDoctrine::ForTask(*task).Update(*task);
        return draws.GetCount();
    }

    // The enemy record, its company placed that far east of the force and looked for.
    ScenIntelEnemyForce* PlaceEnemyEastBy(int32_t distance) {
        enemy->SetLocation({force->GetLocation().GetX() + distance, force->GetLocation().GetY()});
        ScenIntelEnemyForce* record = fixture.AddKnownEnemy(fixture.Axis(), enemy);
        force->GetVisibleThreats().Update(3000);
        return record;
    }

    void MakeStatic() {
        figures.combatClass = kCombatStatic;
        force->GetEstabForce()->SetFigures(figures);
    }

    bool Defends() const { return fixture.QueuedFor<ScenDefendEvent>(force) != nullptr; }

    StaffFixture fixture;
    EstabForce::Figures figures;
    ScenRealForce* force = fixture.GetAxis().companies[0];
    ScenRealForce* enemy = fixture.GetCoalition().companies[0];
    ScenTask* task = nullptr;
};
} // namespace

// With full morale, no losses and no enemy on its cell the steadiness runs from 0.85 (draw 0) to
// 1.35, so the force stands: one defend event after the one steadiness draw.
TEST_F(SteadinessUnderFireTest, ASteadyForceStandsAndDefends) {
    for (const int32_t draw : {0, 4095}) {
        force->SetRoutStatus(kRoutNormal);
        EXPECT_EQ(UpdateWithDraw(draw), 1) << draw;
        EXPECT_EQ(force->GetRoutStatus(), kRoutNormal) << draw;
        EXPECT_TRUE(Defends()) << draw;
    }
}

// A force on a task of the lowest aggression band falls back at once, whatever its steadiness:
// no steadiness draw is made.
TEST_F(SteadinessUnderFireTest, ATimidTaskRetreatsAtOnce) {
    task->SetAggression(CKepFloat::FromRaw(614)); // 0.15
    UpdateWithDraw(0);
    EXPECT_TRUE(IsRetreatingStatus(force->GetRoutStatus()));
}

// Recent losses cut the steadiness: a loss ratio of 0.1 gives the factor 0.625 (0.75 x 0.625 +
// 0.1 = 0.569, shaken: the force falls back), a ratio of 0.2 quarters it (0.1875 + 0.1 = 0.2875,
// breaking: it routs).
TEST_F(SteadinessUnderFireTest, RecentLossesShakeTheForce) {
    const int32_t establishment = figures.personnel;
    force->SetCount(establishment);
    force->ApplyCasualties(establishment / 10);
    UpdateWithDraw(0);
    EXPECT_TRUE(IsRetreatingStatus(force->GetRoutStatus()));

    force->SetRoutStatus(kRoutNormal);
    force->SetCount(establishment);
    force->ApplyCasualties(establishment / 5);
    UpdateWithDraw(0);
    EXPECT_TRUE(IsRoutedStatus(force->GetRoutStatus()));
}

// A static force is never set Retreating or Routing: below steady it goes into Retreat Recovery
// when shaken and Rout Recovery when breaking, and defends.
TEST_F(SteadinessUnderFireTest, AStaticForceRecoversInPlace) {
    MakeStatic();
    struct Case {
        int32_t moraleRaw;
        int32_t status;
    };
    // Draw 0: steadiness = 0.75 x morale + 0.1.
    for (const Case& c : {Case{2048, kRoutRetreatRecovery}, Case{1024, kRoutRoutRecovery}}) {
        force->SetRoutStatus(kRoutNormal);
        force->SetMorale(CKepFloat::FromRaw(c.moraleRaw));
        UpdateWithDraw(0);
        EXPECT_EQ(force->GetRoutStatus(), c.status) << c.moraleRaw;
        EXPECT_TRUE(Defends()) << c.moraleRaw;
    }
}

// A Rout Recovery force between 0.1 and 0.3 that is not under fire pressure keeps defending.
TEST_F(SteadinessUnderFireTest, ARallyingForceNotPressedKeepsDefending) {
    force->SetRoutStatus(kRoutRoutRecovery);
    force->SetMorale(CKepFloat::FromRaw(1024)); // 0.75 x 0.25 + 0.1 = 0.2875
    UpdateWithDraw(0);
    EXPECT_EQ(force->GetRoutStatus(), kRoutRoutRecovery);
    EXPECT_TRUE(Defends());
}

// A routing force is caught only by an enemy nearer than both extents and 50 metres: at exactly
// that distance nothing happens and no draw is made; a metre nearer, the surrender share is drawn
// (and the surrender's own rounding draw follows).
TEST_F(SteadinessUnderFireTest, ARoutingForceIsCaughtOnlyInsideTheContactDistance) {
    force->SetRoutStatus(kRoutRouting);
    const int32_t contact = std::max(force->GetFootprintExtent(), 50) + enemy->GetFootprintExtent() + 50;
    PlaceEnemyEastBy(contact);
    RandomDraws draws;
    EXPECT_EQ(TaskDoctrine::CheckOverrun(*task), ScenRealForce::kSurrenderedPart);
    EXPECT_EQ(draws.GetCount(), 0);

    enemy->SetLocation({force->GetLocation().GetX() + contact - 1, force->GetLocation().GetY()});
    enemy->GetIntelRecord()->CopyFromRealForce();
    const int32_t men = force->GetCount();
    TaskDoctrine::CheckOverrun(*task);
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_LT(force->GetCount(), men);
}

// The surrender share: all of a force down to a handful of men (fewer than 15 and under 0.05 of its
// establishment), or without equipment, with no draw; otherwise a draw between the bounds, here
// those of a static force with the enemy on its cell (0.12 to 0.25) and a mobile one with no
// enemy near (0 to 0.02).
TEST_F(SteadinessUnderFireTest, TheSurrenderShareFollowsTheForcesPlight) {
    RandomDraws draws;
    force->SetCount(5);
    EXPECT_EQ(TaskDoctrine::RollSurrenderFraction(*force), CKepFloat(1));
    EXPECT_EQ(draws.GetCount(), 0);
    RandomDraws::SetNextDraw(2048);
    EXPECT_EQ(TaskDoctrine::RandomBetween(CKepFloat::FromRaw(492), CKepFloat::FromRaw(1024)).GetRaw(), 758);
    RandomDraws::SetNextDraw(4095);
    EXPECT_EQ(TaskDoctrine::RandomBetween(CKepFloat(), CKepFloat::FromRaw(82)).GetRaw(), 81);
    EXPECT_EQ(draws.GetCount(), 2);
}

// A force whose establishment counts nobody (no template) has a loss ratio without divisor: none
// without recent losses (steady at 0.85 with draw 0, it stands), the full ratio with them (0.2875:
// it routs).
TEST_F(SteadinessUnderFireTest, ALossRatioWithoutEstablishmentNeedsNoDivisor) {
    force->SetEstabForce(nullptr);
    UpdateWithDraw(0);
    EXPECT_EQ(force->GetRoutStatus(), kRoutNormal);
    force->ApplyCasualties(10);
    UpdateWithDraw(0);
    EXPECT_TRUE(IsRoutedStatus(force->GetRoutStatus()));
}

// A routing force hit in the last three minutes under fire pressure, whose fallback point lies in
// the direction of the heaviest incoming fire, always routs again (even on the highest draw); one
// whose flight leads the opposite way never does.
TEST_F(SteadinessUnderFireTest, FleeingIntoTheFireRoutsAgain) {
    force->SetRoutStatus(kRoutRouting);
    const KSPoint<int32_t> fallback{force->GetLocation().GetX() + 1000, force->GetLocation().GetY()};
    force->SetFallbackPoint(fallback);
    force->AddIncomingFireByDirection(force->GetDirectionOctantTo(fallback), 1000);
    force->SetLastFireTimeA();
    ASSERT_GT(force->GetFirePressure(), CKepFloat::FromRaw(205));
    RandomDraws draws;
    RandomDraws::SetNextDraw(4095);
    EXPECT_TRUE(TaskDoctrine::CheckRerout(*task));

    force->SetRoutStatus(kRoutRouting);
    force->SetFallbackPoint({force->GetLocation().GetX() - 1000, force->GetLocation().GetY()});
    RandomDraws::SetNextDraw(0);
    draws.ResetCount();
    EXPECT_FALSE(TaskDoctrine::CheckRerout(*task));
    EXPECT_EQ(draws.GetCount(), 1);
}

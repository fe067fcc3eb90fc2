#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>

namespace {
class SituationTest : public ::testing::Test {
protected:
    ScenRealForce* Guard(int32_t routStatus, int32_t reaction) {
        ScenRealForce* force = fixture.AddForce(fixture.AddTemplate({}), 100);
        force->SetRoutStatus(routStatus);
        force->SetReactionStatus(reaction);
        return force;
    }

    ScenarioFixture fixture;
    ScenForceSituation situation{*fixture.AddTask(kTaskAttack)};
};

// Four guards, one routing and one halted: (3.0 + 2.0) / 12.0.
TEST_F(SituationTest, TheDisorderRatioWeighsTheDisorderedGuards) {
    for (const auto& [rout, reaction] :
         {std::pair{kRoutRouting, kReactionNone}, std::pair{kRoutHalted, kReactionNone},
          std::pair{kRoutNormal, kReactionNone}, std::pair{kRoutNormal, kReactionResting}})
        situation.CountGuard(*Guard(rout, reaction));
    situation.FinishDisorder();
    EXPECT_EQ(situation.guardCount, 4);
    EXPECT_EQ(situation.disorderedCount, 2);
    EXPECT_EQ(situation.disorderRatio, CKepFloat::FromRaw(1706));
    EXPECT_EQ(situation.restingCount, 1);
}

// A withdrawing or bunkering guard is counted once; a retreating one may also be resting.
TEST_F(SituationTest, EachGuardIsClassedByTheFirstRuleThatApplies) {
    situation.CountGuard(*Guard(kRoutNormal, kReactionWithdrawing));
    situation.CountGuard(*Guard(kRoutHalted, kReactionBunkeringDown));
    situation.CountGuard(*Guard(kRoutRetreatRecovery, kReactionReorging));
    situation.CountGuard(*Guard(kRoutRoutRecovery, kReactionWithdrawing));
    situation.FinishDisorder();
    EXPECT_EQ(std::tuple(situation.withdrawingCount, situation.bunkeringCount, situation.haltedCount,
                         situation.retreatingCount, situation.routingCount, situation.reorgingCount,
                         situation.restingCount),
              std::tuple(1, 1, 0, 1, 1, 1, 0));
    // (2.75 + 2.25 + 2.5 + 3.0) / 12.0, held at 1.0 at most.
    EXPECT_EQ(situation.disorderRatio, CKepFloat::FromRaw(3584));
}

TEST_F(SituationTest, AResetKeepsTheTaskAndTheMinute) {
    situation.SetComputedAt(ScenarioFixture::AtMinute(5));
    situation.groupUnderFireB = true;
    situation.groupTakingLosses = true;
    EXPECT_TRUE(situation.IsInContactHere());
    situation.Reset();
    EXPECT_FALSE(situation.IsNearContactHere());
    EXPECT_TRUE(situation.subjectMovedRecently);
    EXPECT_EQ(situation.forceRating, CKepFloat::FromRaw(2048));
    EXPECT_EQ(situation.GetComputedAt(), ScenarioFixture::AtMinute(5));
    EXPECT_EQ(situation.latestAttackEnd, ScenarioFixture::AtMinute(-1));
}

// Contact at the objective is the subject's: any of its three fire tests passed, and it losing men or
// strong enough to answer. The group's own contact does not count, and at two to one either
// contact alone presses the group.
TEST_F(SituationTest, ContactAtTheObjectiveIsTheSubjectsUnderFireAndStrength) {
    struct Case {
        bool ScenSituationAnswers::*fire;
        bool ScenSituationAnswers::*strength;
        bool contact;
    };
    using A = ScenSituationAnswers;
    for (const Case& c :
         {Case{&A::subjectUnderFireA, &A::subjectTakingLosses, true},
          Case{&A::subjectUnderFireB, &A::subjectHasCombatPower, true},
          Case{&A::subjectUnderFireC, &A::subjectTakingLosses, true},
          Case{&A::subjectUnderFireA, nullptr, false}, Case{nullptr, &A::subjectHasCombatPower, false},
          Case{&A::groupUnderFireA, &A::groupTakingLosses, false}}) {
        situation.Reset();
        situation.forceRatioA = CKepFloat(2);
        if (c.fire)
            situation.*c.fire = true;
        if (c.strength)
            situation.*c.strength = true;
        EXPECT_EQ(situation.IsInContactAtObjective(), c.contact);
        EXPECT_EQ(situation.IsPressed(), c.contact || situation.IsInContactHere());
    }
}

// A subject struck this minute under heavy air attack passes its fire tests; two men lost count as
// losses from a strength of 199 (2 / 199 is 41 in 20.12), not from 200 (40).
TEST_F(SituationTest, ContactAtTheObjectiveNeedsTheSubjectsLossesAtTheExactShare) {
    fixture.SetNow(10);
    for (const auto& [strength, contact] : {std::pair{199, true}, std::pair{200, false}}) {
        ScenRealForce* force = fixture.AddForce(fixture.AddTemplate({}), strength);
        force->SetTimeStamp(ScenRealForce::kLastStrike, ScenarioFixture::AtMinute(10));
        force->AddAirAttackCount(200);
        force->AddRecentCasualties(2);
        ScenForceSituation record(*fixture.AddTask(kTaskHold, force));
        record.Update();
        EXPECT_TRUE(record.subjectUnderFireC) << strength;
        EXPECT_FALSE(record.subjectHasCombatPower) << strength;
        EXPECT_EQ(record.IsInContactAtObjective(), contact) << strength;
    }
}

// 1 of 50 is no loss (fewer than two men); 3 of 100 is. No men: neither test passes.
TEST(SituationTestsTest, LossesAndCombatPowerNeedEnoughOfBoth) {
    EXPECT_FALSE(ScenForceSituation::IsTakingLosses(CKepFloat(1), 50));
    EXPECT_TRUE(ScenForceSituation::IsTakingLosses(CKepFloat(3), 100));
    EXPECT_FALSE(ScenForceSituation::IsTakingLosses(CKepFloat(3), 0));
    EXPECT_TRUE(ScenForceSituation::HasCombatPower(6, 100));
    EXPECT_FALSE(ScenForceSituation::HasCombatPower(5, 10));
    EXPECT_FALSE(ScenForceSituation::HasCombatPower(50, 0));
}

// A pressure of 0.05 gives a chance of 1.0; under an assault 0.75, so some draws fail.
TEST(SituationTestsTest, APressureOfOneTwentiethAlwaysPassesButNotUnderAnAssault) {
    KSRandom::Seed(3);
    int32_t assaultPasses = 0;
    for (int32_t draw = 0; draw < 400; ++draw) {
        ASSERT_TRUE(ScenForceSituation::TestFirePressure(CKepFloat::FromRaw(205), false));
        assaultPasses += ScenForceSituation::TestFirePressure(CKepFloat::FromRaw(205), true) ? 1 : 0;
    }
    EXPECT_GT(assaultPasses, 250);
    EXPECT_LT(assaultPasses, 350);
}

TEST_F(SituationTest, IndirectFireCountsForOneMinuteAndNotFromTheFuture) {
    ScenRealForce* force = Guard(kRoutNormal, kReactionNone);
    EXPECT_FALSE(WasRecentlyUnderIndirectFire(*force));
    force->SetTimeStamp(ScenRealForce::kLastFireA, ScenarioFixture::AtMinute(0));
    EXPECT_FALSE(WasRecentlyUnderIndirectFire(*force));
    force->SetTimeStamp(ScenRealForce::kLastBombard, ScenarioFixture::AtMinute(-1));
    EXPECT_TRUE(WasRecentlyUnderIndirectFire(*force));
    force->SetTimeStamp(ScenRealForce::kLastStrike, ScenarioFixture::AtMinute(3));
    EXPECT_FALSE(WasRecentlyUnderIndirectFire(*force));
}

// Two levels up the chain a unit weighs from 0.2 (the cap of 0.8 lost) to 0.7, by its commander's
// rating turned round on one draw in two.
TEST_F(SituationTest, SupportWeightsFallWithTheChainOfCommand) {
    ScenRealForce* unit = Guard(kRoutNormal, kReactionNone);
    auto* commander = fixture.Add<ScenCommander>();
    commander->SetRating5(CKepFloat(1));
    unit->SetCommander(commander);
    EXPECT_EQ(GetSupportWeight(*unit, 0), CKepFloat(1));
    std::set<int32_t> weights;
    KSRandom::Seed(5);
    for (int32_t draw = 0; draw < 40; ++draw)
        weights.insert(GetSupportWeight(*unit, 2).GetRaw());
    EXPECT_EQ(weights, (std::set<int32_t>{819, 2867}));
}
// The subject moved recently within five minutes counted from the next minute, never from the
// future; its template is of a support class; every answer starts afresh.
TEST_F(SituationTest, AnUpdateStartsAfreshAndReadsTheSubject) {
    EstabForce::Figures figures;
    figures.combatClass = kCombatSupport;
    ScenRealForce* force = fixture.AddForce(fixture.AddTemplate(figures), 100);
    ScenTask* task = fixture.AddTask(kTaskHold, force);
    ASSERT_EQ(task->GetForceGroup()->GetSubject(), force);
    ScenForceSituation record(*task);
    fixture.GetRoot().SetCurrentTime(ScenarioFixture::AtMinute(10));
    for (const auto& [moved, recently] : {std::pair{6, true}, std::pair{5, false}, std::pair{13, false}}) {
        record.groupUnderFireA = true;
        force->SetTimeStamp(ScenRealForce::kLastMove, ScenarioFixture::AtMinute(moved));
        record.Update();
        EXPECT_EQ(record.subjectMovedRecently, recently) << moved;
        EXPECT_FALSE(record.groupUnderFireA);
        EXPECT_TRUE(record.subjectIsSupportClass);
        EXPECT_FALSE(record.attackUnderway);
    }
}

// A battalion holding with two companies: the first attacks under its own mission; the second holds,
// and under its mission a platoon probes. The attacking company is counted, the probing platoon
// only listed; the latest mission end is the platoon's. Before the start nobody attacks or reacts.
TEST_F(SituationTest, AttackersAndReactingUnitsAreFoundUnderTheSubUnitsMissions) {
    ScenRealForce* battalion = fixture.AddForce(fixture.AddTemplate({}), 300);
    ScenRealForce* attacking = fixture.AddForceUnder(battalion, nullptr);
    ScenRealForce* holding = fixture.AddForceUnder(battalion, nullptr);
    ScenRealForce* probing = fixture.AddForceUnder(holding, nullptr);
    ScenTask* task = fixture.AddTask(kTaskHold, battalion);
    task->SetForceGroup(fixture.AddWholeGroup(battalion));
    const auto giveMission = [&](ScenRealForce* force, int32_t type, int32_t endMinute) {
        ScenMissionPlan* plan = fixture.AddMissionPlan(-1, type);
        plan->GetMissionTask()->SetEndMinutes(ScenarioFixture::AtMinute(endMinute));
        plan->GetMissionTask()->SetForceGroup(fixture.AddWholeGroup(force));
        ScenTask* current = fixture.AddTask(type, force);
        current->SetForceGroup(fixture.AddWholeGroup(force));
        current->SetMissionPlan(plan);
        force->SetCurrentTask(current);
    };
    giveMission(attacking, kTaskAttack, 50);
    giveMission(holding, kTaskHold, 90);
    giveMission(probing, kTaskProbe, 80);
    ScenForceSituation record(*task);

    fixture.SetNow(-1);
    probing->SetRoutStatus(kRoutRouting);
    record.Update();
    EXPECT_FALSE(record.attackUnderway);
    EXPECT_TRUE(record.attackers.empty());
    EXPECT_FALSE(record.unitReacting);

    fixture.SetNow(10);
    record.Update();
    EXPECT_TRUE(record.attackUnderway);
    EXPECT_EQ(record.attackerCount, 1);
    ASSERT_EQ(record.attackers.size(), 2U);
    EXPECT_EQ(record.attackers[0].Get(), attacking);
    EXPECT_EQ(record.attackers[1].Get(), probing);
    EXPECT_EQ(record.latestAttackEnd, ScenarioFixture::AtMinute(80));
    // The routing platoon reacts within the holding company's group, which is no attacker.
    EXPECT_TRUE(record.unitReacting);
    EXPECT_FALSE(record.attackerReacting);

    probing->SetRoutStatus(kRoutNormal);
    record.Update();
    EXPECT_FALSE(record.unitReacting);
    attacking->SetReactionStatus(kReactionBunkeringDown);
    record.Update();
    EXPECT_TRUE(record.unitReacting);
    EXPECT_TRUE(record.attackerReacting);
}

// The update counts the guards of the task's formation, the in-situ guard the last of them; the
// fillers and a sub-group without a subject are left out: (2.0 + 3.0) / 6.0.
TEST_F(SituationTest, TheUpdateCountsTheGuardsOfTheTasksFormation) {
    ScenTask* task = fixture.AddTask(kTaskHold, fixture.AddForce(fixture.AddTemplate({}), 100));
    auto* formation = fixture.Add<ScenForceFormation>();
    task->SetFormation(formation);
    const auto addSubGroup = [&](int32_t role, ScenRealForce* subject) {
        auto* subGroup = fixture.Add<ScenFormationSubGroup>();
        subGroup->SetRole(role);
        if (subject)
            subGroup->SetForceAlone(subject);
        formation->AddSubGroup(subGroup);
    };
    addSubGroup(kRoleInSituGuard, Guard(kRoutRouting, kReactionNone));
    addSubGroup(kRoleRightGuard, Guard(kRoutHalted, kReactionNone));
    addSubGroup(kRoleLineFiller, Guard(kRoutRouting, kReactionNone));
    addSubGroup(kRoleInSituFiller, Guard(kRoutHalted, kReactionWithdrawing));
    addSubGroup(kRoleAdvanceGuard, nullptr);
    ScenForceSituation record(*task);
    record.Update();
    EXPECT_EQ(std::tuple(record.guardCount, record.disorderedCount, record.routingCount, record.haltedCount,
                         record.withdrawingCount),
              std::tuple(2, 2, 1, 1, 0));
    EXPECT_EQ(record.disorderRatio, CKepFloat::FromRaw(3413));
}

// The task keeps one record: worked out on first use, kept within the minute, worked out again
// when forced or a minute on.
TEST_F(SituationTest, TheTaskWorksItsSituationOutOnceAMinute) {
    ScenTask* task = fixture.AddTask(kTaskHold, fixture.AddForce(fixture.AddTemplate({}), 100));
    fixture.GetRoot().SetCurrentTime(ScenarioFixture::AtMinute(10));
    ScenForceSituation& record = task->GetSituation(false);
    EXPECT_EQ(record.GetComputedAt(), ScenarioFixture::AtMinute(10));
    record.groupUnderFireA = true;
    EXPECT_TRUE(task->GetSituation(false).groupUnderFireA);
    EXPECT_EQ(&task->GetSituation(false), &record);
    EXPECT_FALSE(task->GetSituation(true).groupUnderFireA);
    record.groupUnderFireA = true;
    fixture.GetRoot().SetCurrentTime(ScenarioFixture::AtMinute(11));
    EXPECT_FALSE(task->GetSituation(false).groupUnderFireA);
    EXPECT_EQ(record.GetComputedAt(), ScenarioFixture::AtMinute(11));
}
} // namespace

#include "ai/planning/FormationWeights.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"

#include <gtest/gtest.h>

namespace {
// A headquarters over one company of the given men and template, scored against one slot that
// stands on the company and shares out key 0 only.
class SubForceGroupTest : public ::testing::Test {
protected:
    SubForceGroupTest() {
        head = battalion.AddUnit(nullptr, battalion.headquarters, FormationBattalion::kCentre);
    }

    ScenSubForceGroup& AddCompany(int32_t men, int32_t combatClass = kCombatLine) {
        ScenRealForce* company = battalion.AddUnit(head, battalion.AddTemplate(combatClass, men), {300, 300});
        task = battalion.AddFormationTask(head, kFormationLine, kTaskDefend);
        BuildSubForceGroups(*task->GetForceGroup(), subs);
        slot.parent = &record;
        slot.point = company->GetLocation();
        slots = {slot};
        return *subs.back();
    }

    CKepFloat Score(ScenSubForceGroup& sub) {
        sub.ScoreAllSlots(slots, 1000, *task);
        return sub.GetSlotScore(&slots.front());
    }

    FormationBattalion battalion;
    ScenRealForce* head = nullptr;
    ScenTask* task = nullptr;
    SubForceGroups subs;
    FormationWeights record;
    FormationWeights slot;
    ScenForceFormation::Slots slots;
};
} // namespace

TEST_F(SubForceGroupTest, EachDirectSubUnitMakesOneSubForceGroup) {
    AddCompany(100);
    ASSERT_EQ(subs.size(), 1U);
    EXPECT_EQ(subs.front()->GetMeasure(0), 100);
    EXPECT_EQ(subs.front()->GetMeasure(7), 0);
    record.InitFromGroup(task->GetForceGroup());
    EXPECT_EQ(record.GetWeight(0), 150) << "the group record counts the headquarters too";
    ScenTask* alone = battalion.AddFormationTask(battalion.AddUnit(nullptr, battalion.lineCompany, {1, 1}),
                                                 kFormationLine, kTaskDefend);
    BuildSubForceGroups(*alone->GetForceGroup(), subs);
    EXPECT_TRUE(subs.empty());
}

// Key 0 wants 100 of 400 men (share 0.25, evaluation 1 + 878 / 146) and gets 60: |60 - 100| x 7.01
// = 280, over 100 = 11468; at distance 0 the score is 11468 / (7 + 4.0).
TEST_F(SubForceGroupTest, AScoreAtTheSlotsPointWeighsTheKeysAlone) {
    ScenSubForceGroup& sub = AddCompany(60);
    record.measures[0].value = 400;
    slots.front().SetProportions({1024, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(slots.front().Evaluate(0).GetRaw(), 28728);
    EXPECT_EQ(Score(sub).GetRaw(), 1042);
    slots.front().roleId = kRoleRearGuard;
    EXPECT_EQ(Score(sub).GetRaw(), 11468 * 4096 / (8 * 4096));
}

// A base unit's 60 men count as 30: |30 - 100| x 7.01 = 490, over 100, over 11.
TEST_F(SubForceGroupTest, ABaseHeadCountsHalf) {
    ScenSubForceGroup& sub = AddCompany(60, kCombatBase);
    record.measures[0].value = 400;
    slots.front().SetProportions({1024, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Score(sub).GetRaw(), (490 * 4096 / 100) * 4096 / (11 * 4096));
}

// Wanting nothing of key 0, the slot compares the 60 men with its fair share of the group (400 x
// 1/2 = 200): 60 x 2.0 / 200 = 2457, over 11; a group of one man gives a share below 1 and 0.
TEST_F(SubForceGroupTest, AKeyWantedByNoOneIsMeasuredAgainstAFairShare) {
    ScenSubForceGroup& sub = AddCompany(60);
    slots.front().SetProportions({0, 1024, 1024, 1024, 1024, 1024, 1024});
    record.measures[0].value = 400;
    EXPECT_EQ(Score(sub).GetRaw(), 2457 * 4096 / (11 * 4096));
    record.measures[0].value = 1;
    EXPECT_EQ(Score(sub).GetRaw(), 0);
}

// Holding 60 of the 100 men it wants, the slot gets better with 30 more and worse with 150.
TEST_F(SubForceGroupTest, ASlotRefusesWhatWouldWorsenItsFit) {
    battalion.AddUnit(head, battalion.AddTemplate(kCombatLine, 30), {300, 300});
    battalion.AddUnit(head, battalion.AddTemplate(kCombatLine, 150), {300, 300});
    AddCompany(60);
    ASSERT_EQ(subs.size(), 3U);
    record.measures[0].value = 400;
    FormationWeights& target = slots.front();
    target.SetProportions({1024, 0, 0, 0, 0, 0, 0});
    target.group = task->GetFormation()->NewSubGroup(*task, kRoleAdvanceGuard);
    target.group->Merge(*subs[2]);
    target.measures[0].value = 60;
    EXPECT_FALSE(subs[0]->WouldWorsenSlot(slots, 1000, target));
    EXPECT_TRUE(subs[1]->WouldWorsenSlot(slots, 1000, target));
}

// The distance to the slot counts against the main extent; an extent of 0 counts as 1 metre.
TEST_F(SubForceGroupTest, DistanceWeighsAgainstTheMainExtent) {
    ScenSubForceGroup& sub = AddCompany(60);
    record.measures[0].value = 400;
    slots.front().SetProportions({1024, 0, 0, 0, 0, 0, 0});
    slots.front().point = {300, 200};
    const auto scoreAt = [&](int32_t extent) {
        sub.ScoreAllSlots(slots, extent, *task);
        return sub.GetSlotScore(&slots.front()).GetRaw();
    };
    // (11468 + 4.0 x 100 / 1000) / 11.
    EXPECT_EQ(scoreAt(1000), (11468 + 4 * 409) / 11);
    EXPECT_EQ(scoreAt(0), scoreAt(1));
    EXPECT_EQ(scoreAt(0), (11468 + 4 * 100 * 4096) / 11);
}

#include "ai/planning/TaskAllocation.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "ai/planning/SubUnitAllocation.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {
// Close-range fire of each armed unit: 100 at 0 m against personnel.
constexpr int16_t kFire = 100;

// The Axis headquarters of the staff fixture with its three companies and battery armed, the
// battery as artillery, and the records that the sub-units are shared out to.
// On open ground, where the missions' moves find their routes.
class TaskAllocationTest : public StaffTest {
protected:
    TaskAllocationTest() : StaffTest(StaffFixture::Ground::Open) {
        Arm(axis.hq, kCombatHQ);
        for (ScenRealForce* company : axis.companies)
            Arm(company, kCombatLine);
        Arm(axis.battery, kCombatSupport, kBranchArtillery);
        whole.InitFromGroup(fixture.AddWholeGroup(axis.hq));
    }

    void Arm(ScenRealForce* force, int32_t combatClass, int32_t branch = kBranchInfantry,
             bool everyRange = false) {
        EstabForce::Figures figures;
        figures.combatClass = combatClass;
        figures.branch = branch;
        figures.personnel = force->GetCount();
        EstabForce* estab = fixture.AddTemplate(figures);
        EstabFireValueRow fire;
        fire.soft[0] = kFire;
        if (everyRange)
            fire.soft.fill(kFire);
        estab->SetFireValues(1, fire);
        force->SetEstabForce(estab);
        force->SetCount(figures.personnel);
    }

    // A record for a new task of the type at the point, with an empty group.
    TaskAllocation& AddRecord(int32_t taskType, const KSPoint<int32_t>& at, CKepFloat weight = CKepFloat(1)) {
        auto& record = *owned.emplace_back(std::make_unique<TaskAllocation>());
        ScenTask* task = fixture.AddTask(taskType, axis.hq);
        task->GetForceGroup()->Clear();
        task->SetLocation(at);
        record.task = task;
        record.group = task->GetForceGroup();
        record.location = at;
        record.weight = weight;
        records.push_back(&record);
        return record;
    }

    // Two Hold missions of the headquarters, of equal worth, at either end of its line.
    std::pair<ScenMissionPlan*, ScenMissionPlan*> AddNorthAndSouthMissions() {
        ScenMissionPlan* north = AddOwnPlan(axis.hq, kTaskHold, 0, 600, ScenMissionPlan::kCurrent);
        ScenMissionPlan* south = AddOwnPlan(axis.hq, kTaskHold, 0, 600, ScenMissionPlan::kCurrent);
        north->GetObjectiveTask()->SetLocation({400, 500});
        south->GetObjectiveTask()->SetLocation({400, 1500});
        whole.group->CopyTo(*OpPlanOf(axis.hq).GetForceGroup());
        return {north, south};
    }

    // The order to gather where it stands that an arrival is given beside its superior's mission.
    static CPtr<ScenTask> HoldBeside(ScenMissionPlan* mission, ScenRealForce* arrival) {
        const CPtr<ScenTask> holding =
            StaffFixture::AddPlanTask(mission, arrival, kTaskMove, arrival->GetLocation(), 0, 600);
        mission->AddSecondaryTask(holding);
        return holding;
    }

    // Shares by weight, the whole group's strength allotted by share, and every sub-force group
    // scored.
    void Prepare() {
        CKepFloat sum;
        for (const TaskAllocation* record : records)
            sum += record->weight;
        for (TaskAllocation* record : records) {
            record->share = record->weight / sum;
            record->allottedStrength = record->share * whole.strength;
        }
        BuildSubForceGroups(*whole.group, subs);
        for (const CPtr<ScenSubForceGroup>& sub : subs)
            ScoreSubForceGroups(*sub, records);
    }

    ScenSubForceGroup& SubOf(const ScenRealForce* head) {
        for (const CPtr<ScenSubForceGroup>& sub : subs)
            if (sub->GetSubject() == head)
                return *sub;
        throw std::logic_error("no sub-force group for the force");
    }

    static ScenSubForceGroup::AllocationScore& ScoreFor(ScenSubForceGroup& sub,
                                                        const TaskAllocation& record) {
        for (ScenSubForceGroup::AllocationScore& score : sub.GetAllocationScores())
            if (score.allocation == &record)
                return score;
        throw std::logic_error("record not scored");
    }

    TaskAllocation whole;
    std::vector<std::unique_ptr<TaskAllocation>> owned;
    TaskAllocations records;
    SubForceGroups subs;
};
} // namespace

TEST_F(TaskAllocationTest, EachTaskTypeAsksForItsForceRatio) {
    struct Case {
        int32_t type;
        int32_t free;
        int32_t held;
    };
    const std::array<Case, 12> cases{{{kTaskMove, 3072, 3072},
                                      {kTaskProbe, 1352, 1352},
                                      {kTaskAssault, 819, 819},
                                      {kTaskDefend, 819, 6144},
                                      {kTaskConstructBridge, 819, 6144},
                                      {kTaskFire, 2048, 2048},
                                      {kTaskDenyBridge, 410, 6144},
                                      {kTaskWithdraw, 0, 6144},
                                      {kTaskRest, 2048, 999 * 4096},
                                      {kTaskHold, 0, 0},
                                      {kTaskDummyPursue, 0, 0},
                                      {kTaskBlank, 0, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetTaskRatioThreshold(c.type, true).GetRaw(), c.free) << c.type;
        EXPECT_EQ(GetTaskRatioThreshold(c.type, false).GetRaw(), c.held) << c.type;
    }
}

// Strength fit 0.75 whether twice or half as strong as wanted; nearness 1.0 at the record; ratio
// fit 1.0 at the bar (0.2 x 2.0); chance 0.9 on a draw of 0 and 0.9 + 0.2 x 4095 / 4096 on 4095.
TEST_F(TaskAllocationTest, TheScoreMultipliesStrengthNearnessRatioAndChance) {
    TaskAllocation& defend = AddRecord(kTaskDefend, {400, 1000});
    Prepare();
    ScenSubForceGroup& company = SubOf(axis.companies[0]);
    ScenSubForceGroup::AllocationScore score;
    score.distance = 0;
    score.forceRatio = CKepFloat::FromRaw(1638);
    score.threshold = CKepFloat::FromRaw(819);
    RandomDraws draws;
    for (const int32_t share : {8192, 2048}) {
        score.share = CKepFloat::FromRaw(share);
        RandomDraws::SetNextDraw(0);
        EXPECT_EQ(company.ScoreAllocation(defend, score).GetRaw(), 3072 * 3686 / 4096) << share;
    }
    RandomDraws::SetNextDraw(4095);
    EXPECT_EQ(company.ScoreAllocation(defend, score).GetRaw(), 3072 * (3686 + 818) / 4096);
    score.distance = defend.enemyDistance / 2;
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(company.ScoreAllocation(defend, score).GetRaw(), (3072 * 3072 / 4096) * 3686 / 4096);
    EXPECT_EQ(draws.GetCount(), 4);
}

// On ground the enemy holds, a Rest record's bar is 999.0 x 3.0: a ratio of 1.0 fits at 0.5.
TEST_F(TaskAllocationTest, ARestOnEnemyGroundFitsEveryRatioAtAboutHalf) {
    TaskAllocation& rest = AddRecord(kTaskRest, {400, 1000});
    rest.cellState = static_cast<int32_t>(ControlCellState::EnemySeenNow);
    Prepare();
    ScenSubForceGroup::AllocationScore score;
    score.share = CKepFloat(1);
    score.forceRatio = CKepFloat(1);
    score.threshold = GetTaskRatioThreshold(kTaskRest, rest.IsOnFreeGround());
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(SubOf(axis.companies[0]).ScoreAllocation(rest, score).GetRaw(), 2048 * 3686 / 4096);
}

// The battery has no Line or HQ units and is not artillery-capable: a tenth for a record facing
// the enemy, a hundredth and the excluded mark for an artillery-only record.
TEST_F(TaskAllocationTest, UnsuitedSubGroupsScoreAtMostATenthOrAHundredth) {
    TaskAllocation& facing = AddRecord(kTaskDefend, {400, 1000});
    facing.facingEnemy = true;
    TaskAllocation& guns = AddRecord(kTaskBombard, {400, 1000});
    guns.artilleryOnly = true;
    Prepare();
    ScenSubForceGroup& battery = SubOf(axis.battery);
    EXPECT_LE(ScoreFor(battery, facing).score, CKepFloat::FromRaw(410));
    EXPECT_FALSE(ScoreFor(battery, facing).excluded);
    EXPECT_LE(ScoreFor(battery, guns).score, CKepFloat::FromRaw(41));
    EXPECT_TRUE(ScoreFor(battery, guns).excluded);
    EXPECT_GT(ScoreFor(SubOf(axis.companies[0]), facing).score, CKepFloat::FromRaw(410));
}

// A record that should receive nothing, or a bar of 0 met by a ratio of 0, scores 0; each score
// still draws once.
TEST_F(TaskAllocationTest, NothingToMeasureAgainstScoresZero) {
    TaskAllocation& empty = AddRecord(kTaskDefend, {400, 1000});
    TaskAllocation& hold = AddRecord(kTaskHold, {400, 1000});
    Prepare();
    ScenSubForceGroup& company = SubOf(axis.companies[0]);
    ScenSubForceGroup::AllocationScore score;
    score.share = CKepFloat(1);
    RandomDraws draws;
    empty.allottedStrength = CKepFloat();
    score.forceRatio = CKepFloat(1);
    score.threshold = CKepFloat::FromRaw(819);
    EXPECT_EQ(company.ScoreAllocation(empty, score), CKepFloat());
    score.forceRatio = CKepFloat();
    score.threshold = CKepFloat();
    EXPECT_EQ(company.ScoreAllocation(hold, score), CKepFloat());
    EXPECT_EQ(draws.GetCount(), 2);
}

// The first scores draw once per record; a Base head counts half its strength and half its force
// ratio (20.0 with no enemy known), but not when it is rescored after serving a record.
TEST_F(TaskAllocationTest, ABaseHeadCountsHalfUntilRescored) {
    Arm(axis.companies[1], kCombatBase);
    ScenRealForce* platoon = fixture.AddSideForce(fixture.Axis(), {400, 1100}, 30);
    axis.companies[1]->TransferSubUnit(platoon, true);
    Arm(platoon, kCombatLine);
    whole.InitFromGroup(fixture.AddWholeGroup(axis.hq));
    TaskAllocation& first = AddRecord(kTaskDefend, {400, 1000});
    TaskAllocation& second = AddRecord(kTaskDefend, {400, 1500});
    RandomDraws draws;
    Prepare();
    EXPECT_EQ(draws.GetCount(), 4 * 2);
    ScenSubForceGroup& line = SubOf(axis.companies[0]);
    ScenSubForceGroup& base = SubOf(axis.companies[1]);
    EXPECT_EQ(ScoreFor(line, first).forceRatio, CKepFloat(20));
    EXPECT_EQ(ScoreFor(base, first).forceRatio, CKepFloat(10));
    const CKepFloat strength = GetAllocationStrength(base);
    EXPECT_EQ(ScoreFor(base, first).share, strength * CKepFloat::FromRaw(2048) / first.allottedStrength);
    EXPECT_EQ(ScoreFor(line, first).share, GetAllocationStrength(line) / first.allottedStrength);

    first.allottedStrength = CKepFloat(1);
    first.group->Merge(base);
    base.RescoreAllocations();
    EXPECT_EQ(ScoreFor(base, second).forceRatio, CKepFloat(20));
    EXPECT_EQ(ScoreFor(base, second).share, (strength - CKepFloat(1)) / second.allottedStrength);
}

// A company without sub-units has nothing to spare once it serves a record: every other record
// reads the exclusion mark.
TEST_F(TaskAllocationTest, ASubGroupWithNothingToSpareIsClosedToOtherRecords) {
    TaskAllocation& first = AddRecord(kTaskDefend, {400, 1000});
    TaskAllocation& second = AddRecord(kTaskDefend, {400, 1500});
    Prepare();
    ScenSubForceGroup& company = SubOf(axis.companies[0]);
    first.group->Merge(company);
    company.RescoreAllocations();
    EXPECT_EQ(ScoreFor(company, second).score.GetRaw(), -405503);
    EXPECT_TRUE(ScoreFor(company, second).excluded);
    EXPECT_NE(ScoreFor(company, first).score.GetRaw(), -405503);
}

TEST_F(TaskAllocationTest, ASingleRecordTakesTheWholeGroupAndNothingIsPlaced) {
    TaskAllocation& only = AddRecord(kTaskDefend, {400, 1000});
    Prepare();
    AllocateSubUnitsToTasks(records, subs, whole, kTaskDefend, false);
    EXPECT_EQ(*only.group, *whole.group);
    for (const CPtr<ScenSubForceGroup>& sub : subs)
        EXPECT_EQ(sub->GetPlaced(), ScenSubForceGroup::kFree);
}

// With the attack planners' flag an empty Attack record takes only a headquarters, and once it
// has a head no further one; an empty Bombard record takes the guns, an empty Attack record not.
TEST_F(TaskAllocationTest, RecordsAcceptByHeadquartersAndArtillery) {
    Arm(axis.companies[1], kCombatHQ);
    Arm(axis.companies[2], kCombatHQ);
    TaskAllocation& attack = AddRecord(kTaskAttack, {400, 1000});
    TaskAllocation& bombard = AddRecord(kTaskBombard, {400, 1000});
    Prepare();
    ScenSubForceGroup& battery = SubOf(axis.battery);
    EXPECT_TRUE(AllocationAcceptsSubGroup(bombard, battery, true, false));
    EXPECT_FALSE(AllocationAcceptsSubGroup(attack, battery, true, false));

    ScenSubForceGroup& staff = SubOf(axis.companies[2]);
    EXPECT_FALSE(AllocationAcceptsSubGroup(attack, SubOf(axis.companies[0]), true, true));
    EXPECT_TRUE(AllocationAcceptsSubGroup(attack, staff, true, true));
    AssignSubGroupToAllocation(attack, staff, subs);
    EXPECT_EQ(staff.GetPlaced(), ScenSubForceGroup::kPlacedAsHead);
    EXPECT_FALSE(AllocationAcceptsSubGroup(attack, SubOf(axis.companies[1]), false, true));
}

// Withdraw: the head's group goes to the record filled first; each record takes its best company,
// then the main body fills to its share and the rest follow it.
TEST_F(TaskAllocationTest, EveryFitSubUnitEndsInOneRecord) {
    TaskAllocation& main = AddRecord(kTaskMove, {400, 500}, CKepFloat(5));
    TaskAllocation& guard = AddRecord(kTaskDefend, {400, 1500}, CKepFloat::FromRaw(9216));
    Prepare();
    AllocateSubUnitsToTasks(records, subs, whole, kTaskWithdraw, false);
    EXPECT_EQ(main.GetSubject(), axis.hq);
    ASSERT_NE(guard.GetSubject(), nullptr);
    int32_t placed = 0;
    for (ScenRealForce* force : {axis.companies[0], axis.companies[1], axis.companies[2], axis.battery})
        placed += (main.group->Contains(force) ? 1 : 0) + (guard.group->Contains(force) ? 1 : 0);
    EXPECT_EQ(placed, 4);
}

// A Base unit of an attack goes with the consolidation defence; without one, to the first record.
// Without any record nothing is handed out.
TEST_F(TaskAllocationTest, BaseUnitsOfAnAttackGoToTheConsolidationOrTheFirstRecord) {
    Arm(axis.battery, kCombatBase);
    TaskAllocation& assault = AddRecord(kTaskAssault, {400, 1000}, CKepFloat(3));
    TaskAllocation& consolidate = AddRecord(kTaskDefend, {400, 1500});
    Prepare();
    consolidate.task->SetPlanTaskType(5);
    AllocateSubUnitsToTasks(records, subs, whole, kTaskAttack, false);
    EXPECT_TRUE(consolidate.group->Contains(axis.battery));
    EXPECT_FALSE(assault.group->Contains(axis.battery));

    for (TaskAllocation* record : records)
        record->group->Clear();
    consolidate.task->SetPlanTaskType(0);
    BuildSubForceGroups(*whole.group, subs);
    for (const CPtr<ScenSubForceGroup>& sub : subs)
        ScoreSubForceGroups(*sub, records);
    AllocateSubUnitsToTasks(records, subs, whole, kTaskAttack, false);
    EXPECT_TRUE(assault.group->Contains(axis.battery));
    EXPECT_EQ(assault.GetSubject(), axis.hq);

    const CPtr<ScenForceGroup> before = new ScenForceGroup;
    whole.group->CopyTo(*before);
    AllocateSubUnitsToTasks({}, subs, whole, kTaskAttack, false);
    EXPECT_EQ(*whole.group, *before);
}

// A leftover whose every score is the exclusion mark goes to the first record; among the missions
// it joins the head's group instead.
TEST_F(TaskAllocationTest, ALeftoverNobodyChoseGoesToTheFirstRecordOrTheHeadsGroup) {
    TaskAllocation& near = AddRecord(kTaskDefend, {400, 1000}, CKepFloat(2));
    TaskAllocation& far = AddRecord(kTaskDefend, {400, 1900});
    Prepare();
    axis.battery->SetRoutStatus(kRoutRetreating);
    for (const CPtr<ScenSubForceGroup>& sub : subs)
        for (ScenSubForceGroup::AllocationScore& score : sub->GetAllocationScores())
            score.score = ScenSubForceGroup::kExcludedScore;
    AllocateSubUnitsToTasks(records, subs, whole, kTaskDefend, false);
    EXPECT_TRUE(near.group->Contains(axis.battery));
    EXPECT_FALSE(far.group->Contains(axis.battery));
}

// Two missions that both received the same company as their head share its platoons; the
// headquarters joins the best placed.
TEST_F(TaskAllocationTest, MissionsSharingAHeadSplitItsSubUnits) {
    std::array<ScenRealForce*, 2> platoons{};
    for (size_t index = 0; index < platoons.size(); ++index) {
        platoons[index] =
            fixture.AddSideForce(fixture.Axis(), {400, 500 + 100 * static_cast<int32_t>(index)}, 30);
        axis.companies[0]->TransferSubUnit(platoons[index], true);
        Arm(platoons[index], kCombatLine);
    }
    whole.InitFromGroup(fixture.AddWholeGroup(axis.hq));
    TaskAllocation& first = AddRecord(kTaskDefend, {400, 500});
    TaskAllocation& second = AddRecord(kTaskDefend, {400, 600});
    Prepare();
    const ScenForceGroup* company = fixture.AddWholeGroup(axis.companies[0]);
    AssignSubGroupToAllocation(first, *company, subs);
    AssignSubGroupToAllocation(second, *company, subs);
    const CPtr<ScenForceGroup> head = new ScenForceGroup;
    head->SetForceAlone(axis.hq);
    PlaceHeadquartersGroup(*head, records, subs);
    EXPECT_NE(first.parent, nullptr);
    EXPECT_EQ(first.parent, second.parent);
    for (ScenRealForce* platoon : platoons)
        EXPECT_NE(first.group->Contains(platoon), second.group->Contains(platoon));
    EXPECT_TRUE(first.group->Contains(axis.hq) || second.group->Contains(axis.hq));
}

// Placed by nearness, an artillery headquarters would stay with the mission where it stands, given
// one of its batteries; it goes with the far one that received the other two.
TEST_F(TaskAllocationTest, AnArtilleryHeadquartersGoesWhereMostOfItsGunsGo) {
    Arm(axis.hq, kCombatHQ, kBranchArtillery);
    for (ScenRealForce* battery : axis.companies)
        Arm(battery, kCombatSupport, kBranchArtillery);
    whole.InitFromGroup(fixture.AddWholeGroup(axis.hq));
    const KSPoint<int32_t> here = axis.hq->GetLocation();
    TaskAllocation& near = AddRecord(kTaskOnCallSupport, here);
    TaskAllocation& far = AddRecord(kTaskMove, {here.GetX(), here.GetY() + 1500});
    Prepare();
    AssignSubGroupToAllocation(near, *fixture.AddWholeGroup(axis.companies[0]), subs);
    for (ScenRealForce* battery : {axis.companies[1], axis.companies[2]})
        AssignSubGroupToAllocation(far, *fixture.AddWholeGroup(battery), subs);
    const CPtr<ScenForceGroup> head = new ScenForceGroup;
    head->SetForceAlone(axis.hq);
    PlaceHeadquartersGroup(*head, records, subs);
    EXPECT_TRUE(far.group->Contains(axis.hq));
    EXPECT_FALSE(near.group->Contains(axis.hq));
}

// A mission's weight: sort value 2.0 on friendly ground with no enemy within 10 km is scaled by
// 1 / sqrt(1.0) and by 2.5, then held to 3.0; on ground the enemy holds at a ratio of 4.0 it is
// scaled by sqrt(4.0) (at most doubled), at a ratio of 0 by the bound 0.5; 0.1 x 0.5 = 0.05 is
// raised to 0.1.
TEST(MissionWeightTest, AWeightFollowsTheGroundAndTheStrengthWithinItsBounds) {
    constexpr int32_t kFriendly = static_cast<int32_t>(ControlCellState::Friendly);
    constexpr int32_t kEnemyNow = static_cast<int32_t>(ControlCellState::EnemySeenNow);
    constexpr int32_t kContested = static_cast<int32_t>(ControlCellState::Contested);
    struct Case {
        int32_t sortValue;
        int32_t cellState;
        int32_t ratio;
        int32_t enemyDistance;
        int32_t weight;
    };
    const std::array<Case, 7> cases{{{2 * 4096, kFriendly, 4096, 10000, 3 * 4096},
                                     {2 * 4096, kFriendly, 4096, 0, 4096},
                                     {2048, kEnemyNow, 4 * 4096, 0, 4096},
                                     {2048, kEnemyNow, 9 * 4096, 0, 4096},
                                     {4096, kEnemyNow, 0, 0, 2048},
                                     {410, kEnemyNow, 1024, 0, 410},
                                     {4096, kContested, 1024, 10000, 2 * 4096}}};
    for (const Case& c : cases)
        EXPECT_EQ(ScenPlanScheduling::GetMissionWeight(CKepFloat::FromRaw(c.sortValue), c.cellState,
                                                       CKepFloat::FromRaw(c.ratio), c.enemyDistance)
                      .GetRaw(),
                  c.weight)
            << c.sortValue << " " << c.cellState << " " << c.ratio;
}

// Two Hold missions of equal worth at either end of the headquarters' line share its companies:
// each plan's group has a head, and every sub-unit and the headquarters serve one of them.
TEST_F(TaskAllocationTest, TwoMissionsShareTheForceOut) {
    const auto [north, south] = AddNorthAndSouthMissions();
    StaffOf(axis.hq).StartMissions(true);
    const ScenForceGroup& first = *north->GetTotalForceGroup();
    const ScenForceGroup& second = *south->GetTotalForceGroup();
    ASSERT_NE(first.GetSubject(), nullptr);
    ASSERT_NE(second.GetSubject(), nullptr);
    for (ScenRealForce* force :
         {axis.hq, axis.companies[0], axis.companies[1], axis.companies[2], axis.battery})
        EXPECT_TRUE(first.Contains(force) || second.Contains(force));
    EXPECT_TRUE(first.Contains(axis.companies[0]));
    EXPECT_TRUE(second.Contains(axis.companies[2]));
    EXPECT_EQ(*north->GetCoreForceGroup(), first);
}

// A company that arrived while the north mission ran was told to hold beside it; the missions are
// then shared out again and the company goes to the south one. The holding order goes, so the
// headquarters orders the company only from the mission that has it, and the company does not
// split between the two.
TEST_F(TaskAllocationTest, AnOrderBesideAMissionGoesWithTheCompanyItNoLongerHas) {
    const auto [north, south] = AddNorthAndSouthMissions();
    ScenRealForce* arrival = axis.companies[2];
    const CPtr<ScenTask> holding = HoldBeside(north, arrival);

    StaffOf(axis.hq).StartMissions(true);

    ASSERT_TRUE(south->GetTotalForceGroup()->Contains(arrival));
    ASSERT_FALSE(north->GetTotalForceGroup()->Contains(arrival));
    EXPECT_EQ(holding->GetDatabase(), nullptr);
    ScenPlanScheduling::TaskHandles orders;
    ASSERT_TRUE(StaffOf(axis.hq).CollectOrdersFromSuperior(*arrival, {}, orders));
    for (const CPtr<ScenTask>& order : orders)
        EXPECT_EQ(order->GetMissionPlan(), south) << order->GetTaskType();
}

// The south mission, a defence of ground the enemy holds ordered by the side (its objective a copy
// of an order no plan holds), last started with the battery alone, cut down to one man; shared out
// again, it has companies. It is weighed on the share it now has: weighed on the task of its last
// start, a division whose last share for a bridge was its mauled pioneers gave up the bridge, and
// with it its attack on the town.
TEST_F(TaskAllocationTest, AMissionIsWeighedOnItsNewShareNotOnItsLastStart) {
    const auto [north, south] = AddNorthAndSouthMissions();
    for (ScenMissionPlan* plan : {north, south})
        plan->GetObjectiveTask()->SetTaskType(kTaskDefend);
    for (ScenRealForce* company : axis.companies)
        Arm(company, kCombatLine, kBranchInfantry, true);
    Arm(axis.battery, kCombatSupport, kBranchArtillery, true);
    fixture.GetCoalition().hq->SetCount(100);
    const KSPoint<int32_t> enemy = MarkEnemyGround();
    south->GetObjectiveTask()->SetLocation(enemy);
    south->GetObjectiveTask()->SetMissionPlan(nullptr);
    axis.battery->SetLocation(enemy);
    axis.battery->SetCount(1);
    ScenTask* started = StaffOf(axis.hq).CreateMissionTask(*south);
    started->GetForceGroup()->SetForceAlone(axis.battery);
    south->SetMissionTask(started);

    StaffOf(axis.hq).StartMissions(true);

    EXPECT_EQ(PlansOf(axis.hq, ScenMissionPlan::kCurrent), (std::vector<ScenMissionPlan*>{north, south}));
    EXPECT_NE(axis.hq->GetReactionStatus(), kReactionBunkeringDown);
}

// A defence the headquarters gave itself, as a fall-back or a standing task is (its objective a
// task of its own plan), is judged by its own task however weak the force on enemy ground: given
// up, it would leave the force only the same defence to fall back to.
TEST_F(TaskAllocationTest, ADefenceOfTheForcesOwnIsJudgedByItsOwnTask) {
    whole.group->CopyTo(*OpPlanOf(axis.hq).GetForceGroup());
    ScenMissionPlan* defence = AddOwnPlan(axis.hq, kTaskDefend, 0, 600, ScenMissionPlan::kCurrent);
    defence->GetObjectiveTask()->SetLocation(MarkEnemyGround());
    ScenTask* own = StaffOf(axis.hq).CreateMissionTask(*defence);
    own->SetLocation(defence->GetObjectiveTask()->GetLocation());
    defence->SetMissionTask(own);

    StaffOf(axis.hq).StartMissions(true);

    EXPECT_EQ(PlansOf(axis.hq, ScenMissionPlan::kCurrent), (std::vector<ScenMissionPlan*>{defence}));
    EXPECT_NE(axis.hq->GetReactionStatus(), kReactionBunkeringDown);
}

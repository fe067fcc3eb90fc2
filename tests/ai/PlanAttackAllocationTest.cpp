#include "ai/planning/ForceRatios.h"
#include "ai/planning/SubUnitAllocation.h"
#include "ai/planning/TaskAllocation.h"
#include "ai/plans/PlanAttack.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/estab/EstabFireValueRow.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/IntelBattle.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
const KSPoint<int32_t> kBesideTheCoalition{9000, 7500};
const KSPoint<int32_t> kCoalitionHq{9000, 6000};

class PlanAttackSupportTest : public PlanDoctrineSuite {
protected:
    // The two-company formation attacks across the river just south of the Coalition. The
    // fixture's companies have no fire at close range, so a weighed supporting attack is refused
    // right after the first draw.
    PlanAttackSupportTest() {
        plan = fixture.AddPlan(fixture.AxisWith(2).hq, kTaskAttack, kBesideTheCoalition);
        plan->GetMissionTask()->GetSituation(false);
    }

    ScenMissionPlan* plan = nullptr;
};

// Below 4.0 nothing is drawn; from 4.0 to 6.0 one draw weighs the attack (at 4.0 it always
// refuses); from 6.0 no draw is made before the group's fire is looked at.
TEST_F(PlanAttackSupportTest, TheForceRatioDecidesWhetherASupportingAttackIsWeighed) {
    const ForceGroupValues& values = *plan->GetMissionTask()->GetForceGroupValues(false);
    ASSERT_EQ(values.GetRangeValueA(1, 100), 0);
    ASSERT_EQ(values.GetRangeValueB(1, 100), 0);
    struct Case {
        int32_t ratioRaw;
        int32_t drawCount;
    };
    for (const Case& c : {Case{15974, 0}, Case{16384, 1}, Case{20480, 1}, Case{24575, 1}, Case{24576, 0}}) {
        SCOPED_TRACE(c.ratioRaw);
        RandomDraws draws;
        plan->GetMissionTask()->GetSituation(false).forceRatioA = CKepFloat::FromRaw(c.ratioRaw);
        EXPECT_EQ(PlanAttack::Instance()->PlaceSupportPosition(*plan), kNullLocation);
        EXPECT_EQ(draws.GetCount(), c.drawCount);
    }
}

// The companies fire at personnel, and the Coalition's headquarters stands in the middle of the
// first cell of the search ring: it is the target. Against it a quarter of the formation has odds
// of about 12.2, a sure chance.
class PlanAttackSupportTargetTest : public PlanAttackSupportTest {
protected:
    PlanAttackSupportTargetTest() {
        EstabFireValueRow fire;
        fire.soft.fill(100);
        fixture.GetCompanyTemplate()->SetFireValues(1, fire);
        PlanningFixture::Formation& formation = fixture.AxisWith(2);
        for (ScenRealForce* force : formation.subUnits)
            force->SetCount(force->GetCount());
        fixture.GetCoalition().hq->SetLocation(kTargetCentre);
        IntelBattle(fixture.GetRoot()).PlayMinute();
        values = plan->GetMissionTask()->GetForceGroupValues(true);
        IntelStrengthSummary enemy;
        plan->GetForce()->GetSideIntel()->SumAtCell(GridLoc(kTargetCentre), enemy);
        odds = EstimateForceRatio(*values, enemy, CKepFloat::FromRaw(1024), CKepFloat(1));
        plan->GetMissionTask()->GetSituation(false).forceRatioA = CKepFloat(5);
    }

    static inline const KSPoint<int32_t> kTargetCentre{9150, 6150};
    const ForceGroupValues* values = nullptr;
    CKepFloat odds;
};

// At 5.0 the draws come in order: the weighing (a draw of 2048 refuses, 2049 goes on), the odds at
// the target (sure here), and, the odds being above 10.0, a refusal when the third draw is at most
// odds / 20.
TEST_F(PlanAttackSupportTargetTest, TheDrawsAtTheTargetComeInOrder) {
    ASSERT_GT(values->GetRangeValueA(1, 100), 0);
    ASSERT_GT(odds, CKepFloat(10));
    ASSERT_LT(odds, CKepFloat(20));
    ASSERT_EQ(PlanDoctrine::RatioToChance(odds * CKepFloat(2)), CKepFloat(1));
    const int32_t refusal = (odds / CKepFloat(20)).GetRaw();
    struct Case {
        int32_t first;
        bool thirdRefuses;
        KSPoint<int32_t> expected;
        int32_t drawCount;
    };
    const Case cases[] = {
        {2048, false, kNullLocation, 1}, {2049, true, kNullLocation, 3}, {2049, false, kTargetCentre, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 10 + c.thirdRefuses);
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(3, [&](const std::vector<int32_t>& next) {
            return next[0] == c.first && (c.thirdRefuses ? next[2] <= refusal : next[2] > refusal);
        }));
        EXPECT_EQ(PlanAttack::Instance()->PlaceSupportPosition(*plan), c.expected);
        EXPECT_EQ(draws.GetCount(), c.drawCount);
    }
}

class PlanAttackAllocationTest : public PlanDoctrineSuite {
protected:
    PlanAttackAllocationTest() { plan = fixture.AddPlan(fixture.AxisWith(4).hq, kTaskAttack, {5000, 10900}); }

    ScenTask* AddTask(int32_t type, const KSPoint<int32_t>& location, int32_t priorityRaw = 4096) {
        ScenTask* task = fixture.AddTask(type, plan->GetForce());
        task->SetLocation(location);
        task->SetPriority(CKepFloat::FromRaw(priorityRaw));
        tasks.emplace_back(task);
        return task;
    }

    // The boss's Attack at the aggression.
    void SetBossAttack(int32_t aggressionRaw) {
        ScenTask* boss = fixture.AddTask(kTaskAttack, plan->GetForce());
        boss->SetAggression(CKepFloat::FromRaw(aggressionRaw));
        plan->SetBossTask(boss);
    }

    struct Flags {
        bool contact;
        bool support;
        bool operator==(const Flags&) const = default;
    };
    std::vector<Flags> Describe(bool multiAxis) {
        TaskAllocation whole;
        whole.InitFromGroup(plan->GetForceGroup2());
        std::vector<TaskAllocation> records;
        PlanAttack::Instance()->DescribeAttackTasks(*plan, tasks, whole, multiAxis, records);
        std::vector<Flags> flags;
        for (const TaskAllocation& record : records)
            flags.push_back({record.facingEnemy, record.artilleryOnly});
        return flags;
    }

    ScenMissionPlan* plan = nullptr;
    std::vector<CKepPtr<ScenTask>> tasks;
};

// Fire support always supports and the attacks always meet the enemy, wherever they lie; a Defend
// task supports under a bold superior attack (0.95) or in a single-body attack with fewer than
// three sub-units of movement class 0 (the fixture's companies go on foot, class 1), and otherwise
// it, like every other task, expects contact only on ground where the enemy is or was seen.
TEST_F(PlanAttackAllocationTest, EachTaskTypeCarriesItsFlags) {
    const KSPoint<int32_t> own = plan->GetForce()->GetLocation();
    for (const KSPoint<int32_t>& at : {own, kCoalitionHq}) {
        AddTask(kTaskBombard, at);
        AddTask(kTaskOnCallSupport, at);
        AddTask(kTaskProbe, at);
        AddTask(kTaskAttack, at);
        AddTask(kTaskAssault, at);
        AddTask(kTaskDefend, at);
        AddTask(kTaskMove, at);
    }
    ASSERT_EQ(plan->GetForce()->GetSide()->GetCellState(own), 0);
    const int32_t enemyState = plan->GetForce()->GetSide()->GetCellState(kCoalitionHq);
    ASSERT_TRUE(enemyState >= 2 && enemyState <= 4);
    const Flags support{false, true};
    const Flags contact{true, false};
    const Flags none{false, false};
    auto expected = [&](bool defendSupports) {
        const Flags defendOwn = defendSupports ? support : none;
        const Flags defendEnemy = defendSupports ? support : contact;
        return std::vector<Flags>{support, support, contact, contact, contact, defendOwn,   none,
                                  support, support, contact, contact, contact, defendEnemy, contact};
    };
    SetBossAttack(3891);
    EXPECT_EQ(Describe(true), expected(true));
    SetBossAttack(3482);
    EXPECT_EQ(Describe(true), expected(false));
    EXPECT_EQ(Describe(false), expected(true));
}

// Priorities 5.0, 2.5 and 2.5 share the group by halves and quarters; priorities that add up to
// nothing share it alike.
TEST_F(PlanAttackAllocationTest, TasksShareTheGroupByTheirPriorities) {
    struct Case {
        std::vector<int32_t> priorities;
        std::vector<int32_t> shares;
    };
    const Case cases[] = {{{20480, 10240, 10240}, {2048, 1024, 1024}}, {{0, 0, 0}, {1365, 1365, 1365}}};
    for (const Case& c : cases) {
        tasks.clear();
        for (const int32_t priority : c.priorities)
            AddTask(kTaskAssault, kCoalitionHq, priority);
        TaskAllocation whole;
        whole.InitFromGroup(plan->GetForceGroup2());
        std::vector<TaskAllocation> records;
        PlanAttack::Instance()->DescribeAttackTasks(*plan, tasks, whole, true, records);
        AllocateByWeight(records, whole, kTaskAttack, true);
        for (size_t index = 0; index < records.size(); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(records[index].share.GetRaw(), c.shares[index]);
            EXPECT_EQ(records[index].allottedStrength, records[index].share * whole.strength);
        }
    }
}

// Sub-units are shared out: every company lands in exactly one task's group (1 the first task's,
// 2 the second's). With two equal assaults the fixture's four companies split three to one, the
// second company, the one beside the headquarters, going to the last Assault.
TEST_F(PlanAttackAllocationTest, TheSubUnitsGoToTheTasks) {
    ScenTask* first = AddTask(kTaskAssault, {5000, 10000}, 20480);
    ScenTask* second = AddTask(kTaskAssault, {5600, 10000}, 20480);
    PlanAttack::Instance()->AllocateAttackForces(*plan, tasks, *plan->GetForceGroup2(), true);
    std::vector<int> taskOf;
    for (ScenRealForce* company : fixture.AxisWith(4).subUnits)
        taskOf.push_back(first->GetForceGroup()->Contains(company) +
                         2 * second->GetForceGroup()->Contains(company));
    EXPECT_EQ(taskOf, (std::vector<int>{1, 2, 1, 1}));
}

// A group without sub-units goes whole to the last Assault task, else to the last Attack or Probe,
// and the other tasks lose their force.
TEST_F(PlanAttackAllocationTest, AGroupWithoutSubUnitsGoesToTheLastAssault) {
    ScenRealForce* company = fixture.AxisWith(4).subUnits.front();
    ScenForceGroup& alone = *fixture.AddWholeGroup(company);
    ScenTask* attack = AddTask(kTaskAttack, kCoalitionHq);
    ScenTask* defend = AddTask(kTaskDefend, kCoalitionHq);
    PlanAttack::Instance()->AllocateAttackForces(*plan, tasks, alone, false);
    EXPECT_EQ(attack->GetForceGroup()->GetSubject(), company);
    EXPECT_EQ(defend->GetForceGroup()->GetSubject(), nullptr);

    ScenTask* firstAssault = AddTask(kTaskAssault, kCoalitionHq);
    ScenTask* lastAssault = AddTask(kTaskAssault, kCoalitionHq);
    AddTask(kTaskMove, kCoalitionHq);
    PlanAttack::Instance()->AllocateAttackForces(*plan, tasks, alone, false);
    EXPECT_EQ(lastAssault->GetForceGroup()->GetSubject(), company);
    for (ScenTask* other : {attack, defend, firstAssault})
        EXPECT_EQ(other->GetForceGroup()->GetSubject(), nullptr);
}
} // namespace

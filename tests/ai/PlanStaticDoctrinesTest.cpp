#include "ai/planning/DurationEstimates.h"
#include "ai/planning/FormationType.h"
#include "ai/plans/PlanBombard.h"
#include "ai/plans/PlanDefend.h"
#include "ai/plans/PlanFire.h"
#include "ai/plans/PlanHold.h"
#include "ai/plans/PlanOnCallSupport.h"
#include "ai/plans/PlanReorg.h"
#include "ai/plans/PlanRest.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabFireValueRow.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class PlanStaticDoctrinesTest : public PlanDoctrineSuite {
protected:
    // A Coalition company moved to the point, seen there by both sides.
    void PutEnemyAt(const KSPoint<int32_t>& point) {
        ScenRealForce* enemy = fixture.GetCoalition().subUnits[0];
        enemy->SetLocation(point);
        enemy->GetIntelRecord()->UpdateFromObservation(CKepFloat::FromRaw(3277));
        fixture.StampIntelligence();
    }

    // The objective is given High priority and the mission task made of it Low, so that each
    // planned task shows whose priority it took.
    static constexpr int32_t kObjectivePriority = 10240;
    static constexpr int32_t kMissionPriority = 2048;
    static void SetPriorities(ScenMissionPlan& plan) {
        plan.GetObjectiveTask()->SetPriority(CKepFloat::FromRaw(kObjectivePriority));
        plan.GetMissionTask()->SetPriority(CKepFloat::FromRaw(kMissionPriority));
    }
    static std::vector<int32_t> PrioritiesOf(const ScenMissionPlan& plan) {
        std::vector<int32_t> priorities;
        for (const auto& entry : plan.GetPlanTasks())
            priorities.push_back(entry->GetPriority().GetRaw());
        return priorities;
    }
};

// The headquarters of two companies stands at (2000, 4200); 0.71 of a 300 m cell is 212 m. The
// move is planned in turn: with the enemy beside the place, a company goes there by a route of its
// own and holds it from the minute the move starts. A Hold in place takes the mission task's
// priority, the move and the company's Hold the objective's. Holding in place draws nothing; a move draws
// three times (see TheFormationStaysInPlaceOrMovesThereFirst), and once more for the re-route when
// its look for a hasty attack meets the enemy by the place.
TEST_F(PlanStaticDoctrinesTest, AHoldNearTheForceIsHeldInPlaceElseTheForceMovesFirst) {
    struct Case {
        KSPoint<int32_t> location;
        bool enemy;
        int32_t expectedType;
        bool companyGoesAhead;
        int32_t draws;
    };
    const Case cases[] = {
        {{2200, 4200}, true, kTaskHold, false, 0},
        {{2250, 4200}, false, kTaskHold, false, 0},
        {{2250, 4200}, true, kTaskMove, true, 4},
        {{4000, 4200}, false, kTaskMove, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.GetX());
        if (c.enemy)
            PutEnemyAt({c.location.GetX() + 100, c.location.GetY()});
        ScenRealForce* hq = fixture.AxisWith(2).hq;
        ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskHold, c.location);
        SetPriorities(*plan);
        RandomDraws draws;
        EXPECT_EQ(PlanHold::Instance()->MakePlan(*plan), 0);
        std::vector<SubTask> expected{{c.expectedType, kNoPlanTask, 1, ToEnd(), c.location}};
        const bool held = c.expectedType == kTaskHold;
        std::vector<int32_t> priorities{held ? kMissionPriority : kObjectivePriority};
        if (c.companyGoesAhead) {
            expected.push_back({kTaskHold, kNoPlanTask, 1, ToEnd(), c.location});
            priorities.push_back(kObjectivePriority);
        }
        EXPECT_EQ(SubTasksOf(*plan), expected);
        EXPECT_EQ(PrioritiesOf(*plan), priorities);
        EXPECT_EQ(plan->GetCurrentTask(), nullptr);
        EXPECT_EQ(draws.GetCount(), c.draws);
        PutEnemyAt({9000, 6300});
    }
}

// Three draws, as for any move first.
TEST_F(PlanStaticDoctrinesTest, ARestOrReorgGivenAsARouteStartsWithAMove) {
    for (int32_t type : {kTaskRest, kTaskReorg}) {
        SCOPED_TRACE(type);
        ScenRealForce* hq = fixture.AxisWith(1).hq;
        ScenMissionPlan* plan = fixture.AddPlan(hq, type, hq->GetLocation());
        plan->GetMissionTask()->AddPoint({2500, 1500});
        RandomDraws draws;
        EXPECT_EQ(PlanDoctrine::ForTaskType(type)->MakePlan(*plan), 0);
        const std::vector<SubTask> expected{{kTaskMove, kNoPlanTask, 1, ToEnd(), {2500, 1500}}};
        EXPECT_EQ(SubTasksOf(*plan), expected);
        EXPECT_EQ(draws.GetCount(), 3);
    }
}

// The battery of the six-company formation can give on call support.
TEST_F(PlanStaticDoctrinesTest, AFireSupportForceOnItsDefenceSupportsAndElsewhereMovesFirst) {
    ScenRealForce* battery = fixture.AxisWith(6).subUnits.back();
    ScenMissionPlan* onSpot = fixture.AddPlan(battery, kTaskDefend, battery->GetLocation());
    EXPECT_EQ(PlanDefend::Instance()->MakePlan(*onSpot), 0);
    EXPECT_EQ(SubTasksOf(*onSpot),
              (std::vector<SubTask>{{kTaskOnCallSupport, kNoPlanTask, 1, ToEnd(), battery->GetLocation()}}));
    const KSPoint<int32_t> near(battery->GetLocation().GetX() + 50, battery->GetLocation().GetY());
    ScenMissionPlan* nearby = fixture.AddPlan(battery, kTaskDefend, near);
    EXPECT_EQ(PlanDefend::Instance()->MakePlan(*nearby), 0);
    EXPECT_EQ(SubTasksOf(*nearby), (std::vector<SubTask>{{kTaskMove, kNoPlanTask, 1, ToEnd(), near}}));
    ScenRealForce* company = fixture.AxisWith(6).subUnits.front();
    const KSPoint<int32_t> besideCompany(company->GetLocation().GetX() + 50, company->GetLocation().GetY());
    ScenMissionPlan* defence = fixture.AddPlan(company, kTaskDefend, besideCompany);
    EXPECT_EQ(PlanDefend::Instance()->MakePlan(*defence), 0);
    EXPECT_EQ(SubTasksOf(*defence),
              (std::vector<SubTask>{{kTaskDefend, kNoPlanTask, 1, ToEnd(), besideCompany}}));
}

// Fire tasks never fail: the whole force takes its own kind of task where the mission is, with the
// mission task's priority.
TEST_F(PlanStaticDoctrinesTest, FireSupportTasksAreTakenOnByTheWholeForce) {
    for (int32_t type : {kTaskFire, kTaskOnCallSupport, kTaskBombard}) {
        SCOPED_TRACE(type);
        ScenRealForce* hq = fixture.AxisWith(4).hq;
        ScenMissionPlan* plan = fixture.AddPlan(hq, type, {11000, 500});
        SetPriorities(*plan);
        RandomDraws draws;
        EXPECT_EQ(PlanDoctrine::ForTaskType(type)->MakePlan(*plan), 0);
        EXPECT_EQ(SubTasksOf(*plan), (std::vector<SubTask>{{type, kNoPlanTask, 1, ToEnd(), {11000, 500}}}));
        EXPECT_EQ(PrioritiesOf(*plan), std::vector<int32_t>{kMissionPriority});
        EXPECT_EQ(plan->GetCurrentTask(), nullptr);
        EXPECT_EQ(draws.GetCount(), 0);
    }
}

// The route option scales the time: a third, two thirds, all, double; any other counts as all.
// The whole task adds the sub-units' preparation.
TEST_F(PlanStaticDoctrinesTest, ReorganisingTakesLongerTheHarderTheRoute) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskReorg, hq->GetLocation());
    const ScenTask& task = *plan->GetMissionTask();
    const PlanReorg& doctrine = *PlanReorg::Instance();
    const auto duration = [&](int32_t option) {
        return doctrine.GetPhaseDurationA(task, plan, false, option, nullptr, nullptr).GetMinutes();
    };
    const int32_t full = duration(2);
    ASSERT_GT(full, 0);
    EXPECT_EQ(duration(7), full);
    EXPECT_EQ(duration(-1), full);
    EXPECT_NEAR(duration(3), 2 * full, 1);
    EXPECT_NEAR(duration(0), full * 1352 / 4096, 1);
    EXPECT_NEAR(duration(1), full * 2744 / 4096, 1);
    const int32_t preparation =
        EstimateTaskDuration(*hq, *task.GetForceGroupValues(false), CKepFloat(1)).GetMinutes();
    ASSERT_GT(preparation, 0);
    EXPECT_EQ(doctrine.GetPhaseDurationB(task, plan, false, 2, nullptr, CKepFloat(1), nullptr).GetMinutes(),
              full + preparation);
}

// The slower the group the longer it takes, by 6.0 over its slowest Normal rate held within 0.75
// and 1.5; a group that cannot move at all counts as the slowest, not as a division by zero.
TEST_F(PlanStaticDoctrinesTest, ReorganisingTakesLongerTheSlowerTheGroup) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskReorg, hq->GetLocation());
    const ScenTask& task = *plan->GetMissionTask();
    ForceGroupValues values = *task.GetForceGroupValues(false);
    const auto durationAt = [&](int32_t rate) {
        values.slowestMoveRate[kMoveRateNormal] = CKepFloat(rate);
        return PlanReorg::Instance()->GetPhaseDurationA(task, plan, false, 2, &values, nullptr).GetMinutes();
    };
    const int32_t atReference = durationAt(6);
    ASSERT_GT(atReference, 0);
    const struct {
        int32_t rate;
        int32_t factor; // 20.12
    } cases[] = {{0, 6144}, {1, 6144}, {4, 6144}, {5, 4915}, {8, 3072}, {12, 3072}};
    for (const auto& c : cases)
        EXPECT_NEAR(durationAt(c.rate), atReference * c.factor / 4096, 1) << c.rate;
}
} // namespace

namespace {
// Guns reaching 9 km give the defence their fire: the six-company formation's battery, having
// fired five minutes ago, supports from where it stands with a Defend of its own (plan task type
// 0) for the defence's time, and the formation's Defend keeps the rest. The one draw is the
// defence's facing, a random bearing with no enemy known, taken once for the support. Both tasks
// take the mission task's priority.
TEST_F(PlanStaticDoctrinesTest, TheFormationsGunsSupportItsDefence) {
    PlanningFixture::Formation& six = fixture.AxisWith(6);
    ScenRealForce* battery = six.subUnits.back();
    EstabForce* guns = fixture.GetBatteryTemplate();
    EstabCapability bombard = *guns->GetCapability(kTaskBombard);
    bombard.allowed = 1;
    guns->SetCapability(kTaskBombard, bombard);
    EstabFireValueRow row;
    row.bombardRange = 9000;
    guns->SetFireValues(1, row);
    battery->SetTimeStamp(ScenRealForce::kLastBombard, fixture.GetRoot().GetCurrentTime() - KSDuration(5));
    const KSPoint<int32_t> position{2100, 9600};
    ScenMissionPlan* plan = fixture.AddPlan(six.hq, kTaskDefend, position);
    SetPriorities(*plan);
    RandomDraws draws;
    EXPECT_EQ(PlanDefend::Instance()->MakePlan(*plan), 0);
    EXPECT_EQ(draws.GetCount(), 1);
    const std::vector<SubTask> expected{{kTaskDefend, 0, 1, ToEnd(), battery->GetLocation()},
                                        {kTaskDefend, kNoPlanTask, 1, ToEnd(), position}};
    ASSERT_EQ(SubTasksOf(*plan), expected);
    EXPECT_EQ(PrioritiesOf(*plan), (std::vector<int32_t>{kMissionPriority, kMissionPriority}));
    EXPECT_EQ(plan->GetPlanTasks()[0]->GetForceGroup()->GetSubject(), battery);
    const ScenForceGroup& defending = *plan->GetPlanTasks()[1]->GetForceGroup();
    EXPECT_EQ(defending.GetSubject(), six.hq);
    EXPECT_FALSE(defending.Contains(battery));
}
} // namespace

namespace {
// The four-company headquarters at (2000, 6900) rests, reorganises or defends where it stands, or
// 100 m off (within 212 m), with one task of the kind for the whole force and the mission task's
// priority. 1500 m off it first moves there: the Move, of the objective's priority, becomes the
// mission task with three companies, and its own plan sends the fourth company by a route of its
// own (a route group) to take up the objective's kind of task at the place, with the objective's
// priority. A defence in place draws once, for the facing its guns' support is planned on; a
// company, with no sub-units to plan support for, draws nothing. A move draws three times: the
// force rating and the situation of the new Move as it starts, then the weather's weight in the
// look for a hasty attack its own plan takes, which finds no threat on the way.
TEST_F(PlanStaticDoctrinesTest, TheFormationStaysInPlaceOrMovesThereFirst) {
    struct Case {
        int32_t type;
        int32_t offset;
        bool company;
        bool movesFirst;
        int32_t draws;
    };
    const Case cases[] = {
        {kTaskRest, 0, false, false, 0},    {kTaskReorg, 0, false, false, 0},
        {kTaskDefend, 0, false, false, 1},  {kTaskDefend, 100, false, false, 1},
        {kTaskDefend, 0, true, false, 0},   {kTaskRest, 1500, false, true, 3},
        {kTaskReorg, 1500, false, true, 3}, {kTaskDefend, 1500, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.offset << " " << c.company);
        PlanningFixture::Formation& four = fixture.AxisWith(4);
        ScenRealForce* force = c.company ? four.subUnits[1] : four.hq;
        const KSPoint<int32_t> location(force->GetLocation().GetX() + c.offset, force->GetLocation().GetY());
        ScenMissionPlan* plan = fixture.AddPlan(force, c.type, location);
        SetPriorities(*plan);
        RandomDraws draws;
        EXPECT_EQ(PlanDoctrine::ForTaskType(c.type)->MakePlan(*plan), 0);
        std::vector<SubTask> expected;
        if (c.movesFirst)
            expected.push_back({kTaskMove, kNoPlanTask, 1, ToEnd(), location});
        expected.push_back({c.type, kNoPlanTask, 1, ToEnd(), location});
        EXPECT_EQ(SubTasksOf(*plan), expected);
        EXPECT_EQ(plan->GetMissionTask()->GetTaskType(), c.movesFirst ? kTaskMove : c.type);
        EXPECT_EQ(draws.GetCount(), c.draws);
        const std::vector<int32_t> priorities =
            c.movesFirst ? std::vector<int32_t>{kObjectivePriority, kObjectivePriority}
                         : std::vector<int32_t>{kMissionPriority};
        EXPECT_EQ(PrioritiesOf(*plan), priorities);
        if (c.movesFirst) {
            EXPECT_EQ(plan->GetPlanTasks()[0]->GetForceGroup()->GetDirectSubUnits().size(), 3u);
            const ScenTask& ahead = *plan->GetPlanTasks()[1].Get();
            EXPECT_NE(ahead.GetForceGroup()->GetSubject(), force);
            EXPECT_TRUE(ahead.GetForceGroup()->GetDirectSubUnits().empty());
        }
    }
}
} // namespace

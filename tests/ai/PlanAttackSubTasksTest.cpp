#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "ai/plans/PlanReorg.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
class PlanAttackSubTasksTest : public PlanDoctrineSuite {};

int32_t CountOnMap(const PlanningFixture::Formation& formation) {
    return static_cast<int32_t>(std::count_if(formation.subUnits.begin(), formation.subUnits.end(),
                                              [](const ScenRealForce* force) { return force->IsOnMap(); }));
}

// Each attacking headquarters stands 5 km from its objective; the six companies attack beside
// their battery.
TEST_F(PlanAttackSubTasksTest, TheAttackersStandFiveKilometresFromTheirObjectives) {
    for (const int32_t onMap : {0, 2, 4, 6}) {
        SCOPED_TRACE(onMap);
        ScenMissionPlan* plan = fixture.AddAttackPlan(onMap, {kTaskAttack, std::nullopt, std::nullopt});
        const ScenTask& objective = *plan->GetObjectiveTask();
        EXPECT_EQ((objective.GetLocation() - plan->GetForce()->GetLocation()).GetLength(), 5000);
        EXPECT_EQ(CountOnMap(fixture.AttackerWith(onMap)), onMap == 6 ? 7 : onMap);
        EXPECT_EQ(objective.GetEndTime(), fixture.GetRoot().GetEndTime());
        EXPECT_FALSE(objective.HasHHourWindow());
        EXPECT_EQ(objective.GetFirstPoint(), kNullLocation);
    }
}

TEST_F(PlanAttackSubTasksTest, AnOrderMayNameAnHHourAndAFormingUpPoint) {
    ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskProbe, 90, KSPoint<int32_t>(4000, 6000)});
    for (const ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask()}) {
        EXPECT_TRUE(task->HasHHourWindow());
        EXPECT_EQ(task->GetObjectiveTime(), fixture.GetRoot().GetCurrentTime() + KSDuration(90));
        EXPECT_EQ(task->GetFirstPoint(), KSPoint<int32_t>(4000, 6000));
        EXPECT_EQ(task->GetTaskType(), kTaskProbe);
    }
    EXPECT_TRUE(plan->IsObjectiveTaskOwn());
}

TEST_F(PlanAttackSubTasksTest, AFollowOnAttackIsTheSuperiorsAndNamesAFormingUpPoint) {
    ScenMissionPlan* plan = fixture.AddFollowOnPlan(4, kTaskAttack, {4000, 8000});
    EXPECT_FALSE(plan->IsObjectiveTaskOwn());
    EXPECT_TRUE(plan->GetForce()->ReportsToPlayer());
    EXPECT_EQ(plan->GetObjectiveTask()->GetFirstPoint(), KSPoint<int32_t>(4000, 8000));
}
} // namespace

namespace {
// The attack of the two-company formation, 5 km off, the mission at Normal rate.
class AttackSubTaskTest : public PlanDoctrineSuite {
protected:
    AttackSubTaskTest() {
        plan = fixture.AddAttackPlan(2, {kTaskAttack, std::nullopt, std::nullopt});
        mission().SetMoveRate(kMoveRateNormal);
        mission().GetSituation(false);
    }
    ScenTask& mission() { return *plan->GetMissionTask(); }
    KSDateTime Now(int32_t minutes = 0) { return fixture.GetRoot().GetCurrentTime() + KSDuration(minutes); }
    const PlanAttack& attack = *PlanAttack::Instance();
    ScenMissionPlan* plan = nullptr;
};

// The reorganisation estimate asks the Reorg doctrine with 1 at Max rate and 2 at Normal; the
// reorganisation ends with the mission, a minute more than the estimate before it, but never
// starts before two minutes from now.
TEST_F(AttackSubTaskTest, TheReorganisationEndsTheMissionAndTheAttackNeedsAQuarterHourMore) {
    for (const int32_t rate : {kMoveRateMax, kMoveRateNormal}) {
        SCOPED_TRACE(rate);
        mission().SetMoveRate(rate);
        mission().SetEndTime(Now(300));
        ScenTask* reorg = attack.CreateReorgTask(*plan);
        ASSERT_NE(reorg, nullptr);
        const KSDuration estimate = PlanReorg::Instance()->GetPhaseDurationB(
            *reorg, plan, true, rate == kMoveRateMax ? 1 : 2, nullptr, CKepFloat(1), nullptr);
        ASSERT_GT(estimate.GetMinutes(), 2);
        EXPECT_EQ(reorg->GetTaskType(), kTaskReorg);
        EXPECT_EQ(reorg->GetPlanTaskType(), PlanAttack::kReorgTask);
        EXPECT_EQ(reorg->GetLocation(), mission().GetLocation());
        EXPECT_EQ(reorg->GetEndTime(), Now(300));
        EXPECT_EQ(reorg->GetStartTime(), Now(300) - estimate - KSDuration(1));
        EXPECT_EQ(reorg->GetObjectiveTime(), reorg->GetStartTime());
        EXPECT_FALSE(reorg->GetFullDepth());
        const KSDuration mine = PlanReorg::Instance()->GetPhaseDurationB(
            mission(), plan, true, rate == kMoveRateMax ? 1 : 2, nullptr, CKepFloat(1), nullptr);
        EXPECT_EQ(attack.EstimateMinimumTime(*plan), mine + KSDuration(15));
    }
    mission().SetEndTime(Now(3));
    EXPECT_EQ(attack.CreateReorgTask(*plan)->GetStartTime(), Now(2));
}

// Priority: by the force ratio 8.0 (1.0), the aggression 0.5 (0.7) and the commander's 0.5
// (0.995), doubled near the objective.
TEST_F(AttackSubTaskTest, TheFireBaseWeighsTheOddsTheAggressionAndTheCommander) {
    mission().GetSituation(false).forceRatioA = CKepFloat(8);
    mission().SetAggression(CKepFloat::FromRaw(2048));
    ScenTask* distant = attack.CreateFireBaseTask(*plan, false);
    ScenTask* near = attack.CreateFireBaseTask(*plan, true);
    ASSERT_NE(distant, nullptr);
    EXPECT_EQ(distant->GetTaskType(), kTaskDefend);
    EXPECT_EQ(distant->GetPlanTaskType(), PlanAttack::kFireBaseTask);
    EXPECT_EQ(distant->GetPriority().GetRaw(), (4096 * 2867 >> 12) * 4075 >> 12);
    EXPECT_EQ(near->GetPriority().GetRaw(), (2 * (4096 * 2867 >> 12)) * 4075 >> 12);
    EXPECT_EQ(distant->GetLocation(), plan->GetForce()->GetLocation());
    EXPECT_EQ(near->GetLocation(), plan->GetObjectiveTask()->GetLocation());
    EXPECT_TRUE(near->GetFullDepth());
}

// Between the stand-off distance (the deployment distance, at least 1000 m, on open ground) and
// the reach (twice that for a group without weapons), the deployed HQ keeps its own position; so it
// does closer in.
TEST_F(AttackSubTaskTest, AnHqWithinReachOfItsObjectiveHoldsItsFireBaseWhereItStands) {
    const int32_t standOff =
        std::max(GetDeploymentDistance(*mission().GetForceGroupValues(false), CKepFloat(1)), 1000);
    const KSPoint<int32_t> position = plan->GetForce()->GetLocation();
    ScenForceGroup& none = *fixture.Add<ScenForceGroup>();
    for (const int32_t distance : {standOff / 2, standOff, standOff * 3 / 2, standOff * 2}) {
        SCOPED_TRACE(distance);
        plan->GetObjectiveTask()->SetLocation({position.GetX() + distance, position.GetY()});
        EXPECT_EQ(attack.PlaceFireBase(*plan, none), position);
    }
    plan->GetObjectiveTask()->SetLocation({position.GetX() + standOff * 3, position.GetY()});
    const KSPoint<int32_t> far = attack.PlaceFireBase(*plan, none);
    EXPECT_NE(far, position);
    EXPECT_NE(far, kNullLocation);
}

// Alone, the HQ holds its fire base to command the assault from it: never farther from the objective
// than its echelon's distance, however far back it stands.
TEST_F(AttackSubTaskTest, AnHqWithoutGunsHoldsItsFireBaseWithinItsEchelonDistance) {
    const ScenRealForce& hq = *plan->GetForce();
    const KSPoint<int32_t> position = hq.GetLocation();
    ScenForceGroup& none = *fixture.Add<ScenForceGroup>();
    for (const int32_t distance : {3000, 5000, 8000}) {
        SCOPED_TRACE(distance);
        const KSPoint<int32_t> objective(position.GetX() + distance, position.GetY());
        plan->GetObjectiveTask()->SetLocation(objective);
        const KSPoint<int32_t> fireBase = attack.ChooseFireBasePoint(*plan, none, false);
        ASSERT_NE(fireBase, kNullLocation);
        EXPECT_LE((fireBase - objective).GetLength(), GetEchelonDistance(hq, nullptr));
    }
}

// A river closes round the objective on every side but the far one, so the route to it winds round
// and first comes within reach from beyond it. The fire base is laid off on the headquarters' side
// instead, at the distance the route would have stopped, across the river from the objective.
TEST_F(AttackSubTaskTest, AFireBaseIsNeverPlacedBeyondTheObjective) {
    const KSPoint<int32_t> position(1000, 6000);
    const KSPoint<int32_t> objective(4000, 6000);
    plan->GetForce()->SetLocation(position);
    plan->GetObjectiveTask()->SetLocation(objective);
    fixture.AddRiver(3000, 3000, 3300, 9000);
    fixture.AddRiver(3000, 3000, 5500, 3300);
    fixture.AddRiver(3000, 8700, 5500, 9000);
    ScenForceGroup& none = *fixture.Add<ScenForceGroup>();
    const KSPoint<int32_t> fireBase = attack.PlaceFireBase(*plan, none);
    EXPECT_FALSE(IsBeyondObjective(fireBase, objective, position));
    EXPECT_GT(fireBase.GetX(), position.GetX());
    EXPECT_LT(fireBase.GetX(), 3000);
    // Laid off along a fixed-point bearing, it may stray a few metres off the line.
    EXPECT_NEAR(fireBase.GetY(), objective.GetY(), 5);
}

// The HQ holding its fire base 1.5 km off moves there first: at once, for its travel time, ending a
// minute before the fire base is to hold at the latest; the fire base starts when it arrives.
TEST_F(AttackSubTaskTest, TheHqMovesToItsFireBaseBeforeHoldingIt) {
    ScenTask* reorg = attack.CreateReorgTask(*plan);
    ScenTask* fireBase = attack.CreateFireBaseTask(*plan, false);
    const KSPoint<int32_t> position = plan->GetForce()->GetLocation();
    fireBase->SetLocation({position.GetX() + 1500, position.GetY()});
    for (const int32_t reorgStart : {600, 10}) {
        SCOPED_TRACE(reorgStart);
        reorg->SetStartTime(Now(reorgStart));
        attack.ScheduleFireBase(*plan, *fireBase, reorg, false);
        const ScenTask* move = plan->GetTaskByPlanType(PlanAttack::kMoveToFireBaseTask);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->GetTaskType(), kTaskMove);
        EXPECT_EQ(move->GetFormationType(), kFormationRoadColumn);
        EXPECT_EQ(move->GetLocation(), fireBase->GetLocation());
        const KSDuration travel =
            move->GetRouteTravelTime(fireBase->GetForceGroupValues(false)->slowestMoveRate[kMoveRateNormal]);
        ASSERT_GT(travel.GetMinutes(), 10);
        ASSERT_LT(travel.GetMinutes(), 590);
        EXPECT_EQ(move->GetStartTime(), Now(1));
        const KSDateTime moveEnd = reorgStart == 600 ? Now(1) + travel - KSDuration(1) : Now(reorgStart - 2);
        EXPECT_EQ(move->GetEndTime(), moveEnd);
        EXPECT_EQ(fireBase->GetStartTime(), moveEnd + KSDuration(1));
        EXPECT_EQ(fireBase->GetEndTime(), Now(reorgStart - 1));
        EXPECT_FALSE(fireBase->GetAutoFacing());
        EXPECT_EQ(fireBase->GetFacing(), fireBase->GetLocation().BearingTo(mission().GetLocation()));
        plan->GetTaskByPlanType(PlanAttack::kMoveToFireBaseTask)->Delete();
    }
    attack.ScheduleFireBase(*plan, *fireBase, nullptr, true);
    EXPECT_EQ(fireBase->GetLocation(), position);
    EXPECT_EQ(fireBase->GetEndTime(), mission().GetEndTime());
}
} // namespace

namespace {
class AttackSubTaskSetUpTest : public AttackSubTaskTest {
protected:
    ScenTask* AddPlanTask(int32_t type) {
        ScenRealForce* hq = plan->GetForce();
        return hq->GetPlanScheduling().CreateTask(hq, type, plan, ScenTask::kClassOwnsFormation);
    }
    static int32_t NearestApproach(const KSRouteOutput& route, const KSPoint<int32_t>& point) {
        int32_t nearest = 99999;
        for (const KSPoint<int32_t>& step : route.GetWayPoints())
            nearest = std::min(nearest, (step - point).GetLength());
        return nearest;
    }
};

// Each sub-task joins the plan's task list in its role, from the next minute, with the mission's
// limits; the approach follows the option's route in Road Column to the forming-up point, and an
// axis's attack lasts the mission and takes its H-hour.
TEST_F(AttackSubTaskSetUpTest, TheApproachFormUpAndAxisTasksTakeTheirRolesAndTheMissionsLimits) {
    const KSPoint<int32_t> formingUp(4000, 7000);
    AttackOption option;
    option.SetFormingUpPoint(formingUp);
    KSRouteOutput route;
    route.GetWayPoints().push_back(plan->GetForce()->GetLocation());
    route.GetWayPoints().push_back({3000, 5600});
    route.GetWayPoints().push_back(formingUp);
    option.SetApproachRoute(route);
    mission().SetAggression(CKepFloat::FromRaw(3000));
    mission().SetHHourMinutes(Now(60));
    ScenRealForce* company = fixture.AxisWith(2).subUnits.front();
    ScenTask* approach = attack.CreateApproachTask(*plan, option);
    ScenTask* formUp = attack.CreateFormUpTask(*plan, option);
    ScenTask* axis = attack.CreateAxisAttackTask(*plan, *company, kTaskProbe);
    ASSERT_TRUE(approach && formUp && axis);
    struct Expected {
        const ScenTask* task;
        int32_t type;
        int32_t planTaskType;
        KSPoint<int32_t> location;
    };
    for (const Expected& e :
         {Expected{approach, kTaskMove, PlanAttack::kApproachTask, formingUp},
          Expected{formUp, kTaskReorg, PlanAttack::kFormUpTask, formingUp},
          Expected{axis, kTaskProbe, PlanAttack::kAxisAttackTask, mission().GetLocation()}}) {
        SCOPED_TRACE(e.planTaskType);
        EXPECT_EQ(e.task->GetTaskType(), e.type);
        EXPECT_EQ(e.task->GetPlanTaskType(), e.planTaskType);
        EXPECT_EQ(e.task->GetLocation(), e.location);
        EXPECT_EQ(e.task->GetStartTime(), Now(1));
        EXPECT_EQ(e.task->GetAggression().GetRaw(), 3000);
        EXPECT_TRUE(plan->ContainsTask(e.task));
    }
    EXPECT_EQ(approach->GetRoutePath(), route.GetWayPoints());
    EXPECT_EQ(approach->GetFormationType(), kFormationRoadColumn);
    EXPECT_FALSE(approach->GetFullDepth());
    EXPECT_FALSE(formUp->GetFullDepth());
    EXPECT_EQ(axis->GetSubjectForce(), company);
    EXPECT_EQ(axis->GetEndTime(), mission().GetEndTime());
    EXPECT_EQ(axis->GetObjectiveTime(), Now(60));
}

// Apart, the assault faces from the forming-up point to the objective and the form-up faces the
// objective, neither turning; on the same spot both take the facing of the form-up's force and
// turn. The assault gives the mission its H-hour and goes the shortest way; the form-up takes the
// assault's group and formation, or stays in place; the approach takes its group and faces the
// objective too.
TEST_F(AttackSubTaskSetUpTest, AssaultAndFormUpFaceTheObjective) {
    ScenTask* assault = AddPlanTask(kTaskAssault);
    ScenTask* formUp = AddPlanTask(kTaskReorg);
    assault->SetLocation(mission().GetLocation());
    assault->SetStartTime(Now(45));
    assault->SetFormationType(kFormationLine);
    formUp->SetLocation({4000, 7000});
    attack.SetFormUpFacing(*formUp, *assault, false);
    attack.SetAssaultFacing(*assault, *formUp);
    const CKepFloat bearing = KSPoint<int32_t>(4000, 7000).BearingTo(mission().GetLocation());
    for (const ScenTask* task : {assault, formUp}) {
        EXPECT_EQ(task->GetFacing(), bearing);
        EXPECT_FALSE(task->GetAutoFacing());
    }
    EXPECT_EQ(formUp->GetFormationType(), kFormationLine);
    EXPECT_TRUE(*formUp->GetForceGroup() == *assault->GetForceGroup());
    EXPECT_EQ(assault->GetStoredFrontage(), 0);
    EXPECT_FALSE(assault->GetFullDepth());
    EXPECT_EQ(assault->GetRouteType(), kRouteShortest);
    EXPECT_EQ(mission().GetObjectiveTime(), Now(45));
    ScenTask* approach = AddPlanTask(kTaskMove);
    approach->SetLocation({4000, 7000});
    attack.PlanApproachMove(*approach, *assault);
    EXPECT_TRUE(*approach->GetForceGroup() == *assault->GetForceGroup());
    EXPECT_EQ(approach->GetFacing(), bearing);
    EXPECT_FALSE(approach->GetAutoFacing());

    plan->GetForce()->SetFacing(CKepFloat::FromRaw(5000));
    formUp->SetLocation(assault->GetLocation());
    attack.SetFormUpFacing(*formUp, *assault, true);
    EXPECT_EQ(formUp->GetFormationType(), kFormationInSitu);
    EXPECT_EQ(assault->GetFacing().GetRaw(), 5000);
    EXPECT_TRUE(assault->GetAutoFacing());
    assault->SetFacing(CKepFloat());
    attack.SetAssaultFacing(*assault, *formUp);
    EXPECT_EQ(assault->GetFacing().GetRaw(), 5000);
    EXPECT_TRUE(assault->GetAutoFacing());
}

// Tasks without an attack role end with the mission; the others keep their ends.
TEST_F(AttackSubTaskSetUpTest, TasksWithoutARoleEndWithTheMission) {
    ScenTask* support = AddPlanTask(kTaskBombard);
    support->SetPlanTaskType(0);
    ScenTask* fireBase = AddPlanTask(kTaskDefend);
    fireBase->SetPlanTaskType(PlanAttack::kFireBaseTask);
    for (ScenTask* task : {support, fireBase})
        task->SetEndMinutes(Now(30));
    attack.AlignMainTaskEnds(*plan);
    EXPECT_EQ(support->GetEndTime(), mission().GetEndTime());
    EXPECT_EQ(fireBase->GetEndTime(), Now(30));
}

// Another formation forms up halfway to the fire base: the move goes round it, keeping at least
// the 300 m margin, where a straight march would pass right over it.
TEST_F(AttackSubTaskSetUpTest, TheMoveToTheFireBaseGoesRoundAnotherAttack) {
    const KSPoint<int32_t> position = plan->GetForce()->GetLocation();
    const KSPoint<int32_t> halfway(position.GetX() + 1500, position.GetY());
    ScenTask* other = fixture.AddTask(kTaskReorg, fixture.AxisWith(4).hq);
    other->SetLocation(halfway);
    other->SetPlanTaskType(PlanAttack::kFormUpTask);
    ScenTask* fireBase = attack.CreateFireBaseTask(*plan, false);
    fireBase->SetLocation({position.GetX() + 3000, position.GetY()});
    ScenTask* move = attack.CreateMoveToFireBaseTask(*plan, *fireBase);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetPlanTaskType(), PlanAttack::kMoveToFireBaseTask);
    KSRouteOutput route;
    route.GetWayPoints() = move->GetRoutePath();
    ASSERT_FALSE(route.GetWayPoints().empty());
    EXPECT_GE(NearestApproach(route, halfway), 300);
}
} // namespace

namespace {
// A plan that has lost its mission task makes no sub-task and finds no place, and an attack still
// needs its quarter of an hour; a headquarters without commander counts as one rated 0.
TEST_F(AttackSubTaskSetUpTest, APlanWithoutMissionMakesNothingAndAnHqWithoutCommanderIsRatedZero) {
    mission().GetSituation(false).forceRatioA = CKepFloat(8);
    mission().SetAggression(CKepFloat::FromRaw(2048));
    plan->GetForce()->SetCommander(nullptr);
    EXPECT_EQ(attack.CreateFireBaseTask(*plan, false)->GetPriority().GetRaw(),
              (4096 * 2867 >> 12) * 5079 >> 12);

    ScenTask* fireBase = attack.CreateFireBaseTask(*plan, false);
    plan->SetMissionTask(nullptr);
    RandomDraws draws;
    AttackOption option;
    ScenForceGroup& group = *fixture.Add<ScenForceGroup>();
    EXPECT_EQ(attack.CreateReorgTask(*plan), nullptr);
    EXPECT_EQ(attack.CreateFireBaseTask(*plan, true), nullptr);
    EXPECT_EQ(attack.CreateFormUpTask(*plan, option), nullptr);
    EXPECT_EQ(attack.CreateApproachTask(*plan, option), nullptr);
    EXPECT_EQ(attack.CreateAxisAttackTask(*plan, *plan->GetForce(), kTaskAttack), nullptr);
    EXPECT_EQ(attack.EstimateMinimumTime(*plan), KSDuration(15));
    EXPECT_EQ(attack.PlaceFireBase(*plan, group), kNullLocation);
    EXPECT_EQ(attack.PlaceSupportPosition(*plan), kNullLocation);
    const KSDateTime start = fireBase->GetStartTime();
    attack.ScheduleFireBase(*plan, *fireBase, nullptr, false);
    attack.AlignMainTaskEnds(*plan);
    EXPECT_EQ(fireBase->GetStartTime(), start);
    EXPECT_EQ(draws.GetCount(), 0);
}
} // namespace

/*
 * Plans the securing of an objective, either by a plain defence or by a defence with screens
 * posted around it. MakePlan first moves the force if the objective's cell is not open to it, then
 * weighs the enemy there and looks for screen positions in range. When screens are possible, it
 * sets priorities, shares out the sub-units by those priorities, drops screens that got nobody and
 * starts the defence. These steps depend on that order, and they pass their results on through the
 * plan's mission and secondary tasks.
 */
#include "ai/plans/PlanSecure.h"

#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/SubUnitAllocation.h"
#include "ai/planning/TaskAllocation.h"
#include "ai/tasks/TaskSecure.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
constexpr CKepFloat kMaxSecurePriority = CKepFloat(5);
// A floor of 0.25 keeps a distant screen from losing all its weight in the allocation.
constexpr CKepFloat kMinPriority = CKepFloat::FromRaw(1024);
// The held-back share times this is the formation's own priority.
constexpr CKepFloat kHeldPriorityFactor = CKepFloat(10);
// A screen's priority factor from its distance against the mean: 0.33 to 3.0.
constexpr CKepFloat kLeastDistanceFactor = CKepFloat::FromRaw(1352);
constexpr CKepFloat kMostDistanceFactor = CKepFloat(3);

// Whether the side's picture of the objective's cell lets the formation weigh screens there:
// friendly or empty, or contested where the side has strength of its own.
bool MayScreenFrom(const ScenSide& side, const ScenSideIntel& intel, const KSPoint<int32_t>& location) {
    const auto state = static_cast<ControlCellState>(side.GetCellState(location));
    if (state == ControlCellState::Friendly || state == ControlCellState::Empty)
        return true;
    return state == ControlCellState::Contested && intel.GetLayer4At(GridLoc(location)) != 0;
}

} // namespace

void PlanSecure::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    SetFootprintWeights(task, weights, CKepFloat::FromRaw(3072), CKepFloat::FromRaw(3072),
                        kFormationAllRoundDefense);
}

// A weight above the divisor gives a share above 1, and the two held proportions are capped there.
// A weight of 3 with a divisor of 2 gives 1.5 for the plain shares and 1 for the held ones.
void PlanSecure::InitProportions(FormationWeights& weights, int32_t, CKepFloat divisor) const {
    weights.eligibleA = 1;
    const CKepFloat share = weights.weight / divisor;
    const CKepFloat held = std::min(share, CKepFloat(1));
    SetProportions(weights, {share, share, share, held, held, share, RaisedShare(share)});
}

int32_t PlanSecure::GetObjectiveRadius(const ScenMissionPlan& plan) {
    const ScenTask* objective = plan.GetObjectiveTask();
    return objective ? TaskSecure::GetObjectiveCoreRadius(*objective) : ScenSideIntel::CellHalfDiagonal();
}

int32_t PlanSecure::GetRouteStep() {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t cell = terrain ? terrain->GetCellSize() : 0;
    // The mean of a straight step and a diagonal one, with 11/8 standing for the diagonal in whole
    // numbers. A cell of 100 gives (100 + 137) / 2, or 118. The lower bound of 1 keeps the step
    // positive when there is no terrain table.
    return std::max((cell + 11 * cell / 8) / 2, 1);
}

int32_t PlanSecure::MakePlan(ScenMissionPlan& plan) const {
    ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    const ScenTask* objective = plan.GetObjectiveTask();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    ScenSide* side = force ? force->GetSide() : nullptr;
    if (!force || !mission || !objective || !core)
        return kNoPlan;
    const KSPoint<int32_t> location = mission->GetLocation();
    // A force that reports to the player gets the plain defence, with no move or screens planned
    // for it.
    if (force->ReportsToPlayer())
        return StartDefendTask(plan, nullptr, location, KSDuration(0));
    const ForceGroupValues* values = core->GetValues();
    const ScenSideIntel* intel = force->GetSideIntel();
    const ScenCommander* commander = force->GetCommander();
    if (!values || !side || !intel)
        return StartDefendTask(plan, nullptr, location, KSDuration(0));
    const bool changed = plan.IsGroupChanged();

    if (!MayScreenFrom(*side, *intel, location)) {
        // Noted before the move task is started, so that it reflects the plan as it came in. If
        // the mission was the current task, the current task is cleared afterwards.
        const bool isCurrent = plan.GetCurrentTask() == mission;
        const int32_t answer = StartMoveTask(plan);
        if (isCurrent)
            plan.SetCurrentTask(nullptr);
        return answer;
    }

    CKepFloat ratio(1);
    IntelStrengthSummary objectiveEnemy;
    std::vector<GridLoc> cells;
    // One unit is kept back for the objective, so a group of a single unit has none to spare for
    // screens.
    const int32_t subUnits = std::clamp(values->unitCount - 1, 0, kMostScreens);
    if (!changed || subUnits == 0) {
        std::vector<GridLoc> strongPoints;
        intel->FindStrongPoints(GridLoc(location), GetObjectiveRadius(plan), strongPoints, 0, false);
        intel->SumAtPoints(strongPoints, objectiveEnemy);
        ratio = EstimateForceRatio(*values, objectiveEnemy, CKepFloat(1), CKepFloat(1));
        const CKepFloat rating = GetForceRatingInSituation(*mission);
        // The estimate is scaled by 0.7 to 1.3 for the rating and by 0.9 to 1.1 at random. A ratio
        // of 1.5 can therefore end anywhere from about 0.95, which rules screens out below, to
        // about 2.15.
        ratio = ratio * FixedInterpolate(rating, CKepFloat::FromRaw(2867), CKepFloat::FromRaw(5325)) *
                FixedInterpolate(KSRandom::Next(), CKepFloat::FromRaw(3686), CKepFloat::FromRaw(4506));
        const CKepFloat echelon(4 * GetEchelonDistance(*force, values));
        const CKepFloat boldness = FixedInterpolate(commander ? commander->GetRating2() : CKepFloat(),
                                                    CKepFloat::FromRaw(3072), CKepFloat::FromRaw(5120));
        const CKepFloat urgency =
            FixedInterpolate(std::min(objective->GetPriority(), kMaxSecurePriority) / kMaxSecurePriority,
                             CKepFloat::FromRaw(2048), CKepFloat(1));
        // With an echelon distance of 1000 the base is 4000, and boldness and urgency bring the
        // range to between 1500 and 5000.
        const int32_t range = ToInt(echelon * boldness * urgency);
        intel->CollectPointsInRange(GridLoc(location), range, cells, false, false);
        ScenSideIntel::MergeNearPoints(cells);
    }
    // Screens need an unchanged group, a unit to spare, at least even strength and somewhere to
    // stand; if one of these is lacking, the whole force defends.
    if (changed || subUnits == 0 || ratio < CKepFloat(1) || cells.empty())
        return StartDefendTask(plan, nullptr, location, KSDuration(0));

    CKepFloat held(1);
    ScreenGroups groups;
    ScreenPositions positions;
    PlanScreen(plan, *values, objectiveEnemy, cells, ratio, held, groups, positions);
    // The screens are the plan's secondary tasks, so an empty list means that no position was
    // taken up.
    if (plan.GetSecondaryTasks().empty())
        return StartDefendTask(plan, nullptr, location, KSDuration(0));
    mission->SetTaskType(kTaskDefend);
    SetScreenPriorities(plan, held);
    AllocateSubUnits(plan, groups, objectiveEnemy);
    // Follows the allocation, since only then is it known which screens received units. The
    // mission stays a defence even if no screen is left.
    RemoveUnmannedScreens(plan);
    if (!plan.GetSecondaryTasks().empty())
        PlaceDelayStartPoints(plan);
    return StartDefendTask(plan, mission, kNullLocation, KSDuration(0));
}

void PlanSecure::SetScreenPriorities(ScenMissionPlan& plan, CKepFloat held) {
    ScenTask* mission = plan.GetMissionTask();
    // A held share of 0.3 gives a priority of 3; from 0.5 upwards the cap of 5 applies.
    mission->SetPriority(std::min(held * kHeldPriorityFactor, kMaxSecurePriority));
    const KSPoint<int32_t> centre = mission->GetLocation();
    int64_t sum = 0;
    int32_t count = 0;
    for (const auto& entry : plan.GetSecondaryTasks())
        if (const ScenTask* screen = entry.Get()) {
            sum += DistanceBetween(screen->GetLocation(), centre);
            ++count;
        }
    // The formation's own priority is already set by now; leaving here avoids dividing by a count
    // of 0.
    if (count == 0)
        return;
    const auto mean = static_cast<int32_t>(sum / count);
    for (const auto& entry : plan.GetSecondaryTasks()) {
        ScenTask* screen = entry.Get();
        if (!screen)
            continue;
        const int32_t distance = DistanceBetween(screen->GetLocation(), centre);
        // Screens nearer than the mean gain priority and farther ones lose it. At distances of
        // 1000 and 3000 the mean is 2000, so the factors are 2 and about 0.67. A screen right on
        // the centre gets the top factor without a division.
        const CKepFloat factor = distance <= 0 ? kMostDistanceFactor
                                               : std::clamp(CKepFloat(mean) / CKepFloat(distance),
                                                            kLeastDistanceFactor, kMostDistanceFactor);
        screen->SetPriority(std::clamp(screen->GetPriority() * factor, kMinPriority, kMaxSecurePriority));
    }
}

// Reads the priorities as weights, so SetScreenPriorities must have run before it.
void PlanSecure::AllocateSubUnits(ScenMissionPlan& plan, const ScreenGroups& groups,
                                  const IntelStrengthSummary& objectiveEnemy) const {
    ScenForceGroup& core = *plan.GetCoreForceGroup();
    TaskAllocation whole;
    whole.InitFromGroup(&core);
    // With no sub-units to share out, the screens' groups are emptied, and RemoveUnmannedScreens
    // then takes those screens out of the plan.
    if (core.GetDirectSubUnits().empty()) {
        for (const auto& entry : plan.GetSecondaryTasks())
            if (ScenTask* screen = entry.Get())
                screen->GetForceGroup()->Clear();
        return;
    }
    // The mission goes in first: index 0 below is what receives the enemy at the objective.
    std::vector<ScenTask*> tasks{plan.GetMissionTask()};
    for (const auto& entry : plan.GetSecondaryTasks())
        if (ScenTask* screen = entry.Get())
            tasks.push_back(screen);
    std::vector<TaskAllocation> parts(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        ScenTask& task = *tasks[i];
        TaskAllocation& part = parts[i];
        part.InitForTask(task, plan.GetForce());
        // The parts point at the local whole, so they must not outlive this call.
        part.parent = &whole;
        part.facingEnemy = true;
        part.weight = task.GetPriority();
        part.wantedStrengthC = GetAllocationValue();
        if (i == 0)
            part.enemySummary = objectiveEnemy;
        // Each screen faces the summed enemy of the positions in the groups assigned to it.
        for (const auto& group : groups)
            if (group->subTask == &task)
                for (const ScreenPosition* position : group->positions)
                    part.enemySummary.Add(position->enemy);
    }
    AllocateByWeight(parts, whole, kTaskSecure, false);
}

void PlanSecure::RemoveUnmannedScreens(ScenMissionPlan& plan) {
    // Removing a task changes the list being walked, so the search starts afresh after each
    // removal and ends with a pass that removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        for (const auto& entry : plan.GetSecondaryTasks()) {
            ScenTask* screen = entry.Get();
            if (!screen || screen->GetForceGroup()->GetSubject())
                continue;
            // The screen is taken off both of the plan's lists before it is deleted, so that the
            // plan keeps no entry for a deleted task.
            plan.RemoveSecondaryTask(screen);
            plan.RemoveTask(screen);
            screen->Delete();
            removed = true;
            break;
        }
    }
}

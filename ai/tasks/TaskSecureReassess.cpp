/*
 * Decides whether a force securing ground should change its plan, by weighing own strength at the
 * objective against known enemy strength. ReassessSecure works out one ratio and offers it in turn
 * to the outpost recall, the local counter-attack and the check of uncovered approaches; the first
 * to answer Replan ends the look. Pressure on the force separates the first two: a pressed force
 * may recall its outposts, one not pressed may strike back. Each step resolves the plan, mission
 * and intel again from the task, and routes are kept only within one check.
 */
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/Positions.h"
#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskSecure.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace {
// How far beyond the objective the enemy's strong points count.
constexpr int32_t kStrongPointMargin = 1000;
// The share of the force a counter-attack takes stays within 0.3 to 0.7.
constexpr CKepFloat kLeastCounterShare = CKepFloat::FromRaw(1229);
constexpr CKepFloat kMostCounterShare = CKepFloat::FromRaw(2867);
// An outpost covers its approach as far as its weapons reach, up to 1000 m beyond its footprint.
constexpr int32_t kMostCoverRange = 1000;
// The loss of strength on the uncovered approaches that calls the outposts back, 0.4 give or take
// a quarter.
constexpr CKepFloat kUncoveredLossThreshold = CKepFloat::FromRaw(1638);
// At three to one or better even on the uncovered approaches, no loss of strength calls the
// outposts back.
constexpr CKepFloat kClearlyStronger = CKepFloat(3);

// What one look works with, borrowed from the task and its plan and not owned. The fields may be
// used only after ResolveLook has returned true, since a failed call can leave some of them filled
// and others null.
struct SecureLook {
    ScenRealForce* force = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    const ScenSideIntel* intel = nullptr;
    KSPoint<int32_t> objective;
};

bool ResolveLook(ScenTask& task, SecureLook& look) {
    look.force = task.GetSubjectForce();
    look.plan = task.GetMissionPlan();
    if (!look.force || !look.plan)
        return false;
    const ScenTask* objective = look.plan->GetObjectiveTask();
    look.mission = look.plan->GetMissionTask();
    look.intel = look.force->GetSideIntel();
    // Callers dereference the plan's objective task again without a test and rely on this check.
    if (!objective || !look.mission || !look.intel)
        return false;
    look.objective = objective->GetLocation();
    return true;
}

// The own strength against the enemy's, scaled by the mission's situation and by chance: one draw.
CKepFloat WeighRatio(const IntelStrengthSummary& own, const IntelStrengthSummary& enemy, ScenTask& mission,
                     CKepFloat& draw) {
    const CKepFloat rating = GetForceRatingInSituation(mission);
    draw = KSRandom::Next();
    // The rating moves the ratio by a factor between about 0.7 and 1.3, the draw by one between
    // about 0.9 and 1.1. A plain ratio of 2 can so end anywhere from about 1.26 to 2.86.
    return EstimateSummaryRatio(own, enemy) *
           FixedInterpolate(rating, CKepFloat::FromRaw(2867), CKepFloat::FromRaw(5325)) *
           FixedInterpolate(draw, CKepFloat::FromRaw(3686), CKepFloat::FromRaw(4506));
}

// Being outmatched is enough by itself. At a ratio of 1 or more the force is still pressed when it
// is in contact or has more disordered than halted in its situation.
bool IsPressed(ScenTask& task, CKepFloat ratio) {
    if (ratio < CKepFloat(1))
        return true;
    const ScenForceSituation& situation = task.GetSituation(false);
    return situation.IsInContactHere() || situation.disorderedCount > situation.haltedCount;
}

// The outposts come back and the plan goes on with its main sequence: Replan once it has started.
int32_t DropOutposts(ScenRealForce& force, ScenMissionPlan& plan) {
    // The outposts are cleared before the start is tried and are not put back if it fails, so a
    // Continue from here can still leave the plan without secondary tasks.
    plan.ClearSecondaryTasks();
    return force.GetPlanScheduling().StartTask(&plan, nullptr, 1) == 0 ? kReassessReplan : kReassessContinue;
}

// An outpost on the approaches: a Delay task's destination and how far from it a route counts as
// covered.
struct Outpost {
    KSPoint<int32_t> destination;
    int32_t reach = 0;
};

std::vector<Outpost> CollectOutposts(const ScenMissionPlan& plan) {
    std::vector<Outpost> outposts;
    for (const auto& entry : plan.GetSecondaryTasks()) {
        const ScenTask* task = entry.Get();
        // Other kinds of secondary task cover no approach and are left out, so the list can be
        // empty although the plan has secondary tasks.
        if (!task || task->GetTaskType() != kTaskDelay)
            continue;
        const ForceGroupValues* values = task->GetForceGroupValues(false);
        const KSPoint<int32_t> destination = task->GetDestination();
        const int32_t unitCount = values ? values->unitCount : 0;
        // A weapon range of 600 adds 600 to the footprint, one of 1800 adds only 1000; a task
        // without group values adds nothing.
        const int32_t weaponReach = values ? std::min(values->GetMaxRange(1), kMostCoverRange) : 0;
        outposts.push_back(
            {destination,
             GetFormationFootprintAt(unitCount, destination, task->GetFormationType(), true) + weaponReach});
    }
    return outposts;
}

// The enemy's approaches to the objective, searched once for each enemy centre and movement class
// within one look.
class ApproachRoutes {
public:
    explicit ApproachRoutes(const KSPoint<int32_t>& objective) : m_objective(objective) {}

    // The objective is fixed for the cache's life and so isn't part of the key. The reference
    // stays valid while later routes are added, because a std::map doesn't move its entries.
    const KSRouteOutput& Get(const KSPoint<int32_t>& from, int32_t movementClass) {
        const auto key = std::make_tuple(from.GetX(), from.GetY(), movementClass);
        auto found = m_routes.find(key);
        if (found != m_routes.end())
            return found->second;
        KSRouteOutput& route = m_routes[key];
        SearchGridRoute(route, from, m_objective, movementClass);
        return route;
    }

private:
    KSPoint<int32_t> m_objective;
    std::map<std::tuple<int32_t, int32_t, int32_t>, KSRouteOutput> m_routes;
};

// Whether an outpost covers the enemy's approach from the cell; a cell without known enemies has
// no approach to cover and leaves before any search.
bool HasUncoveredApproach(const ScenSide& side, const GridLoc& cell, const std::vector<Outpost>& outposts,
                          ApproachRoutes& approaches) {
    std::vector<ScenIntelEnemyForce*> enemies;
    side.FindKnownEnemiesInCells(enemies, cell);
    if (enemies.empty())
        return false;
    // The slowest of the enemies sets the movement class for the whole group's route; foot is used
    // when no force or no establishment data is found.
    const ScenRealForce* slowest = FindSlowestForce(RealForcesOf(enemies), 1);
    const EstabForce* estab = slowest ? slowest->GetEstabForce() : nullptr;
    const int32_t movementClass = estab ? estab->GetFigures().movementClass : kMovementFoot;
    const KSRouteOutput& route = approaches.Get(GetEnemyCentroid(enemies, cell.GetCentre()), movementClass);
    // True when the route passes within reach of no outpost. With an empty list that holds at
    // once, so a cell with known enemies then counts as uncovered.
    return std::none_of(outposts.begin(), outposts.end(), [&route](const Outpost& outpost) {
        return route.PassesNear(outpost.destination, outpost.reach);
    });
}
} // namespace

int32_t TaskSecure::GetObjectiveCoreRadius(const ScenTask& objective) {
    return std::max(objective.GetFrontage() / 2, ScenSideIntel::CellHalfDiagonal());
}

int32_t TaskSecure::ReassessSecure(ScenTask& task) const {
    SecureLook look;
    if (!ResolveLook(task, look))
        return kReassessContinue;
    const size_t outposts = look.plan->GetSecondaryTasks().size();
    const int32_t radius = GetObjectiveCoreRadius(*look.plan->GetObjectiveTask());
    const GridLoc centre(look.objective);
    std::vector<GridLoc> strongPoints;
    // Enemy strong points count 1000 further out than own cells do: with a core radius of 1500,
    // own strength is summed within 1500 and the enemy's within 2500.
    look.intel->FindStrongPoints(centre, radius + kStrongPointMargin, strongPoints, 0, false);
    IntelStrengthSummary enemy;
    look.intel->SumAtPoints(strongPoints, enemy);
    std::vector<GridLoc> ownCells;
    look.intel->CollectStrongCellsInRange(centre, radius, ownCells, 0);
    IntelStrengthSummary own;
    look.intel->SumAtCells(ownCells, own);
    CKepFloat draw;
    const CKepFloat ratio = WeighRatio(own, enemy, *look.mission, draw);

    // Only a Defend mission facing some enemy strength recalls outposts under pressure or strikes
    // back; other missions go straight to the approaches.
    if (look.mission->GetTaskType() == kTaskDefend && enemy.Get(IntelStrengthSummary::kTotal) != 0) {
        if (outposts > 0 && AbandonSecondaryTasks(task, ratio) == kReassessReplan)
            return kReassessReplan;
        if (PlanLocalCounterAttack(task, ratio, strongPoints, radius + kStrongPointMargin) == kReassessReplan)
            return kReassessReplan;
    }
    // A force at or below even strength skips this check and its second draw. The ratio above 1
    // also keeps the division by it in the check well defined.
    if (ratio > CKepFloat(1) && CheckUncoveredThreats(task, own, ratio) == kReassessReplan)
        return kReassessReplan;
    return kReassessContinue;
}

int32_t TaskSecure::AbandonSecondaryTasks(ScenTask& task, CKepFloat ratio) const {
    SecureLook look;
    if (!ResolveLook(task, look) || !IsPressed(task, ratio))
        return kReassessContinue;
    return DropOutposts(*look.force, *look.plan);
}

int32_t TaskSecure::PlanLocalCounterAttack(ScenTask& task, CKepFloat ratio,
                                           const std::vector<GridLoc>& strongPoints, int32_t range) const {
    SecureLook look;
    if (!ResolveLook(task, look) || IsPressed(task, ratio))
        return kReassessContinue;
    const PlanDoctrine* doctrine =
        PlanDoctrine::ForEstabTaskType(task.GetTaskType(), look.force->GetEstabForce());
    if (!doctrine)
        return kReassessContinue;
    const CKepFloat share = GetCounterAttackShare(ratio);
    // The counter-attack is limited to the strong points already found for the ratio and to the
    // same range, so it aims at the enemy that was weighed.
    TargetedSuperGridCache targets(task);
    targets.SetReach(range);
    targets.SetCells(strongPoints);
    KSRouteOutput route;
    SlipRecords timing;
    const int32_t answer =
        doctrine->PlanMissionFromSituation(*look.plan, task, route, timing, false, false, &targets, share);
    return answer == 0 ? kReassessReplan : kReassessContinue;
}

CKepFloat TaskSecure::GetCounterAttackShare(CKepFloat ratio) {
    // A ratio of 2 gives 0.2, raised to 0.3; 5 gives 0.5; 9 gives 0.9, cut to 0.7.
    return std::clamp(ratio / CKepFloat(10), kLeastCounterShare, kMostCounterShare);
}

int32_t TaskSecure::CheckUncoveredThreats(ScenTask& task, const IntelStrengthSummary& own,
                                          CKepFloat ratio) const {
    SecureLook look;
    if (!ResolveLook(task, look))
        return kReassessContinue;
    ScenForceGroup* total = look.plan->GetTotalForceGroup();
    const ForceGroupValues* values = total ? total->GetValues() : nullptr;
    const int32_t reach = 4 * GetEchelonDistance(*look.force, values);
    std::vector<GridLoc> cells;
    look.intel->CollectPointsInRange(GridLoc(look.objective), reach, cells, false, false);
    // Without secondary tasks nothing is filtered and the cells in reach all count. With them, a
    // cell stays only if it has known enemies whose route no outpost covers.
    if (!look.plan->GetSecondaryTasks().empty()) {
        const std::vector<Outpost> outposts = CollectOutposts(*look.plan);
        ApproachRoutes approaches(look.objective);
        const ScenSide& side = look.intel->GetSide();
        std::erase_if(cells, [&](const GridLoc& cell) {
            return !HasUncoveredApproach(side, cell, outposts, approaches);
        });
    }
    // Leaving here takes no draw, so the second draw is spent only when there are approaches to
    // weigh.
    if (cells.empty())
        return kReassessContinue;
    IntelStrengthSummary threats;
    look.intel->SumAlongPoints(cells, threats, false);
    CKepFloat draw;
    const CKepFloat uncovered = WeighRatio(own, threats, *look.mission, draw);
    if (uncovered >= ratio)
        return kReassessContinue;
    const CKepFloat loss = (ratio - uncovered) / ratio;
    // The draw that scaled the uncovered ratio also sets the threshold, between about 0.3 and 0.5,
    // so no further one is taken.
    const CKepFloat threshold =
        kUncoveredLossThreshold * FixedInterpolate(draw, CKepFloat::FromRaw(3072), CKepFloat::FromRaw(5120));
    // From a ratio of 4 down to 2 the loss is 0.5, which passes a threshold of 0.4 and recalls the
    // outposts. From 10 down to 3.5 the loss is 0.65, but the force is still clearly stronger and
    // goes on. From 1.2 down to 0.9 the loss is only 0.25, yet falling below even strength is
    // enough.
    if (uncovered < CKepFloat(1) || (uncovered < kClearlyStronger && loss > threshold))
        return DropOutposts(*look.force, *look.plan);
    return kReassessContinue;
}

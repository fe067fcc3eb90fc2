/*
 * Decides which sub-units of a task's force travel by a route of their own, and gives each
 * resulting route group a task. PlanRoute takes such units out of the task's force group, appends
 * them to the caller's list and then merges groups that stand close together. MakeRouteGroupTasks
 * turns a list of that kind into tasks in the plan, with place, times and limits taken from a
 * reference task. The helpers above them measure road lengths and formation sizes, which supply
 * the distances that PlanRoute compares.
 */
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// The spacing limit is at least this many route steps.
constexpr int32_t kSpacingSteps = 15;
// A sub-unit the main route passes within this many steps keeps to it.
constexpr int32_t kMainRouteSteps = 5;
// The main heading looks this many points along the main route.
constexpr int32_t kHeadingPoint = 20;
constexpr int32_t kBehind = 3;
constexpr CKepFloat kFarFactor = CKepFloat(2);
constexpr CKepFloat kNearFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kRoadColumnDepthShare = CKepFloat::FromRaw(3072);
constexpr CKepFloat kMergeShare = CKepFloat::FromRaw(3072);
constexpr CKepFloat kLeastTolerance = CKepFloat::FromRaw(3072);
constexpr CKepFloat kMostTolerance = CKepFloat::FromRaw(5120);

// A force without establishment data counts as a line unit, so TakesOwnRoute accepts it.
int32_t CombatClassOf(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab ? estab->GetFigures().combatClass : kCombatLine;
}

int32_t EchelonOf(const ScenForceGroup& group) {
    const ScenRealForce* subject = group.GetSubject();
    const EstabForce* estab = subject ? subject->GetEstabForce() : nullptr;
    return estab ? estab->GetFigures().echelon : kEchelonBattalion;
}

bool TakesOwnRoute(const ScenRealForce& force) {
    const int32_t combatClass = CombatClassOf(force);
    return combatClass == kCombatLine || combatClass == kCombatHQ;
}

// Compares distances without a square root. The sum is kept in 64 bits because squares of map
// distances soon outgrow 32 bits: 50000 squared is already 2.5 billion.
int64_t SquaredLength(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to) {
    const int64_t dx = to.GetX() - from.GetX();
    const int64_t dy = to.GetY() - from.GetY();
    return dx * dx + dy * dy;
}

// The length of the force's road from one point to another; 0 when none is found, which counts
// as a short way.
int32_t RouteLength(const ScenRealForce& force, const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                    const ForceGroupValues* values, CKepFloat aggression, CKepFloat* rate = nullptr) {
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return 0;
    KSRouteInput request;
    PrepareRouteSearch(request, force, from, to, values, CKepFloat(1), aggression, 0, 0, nullptr);
    // The rate is written before the search runs, so the caller gets it even when no road is
    // found. Without a terrain table it keeps the value the caller gave it.
    if (rate)
        *rate = request.Compute();
    KSRouteOutput route;
    if (!AStarSearch<MapDirectPathSearchParams>::FindRoute(*terrain, request, route) ||
        route.GetPointCount() == 0)
        return 0;
    return route.GetLength();
}

// The larger of the whole frontage and depth of the group's head count in the effects' formation.
int32_t LargerExtent(const EstabFormationEffects* effects, int32_t personnel, bool fullDepth) {
    if (!effects)
        return 0;
    return std::max(ToInt(effects->GetTotalFrontage(personnel, fullDepth)),
                    ToInt(effects->GetTotalDepth(personnel, fullDepth)));
}

// The lead sub-unit of a headquarters stays with it: the line or headquarters unit nearest to it.
const ScenRealForce* FindLeadSubUnit(const ScenRealForce& formation, const ScenForceGroup& group) {
    // Only a headquarters formation keeps a lead sub-unit; for other classes the null result means
    // that no unit is exempted in PlanRoute.
    if (CombatClassOf(formation) != kCombatHQ)
        return nullptr;
    const ScenRealForce* lead = nullptr;
    int64_t nearest = 0;
    for (const auto& entry : group.GetDirectSubUnits()) {
        const ScenRealForce* unit = entry.Get();
        if (!unit || !TakesOwnRoute(*unit))
            continue;
        const int64_t distance = SquaredLength(formation.GetLocation(), unit->GetLocation());
        // The strict comparison keeps the earlier unit when two are equally near.
        if (!lead || distance < nearest) {
            lead = unit;
            nearest = distance;
        }
    }
    return lead;
}

// The echelon with the higher index, the smaller unit, first.
void SortBySmallerUnitFirst(RouteGroupList& routeGroups) {
    // The stable sort leaves groups of equal echelon in the order in which they were added, so the
    // merging in PlanRoute takes them in a repeatable order.
    std::stable_sort(routeGroups.begin(), routeGroups.end(), [](const RouteGroup& a, const RouteGroup& b) {
        return EchelonOf(*a.group) > EchelonOf(*b.group);
    });
}
} // namespace

// Returns whether this call split any unit off, not whether the list holds groups: the caller may
// pass in a list that already has entries, and those take part in the merging too. A given
// mainRoute is used in place of the task's own path.
bool PlanDoctrine::PlanRoute(ScenMissionPlan&, ScenTask& task, const ForceGroupValues& groupValues,
                             RouteGroupList& routeGroups, const KSRouteOutput* mainRoute) const {
    ScenForceGroup* taskGroup = task.GetForceGroup();
    const ScenRealForce* formation = task.GetSubjectForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!taskGroup || !formation || !scenario)
        return false;
    const KSPoint<int32_t> at = formation->GetLocation();
    const KSPoint<int32_t> objective = task.GetLocation();
    const EstabFormationEffects* effects = scenario->GetFormationEffects(task.GetFormationType());
    const int32_t personnel = groupValues.personnel;
    const int32_t step = ScenRoute::GetStepLength();
    int32_t depth = effects ? ToInt(effects->GetTotalDepth(personnel, task.GetFullDepth())) : 0;
    if (task.GetFormationType() == kFormationRoadColumn)
        depth = ToInt(CKepFloat(depth) * kRoadColumnDepthShare);
    const int32_t frontage = effects ? ToInt(effects->GetTotalFrontage(personnel, task.GetFullDepth())) : 0;
    // The yardstick for near and far below. With a step of 100, a frontage of 800 and a road
    // column 2400 deep, the depth counts as 1800 and beats the 1500 of the spacing steps, so the
    // limit is 1800. Near then ends at 1350 and far begins beyond 3600.
    const CKepFloat limit(std::max({kSpacingSteps * step, frontage, depth}));
    const ScenCommander* commander = formation->GetCommander();
    // Scales the chance of an own route by 0.75 to 1.25, depending on the commander's rating.
    const CKepFloat tolerance =
        FixedInterpolate(commander ? commander->GetRating2() : CKepFloat(), kLeastTolerance, kMostTolerance);
    const KSRouteOutput main = mainRoute ? *mainRoute : task.GetRoute().GetPath(true);
    const auto& mainPoints = main.GetWayPoints();
    // The direction in which the force will set off, taken some way along the route so that a
    // first short bend does not decide it. A route of 8 points uses its last, index 7; without a
    // route the formation's facing stands in.
    const CKepFloat heading = mainPoints.empty()
                                  ? formation->GetFacing()
                                  : at.BearingTo(mainPoints[static_cast<size_t>(
                                        std::min<int32_t>(main.GetPointCount() - 1, kHeadingPoint))]);
    const ScenRealForce* lead = FindLeadSubUnit(*formation, *taskGroup);
    const CKepFloat aggression = task.GetAggression();
    bool splitOff = false;
    // The loop walks its own copy of the list, because Remove below changes the task group while
    // the loop is running.
    const auto candidates = taskGroup->GetDirectSubUnits();
    for (const auto& entry : candidates) {
        ScenRealForce* unit = entry.Get();
        // The lead unit, units of other classes and units standing exactly where the formation
        // stands stay in the main group without further tests.
        if (!unit || unit == lead || !TakesOwnRoute(*unit) || unit->GetLocation() == at)
            continue;
        // The sub-group is built before the decision because its values feed the route searches.
        // It joins the list only if the unit gets its own route; otherwise it is dropped at the
        // end of this pass.
        CPtr<ScenForceGroup> group(new ScenForceGroup);
        taskGroup->ExtractSubGroup(unit, *group);
        const ForceGroupValues* values = group->GetValues();
        const KSPoint<int32_t> place = unit->GetLocation();
        const CKepFloat toFormation(RouteLength(*unit, place, at, values, aggression));
        // The bearing to the unit is taken relative to the main heading, so the class says whether
        // the unit lies ahead of, beside or behind the march.
        const int32_t directionClass = GetDirectionClass(at.BearingTo(place) - heading);
        bool ownRoute = false;
        // The first test that fits decides, so their order matters. A unit already at the
        // objective goes by itself even if the main route passes close to it. Next, a unit near
        // the main route keeps to it, and one behind the formation stays unless it is far off.
        // Only then does distance alone count: near units stay and far ones split off. A road that
        // was not found has length 0 and so counts as near.
        if (IsWithinArrivalTolerance(place, objective, personnel)) {
            ownRoute = true;
        } else if (!mainPoints.empty() && main.PassesNear(place, kMainRouteSteps * step)) {
            ownRoute = false;
        } else if (toFormation < kFarFactor * limit && directionClass == kBehind) {
            ownRoute = false;
        } else if (toFormation <= kNearFactor * limit) {
            ownRoute = false;
        } else if (toFormation > kFarFactor * limit) {
            ownRoute = true;
        } else {
            // Only the band between near and far is left to chance, so no search to the objective
            // is made for the clear cases.
            CKepFloat rate(1);
            const CKepFloat toObjective(RouteLength(*unit, place, objective, values, aggression, &rate));
            // The longer the way to the formation is against the way to the objective, the
            // likelier an own route becomes. With 2000 to the formation, 4000 to the objective, a
            // rate of 1 and a tolerance of 1.25, the chance is 0.5 * 1.25, or 0.625.
            const CKepFloat chance = ((toFormation / toObjective) * rate) * tolerance;
            ownRoute = KSRandom::Next() < chance;
        }
        if (!ownRoute)
            continue;
        // The units leave the main group as they enter the list, so that they are not planned for
        // twice.
        taskGroup->Remove(*group);
        routeGroups.push_back({0, group});
        splitOff = true;
    }
    // Merging needs at least two groups.
    if (routeGroups.size() < 2)
        return splitOff;
    SortBySmallerUnitFirst(routeGroups);
    // Each group in turn, smaller echelons first, absorbs the others within its reach. Every other
    // group is looked at, before it in the list as well as after, because reach depends on the
    // absorbing group and need not hold both ways.
    for (size_t first = 0; first < routeGroups.size(); ++first) {
        for (size_t second = 0; second < routeGroups.size();) {
            ScenForceGroup& absorbing = *routeGroups[first].group;
            const ScenForceGroup& absorbed = *routeGroups[second].group;
            const ScenRealForce* subjectFirst = absorbing.GetSubject();
            const ScenRealForce* subjectSecond = absorbed.GetSubject();
            if (second == first || !subjectFirst || !subjectSecond) {
                ++second;
                continue;
            }
            // Read again for each pair, since the absorbing group may have grown by a merge and
            // its reach with it. A larger extent of 800 gives a reach of 600. Without formation
            // effects the reach is 0, and only groups at the same location merge.
            const ForceGroupValues* firstValues = absorbing.GetValues();
            const int32_t reach =
                ToInt(CKepFloat(LargerExtent(effects, firstValues ? firstValues->personnel : 0, true)) *
                      kMergeShare);
            const bool together =
                subjectFirst->GetLocation() == subjectSecond->GetLocation() ||
                RouteLength(*subjectSecond, subjectSecond->GetLocation(), subjectFirst->GetLocation(),
                            const_cast<ScenForceGroup&>(absorbed).GetValues(), aggression) < reach;
            if (!together) {
                ++second;
                continue;
            }
            absorbing.Merge(absorbed);
            // The next group slides into the freed place, so second is not advanced. If the erased
            // entry stood before the absorbing one, that one has moved down too: with first at 2
            // and second at 0 it is now at 1, and first must follow it.
            routeGroups.erase(routeGroups.begin() + static_cast<std::ptrdiff_t>(second));
            if (second < first)
                --first;
        }
    }
    return splitOff;
}

// Passing kMissionTaskType lets the objective decide the type, and an end of -1 minutes means the
// end time of the reference task. A parentTask, when given, replaces the objective as the
// reference.
void PlanDoctrine::MakeRouteGroupTasks(ScenMissionPlan& plan, const RouteGroupList& routeGroups,
                                       int32_t taskType, const KSDateTime& end, ScenTask* parentTask) const {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenTask* mission = plan.GetMissionTask();
    if (!force || !objective || !mission)
        return;
    const ScenTask* reference = parentTask ? parentTask : objective;
    int32_t defaultType = objective->GetTaskType();
    const int32_t objectiveType = objective->GetTaskType();
    const bool screenOnTheMove = objectiveType == kTaskSecure || objectiveType == kTaskSecureBridge ||
                                 objectiveType == kTaskDelay || objectiveType == kTaskDenyBridge;
    // While the mission is still a move, groups for these objectives defend at the mission's
    // location and times instead of taking on the objective itself. A given parentTask switches
    // this off.
    if (!parentTask && screenOnTheMove && mission->GetTaskType() == kTaskMove) {
        reference = mission;
        defaultType = kTaskDefend;
    }
    const int32_t type = taskType == kMissionTaskType ? defaultType : taskType;
    // The route groups run no longer than the mission, whatever the objective's time.
    const KSDateTime until =
        KSDateTime::Earlier(end.GetMinutes() == -1 ? reference->GetEndTime() : end, mission->GetEndTime());
    for (const RouteGroup& entry : routeGroups) {
        ScenRealForce* subject = entry.group ? entry.group->GetSubject() : nullptr;
        if (!subject)
            continue;
        ScenTask* task =
            force->GetPlanScheduling().CreateTask(subject, type, &plan, ScenTask::kClassOwnsFormation);
        if (!task)
            continue;
        // The new task receives the group's units as a copy; the caller's list is left as it was.
        entry.group->CopyTo(*task->GetForceGroup());
        task->SetLocation(reference->GetLocation());
        // An objective that began before the mission was started does not take its route groups
        // back to before the mission.
        task->SetStartMinutes(KSDateTime::Later(reference->GetStartTime(), mission->GetStartTime()));
        task->SetEndMinutes(until);
        task->ShiftTimes(*reference);
        task->CopyLimitsFrom(*reference);
        task->SetPriority(reference->GetPriority());
        task->SetFormationFrom(*reference, true, nullptr);
        // A delay also follows the objective's path, appended after the task's own points. The
        // path is changed in a local copy, so SetPath is needed to put it back. Groups switched to
        // defending above do not come here.
        if (type == kTaskDelay) {
            KSRouteOutput route = task->GetRoute().GetPath(true);
            for (const KSPoint<int32_t>& point : objective->GetRoute().GetPath(true).GetWayPoints())
                route.GetWayPoints().push_back(point);
            task->GetRoute().SetPath(route);
        }
    }
}

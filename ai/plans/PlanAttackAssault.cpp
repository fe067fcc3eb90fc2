/*
 * Plans the assault phase of an attack: it creates or reuses the Assault task, sets its time
 * window and fills an AttackOption with routes, durations and threat. PlanAssault leads, and takes
 * the mission's own forming-up point when that is usable. Otherwise it tries an assault from where
 * the HQ stands, if near enough, and then the generated options. The planning steps resolve the
 * same AssaultSetting from the plan and pass results on through the option, so the order in which
 * its durations are written matters. Zero means success; other results are abandon or failure
 * codes.
 */
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/PlanAttack.h"

#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>

namespace {
// The number of option slots handed to GenerateAttackOptions when neither a given point nor an
// assault in place settles the matter.
constexpr int32_t kOptionCount = 3;
// An assault must leave at least this many minutes before the reorganisation.
constexpr int32_t kShortestAssault = 15;
// An assault from where the HQ stands takes at least this long.
constexpr int32_t kShortestAssaultInPlace = 30;
// When no option fits the time, the nearest miss is sought from a year's shortfall down.
constexpr int32_t kLongestShortfall = 525600;
// An HQ on its objective forms up this far behind it.
constexpr int32_t kFormUpSetBack = 100;
// Taken off a facing to point the opposite way, which is how the set-back point comes to lie
// behind the objective.
constexpr CKepFloat kHalfTurn = FixedRaw(12868);
// The short move into a given forming-up point is taken at this share of the group's speed.
constexpr CKepFloat kShortMoveSpeedShare = FixedRaw(1638);
// Added to a short move that really takes place; a move of zero length gets no extra minutes.
constexpr int32_t kShortMoveExtraMinutes = 5;
// The highest band index, where ShiftBand stops on the way up.
constexpr int32_t kLastBand = KSBandTable::kBandCount - 1;

// The inputs shared by the planning steps, resolved afresh from the plan by those that need them.
// A null mission marks an unusable setting; when mission is set, hq and values are set too, so
// callers test mission alone. The pointers are borrowed and not released here.
struct AssaultSetting {
    ScenTask* mission = nullptr;
    ScenRealForce* hq = nullptr;
    ForceGroupValues* values = nullptr;
    KSPoint<int32_t> from;
    KSPoint<int32_t> objective;
    bool timed = false;
};

// The forming-up point, or where the attacking group stands when that is nearer the objective: an
// attack never calls its units back to form up behind them, beside an HQ in the rear or at a point
// its superior chose from farther back.
KSPoint<int32_t> NoFartherBackThanTheGroup(const AssaultSetting& setting, const KSPoint<int32_t>& formingUp) {
    // Both distances are measured to the objective, and the comparison is strict, so on a tie the
    // forming-up point is kept.
    const KSPoint<int32_t> group = PlanAttack::GetAttackingGroupPosition(*setting.mission, *setting.hq);
    return DistanceBetween(group, setting.objective) < DistanceBetween(formingUp, setting.objective)
               ? group
               : formingUp;
}

// Every failure returns an empty setting rather than a half-filled one, which is what lets callers
// check just the mission pointer.
AssaultSetting ResolveSetting(const ScenMissionPlan& plan) {
    AssaultSetting setting;
    setting.mission = plan.GetMissionTask();
    // The objective task is not stored in the setting, but a plan without one cannot be given an
    // assault.
    if (!setting.mission || !plan.GetObjectiveTask())
        return {};
    setting.hq = setting.mission->GetSubjectForce();
    setting.values = setting.mission->GetForceGroupValues(false);
    if (!setting.hq || !setting.values)
        return {};
    setting.from = setting.hq->GetLocation();
    setting.objective = setting.mission->GetLocation();
    // When timed, the assault is tied to the mission's objective time; otherwise its start follows
    // from the estimates and the window.
    setting.timed = setting.mission->IsHHourAfterStart();
    return setting;
}

// An attack accepts a band more of losses and aggression than its mission, a probe a band less.
int32_t ShiftBand(int32_t band, int32_t missionType) {
    // Lower bands stand for more losses and aggression, so an attack moves down and a probe up.
    // Band 2 becomes 1 for an attack and 3 for a probe, if 3 is still within kLastBand; an attack
    // already in band 0 stays there. Other mission types keep their band.
    if (missionType == kTaskAttack)
        return std::max(band - 1, 0);
    if (missionType == kTaskProbe)
        return std::min(band + 1, kLastBand);
    return band;
}

// Builds the Assault task from the mission: objective, limits, and its own move rate, route type
// and priority. Returns null when the scheduler yields no task, which PlanAssault reports as
// kOptionFailure.
ScenTask* CreateAssaultTask(ScenMissionPlan& plan, const AssaultSetting& setting) {
    ScenTask& mission = *setting.mission;
    ScenTask* task = setting.hq->GetPlanScheduling().CreateTask(setting.hq, kTaskAssault, &plan, 0);
    if (!task)
        return nullptr;
    task->SetPlanTaskType(PlanAttack::kAssaultTask);
    task->SetLocation(setting.objective);
    task->CopyLimitsFrom(mission);
    task->SetMoveRate(kMoveRateMax);
    task->SetRouteType(kRouteShortest);
    const int32_t type = mission.GetTaskType();
    // The level is read back from the new task, not from the mission, so the shift starts from
    // what CopyLimitsFrom left there and has to come after it. Going through FindBand and
    // GetMidValue also snaps the level to the middle of a band.
    task->SetCasualtyLevel(
        kTaskLossesBands.GetMidValue(ShiftBand(kTaskLossesBands.FindBand(task->GetCasualtyLevel()), type)));
    task->SetAggression(kTaskAggressionBands.GetMidValue(
        ShiftBand(kTaskAggressionBands.FindBand(task->GetAggression()), type)));
    task->SetPriority(ScenTaskPriority::GetValue(0));
    // Frontage and formation are passed on only when the mission really specifies them; otherwise
    // the new task keeps what it was created with.
    if (mission.GetStoredFrontage() > 0)
        task->SetFrontage(mission.GetStoredFrontage());
    if (mission.GetFormationType() != kFormationUnspecified)
        task->SetFormationType(mission.GetFormationType());
    return task;
}

// Where an assault starts that would otherwise start on its objective: a little behind it, on
// ground the HQ can enter.
KSPoint<int32_t> GetSetBackPoint(const AssaultSetting& setting) {
    // The mission's facing less half a turn points to the rear, so the offset of kFormUpSetBack
    // lands behind the objective as the attack sees it.
    const CKepFloat facing = setting.mission->ComputeFacing();
    KSPoint<int32_t> point = PointAtOffset(
        setting.objective, KSPolarCoord<int32_t>(facing - kHalfTurn, kFormUpSetBack), CKepFloat());
    ScenRoute::CheckSegment(setting.hq->GetEstabForceType(), setting.objective, point, true);
    return point;
}

// Estimates at the normal move rate, although the Assault task itself is given kMoveRateMax. The
// slowest speed in the group is scaled for the men the share commits, so a different share changes
// the assault's duration as well.
CKepFloat GetAssaultSpeed(const ForceGroupValues& values, CKepFloat share) {
    return GetSlowestSpeed(values, kMoveRateNormal) *
           GetEchelonScaledValue(GetCommittedMen(values, share), 2);
}

// The time the assault route takes with the HQ's preparation added.
KSDuration EstimateAssaultTime(const AssaultSetting& setting, const KSRouteOutput& route, CKepFloat share) {
    return route.GetDuration(GetAssaultSpeed(*setting.values, share)) +
           EstimateTaskDuration(*setting.hq, *setting.values, share);
}

// The minutes the short move of the given length takes, with the halt at its end; none for no
// move, nor at no speed.
KSDuration EstimateShortMove(int32_t length, CKepFloat speed) {
    const CKepFloat pace = speed * kShortMoveSpeedShare;
    // The test for a zero pace also keeps the division below from dividing by zero.
    if (length == 0 || pace.GetRaw() == 0)
        return KSDuration(0);
    // Length is turned into thousands, divided by the pace per hour and multiplied into minutes. A
    // length of 500 at a pace of 2 gives 0.5 / 2 * 60 = 15 minutes, and 20 with the extra ones.
    const CKepFloat minutes = CKepFloat(length) / CKepFloat(1000) / pace * CKepFloat(60);
    return KSDuration(ToInt(minutes) + kShortMoveExtraMinutes);
}

// Starts the option at the earliest start with the mission's form-up time, which it answers.
KSDuration BeginOption(const ScenMissionPlan& plan, const AssaultSetting& setting, AttackOption& option,
                       const KSDateTime& earliestStart, CKepFloat share) {
    // Later steps read the form-up time back from the option and may replace it, so this has to
    // run before PlanApproachRoute.
    option.SetEarliestStart(earliestStart);
    const KSDuration formUp = GetFormUpDuration(plan, *setting.mission, setting.values, share);
    option.SetFormUpDuration(formUp);
    return formUp;
}

// The option's assault route from the point onto the objective; false when there is none.
bool BuildAssaultRoute(const AssaultSetting& setting, const KSPoint<int32_t>& from, AttackOption& option) {
    // The call's own result is not used; an empty route is what counts as failure, and the
    // option's assault route is then left as it was.
    KSRouteOutput route;
    PlanDoctrine::CanBuildDirectPath(*setting.mission, 0, from, &route);
    if (route.GetPointCount() == 0)
        return false;
    option.SetAssaultRoute(route);
    return true;
}

void FailForTime(AttackOption& option, KSDuration missing) {
    option.SetPlanned(false);
    option.SetShortfall(missing + KSDuration(kShortfallMargin));
}

// The option that missed the time by least; the first of equals.
const AttackOption* FindNearestMiss(const std::vector<AttackOption>& options) {
    // Stays null when no option was rejected for lack of time with less than a year missing. The
    // strict comparison keeps the first of equal shortfalls.
    const AttackOption* nearest = nullptr;
    KSDuration least(kLongestShortfall);
    for (const AttackOption& option : options)
        if (option.IsRejected() && option.GetRejectionReason() == kAbandonLackOfTime &&
            option.GetShortfall() < least) {
            least = option.GetShortfall();
            nearest = &option;
        }
    return nearest;
}
// The assault from where the HQ stands when it is within assault distance, else from the best of
// the generated options, the Assault task facing the objective from the chosen option's start.
int32_t PlanGeneratedAssault(const PlanAttack& planner, const ScenMissionPlan& plan, ScenTask& assault,
                             AttackOption& option, bool& inPlace, const KSDateTime& earliest,
                             const KSDateTime& latest) {
    // The setting is not tested here: PlanAssault has already resolved it from the same plan
    // before calling, and a new caller would have to do the same.
    const AssaultSetting setting = ResolveSetting(plan);
    const int32_t assaultDistance =
        planner.GetAssaultDistance(*setting.hq, setting.objective, *setting.values);
    // Only within assault distance is inPlace written. If the attempt in place fails, inPlace
    // becomes false and the generated options get their turn; if it succeeds, the return skips the
    // facing set at the end.
    if (assaultDistance >= DistanceBetween(setting.from, setting.objective)) {
        inPlace = planner.PlanAssaultInPlace(plan, option, earliest, latest, kCommittedShare) == 0;
        if (inPlace)
            return 0;
    }
    std::vector<AttackOption> options(kOptionCount);
    const int32_t result =
        planner.GenerateAttackOptions(plan, options, assaultDistance, earliest, latest, kCommittedShare);
    if (result == kAbandonLackOfTime) {
        // The nearest miss is copied out even though planning failed, so that the caller receives
        // its shortfall along with the result.
        if (const AttackOption* nearest = FindNearestMiss(options))
            option = *nearest;
        return result;
    }
    if (result != 0)
        return result;
    const auto survivors = std::count_if(options.begin(), options.end(), [](const AttackOption& candidate) {
        return !candidate.IsRejected();
    });
    // A lone survivor needs no comparison, so scoring is skipped. Otherwise the options are scored
    // before sorting, since the comparison ranks them, and the stable sort keeps generation order
    // between equals.
    if (survivors == 1) {
        option = *std::find_if(options.begin(), options.end(),
                               [](const AttackOption& candidate) { return !candidate.IsRejected(); });
    } else {
        planner.ScoreOptions(plan, options, *setting.values);
        std::stable_sort(options.begin(), options.end(), CompareAttackOptions);
        option = options.front();
    }
    const auto& assaultPoints = option.GetFinalRoute().GetWayPoints();
    // A route without waypoints falls back to the HQ's position, so there is still a point to take
    // the bearing from.
    const KSPoint<int32_t> start = assaultPoints.empty() ? setting.from : assaultPoints.front();
    assault.SetFacing(start.BearingTo(setting.objective));
    // Turned off so that the facing just set is the one that holds.
    assault.SetAutoFacing(false);
    return 0;
}

} // namespace

// Returns the mission's first point as the forming-up point, or kNullLocation both when none was
// given and when it lies beyond the objective as seen from the attacking group. Callers thus have
// one test for having no usable point.
KSPoint<int32_t> PlanAttack::GetGivenFormingUpPoint(const ScenTask& mission, const ScenRealForce& hq) {
    const KSPoint<int32_t> formingUp = mission.GetFirstPoint();
    if (formingUp == kNullLocation ||
        !IsBeyondObjective(formingUp, mission.GetLocation(), GetAttackingGroupPosition(mission, hq)))
        return formingUp;
    return kNullLocation;
}

// A task created here is stored in assaultTask and stays there even if the planning after it
// fails. inPlace and dropReorg are written only on some paths, and dropReorg only ever to true, so
// the caller must initialise both.
int32_t PlanAttack::PlanAssault(ScenMissionPlan& plan, CKepPtr<ScenTask>& assaultTask, ScenTask* reorgTask,
                                AttackOption& option, bool& inPlace, bool& dropReorg) const {
    const AssaultSetting setting = ResolveSetting(plan);
    if (!setting.mission)
        return kOptionFailure;
    ScenTask& mission = *setting.mission;
    const KSDateTime hHour = setting.timed ? mission.GetObjectiveTime() : mission.GetStartTime();
    if (!assaultTask) {
        ScenTask* created = CreateAssaultTask(plan, setting);
        if (!created)
            return kOptionFailure;
        assaultTask = created;
    }
    ScenTask& assault = *assaultTask;

    const KSDateTime earliest = GetNow() + KSDuration(1);
    // The window's end is its last usable minute, hence the minute taken off the reorganisation's
    // start. Without a reorganisation task the mission's end closes the window.
    KSDateTime latest = reorgTask ? reorgTask->GetStartTime() - KSDuration(1) : mission.GetEndTime();
    if (setting.timed) {
        assault.SetStartMinutes(hHour);
        assault.SetHHourMinutes(hHour);
        // The minute of H-hour counts as the first of the assault, so 15 minutes end 14 later.
        // With the reorganisation at 10:00, latest is 9:59: H-hour 9:45 just fits, while 9:50
        // would run to 10:04, so the reorganisation is dropped and its time goes to the assault.
        if (reorgTask && hHour + KSDuration(kShortestAssault - 1) > latest) {
            latest = reorgTask->GetEndTime();
            dropReorg = true;
        }
    } else {
        assault.SetStartMinutes(earliest);
        assault.SetHHourMinutes(earliest);
    }
    assault.SetEndMinutes(latest);

    // A usable given point is binding: if planning from it fails, the failure is returned and no
    // generated option is tried.
    if (GetGivenFormingUpPoint(mission, *setting.hq) != kNullLocation) {
        const int32_t result = PlanAssaultFromGivenPoint(plan, option, earliest, latest, kCommittedShare);
        if (result != 0)
            return result;
    } else {
        const int32_t result = PlanGeneratedAssault(*this, plan, assault, option, inPlace, earliest, latest);
        if (result != 0)
            return result;
    }
    assault.SetFormationType(mission.GetFormationType());
    assault.SetFullDepth(false);
    return 0;
}

// Plans form-up and assault with no approach march. The start is fixed first, and the form-up is
// then counted back from it.
int32_t PlanAttack::PlanAssaultInPlace(const ScenMissionPlan& plan, AttackOption& option,
                                       const KSDateTime& earliestStart, const KSDateTime& latestEnd,
                                       CKepFloat share) const {
    const AssaultSetting setting = ResolveSetting(plan);
    if (!setting.mission)
        return kOptionFailure;
    const KSDuration formUp = BeginOption(plan, setting, option, earliestStart, share);
    // From the objective itself there would be no ground to cover, so the start is set back;
    // elsewhere the HQ's position serves unless the group already stands nearer.
    const KSPoint<int32_t> formingUp = setting.from == setting.objective
                                           ? GetSetBackPoint(setting)
                                           : NoFartherBackThanTheGroup(setting, setting.from);
    option.SetFormingUpPoint(formingUp);
    if (!BuildAssaultRoute(setting, formingUp, option))
        return kAbandonNoValidRoute;
    const KSDuration duration = std::max(EstimateAssaultTime(setting, option.GetFinalRoute(), share),
                                         KSDuration(kShortestAssaultInPlace));
    option.SetAssaultDuration(duration);
    // Without an H-hour the assault is placed as late as the window allows. As latestEnd is itself
    // a usable minute, one is added before counting back: an end at 11:59 and 45 minutes give a
    // start at 11:15.
    const KSDateTime start = setting.timed ? setting.mission->GetObjectiveTime()
                                           : (latestEnd + KSDuration(1)) - std::max(duration, KSDuration(1));
    option.SetAssaultStart(start);
    option.SetFormUpStart(start - formUp);
    option.SetIndex(0);
    option.SetTotalDuration(formUp + duration);
    option.SetPlanned(true);
    return 0;
}

// Plans approach, form-up and assault around the mission's first point. The approach must come
// first, because it may change the form-up time from which the assault's start is worked out.
int32_t PlanAttack::PlanAssaultFromGivenPoint(const ScenMissionPlan& plan, AttackOption& option,
                                              const KSDateTime& earliestStart, const KSDateTime& latestEnd,
                                              CKepFloat share) const {
    const AssaultSetting setting = ResolveSetting(plan);
    if (!setting.mission)
        return kOptionFailure;
    ScenTask& mission = *setting.mission;
    const ForceGroupValues& values = *setting.values;
    const KSPoint<int32_t> formingUp = NoFartherBackThanTheGroup(setting, mission.GetFirstPoint());
    option.SetFormingUpPoint(formingUp);
    // Only the start of the assault route is set back; the option's forming-up point, and with it
    // the approach, still leads to the objective.
    const KSPoint<int32_t> assaultFrom =
        formingUp == setting.objective ? GetSetBackPoint(setting) : formingUp;
    const KSDuration formUp = BeginOption(plan, setting, option, earliestStart, share);

    const int32_t committed = GetCommittedMen(values, share);
    const int32_t radius = std::max(GetBodyDepth(committed), GetBodyFrontage(committed));
    // Exposure grows with time: enemy reach over the larger of the body's depth and frontage is
    // multiplied by the form-up minutes, taken before the move in is added.
    option.SetFormingUpThreat(formUp.GetMinutes() *
                              SumEnemyReachAround(setting.hq->GetSideIntel(), values, formingUp, radius));
    // The last part of the way in that counts as forming up, limited to the arrival tolerance and
    // to the distance there really is.
    const int32_t stretch =
        std::min(GetArrivalTolerance(formingUp, values.personnel), DistanceBetween(setting.from, formingUp));
    const CKepFloat speed = GetSlowestSpeed(values, kMoveRateNormal) * GetEchelonScaledValue(committed, 1);

    KSDuration moveIn(0);
    // A group this close needs no approach, so the whole way is treated as a short move within the
    // form-up.
    if (IsWithinArrivalTolerance(setting.from, formingUp, values.personnel)) {
        option.SetApproachDuration(KSDuration(0));
        option.SetApproachThreat(0);
        option.SetPlanned(true);
        moveIn = EstimateShortMove(stretch, speed);
    } else if (!PlanApproachRoute(plan, option, earliestStart, latestEnd, share)) {
        option.SetTotalDuration(option.GetApproachDuration() + option.GetFormUpDuration() +
                                option.GetAssaultDuration());
        option.SetPlanned(false);
        return option.GetRejectionReason();
    } else {
        const KSRouteOutput& approach = option.GetApproachRoute();
        const int32_t points = approach.GetPointCount();
        // Turns the stretch into route points, with at least one point left to measure from. For
        // 40 points, a stretch of 300 and a step of 100, lastPoints is 3 and measuring starts at
        // index 36, three legs before the final index 39.
        const int32_t lastPoints = std::min(points - 1, stretch / std::max(GetRouteStep(), 1));
        moveIn = approach.Measure(speed, std::max(points - lastPoints - 1, 0), true, false);
        // What is taken off the approach here is added to the form-up below, so the two together
        // keep their length.
        option.SetApproachDuration(option.GetApproachDuration() - moveIn);
    }
    // Reads the form-up time from the option rather than the local formUp, because
    // PlanApproachRoute may have fitted it to H-hour or set it to zero.
    option.SetFormUpDuration(option.GetFormUpDuration() + moveIn);

    if (!BuildAssaultRoute(setting, assaultFrom, option))
        return kAbandonNoValidRoute;
    const KSRouteOutput& route = option.GetFinalRoute();
    const KSDateTime assaultStart =
        setting.timed ? mission.GetObjectiveTime()
        : option.GetApproachDuration() > KSDuration(0)
            ? option.GetApproachStart() + option.GetApproachDuration() + option.GetFormUpDuration()
            : earliestStart + option.GetFormUpDuration();
    if (!(assaultStart < latestEnd)) {
        FailForTime(option, (assaultStart - latestEnd + KSDuration(1)) + KSDuration(kShortfallMargin));
        return kAbandonLackOfTime;
    }
    // Both end minutes count: a start at 10:00 and an end at 10:14 leave 15 minutes, just enough
    // for the shortest assault.
    const KSDuration left = latestEnd - assaultStart + KSDuration(1);
    if (left < KSDuration(kShortestAssault)) {
        FailForTime(option, KSDuration(kShortestAssault) - left);
        return kAbandonLackOfTime;
    }
    // std::clamp needs its lower limit to be no greater than its upper one, which the check on
    // left just above guarantees.
    option.SetAssaultDuration(
        std::clamp(EstimateAssaultTime(setting, route, share), KSDuration(kShortestAssault), left));
    option.SetAssaultThreat(route.GetStatistic(KSRouteOutput::kDangerTotal));
    option.SetIndex(0);
    option.SetReferencedInt(option.GetAssaultThreat() + option.GetApproachThreat() +
                            option.GetFormingUpThreat());
    option.SetTotalDuration(option.GetApproachDuration() + option.GetAssaultDuration() +
                            option.GetFormUpDuration());
    option.SetPlanned(true);
    return 0;
}

// The approach is timed for the share the estimates assume, whatever share of the group the caller
// commits to the forming-up point.
bool PlanAttack::PlanApproachRoute(const ScenMissionPlan& plan, AttackOption& option,
                                   const KSDateTime& earliestStart, const KSDateTime& latestEnd,
                                   [[maybe_unused]] CKepFloat share) const {
    const AssaultSetting setting = ResolveSetting(plan);
    if (!setting.mission)
        return false;
    const ScenTask& mission = *setting.mission;
    const ForceGroupValues& values = *setting.values;
    const KSPoint<int32_t> formingUp = option.GetFormingUpPoint();
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    // Without a scenario or terrain table the cell size is zero, and the margin below shrinks to
    // zero with it.
    const int32_t cell = terrain ? terrain->GetCellSize() : 0;
    const int32_t distance = DistanceBetween(formingUp, setting.objective);
    // The circle to avoid around the objective stops short of the forming-up point. With cells of
    // 100 the margin is 137, so a point 800 away gives a clearance of 653, and one 2000 away is
    // capped at 1000.
    const int32_t margin = 11 * cell / 8;
    const int32_t clearance = std::clamp(distance - margin - 10, 0, 1000);

    KSRouteOutput route;
    // The detour is requested only if both ends lie outside the circle; otherwise the start or the
    // goal would be in the area to be avoided, and a plain path is built.
    if (distance > margin + 10 && DistanceBetween(setting.from, setting.objective) >= clearance) {
        const std::vector<KSRouteCircle> circles{{setting.objective, clearance}};
        const int32_t coverMode = option.GetRouteKind() == 3 ? 1 : 0;
        RequestExclusionRoute(route, *setting.hq, setting.from, formingUp, &values, CKepFloat(1),
                              FixedRaw(8192), coverMode, 0, &circles);
    } else {
        ScenRoute::BuildPath(setting.hq, route, CKepFloat(), 0, 0, setting.from, {&formingUp, 1}, &values);
    }
    if (route.GetPointCount() == 0) {
        option.SetRejected(true);
        option.SetRejectionReason(kAbandonNoValidRoute);
        return false;
    }
    option.SetApproachRoute(route);
    const int32_t committed = GetCommittedMen(values, kCommittedShare);
    // The march is timed at the mission's own move rate for the committed share, while the
    // preparation and echelon times are those of the whole group.
    const KSDuration approach = route.GetDuration(GetSlowestSpeed(values, mission.GetMoveRate()) *
                                                  GetEchelonScaledValue(committed, 1)) +
                                EstimateTaskDuration(*setting.hq, values, CKepFloat(1)) +
                                EstimateEchelonDuration(values, CKepFloat(1));
    option.SetApproachDuration(approach);
    option.SetApproachStart(earliestStart);

    // The last minute of marching, not the first one after it: a start at 8:00 and 60 minutes give
    // 8:59.
    const KSDateTime lastMinute = earliestStart + approach - KSDuration(1);
    const KSDateTime hHour = mission.GetObjectiveTime();
    const KSDuration formUp = option.GetFormUpDuration();
    const bool afterHHour = setting.timed && hHour < lastMinute;
    // A march that overruns H-hour is rejected even if the window is long enough, and its
    // shortfall is then measured against H-hour. Otherwise form-up and the shortest assault must
    // still fit before latestEnd.
    if (afterHHour || lastMinute + formUp + KSDuration(kShortestAssault) > latestEnd) {
        option.SetRejected(true);
        option.SetRejectionReason(kAbandonLackOfTime);
        option.SetShortfall((afterHHour ? lastMinute - hHour
                                        : (lastMinute + formUp + KSDuration(kShortestAssault)) - latestEnd) +
                            KSDuration(kShortfallMargin));
        return false;
    }
    const KSDateTime afterApproach = lastMinute + KSDuration(1);
    // With an H-hour the form-up fills the gap exactly, whatever the estimate was: arrival
    // complete at 9:00 and H-hour at 9:30 give 30 minutes. If the march ends right at H-hour no
    // time is left, and the form-up becomes zero.
    if (setting.timed ? hHour > afterApproach : latestEnd - lastMinute > KSDuration(kShortestAssault)) {
        option.SetFormUpStart(afterApproach);
        if (setting.timed)
            option.SetFormUpDuration(hHour - afterApproach);
    } else {
        option.SetFormUpDuration(KSDuration(0));
    }
    option.SetPlanned(true);
    option.SetApproachThreat(route.GetStatistic(KSRouteOutput::kCostTotal));
    return true;
}

/*
 * Generates the candidate axes of an attack and works out for each a route, a forming-up point,
 * phase times and threats, or a reason for rejection. GenerateAttackOptions computes the shared
 * setting once and passes it to GenerateOption for each slot of the caller's vector. The slots run
 * in order, because circles left by one option push the routes of later ones elsewhere. Within an
 * option the route comes first, then the forming-up point on it, then the phases, timed backwards
 * from the end of the attack. A last pass weighs options that form up beyond the objective against
 * those that stop short of it.
 */
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/PlanAttack.h"

#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/RouteRequests.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <array>

namespace {
// Floor for the bound around the objective, used when half the frontage is smaller.
constexpr int32_t kLeastCircleBound = 300;
// The direct axis is searched as a straight line or plain grid route below this distance.
constexpr int32_t kStraightAxisDistance = 3000;
// The second and third axes raise the search's third setting for a slow group without armour
// nearer than this.
constexpr int32_t kCoveredAxisDistance = 4000;
// With 4096 as one, this raw value is a speed of 9, and kArmouredFastSpeed below is 6.
constexpr CKepFloat kCoveredAxisSpeed = FixedRaw(36864);
// The axis circle's radius is clamped between these two.
constexpr int32_t kLeastAxisCircle = 500;
constexpr int32_t kMostAxisCircle = 2000;
// Where the axis circle sits back from the forming-up point's, and the least clearance from the
// objective.
constexpr int32_t kAxisCircleSetBack = 2000;
constexpr int32_t kAxisCircleClearance = 500;
// The forming-up point lies at least this far before the first dangerous point.
constexpr int32_t kDangerClearance = 750;
// Base distances to which GetAssaultDistance adds the depth of the attacking body and an extra for
// depth or known enemy.
constexpr int32_t kAssaultDistanceArmouredFast = 1500;
constexpr int32_t kAssaultDistanceArmoured = 1000;
constexpr int32_t kAssaultDistanceOther = 500;
constexpr CKepFloat kArmouredFastSpeed = FixedRaw(24576);
constexpr int32_t kShortestGeneratedAssault = 15;

bool IsRejected(const AttackOption& option) {
    return option.IsRejected();
}

void Reject(AttackOption& option, int32_t reason) {
    option.SetRejected(true);
    option.SetRejectionReason(reason);
}

// The shortfall holds the missing time plus a margin, so a retry that reads it asks for more than
// the bare minimum.
void RejectForTime(AttackOption& option, KSDuration missing) {
    Reject(option, kAbandonLackOfTime);
    option.SetShortfall(missing + KSDuration(kShortfallMargin));
}

MapTerrainTable* GetTerrain() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// Whether the straight line between the points is passable for the HQ's group.
bool HasDirectRoute(const ScenRealForce& hq, const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                    const ForceGroupValues& values, CKepFloat share) {
    MapTerrainTable* terrain = GetTerrain();
    if (!terrain)
        return false;
    // Only the yes or no matters here; the route found goes into a scratch object and is dropped.
    KSRouteInput request;
    PrepareRouteSearch(request, hq, from, to, &values, share, kFixedOne, 0, 0, nullptr);
    KSRouteOutput scratch;
    return AStarSearch<MapDirectPathSearchParams>::FindDirectRoute(*terrain, request, scratch);
}

// The points first..last of the route, measured for the HQ's group over their own ground.
void CopyEvaluatedSection(const ScenRealForce& hq, const ForceGroupValues& values, const KSRouteOutput& route,
                          int32_t first, int32_t last, KSRouteOutput& section) {
    // The section is evaluated again between its own end points and for the full share, so the
    // cost and duration read from it belong to this stretch and not to the whole axis. An empty
    // section is left unevaluated.
    route.CopySection(section, first, last);
    const auto& points = section.GetWayPoints();
    if (points.empty())
        return;
    KSRouteInput request;
    PrepareRouteSearch(request, hq, points.front(), points.back(), &values, kFixedOne, kFixedOne, 0, 0,
                       nullptr);
    section.Evaluate(request);
}

int32_t GetAxisRouteKind(int32_t index, const ForceGroupValues& values, CKepFloat share, int32_t distance) {
    if (index == 0)
        return distance < kStraightAxisDistance ? AttackOption::kDirectRouteKind
                                                : AttackOption::kDefaultRouteKind;
    // The share is applied before the armour test, so a group whose committed part rounds down to
    // no armour at all counts as having none.
    const bool slowWithoutArmour = GetSlowestSpeed(values, kMoveRateMax) <= kCoveredAxisSpeed &&
                                   (CKepFloat(values.afvHeld) * share).GetRaw() == 0;
    // Kind 3 is what RequestOptionRoute turns into cover mode 1. A group at speed 8 without armour
    // gets it at 3500 from the objective, but not at 4000.
    return slowWithoutArmour && distance < kCoveredAxisDistance ? 3 : AttackOption::kDefaultRouteKind;
}

// The dominant reason when every option failed: time, then route, then a friendly attack.
int32_t GetDominantRejection(const std::vector<AttackOption>& options) {
    // Reasons are searched in this order, so a single option lost for time outranks several lost
    // for their route. Reasons outside the list, and an empty vector, end in the general failure.
    constexpr std::array<int32_t, 3> kOrder{kAbandonLackOfTime, kAbandonNoValidRoute,
                                            PlanAttack::kCrossesFriendlyAttack};
    for (int32_t reason : kOrder)
        if (std::any_of(options.begin(), options.end(), [reason](const AttackOption& option) {
                return option.GetRejectionReason() == reason;
            }))
            return reason;
    return PlanAttack::kOptionFailure;
}

bool FormsUpBeyond(const AttackOption& option, const KSPoint<int32_t>& from,
                   const KSPoint<int32_t>& objective) {
    return IsBeyondObjective(option.GetFormingUpPoint(), objective, from);
}

// Whether an option that survived forms up short of the objective.
bool HasOptionShortOfObjective(const std::vector<AttackOption>& options, const KSPoint<int32_t>& from,
                               const KSPoint<int32_t>& objective) {
    return std::any_of(options.begin(), options.end(), [&](const AttackOption& option) {
        return !option.IsRejected() && !FormsUpBeyond(option, from, objective);
    });
}
} // namespace

void PlanAttack::SetAsideOptionsBeyond(std::vector<AttackOption>& options, const KSPoint<int32_t>& from,
                                       const KSPoint<int32_t>& objective) {
    // Without a surviving option short of the objective nothing is rejected, so this step cannot
    // remove the last usable option.
    if (!HasOptionShortOfObjective(options, from, objective))
        return;
    for (AttackOption& option : options)
        if (!option.IsRejected() && FormsUpBeyond(option, from, objective))
            Reject(option, kOptionFailure);
}

// The mean position of the mission group's forces on the map, or the HQ's own position when there
// are none. The sums are 64-bit so that many large coordinates cannot overflow, and the division
// drops the fraction: x values of 100 and 301 give 200.
KSPoint<int32_t> PlanAttack::GetAttackingGroupPosition(const ScenTask& mission, const ScenRealForce& hq) {
    std::vector<CKepPtr<ScenRealForce>> forces;
    if (const ScenForceGroup* group = mission.GetForceGroup())
        CollectOnMapForces(*group, forces);
    if (forces.empty())
        return hq.GetLocation();
    int64_t x = 0;
    int64_t y = 0;
    for (const CKepPtr<ScenRealForce>& force : forces) {
        x += force->GetLocation().GetX();
        y += force->GetLocation().GetY();
    }
    const auto count = static_cast<int64_t>(forces.size());
    return {static_cast<int32_t>(x / count), static_cast<int32_t>(y / count)};
}

// Values worked out once per call of GenerateAttackOptions and read by each option, so that all
// axes are judged by the same group, times and distances.
struct PlanAttack::OptionSetting {
    const ScenMissionPlan* plan = nullptr;
    const ScenRealForce* hq = nullptr;
    ForceGroupValues* values = nullptr;
    const ScenSide* side = nullptr;
    KSPoint<int32_t> from;
    KSPoint<int32_t> objective;
    KSDuration formUp;
    // Minutes from the earliest start to the latest end, both counted: 100 to 159 makes 60.
    KSDuration window;
    CKepFloat tolerance;
    // Vehicles for ratio class 1, personnel otherwise, scaled by the share. Kept at 1 or more
    // because exposure is divided by it.
    int32_t units = 0;
    int32_t halfFrontage = 0;
    int32_t spacing = 0;
    // Half the body's depth in route points, rounded up: a depth of 500 with points 100 apart
    // gives 3.
    int32_t depthPoints = 0;
    CKepFloat axisSpeed;
    // Half the frontage or 300, whichever is greater; the zone around the objective that other
    // attacks' circles are not sought in.
    int32_t bound = 0;
    int32_t distance = 0;
    // Set when the HQ has no direct route to the objective; later axes are then excused from the
    // direct route test at their forming-up point.
    bool noDirect = false;
    // How far the attacking group stands from the objective, which limits how far back forming up
    // may be sought.
    int32_t farthest = 0;
    int32_t assaultDistance = 0;
    KSDateTime earliestStart;
    KSDateTime latestEnd;
    CKepFloat share;
};

// Returns 0 when at least one option survives, otherwise the dominant reason. The caller sets the
// number of axes by the size of the vector, which may come back one longer. The plan needs an
// objective, and a mission with a subject force, group values and a side.
int32_t PlanAttack::GenerateAttackOptions(const ScenMissionPlan& plan, std::vector<AttackOption>& options,
                                          int32_t assaultDistance, const KSDateTime& earliestStart,
                                          const KSDateTime& latestEnd, CKepFloat share) const {
    OptionSetting setting;
    ScenTask* mission = plan.GetMissionTask();
    setting.plan = &plan;
    setting.hq = mission ? mission->GetSubjectForce() : nullptr;
    setting.values = mission ? mission->GetForceGroupValues(false) : nullptr;
    setting.side = setting.hq ? setting.hq->GetSide() : nullptr;
    if (!plan.GetObjectiveTask() || !setting.hq || !setting.values || !setting.side)
        return kOptionFailure;
    const ForceGroupValues& values = *setting.values;
    setting.from = setting.hq->GetLocation();
    setting.objective = mission->GetLocation();
    setting.formUp = GetFormUpDuration(plan, *mission, setting.values, share);
    setting.window = (latestEnd + KSDuration(1)) - earliestStart;
    // The force rating moves the accepted exposure per unit between about 0.005 and 0.015: the
    // interpolation runs from 0.5 to 1.5 and is then scaled by about a hundredth.
    setting.tolerance =
        FixedInterpolate(mission->GetSituation(false).forceRating, FixedRaw(2048), FixedRaw(6144), 0) *
        FixedRaw(41);
    const int32_t counted = std::max(values.GetRatioClass() == 1 ? values.afvHeld : values.personnel, 1);
    setting.units = std::max(ToInt(CKepFloat(counted) * share), 1);
    const int32_t committed = GetCommittedMen(values, share);
    const int32_t depth = GetBodyDepth(committed);
    setting.halfFrontage = GetBodyFrontage(committed) / 2;
    setting.spacing = std::max(GetRouteStep(), 1);
    setting.depthPoints = std::max((depth / 2 + setting.spacing - 1) / setting.spacing, 1);
    setting.axisSpeed = GetEchelonScaledValue(committed, 1) * GetSlowestSpeed(values, kMoveRateMax);
    setting.bound = std::max(setting.halfFrontage, kLeastCircleBound);
    setting.distance = DistanceBetween(setting.from, setting.objective);
    std::vector<KSRouteCircle> circles;
    // The search covers the ring between the bound and the HQ's distance, so it is skipped when
    // that ring is empty.
    if (setting.bound < setting.distance) {
        setting.side->FindMarkedTaskNear(setting.objective, setting.bound, setting.distance, circles,
                                         setting.from);
        // Widened by half the frontage so that the edge of the body, and not just its centre line,
        // keeps clear of the other attack.
        for (KSRouteCircle& circle : circles)
            circle.radius += setting.halfFrontage;
    }
    setting.noDirect = !HasDirectRoute(*setting.hq, setting.from, setting.objective, values, share);
    setting.farthest = DistanceBetween(GetAttackingGroupPosition(*mission, *setting.hq), setting.objective);
    setting.assaultDistance = assaultDistance;
    setting.earliestStart = earliestStart;
    setting.latestEnd = latestEnd;
    setting.share = share;

    // Counted before the loop, so an axis added afterwards does not change which one is last.
    const int32_t count = static_cast<int32_t>(options.size());
    for (int32_t index = 0; index < count; ++index) {
        AttackOption& option = options[static_cast<size_t>(index)];
        // A start time already set marks an option filled by an earlier run; it is reset so that
        // old rejections and routes do not carry over.
        if (option.GetStartTime() != KSDateTime())
            option.Reset();
        option.SetIndex(index);
        option.SetRouteKind(GetAxisRouteKind(index, values, share, setting.distance));
        GenerateOption(setting, option, circles, index != count - 1);
    }
    // Must come before the next call: a direct option added here is the one short of the objective
    // that lets SetAsideOptionsBeyond reject the bent axes.
    AddDirectOptionWhereAllFormUpBeyond(setting, options);
    SetAsideOptionsBeyond(options, setting.from, setting.objective);
    if (!std::all_of(options.begin(), options.end(), IsRejected))
        return 0;
    return GetDominantRejection(options);
}

// Axes bent round the objective by the circles of other attacks may all form up past it, among the
// enemy's depth. The direct axis, searched without the circles, is then tried as well, and where it
// forms up short of the objective the bent axes give way to it, even when it passes another
// attack: crossing friendly ground is the lesser fault.
void PlanAttack::AddDirectOptionWhereAllFormUpBeyond(const OptionSetting& setting,
                                                     std::vector<AttackOption>& options) const {
    // Goes on only when some options survive and all of those form up beyond the objective.
    if (std::all_of(options.begin(), options.end(), IsRejected) ||
        HasOptionShortOfObjective(options, setting.from, setting.objective))
        return;
    AttackOption direct;
    // The index follows the existing ones, so it is not 0 and GenerateOption skips its test for
    // another attack on the route. The direct kind also exempts it from the later-axis test.
    direct.SetIndex(static_cast<int32_t>(options.size()));
    direct.SetRouteKind(AttackOption::kDirectRouteKind);
    std::vector<KSRouteCircle> none;
    GenerateOption(setting, direct, none, false);
    if (!direct.IsRejected() && !FormsUpBeyond(direct, setting.from, setting.objective))
        options.push_back(direct);
}

// One option along its axis: its route, forming-up point and phases, or the reason it is rejected.
// An option before the last leaves circles around its forming-up point and its axis for the next.
void PlanAttack::GenerateOption(const OptionSetting& setting, AttackOption& option,
                                std::vector<KSRouteCircle>& circles, bool leavesCircles) const {
    const ScenRealForce& hq = *setting.hq;
    const ForceGroupValues& values = *setting.values;
    const KSPoint<int32_t> objective = setting.objective;
    // True for axes after the first, except the direct one added at the end.
    const bool laterAxis = option.GetIndex() != 0 && option.GetRouteKind() != AttackOption::kDirectRouteKind;
    option.SetEarliestStart(setting.earliestStart);
    option.SetFormUpDuration(setting.formUp);
    RequestOptionRoute(hq, objective, option, values, setting.share, circles);
    const KSRouteOutput& axis = option.GetRoute();
    if (axis.GetPointCount() == 0) {
        Reject(option, kAbandonNoValidRoute);
        return;
    }
    PlaceFormingUpPoint(hq, option, values, setting.units, setting.tolerance, setting.halfFrontage,
                        setting.formUp, setting.assaultDistance, setting.depthPoints, setting.farthest);
    // An axis bent to a forming-up point with no direct way on to the objective is useless for the
    // assault. The test is dropped when the HQ has no direct way either, since it would then say
    // little about this axis.
    if (laterAxis && !setting.noDirect &&
        !HasDirectRoute(hq, option.GetFormingUpPoint(), objective, values, setting.share)) {
        Reject(option, kOptionFailure);
        return;
    }
    // A quick test on the whole axis before the phases are timed. A travel time of 200 minutes in
    // a window of 180 is rejected with 20 missing, plus the margin.
    const KSDuration travel = axis.GetDuration(setting.axisSpeed);
    if (travel > setting.window) {
        RejectForTime(option, travel - setting.window);
        return;
    }
    if (option.GetIndex() == 0 &&
        setting.side->IsRouteNearOtherTask(&hq, axis, setting.halfFrontage, objective, setting.bound)) {
        Reject(option, kCrossesFriendlyAttack);
        return;
    }
    // Left before the timing, so an axis that then fails for lack of time still pushes the next
    // one elsewhere. Axes rejected above leave no circles.
    if (leavesCircles)
        LeaveOptionCircles(setting, option, circles);
    TimeOptionPhases(*setting.plan, hq, option, setting.latestEnd, values, kFixedOne);
    // The phases are laid backwards from the end, so too little time shows up as an approach that
    // begins too early.
    if (option.GetApproachStart() < setting.earliestStart) {
        RejectForTime(option, setting.earliestStart - option.GetApproachStart());
        return;
    }
    // Threat and duration are summed over the phases; ScoreOptions later compares the options by
    // this total duration.
    option.SetReferencedInt(option.GetApproachThreat() + option.GetFormingUpThreat() +
                            option.GetAssaultThreat());
    option.SetTotalDuration(option.GetApproachDuration() + option.GetAssaultDuration() +
                            option.GetFormUpDuration());
}

void PlanAttack::LeaveOptionCircles(const OptionSetting& setting, const AttackOption& option,
                                    std::vector<KSRouteCircle>& circles) {
    const KSPoint<int32_t> objective = setting.objective;
    // With half a frontage of 400 the bound is 400 and the clearance 1200. The forming-up circle
    // of radius 800 is left only from 1200 outwards, so it stops at least 400 short of the
    // objective and later axes can still reach it.
    const int32_t clearance = setting.bound + 2 * setting.halfFrontage;
    if (DistanceBetween(option.GetFormingUpPoint(), objective) >= clearance)
        circles.push_back({option.GetFormingUpPoint(), 2 * setting.halfFrontage});
    const KSRouteOutput& axis = option.GetRoute();
    const int32_t points = axis.GetPointCount();
    // Picks a point in the second half of the axis, set back from the objective. With clearance
    // 1200 and points 100 apart, an axis of 100 points gives index 68; one of 50 gives 25, as 18
    // would lie in the first half. The last minimum keeps the index on the route, which must have
    // at least one point.
    const int32_t back = std::min(
        std::max({points - (clearance + kAxisCircleSetBack) / setting.spacing, 0, points / 2}), points - 1);
    const KSPoint<int32_t> point = axis.GetWayPoints()[static_cast<size_t>(back)];
    const int32_t away = DistanceBetween(objective, point);
    // At 4000 from the objective and a clearance of 1200 the radius is 800. At 1700 the formula
    // goes negative and the least radius of 500 applies, which still leaves the clearance free.
    if (away >= clearance + kAxisCircleClearance)
        circles.push_back({point, std::clamp(away / 2 - clearance, kLeastAxisCircle, kMostAxisCircle)});
}

void PlanAttack::RequestOptionRoute(const ScenRealForce& hq, const KSPoint<int32_t>& objective,
                                    AttackOption& option, const ForceGroupValues& values, CKepFloat share,
                                    const std::vector<KSRouteCircle>& circles) const {
    KSRouteOutput& route = option.GetRoute();
    const KSPoint<int32_t> from = hq.GetLocation();
    if (option.GetRouteKind() != AttackOption::kDirectRouteKind) {
        const int32_t coverMode = option.GetRouteKind() == 3 ? 1 : 0;
        RequestExclusionRoute(route, hq, from, objective, &values, share, kFixedOne, coverMode, 0, &circles);
        return;
    }
    // Cleared first, so that without terrain the route has no points and GenerateOption rejects it
    // instead of using an old one. The circles are not used on this path.
    route.Clear();
    MapTerrainTable* terrain = GetTerrain();
    if (!terrain)
        return;
    KSRouteInput request;
    PrepareRouteSearch(request, hq, from, objective, &values, share, kFixedOne, 0, 0, nullptr);
    AStarSearch<MapDirectPathSearchParams>::FindRoute(*terrain, request, route);
}

void PlanAttack::PlaceFormingUpPoint(const ScenRealForce& hq, AttackOption& option,
                                     const ForceGroupValues& values, int32_t units, CKepFloat tolerance,
                                     int32_t radius, KSDuration formUpDuration, int32_t assaultDistance,
                                     int32_t depthPoints, int32_t farthest) const {
    const KSRouteOutput& route = option.GetRoute();
    if (route.GetPointCount() == 0)
        return;
    const int32_t spacing = std::max(GetRouteStep(), 1);
    // Rounded up to whole route points: 1450 at a spacing of 100 gives 15, so on a route of 60
    // points the assault starts at index 44, fifteen steps before the objective. A route shorter
    // than the assault starts it at index 0.
    const int32_t assaultPoints = std::max((spacing + assaultDistance - 1) / spacing, 1);
    const int32_t assaultIndex = std::max(route.GetPointCount() - assaultPoints - 1, 0);
    int32_t index = assaultIndex;
    const KSPoint<int32_t> objective = route.GetWayPoints().back();
    // True when one more step back would leave the route or pass farther from the objective than
    // the group stands. It is true at index 0, which is what ends the search below.
    const auto isLastBack = [&](int32_t at) {
        return at == 0 ||
               DistanceBetween(route.GetWayPoints()[static_cast<size_t>(at - 1)], objective) > farthest;
    };
    if (route.GetStatistic(KSRouteOutput::kFirstThreatValue) != 0) {
        const int32_t danger = route.GetStatistic(KSRouteOutput::kFirstThreatIndex);
        // Steps back from the first threatened point by the clearance, half the body's depth and
        // one point more. Danger at index 30 with spacing 100 and 3 depth points gives 30 - 8 - 3
        // - 1 = 18.
        index = std::min(index,
                         std::max(danger - (spacing + kDangerClearance - 1) / spacing - depthPoints - 1, 0));
        // A danger near the axis's start would set the search off behind the attacking group, at the
        // HQ: it starts no farther from the objective than the group stands, short of the assault.
        while (index < assaultIndex &&
               DistanceBetween(route.GetWayPoints()[static_cast<size_t>(index)], objective) > farthest)
            ++index;
    }
    const ScenSideIntel* intel = hq.GetSideIntel();
    const CKepFloat minutes(formUpDuration.GetMinutes());
    CKepFloat exposure;
    // Walks back towards the start until a point is acceptable. Exposure is the enemy reach around
    // the point times the minutes spent forming up; a point without exposure is taken at once.
    for (;; --index) {
        const KSPoint<int32_t> point = route.GetWayPoints()[static_cast<size_t>(index)];
        exposure = CKepFloat(SumEnemyReachAround(intel, values, point, radius)) * minutes;
        if (exposure.GetRaw() == 0)
            break;
        const CKepFloat perUnit = exposure / CKepFloat(units);
        // The random factor, between 0.75 and 1.25, makes borderline points pass or fail by
        // chance. At the last point back the search stops even if the exposure is above tolerance,
        // and that exposure is recorded.
        if (perUnit * FixedInterpolate(KSRandom::Next(), FixedRaw(3072), FixedRaw(5120), 0) <= tolerance ||
            isLastBack(index))
            break;
    }
    option.SetFormingUpPoint(route.GetWayPoints()[static_cast<size_t>(index)]);
    option.SetFormingUpThreat(ToInt(exposure));
}

void PlanAttack::TimeOptionPhases(const ScenMissionPlan& plan, const ScenRealForce& hq, AttackOption& option,
                                  const KSDateTime& latestEnd, const ForceGroupValues& values,
                                  CKepFloat factor) const {
    const ScenTask* mission = plan.GetMissionTask();
    if (!mission)
        return;
    const KSRouteOutput& axis = option.GetRoute();
    const KSPoint<int32_t> formingUp = option.GetFormingUpPoint();
    // The forming-up point must be a waypoint of this axis, as PlaceFormingUpPoint leaves it,
    // because it is looked up by its coordinates to divide the route.
    const int32_t split = axis.IndexOf(formingUp.GetX(), formingUp.GetY());
    const int32_t last = axis.GetPointCount() - 1;
    KSRouteOutput assault;
    // Forming up at the very start makes the whole axis the assault, and no approach is left to
    // time.
    if (split == 0)
        assault = axis;
    else
        CopyEvaluatedSection(hq, values, axis, split, last, assault);
    option.SetAssaultThreat(assault.GetStatistic(KSRouteOutput::kCostTotal));
    option.SetAssaultRoute(assault);

    const KSDuration preparation = EstimateTaskDuration(hq, values, factor);
    const int32_t committed = GetCommittedMen(values, kCommittedShare);
    // Uses the maximum move rate whatever rate the mission has, and lasts at least 15 minutes even
    // over a very short distance.
    const KSDuration assaultTime = std::max(
        assault.GetDuration(GetSlowestSpeed(values, kMoveRateMax) * GetEchelonScaledValue(committed, 2)) +
            preparation,
        KSDuration(kShortestGeneratedAssault));
    option.SetAssaultDuration(assaultTime);
    // A set H-hour fixes the start of the assault. Otherwise it ends with the last minute allowed:
    // an end at 600 and an assault of 45 minutes give a start at 556. Forming up for 60 minutes
    // then begins at 496, and an approach of 90 at 406.
    const KSDateTime assaultStart = mission->IsHHourAfterStart() ? mission->GetObjectiveTime()
                                                                 : (latestEnd + KSDuration(1)) - assaultTime;
    option.SetAssaultStart(assaultStart);
    const KSDateTime formUpStart = assaultStart - option.GetFormUpDuration();
    option.SetFormUpStart(formUpStart);

    if (split == 0) {
        option.SetApproachThreat(0);
        option.SetApproachDuration(KSDuration(0));
        // With no approach its start equals that of forming up, so the caller's test against the
        // earliest start still works.
        option.SetApproachStart(formUpStart);
        return;
    }
    KSRouteOutput approach;
    CopyEvaluatedSection(hq, values, axis, 0, split, approach);
    option.SetApproachThreat(approach.GetStatistic(KSRouteOutput::kCostTotal));
    // The approach, unlike the assault, moves at the mission's own rate.
    const CKepFloat speed =
        GetSlowestSpeed(values, mission->GetMoveRate()) * GetEchelonScaledValue(committed, 1);
    const KSDuration approachTime =
        approach.GetDuration(speed) + preparation + EstimateEchelonDuration(values, factor);
    option.SetApproachRoute(approach);
    option.SetApproachDuration(approachTime);
    option.SetApproachStart(formUpStart - approachTime);
}

int32_t PlanAttack::GetAssaultDistance(const ScenRealForce& hq, const KSPoint<int32_t>& objective,
                                       const ForceGroupValues& values) const {
    const int32_t depth = GetBodyDepth(GetCommittedMen(values, kCommittedShare));
    const int32_t halfDepth = depth / 2;
    // One and a half times the half depth, unless the enemy known in the objective's cell needs
    // more. An enemy frontage of 1000 and depth of 600 asks for 400, which beats the 300 of a body
    // 400 deep.
    int32_t extra = ToInt(CKepFloat(halfDepth) * FixedRaw(6144));
    if (const ScenSideIntel* intel = hq.GetSideIntel()) {
        IntelStrengthSummary enemy;
        intel->SumAtCell(GridLoc(objective), enemy);
        if (enemy.Get(IntelStrengthSummary::kTotal) != 0) {
            const int32_t men = enemy.Get(IntelStrengthSummary::kPersonnel);
            extra = std::max(extra, (GetBodyFrontage(men) + GetBodyDepth(men)) / 4);
        }
    }
    // A body 400 deep with no known enemy gets 400 + 300 + 500 = 1200. In ratio class 1 it gets
    // 200 + 300 + 1000 = 1500, or 2000 when faster than 6.
    if (values.GetRatioClass() != 1)
        return depth + extra + kAssaultDistanceOther;
    const bool fast = GetSlowestSpeed(values, kMoveRateNormal) > kArmouredFastSpeed;
    return halfDepth + extra + (fast ? kAssaultDistanceArmouredFast : kAssaultDistanceArmoured);
}

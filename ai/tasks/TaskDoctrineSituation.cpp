#include "ai/tasks/TaskDoctrine.h"

#include "ai/planning/DeploymentState.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/ForceRatios.h"
#include "ai/tasks/UnderFire.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <optional>

namespace {
// Forces on tasks of these aggression bands (Low and Minimum) do not open fire of their own
// accord while in good order.
constexpr int kFirstTimidBand = 3;
constexpr CKepFloat kWillingRetreating = CKepFloat::FromRaw(1229);      // 0.3
constexpr CKepFloat kWillingRouting = CKepFloat::FromRaw(410);          // 0.1
constexpr CKepFloat kWillingRetreatRecovery = CKepFloat::FromRaw(3277); // 0.8
constexpr CKepFloat kWillingRoutRecovery = CKepFloat::FromRaw(1638);    // 0.4
const KSDuration kJustHit{1};
const KSDuration kLatelyHit{5};
// Danger on the way: the threat level (raw) a force of rating 0 tolerates per unit of its
// steadiness, and the threat at which it is sure to halt.
constexpr CKepFloat kToleranceBase = CKepFloat(20);
constexpr CKepFloat kToleranceRatingWeight = CKepFloat::FromRaw(6144); // 1.5
constexpr int32_t kAssaultToleranceScale = 4;
constexpr CKepFloat kSureThreat = CKepFloat::FromRaw(102);        // 0.025
constexpr CKepFloat kSureAssaultThreat = CKepFloat::FromRaw(408); // 0.0996
constexpr CKepFloat kDangerChanceSpan = CKepFloat::FromRaw(2007); // 0.49
// Fire at the threats: the weights of a force's wish to fire and of each target.
constexpr CKepFloat kBaseFireWish = CKepFloat::FromRaw(1024);   // 0.25
constexpr CKepFloat kHaltedFireWish = CKepFloat::FromRaw(1280); // 0.3125
constexpr CKepFloat kEngagedFactor = CKepFloat::FromRaw(5120);  // 1.25
constexpr CKepFloat kFiredOnFactor = CKepFloat::FromRaw(6144);  // 1.5
constexpr CKepFloat kFireTaskFactor = CKepFloat::FromRaw(3277); // 0.8
constexpr CKepFloat kOnCallFactor = CKepFloat::FromRaw(3482);   // 0.85
constexpr CKepFloat kLeastFireWish = CKepFloat::FromRaw(410);   // 0.1
constexpr CKepFloat kMostFireWish = CKepFloat(2);
constexpr CKepFloat kLeastEffect = CKepFloat::FromRaw(1229);      // 0.3
constexpr CKepFloat kLeastTargetWeight = CKepFloat::FromRaw(819); // 0.2
constexpr CKepFloat kAssaultFarFactor = CKepFloat::FromRaw(3277); // 0.8
constexpr CKepFloat kAssaultMidFactor = CKepFloat::FromRaw(3686); // 0.9
constexpr CKepFloat kMidEffect = CKepFloat::FromRaw(3072);        // 0.75
const KSDuration kLongestUnseen{5};
constexpr size_t kMostCandidates = 3;
// A believed location within this of the real force (or a terrain cell, when larger) is good
// enough to aim at the force itself.
constexpr int32_t kLeastAimTolerance = 200;

using Threats = std::vector<ScenIntelEnemyForce*>;

bool IsAssault(const ScenTask& task) {
    return task.GetTaskType() == kTaskAssault;
}

// The chance that a force of the status fires at what it sees, its task's aggression holding a
// force in good order back.
CKepFloat GetWillingnessToFire(const ScenTask& task, int32_t status) {
    switch (status) {
    case kRoutNormal:
        return kTaskAggressionBands.FindBand(task.GetAggression()) >= kFirstTimidBand ? CKepFloat()
                                                                                      : CKepFloat(1);
    case kRoutRetreating:
        return kWillingRetreating;
    case kRoutRouting:
        return kWillingRouting;
    case kRoutRetreatRecovery:
        return kWillingRetreatRecovery;
    case kRoutRoutRecovery:
        return kWillingRoutRecovery;
    default:
        return CKepFloat(1);
    }
}

bool WasHitWithin(const KSDateTime& stamp, KSDuration span) {
    return StaffNow() - stamp <= span;
}

bool IsWithinExtents(const ScenBaseForce& force, const ScenBaseForce& other) {
    const int32_t reach = force.GetFootprintExtent() + other.GetFootprintExtent();
    return (other.GetLocation() - force.GetLocation()).GetLength() <= reach;
}

// Where the task's route starts, or ends when it has no start; unset without a route.
KSPoint<int32_t> GetRouteLeadPoint(const ScenTask& task) {
    if (!task.HasRoute())
        return kNullLocation;
    const auto& points = task.GetRoute().GetPoints();
    if (points.empty())
        return kNullLocation;
    return points.front() == kNullLocation ? points.back() : points.front();
}

// The force holds where it is, turned to the heaviest fire, and looks at its task sooner.
bool Defend(ScenTask& task, ScenRealForce& force, CKepFloat haste) {
    TaskDoctrine::ScheduleDefendEvent(task);
    TaskDoctrine::FaceThreat(task, false, CKepFloat());
    TaskDoctrine::HastenReassessment(force, haste);
    return true;
}

// Hard targets and guns fired on lately stand when the nearest threat is well within their reach.
bool IsOutgunnedUnderFire(const ScenRealForce& force, const ScenIntelEnemyForce& nearest) {
    const EstabForce* estab = force.GetEstabForce();
    if (!estab)
        return false;
    const EstabForce::Figures& figures = estab->GetFigures();
    return (figures.targetClass == kTargetHard || figures.branch == kBranchArtillery) &&
           WasHitWithin(force.GetLastUnderFireTime(), kLatelyHit) &&
           GetRangeEffectAgainst(force, nearest) > kFixedHalf;
}

// An undeployed force hit within the last minute: it stands against fire unless moving on is
// safer, against bombardment, and against air strikes. Null when it reacts to none of them,
// otherwise whether the pass ends.
std::optional<bool> ReactToFreshFire(ScenTask& task, ScenRealForce& force) {
    if ((WasHitWithin(force.GetTimeStamp(ScenRealForce::kLastFireA), kJustHit) ||
         WasHitWithin(force.GetTimeStamp(ScenRealForce::kLastFireB), kJustHit)) &&
        TaskDoctrine::ReactsToFire(task, nullptr)) {
        const CKepFloat here = EstimateThreatAt(force.GetLocation(), force) / CKepFloat(2);
        if (here > CKepFloat()) {
            const KSPoint<int32_t> ahead = GetRouteLeadPoint(task);
            if (ahead != kNullLocation && EstimateThreatAt(ahead, force) < here)
                return false;
            return Defend(task, force, kFixedHalf);
        }
    }
    if (WasHitWithin(force.GetLastBombardTime(), kJustHit) &&
        TaskDoctrine::ReactsToBombardment(task, nullptr))
        return Defend(task, force, kFixedHalf);
    if (WasHitWithin(force.GetLastStrikeTime(), kJustHit) && TaskDoctrine::ReactsToAirStrike(task, nullptr))
        return Defend(task, force, kFixedThreeQuarters);
    return std::nullopt;
}

// A threat in good order that stands within the two extents of the force: the force holds and
// turns to it.
bool HoldAgainstContact(ScenTask& task, ScenRealForce& force, const Threats& threats) {
    for (ScenIntelEnemyForce* threat : threats) {
        if (!IsInGoodOrder(threat->GetRoutStatus()) || !IsWithinExtents(force, *threat))
            continue;
        TaskDoctrine::ScheduleDefendEvent(task);
        const bool apart = threat->GetLocation() != force.GetLocation();
        TaskDoctrine::FaceThreat(task, apart,
                                 apart ? force.GetLocation().BearingTo(threat->GetLocation()) : CKepFloat());
        TaskDoctrine::HastenReassessment(force, kFixedHalf);
        return true;
    }
    return false;
}

// How much the activity the enemy shows matters: assaults most, fire next, moves plainly, anything
// else half.
CKepFloat GetActivityFactor(const ScenIntelEnemyForce& record) {
    switch (record.GetTaskType()) {
    case kTaskMove:
        return CKepFloat(1);
    case kTaskAssault:
    case kTaskCrossRiverAssault:
        return CKepFloat(2);
    case kTaskBombard:
    case kTaskFire:
        return kFiredOnFactor;
    case kTaskOnCallSupport: {
        const ScenRealForce* real = record.GetRealForce();
        const ScenTask* current = real ? real->GetCurrentTask() : nullptr;
        return current && current->GetFireMissionActive() ? kFiredOnFactor : CKepFloat(1);
    }
    default:
        return kFixedHalf;
    }
}

// The weight of a target by how well the force reaches it, how sure the picture is, what it does
// and, for an assault, how close it is; null when the force cannot reach it.
std::optional<CKepFloat> WeighTarget(const ScenTask& task, const ScenRealForce& force,
                                     const ScenIntelEnemyForce& record, CKepFloat wish) {
    const CKepFloat effect = GetRangeEffectAgainst(force, record);
    if (effect <= CKepFloat())
        return std::nullopt;
    const CKepFloat reach = std::clamp(effect, kLeastEffect, CKepFloat(1));
    CKepFloat weight = ((reach * wish) * record.GetQuality()) * GetActivityFactor(record);
    if (IsAssault(task) && force.GetRoutStatus() == kRoutNormal) {
        if (reach < kFixedHalf)
            weight = weight * kAssaultFarFactor;
        else if (reach < kMidEffect)
            weight = weight * kAssaultMidFactor;
    }
    return std::clamp(weight, kLeastTargetWeight, CKepFloat(1));
}

// Whether the side's picture puts the enemy close enough to its real place to aim at the force
// itself.
bool IsAccurate(const KSPoint<int32_t>& believed, const KSPoint<int32_t>& real) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t tolerance = std::max(kLeastAimTolerance, terrain ? terrain->GetCellSize() : 0);
    const KSSize<int32_t> off = real - believed;
    const int32_t dx = std::abs(off.GetCX());
    const int32_t dy = std::abs(off.GetCY());
    if (dx >= tolerance || dy >= tolerance)
        return false;
    return dx + dy < tolerance || off.IsShorterThan(tolerance);
}

void FireAt(ScenTask& task, const ScenIntelEnemyForce& record) {
    ScenRealForce* real = record.GetRealForce();
    ScenRealForce* target = real && IsAccurate(record.GetLocation(), real->GetLocation()) ? real : nullptr;
    TaskDoctrine::ScheduleFireEvent(task, target, record.GetLocation(), CKepFloat(1));
}

struct Candidate {
    ScenIntelEnemyForce* record;
    CKepFloat weight;
};

// One of the candidates by their weights, one draw.
ScenIntelEnemyForce* PickByWeight(const std::vector<Candidate>& candidates) {
    CKepFloat total;
    for (const Candidate& candidate : candidates)
        total = total + candidate.weight;
    const CKepFloat mark = total * KSRandom::Next();
    CKepFloat running;
    for (const Candidate& candidate : candidates) {
        running = running + candidate.weight;
        if (running >= mark)
            return candidate.record;
    }
    return candidates.back().record;
}

// The reaction draw on one kind of pressure: the group's mean when its values are given, else the
// force's own.
bool ReactsToPressure(const ScenTask& task, const ForceGroupValues* values,
                      CKepFloat ForceGroupValues::*groupMean, CKepFloat (ScenRealForce::*own)() const) {
    const ScenRealForce* force = task.GetSubjectForce();
    if (!values && !force)
        return false;
    return ScenForceSituation::TestFirePressure(values ? values->*groupMean : (force->*own)(),
                                                IsAssault(task));
}
} // namespace

bool TaskDoctrine::CheckSituation(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return false;
    const Threats threats = CollectVisibleThreats(*force);
    if (threats.empty())
        return false;
    const int32_t status = force->GetRoutStatus();
    const bool willing = KSRandom::Next() <= GetWillingnessToFire(task, status);
    if (force->IsStatic())
        return willing && FireAtThreats(task, threats);
    if (status != kRoutNormal) {
        if (willing && FireAtThreats(task, threats))
            return true;
        if (status == kRoutRetreating || status == kRoutRouting)
            return false;
        ScheduleDefendEvent(task);
        return true;
    }
    if (IsOutgunnedUnderFire(*force, *threats.front()))
        return Defend(task, *force, kFixedHalf);
    if (force->GetDeployment() == kDeploymentUndeployed) {
        if (WasHitWithin(force->GetLastUnderFireTime(), kJustHit)) {
            if (const std::optional<bool> ends = ReactToFreshFire(task, *force))
                return *ends;
        } else {
            const KSPoint<int32_t> ahead = GetRouteLeadPoint(task);
            if (ahead != kNullLocation && ahead != force->GetLocation() && IsPointTooDangerous(task, ahead))
                return Defend(task, *force, kFixedHalf);
        }
    }
    if (willing && FireAtThreats(task, threats)) {
        HastenReassessment(*force, kFixedThreeQuarters);
        return true;
    }
    return HoldAgainstContact(task, *force, threats);
}

bool TaskDoctrine::IsPointTooDangerous(ScenTask& task, const KSPoint<int32_t>& point) {
    const ScenRealForce* force = task.GetSubjectForce();
    if (!force || point == force->GetLocation())
        return false;
    const CKepFloat threat = EstimateThreatAt(point, *force);
    if (threat <= CKepFloat())
        return false;
    const CKepFloat rating = std::clamp(GetForceRating(&task), CKepFloat(), CKepFloat(1));
    int32_t tolerance = ToInt(kToleranceBase * (kFixedHalf + kToleranceRatingWeight * rating));
    if (IsAssault(task))
        tolerance *= kAssaultToleranceScale;
    if (threat.GetRaw() <= tolerance || EstimateCombatPowerAt(point, *force) <= 0)
        return false;
    const CKepFloat sure = IsAssault(task) ? kSureAssaultThreat : kSureThreat;
    const CKepFloat closeness = std::min(threat / sure, CKepFloat(1));
    return KSRandom::Next() <= kFixedHalf + kDangerChanceSpan * closeness;
}

bool TaskDoctrine::ReactsToFire(const ScenTask& task, const ForceGroupValues* values) {
    return ReactsToPressure(task, values, &ForceGroupValues::meanFirePressure,
                            &ScenRealForce::GetFirePressure);
}

bool TaskDoctrine::ReactsToBombardment(const ScenTask& task, const ForceGroupValues* values) {
    return ReactsToPressure(task, values, &ForceGroupValues::meanBombardPressure,
                            &ScenRealForce::GetBombardPressure);
}

bool TaskDoctrine::ReactsToAirStrike(const ScenTask& task, const ForceGroupValues* values) {
    return ReactsToPressure(task, values, &ForceGroupValues::meanAirPressure, &ScenRealForce::GetAirPressure);
}

bool TaskDoctrine::FireAtThreats(ScenTask& task, const std::vector<ScenIntelEnemyForce*>& threats) {
    const ScenRealForce* force = task.GetSubjectForce();
    if (!force || threats.empty())
        return false;
    for (ScenIntelEnemyForce* record : threats)
        if (IsWithinExtents(*force, *record)) {
            FireAt(task, *record);
            return true;
        }
    const CKepFloat wish = GetFireWish(task);
    const KSDateTime oldestSighting = StaffNow() - kLongestUnseen;
    std::vector<Candidate> candidates;
    ScenIntelEnemyForce* pick = nullptr;
    for (ScenIntelEnemyForce* record : threats) {
        if (candidates.size() >= kMostCandidates)
            break;
        if (record->GetLastSeenTime() < oldestSighting)
            continue;
        const std::optional<CKepFloat> weight = WeighTarget(task, *force, *record, wish);
        if (!weight || KSRandom::Next() > *weight)
            continue;
        if (threats.size() == 1) {
            pick = record;
            break;
        }
        candidates.push_back({record, *weight});
    }
    if (!pick && candidates.empty())
        return false;
    if (!pick)
        pick = candidates.size() == 1 ? candidates.front().record : PickByWeight(candidates);
    FireAt(task, *pick);
    return true;
}

CKepFloat TaskDoctrine::GetFireWish(const ScenTask& task) {
    const ScenRealForce* subject = task.GetSubjectForce();
    if (!subject)
        return kLeastFireWish;
    const ScenRealForce& force = *subject;
    CKepFloat wish = force.GetRoutStatus() == kRoutHalted ? kHaltedFireWish : kBaseFireWish;
    const KSDateTime lastMinute = StaffNow() - kJustHit;
    if (force.GetLastEngagedTime() >= lastMinute)
        wish = wish * kEngagedFactor;
    if (force.GetTimeStamp(ScenRealForce::kLastFireA) >= lastMinute ||
        force.GetTimeStamp(ScenRealForce::kLastFireB) >= lastMinute)
        wish = wish * kFiredOnFactor;
    switch (task.GetTaskType()) {
    case kTaskBombard:
    case kTaskFire:
        wish = wish * kFireTaskFactor;
        break;
    case kTaskOnCallSupport:
        if (task.GetFireMissionActive())
            wish = wish * kOnCallFactor;
        break;
    case kTaskWithdraw:
    case kTaskRest:
        wish = wish * kFixedHalf;
        break;
    default:
        break;
    }
    return std::clamp(wish, kLeastFireWish, kMostFireWish);
}

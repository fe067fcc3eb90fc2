/*
 * Brings an arriving force group onto the map one unit at a time. The constructor settles what the
 * whole group shares: a randomly shaken centre, a spread radius drawn from the arrival kind and
 * the personnel, and a loss share from enemy fire near that centre. The call operator then handles
 * one unit with its parent and depth: it draws a position, applies losses there, sets the
 * location, assigns a holding task, replans and rolls for a sighting. Centre, radius and threat
 * stay fixed after construction, so units of one group face the same threat share.
 */
#include "scenario/events/PlaceReinforcementsOnMapFunction.h"

#include "ai/planning/DeploymentState.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/KSAnimationObjects.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {
// The values must stay contiguous: IsKnownKind tests the range from first to last, and
// EstimateArrivalThreat uses the kind as an index into kThreatCaps. A new kind needs an entry
// there too.
enum ArrivalKind : int32_t { kArrivalQuiet = 0, kArrivalHazardA = 1, kArrivalHazardB = 2, kArrivalFar = 3 };
constexpr int32_t kCentreShake = 50;
constexpr int32_t kQuietRadius = 100;
constexpr int32_t kFarRadius = 400;
constexpr int32_t kAreaPerMan = 340;
// Enemies count this far beyond the placement radius.
constexpr int32_t kThreatReach = 500;
constexpr int32_t kThreatRange = 1000;
constexpr int32_t kPersonnelTarget = 1;
constexpr CKepFloat kFullThreat = CKepFloat(1000);
// Raw values count 4096 to one, so the caps are 0, 0.1, 0.15 and 0.2, indexed by arrival kind.
constexpr std::array<CKepFloat, 4> kThreatCaps = {CKepFloat(), CKepFloat::FromRaw(410),
                                                  CKepFloat::FromRaw(614), CKepFloat::FromRaw(819)};
constexpr CKepFloat kNearCohesion = CKepFloat::FromRaw(205);
constexpr CKepFloat kFarCohesion = CKepFloat::FromRaw(410);
constexpr CKepFloat kNearSighting = CKepFloat::FromRaw(3277);
constexpr CKepFloat kFarSighting = CKepFloat::FromRaw(819);
constexpr CKepFloat kSightingQuality = CKepFloat::FromRaw(410);
constexpr CKepFloat kFullSightingMen = CKepFloat(100);
constexpr int32_t kFootClass = 1;

// A kind outside the range is handled like a quiet arrival: radius 100, no threat, no losses and
// no sighting.
bool IsKnownKind(int32_t kind) {
    return kind >= kArrivalQuiet && kind <= kArrivalFar;
}

// A whole number of -q/2 .. q/2 pushed out by q/4 from 0.
int32_t DrawOffset(int32_t spread) {
    int32_t offset = ToInt(CKepFloat(spread + 1) * KSRandom::Next()) - spread / 2;
    // Keeps units off their parent's spot. A spread of 100 draws -50 to 50 and ends at 25 to 75 or
    // -75 to -26; a draw of 0 goes to the positive side.
    offset += offset >= 0 ? spread / 4 : -(spread / 4);
    return offset;
}
} // namespace

PlaceReinforcementsOnMapFunction::PlaceReinforcementsOnMapFunction(const KSPoint<int32_t>& arrival,
                                                                   int32_t arrivalKind,
                                                                   const ForceGroupValues* values,
                                                                   const ScenSide* enemy)
    : m_arrivalKind(arrivalKind) {
    const int32_t dx = ToInt(KSRandom::Next() * CKepFloat(2 * kCentreShake + 1));
    const int32_t dy = ToInt(KSRandom::Next() * CKepFloat(2 * kCentreShake + 1));
    m_centre = {arrival.GetX() + dx - kCentreShake, arrival.GetY() + dy - kCentreShake};
    // Radius and threat follow this step because the enemy's distance is measured from the centre
    // as it finally stands.
    ScenRoute::MovePointToPassableCell(kFootClass, m_centre);
    m_radius = GetPlacementRadius(arrivalKind, values ? values->personnel : 0);
    m_threat = EstimateArrivalThreat(m_centre, m_radius, arrivalKind, enemy);
}

int32_t PlaceReinforcementsOnMapFunction::GetPlacementRadius(int32_t arrivalKind, int32_t personnel) {
    switch (arrivalKind) {
    case kArrivalHazardA:
    case kArrivalHazardB:
        // Solves pi * r * r = 340 * men for r. For 100 men the root of 34000 is 184, and divided
        // by 1.77 that gives about 104 m. A negative personnel count is taken as 0.
        return ToInt(CKepFloat(IntSqrt(std::max(personnel, 0) * kAreaPerMan)) / FixedSqrt(kFixedPi));
    case kArrivalFar:
        return kFarRadius;
    default:
        return kQuietRadius;
    }
}

bool PlaceReinforcementsOnMapFunction::operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) {
    unit->SetMapStatus(kMapStatusOnMap);
    unit->SetArrivalTime();
    unit->ComputeStrengths();
    ScenReassessTaskEvent::ScheduleFirst(*unit);
    KSPoint<int32_t> position = PickPosition(parent, depth);
    // The losses read the terrain rating at the position as drawn, before the next step moves it
    // to a passable cell.
    ApplyArrivalLosses(*unit, position);
    ScenRoute::MovePointToPassableCell(kFootClass, position);
    unit->SetLocation(position);
    const ScenOpPlan* plan = unit->GetOpPlan();
    if (ScenForceGroup* group = plan ? plan->GetForceGroup() : nullptr)
        group->SetForceAlone(unit);
    ScenPlanScheduling& scheduling = unit->GetPlanScheduling();
    // The location is already set here, and the hold is in place before Replan runs.
    scheduling.AssignStandingTask(nullptr, KSDateTime::FromMinutes(0), kTaskHold, kNullLocation);
    scheduling.Replan(0, 1);
    // Comes after the losses, so the chance of being seen rests on the count that is left.
    RollSighting(*unit);
    KSAnimationObjects* display = KSAnimationObjects::GetCurrent();
    if (display && unit->GetAnimationObject())
        display->Reset(*unit->GetAnimationObject());
    return false;
}

// The head stands at the centre; every other unit near its parent, which is placed first.
KSPoint<int32_t> PlaceReinforcementsOnMapFunction::PickPosition(const ScenRealForce* parent,
                                                                int32_t depth) const {
    if (depth <= 0 || !parent)
        return m_centre;
    // The guard above also rules out a division by zero. With a radius of 400, depth 1 lands about
    // 100 to 300 m from the parent on each axis and depth 2 about 50 to 150 m.
    const int32_t spread = m_radius / depth;
    const int32_t a = DrawOffset(spread);
    const int32_t b = DrawOffset(spread);
    const KSPoint<int32_t> from = parent->GetLocation();
    return {from.GetX() + a, from.GetY() + b};
}

void PlaceReinforcementsOnMapFunction::ApplyArrivalLosses(ScenRealForce& unit,
                                                          const KSPoint<int32_t>& at) const {
    if (m_arrivalKind == kArrivalQuiet || !IsKnownKind(m_arrivalKind))
        return;
    CKepFloat loss = m_threat;
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    // The terrain rating comes on top of the capped enemy threat, so the sum can exceed the cap
    // for the kind. A far arrival suffers the threat alone.
    if (table && m_arrivalKind == kArrivalHazardA)
        loss += table->GetCellRatingA(at);
    if (table && m_arrivalKind == kArrivalHazardB)
        loss += table->GetCellRatingB(at);
    const CKepFloat least = m_arrivalKind == kArrivalFar ? kFarCohesion : kNearCohesion;
    // The base is also the width of the draw: 0.05 to 0.1 for the hazard kinds, 0.1 to 0.2 for a
    // far arrival. It is set before the loss test, so cohesion drops to this range even when
    // nobody is lost.
    unit.SetCohesion(least + KSRandom::Next() * least);
    if (!(loss > CKepFloat()))
        return;
    const CKepFloat half = loss / CKepFloat(2);
    // Between half and all of the loss share is taken. A share of 0.2 on 500 men costs 50 to 100.
    const CKepFloat share = half + RandomFixed(half);
    unit.ApplyCasualties(ToInt(CKepFloat(unit.GetCount()) * share));
    unit.UpdateState();
}

void PlaceReinforcementsOnMapFunction::RollSighting(ScenRealForce& unit) const {
    if (m_arrivalKind == kArrivalQuiet || !IsKnownKind(m_arrivalKind))
        return;
    // Exposure grows with the count up to 100 men. Fifty men have a chance of 0.4 for the hazard
    // kinds and 0.1 for a far arrival.
    const CKepFloat exposure = std::min(CKepFloat(unit.GetCount()) / kFullSightingMen, CKepFloat(1));
    const CKepFloat chance = (m_arrivalKind == kArrivalFar ? kFarSighting : kNearSighting) * exposure;
    if (RandomFixed(CKepFloat(1)) < chance)
        if (ScenIntelEnemyForce* record = unit.GetIntelRecord())
            record->UpdateFromObservation(kSightingQuality);
}

CKepFloat EstimateArrivalThreat(const KSPoint<int32_t>& point, int32_t radius, int32_t arrivalKind,
                                const ScenSide* enemy) {
    if (!IsKnownKind(arrivalKind) || arrivalKind == kArrivalQuiet || !enemy)
        return {};
    CKepFloat total;
    for (const CKepIDPtr<ScenRealForce>& entry : enemy->GetForces()) {
        const ScenRealForce* force = entry.Get();
        if (!force || !force->IsOnMap() ||
            !(force->GetLocation() - point).IsShorterThan(radius + kThreatReach))
            continue;
        // A force not yet deployed adds nothing, however near it is.
        const CKepFloat fire = force->GetDeployment() >= kDeploymentDeployed
                                   ? CKepFloat(force->GetWeaponValueA(kPersonnelTarget, kThreatRange))
                                   : CKepFloat();
        total += (fire * force->GetEffectiveness()) * (CKepFloat(1) - force->GetSuppression());
    }
    total = std::min(total, kFullThreat);
    // The clamp above keeps the ratio at 1 or less. A total of 500 for kind 2 gives half of 0.15,
    // which is 0.075.
    return FixedInterpolate(total / kFullThreat, CKepFloat(), kThreatCaps[static_cast<size_t>(arrivalKind)]);
}

/*
 * Carries out one air strike on a point of the map. Execute checks the strike's size, lets Strike
 * drop the load and then deletes the request. Strike scatters the aim, finds the forces in a
 * square around it and works in two passes over shared records: the first hits vehicles and men on
 * foot, the second turns the gathered hits into stress and suppression. The records carry the
 * results from the first pass to the second, so the order of the passes must stay.
 */
#include "scenario/events/ScenStrikeEvent.h"

#include "ai/planning/ForceRating.h"
#include "data/estab/EstabVehicle.h"
#include "foundation/FixedMath.h"
#include "foundation/KSAnimationObjects.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/events/CombatLosses.h"
#include "scenario/events/StrikePattern.h"
#include "scenario/forces/ScenCombatLists.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

KEP_IMPLEMENT_PERSISTENT(ScenStrikeEvent, ScenStrikeEvent::kClassID, ScenEvent::kClassID)

namespace {
// The weight of one bomb.
constexpr CKepFloat kBombWeight = CKepFloat(454);
// 453 / 0.3: the top armour a bomb that falls close enough breaks.
constexpr CKepFloat kBombPenetration = FixedRaw(6183936);
// 1081 raw is about 0.26, before it is divided by the weighted number of men.
constexpr CKepFloat kSuppressionPerHit = FixedRaw(1081);
// How the explosions of an air strike look on the map.
constexpr int32_t kStrikeExplosionLevel = 2;
constexpr int32_t kStrikeDisplayKind = 11;
// The place of the top armour among a vehicle's armour figures, the one that counts for bombs from
// above.
constexpr size_t kTopFace = 3;

// A bomb hitting a vehicle kills its crew, and the men riding on it when it is open-topped and
// the force is out of the fight.
int32_t MenLostWith(const EstabVehicle& vehicle, const ScenRealForce& force) {
    const EstabVehicle::VehicleFigures& figures = vehicle.GetVehicleFigures();
    // An open-topped vehicle with a crew of 5 and room for 10 costs 15 men out of the fight, and 5
    // men in it.
    const int32_t riders = figures.openTop && force.IsUnengaged() ? figures.troopCapacity : 0;
    return vehicle.GetFigures().crew + riders;
}

} // namespace

// The second pass for one struck force: it takes the hits and losses in the record and applies air
// attack count, stress and suppression, then deals with a force that has nothing left.
void ScenStrikeEvent::ShakeStruckForce(ForceInArea& record) {
    ScenRealForce& force = *record.force;
    // The count is capped at 0x7fff, so that it fits into 16 bits.
    if (record.hits > CKepFloat())
        force.AddAirAttackCount(static_cast<int16_t>(std::min(ToInt(record.hits), 0x7fff)));
    const int32_t men = record.menOnFoot + record.menInOpenTopVehicles + record.menInClosedVehicles;
    // The men hit can outnumber the men in the record, so the loss is held to those there; the
    // ratio below then stays at 1 or less.
    const int32_t lost = std::min(men, record.menHit);
    force.ApplyCasualties(lost);
    // Without men there is nobody to shake, and both divisions below would have a divisor of 0.
    if (men > 0) {
        force.ApplyCombatStress(FixedRatio(lost, men), false, true);
        // Men in vehicles weigh more, which spreads the pressure thinner: 40 on foot, 5 in
        // open-topped and 10 in closed vehicles make 40 + 10 + 30 = 80, so 2 hits give a pressure
        // of about 0.53 / 80 = 0.007.
        const int32_t exposed =
            record.menOnFoot + 2 * record.menInOpenTopVehicles + 3 * record.menInClosedVehicles;
        const CKepFloat pressure = (record.hits * kSuppressionPerHit) / CKepFloat(exposed);
        // The force's rating sets a factor between 0.75 (3072 raw) and 1.25 (5120 raw) on the
        // pressure.
        const CKepFloat resistance =
            FixedInterpolate(GetForceRating(force.GetCurrentTask()), FixedRaw(3072), FixedRaw(5120), 1);
        const CKepFloat added = (resistance * force.GetCoverFactor(1)) * pressure;
        // Suppression adds up over strikes but stays between 0 and 1.
        force.SetCombatState(std::clamp(force.GetSuppression() + added, CKepFloat(), kFixedOne));
    }
    if (force.GetCount() > 0 || !force.IsOnMap())
        return;
    // Reorganising may leave the force on the map or take it off, so the map is asked again to
    // choose between the two reports.
    force.Reorganise();
    if (force.IsOnMap())
        ReportForceReformed(&force);
    else
        ReportDestroyedByAirStrike(&force);
}

void ScenStrikeEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_request);
    archive.SerializeStorable(m_side);
    archive.SerializeStorable(m_target);
    // The size and the type take a byte each and the aircraft a long; the order of these calls is
    // the stored form.
    archive.SerializeAsByte(m_strikeSize);
    archive.SerializeAsByte(m_strikeType);
    archive.SerializeLong(m_aircraft);
    m_passInterval.Serialize(archive);
}

void ScenStrikeEvent::Execute() {
    ScenScenario* scenario = ScenScenario::Get();
    // The size picks the load, so one outside 0 to kSizes - 1 drops nothing. The request is
    // deleted in either case, as it has been dealt with.
    if (scenario && m_strikeSize >= 0 && m_strikeSize < AirStrikeLoad::kSizes)
        Strike(*scenario);
    if (ScenStrikeRequest* request = GetStrikeRequest())
        request->DeleteFromDatabase();
}

void ScenStrikeEvent::Strike(ScenScenario& scenario) {
    const AirStrikeLoad strike = MakeAirStrikeLoad(m_strikeSize, m_strikeType, m_aircraft);
    // The aim point moves off the target in a random direction by a random distance. The one added
    // to the radius lets the whole-number distance reach the scatter radius itself.
    const CKepFloat angle = RandomFixed(CKepFloat(2) * kFixedPi);
    const int32_t distance = ToInt(RandomFixed(CKepFloat(strike.scatterRadius + 1)));
    const KSPolarCoord<int32_t> scatter(angle, distance);
    const KSPoint<int32_t> aim{m_target.GetX() + scatter.GetDX(), m_target.GetY() + scatter.GetDY()};
    // An interval of 0 minutes means none was set, and the load's own is taken; one set beforehand
    // is kept.
    if (m_passInterval.GetMinutes() == 0)
        SetPassInterval(KSDuration(strike.passIntervalMinutes));
    WeaponEffect load;
    load.passes = strike.passes;
    load.load = strike.load;
    load.baseRadius = AirStrikeLoad::kBombRadius;
    load.effectRadius = strike.radius;
    load.effectArea = strike.area;
    // The square reaches halfSide to each side of the aim: 200 gives a square 400 wide.
    const KSRect<int32_t> square{aim.GetX() - strike.halfSide, aim.GetY() - strike.halfSide,
                                 aim.GetX() + strike.halfSide, aim.GetY() + strike.halfSide};
    const int32_t squareArea = PatternArea(square);
    std::vector<ForceInArea> forces;
    scenario.FindForcesInArea(square, forces);
    for (ForceInArea& record : forces) {
        // The search can return forces whose footprint does not touch the square. Their share is
        // set to 0, which also keeps them out of the second pass.
        const int32_t overlap = PatternOverlapArea(square, record.footprint);
        if (overlap == 0) {
            record.areaShare = CKepFloat();
            continue;
        }
        ScenRealForce& force = *record.force;
        // The time is noted before the share is worked out, so a force under the square counts as
        // struck even if the strike does nothing more to it.
        force.SetLastStrikeTime();
        if (!ShareOverlap(record, overlap, squareArea, kBombWeight * load.load, kFixedMax))
            continue;
        // The numbers of vehicles and men tested below are read after the record has been filled.
        force.FillIndirectFireRecord(record);
        if (record.openTopVehicles + record.closedVehicles > 0)
            StrikeVehicles(record, load);
        if (record.menOnFoot > 0)
            StrikeFootTroops(record, load);
        force.UpdateState();
    }
    // Shaking can reorganise a force or take it off the map, so it waits until the first pass has
    // dealt with all the records.
    for (ForceInArea& record : forces)
        if (record.areaShare != CKepFloat())
            ShakeStruckForce(record);
    if (KSAnimationObjects* display = KSAnimationObjects::GetCurrent())
        display->AddBombardment(aim, kStrikeExplosionLevel, kStrikeDisplayKind);
}

// The area share counts twice: once for where the bombs fall, once for how many fall there.
void ScenStrikeEvent::StrikeVehicles(ForceInArea& record, const WeaponEffect& load) {
    ScenRealForce& force = *record.force;
    const int32_t vehicles = record.openTopVehicles + record.closedVehicles;
    // The chance of a hit grows with the vehicles' hit area, their number and the cover of the
    // footprint, against the effect area. The load counts by its square root but at least as 1: a
    // load of 4 doubles the hits, one of 0.25 leaves them as they are. A share of 0.5 leaves a
    // quarter, as it enters twice.
    const CKepFloat expected =
        ((((VehicleHitArea(record, load.baseRadius) * CKepFloat(vehicles)) * record.footprintCover) /
          load.effectArea) *
         record.areaShare) *
        (std::max(FixedSqrt(load.load), kFixedOne) * record.areaShare);
    const int32_t hits = RandomRound(expected);
    if (hits <= 0)
        return;
    const std::vector<SingleVehicle> struck = PickHitVehicles(force, hits, [](const EstabVehicle& vehicle) {
        const EstabVehicle::VehicleFigures& figures = vehicle.GetVehicleFigures();
        CKepFloat armour = figures.armour[kTopFace];
        // A draw above 0.5 (2048 raw) lets the bomb in through the open top, so the armour counts
        // as 0; otherwise the top armour has to be beaten as on a closed vehicle.
        if (figures.openTop && KSRandom::Next() > FixedRaw(2048))
            armour = CKepFloat();
        return kBombPenetration > armour;
    });
    for (const SingleVehicle& target : struck) {
        // A vehicle can be hit without being destroyed; it and its crew are then spared.
        if (!target.destroyed)
            continue;
        LoseVehicle(force, *target.vehicle);
        const int32_t men = MenLostWith(*target.vehicle, force);
        force.ApplyCasualties(men);
        record.menHit += men;
    }
}

void ScenStrikeEvent::StrikeFootTroops(ForceInArea& record, const WeaponEffect& load) {
    ScenRealForce& force = *record.force;
    const CKepFloat training = force.ReadTraining();
    // Training and experience are read as factors: this term runs from 0.9 (3686 raw) to 1, the
    // experience term from 0.8 (3277 raw) to 1, both capped at 1. Training enters again in the
    // drill term, which runs from 0.9 to 1.1 (4506 raw) and so can also raise the losses.
    const CKepFloat trainingTerm =
        std::min(FixedInterpolate(training, FixedRaw(3686), kFixedOne, 1), kFixedOne);
    const CKepFloat experienceTerm =
        std::min(FixedInterpolate(force.ReadExperience(), FixedRaw(3277), kFixedOne, 1), kFixedOne);
    const CKepFloat drillTerm = FixedInterpolate(training, FixedRaw(3686), FixedRaw(4506), 1);
    const CKepFloat bombArea = (kFixedPi * load.baseRadius) * load.baseRadius;
    // With 100 men and a footprint cover of 0.5 this starts at 50. A bomb area of a tenth of the
    // effect area leaves 5, and a load of 9 with a share of 0.5 makes that 5 * 3 * 0.5 = 7.5,
    // before cover, drill, experience and training are applied.
    CKepFloat expected = CKepFloat(record.menOnFoot) * record.footprintCover;
    for (const CKepFloat factor :
         {bombArea / load.effectArea, std::max(FixedSqrt(load.load), kFixedOne) * record.areaShare,
          force.GetCoverFactor(1), drillTerm, experienceTerm, trainingTerm})
        expected *= factor;
    KillMenOnFoot(record, expected);
}

ScenStrikeRequest* ScenStrikeEvent::GetStrikeRequest() const {
    return m_request.Get();
}

void ScenStrikeEvent::SetStrikeRequest(ScenStrikeRequest* request) {
    StoreField(m_request, request);
}

ScenSide* ScenStrikeEvent::GetSide() const {
    return m_side.Get();
}

void ScenStrikeEvent::SetSide(ScenSide* side) {
    StoreField(m_side, side);
}

void ScenStrikeEvent::SetTargetPoint(const KSPoint<int32_t>& target) {
    StoreField(m_target, target);
}

// The size is stored as given; its range is tested when the event runs.
void ScenStrikeEvent::SetStrikeSize(int32_t size) {
    StoreField(m_strikeSize, size);
}

void ScenStrikeEvent::SetStrikeType(int32_t type) {
    StoreField(m_strikeType, type);
}

void ScenStrikeEvent::SetStrikeCount(int32_t aircraft) {
    StoreField(m_aircraft, aircraft);
}

// An interval other than 0 minutes set before the event runs takes the place of the load's own.
void ScenStrikeEvent::SetPassInterval(const KSDuration& interval) {
    StoreField(m_passInterval, interval);
}

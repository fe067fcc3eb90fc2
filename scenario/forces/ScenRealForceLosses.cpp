// A real force's losses of men, its exposure to fire, the fire it takes by direction, surrender,
// and the pressure the AI reads from all of it.
#include "ai/planning/ForceRating.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabVehicle.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/DirectFireRecord.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <numeric>

namespace {
// A fifth of the fire at a direction spills into each neighbouring one.
constexpr CKepFloat kNeighbourSpill = CKepFloat::FromRaw(819);
// Raw 4096 stands for 1.0, as the spill of 819 for a fifth shows, so a decay keeps about 0.8 of a
// counter: 100 falls to about 80, then 64.
constexpr CKepFloat kCounterDecay = CKepFloat::FromRaw(3277);
// Recent casualties fade more slowly than the fire counters, keeping about 0.95 at a time.
constexpr CKepFloat kCasualtyDecay = CKepFloat::FromRaw(3891);
constexpr CKepFloat kSmallCasualties = CKepFloat::FromRaw(1024);
constexpr CKepFloat kDamageShare = CKepFloat::FromRaw(909);
constexpr CKepFloat kFireShare = CKepFloat::FromRaw(2867);
constexpr CKepFloat kNoPersonnelPressure = CKepFloat(20);
// About 0.005. Heavy or severe stress costs at least this much cohesion, before its multipliers,
// even when no men were hit.
constexpr CKepFloat kLeastStress = CKepFloat::FromRaw(20);
constexpr CKepFloat kExperienceGain = CKepFloat::FromRaw(4);
// Combat stress does not push morale below about 0.05.
constexpr CKepFloat kLeastMorale = CKepFloat::FromRaw(205);
constexpr int32_t kDemolition = 1;

// The sum is taken in 32 bits and capped before it is narrowed, so a full counter stays at the cap
// instead of wrapping round to a negative value. The cap itself has to fit 16 bits.
int16_t CappedSum(int32_t counter, int32_t amount) {
    return static_cast<int16_t>(std::min(counter + amount, int32_t{ScenRealForce::kCounterCap}));
}

// The eight counters form a ring. An amount of 100 adds 100 at its direction and about 20 on
// either side, so a hit raises the ring's sum by about 1.4 times its amount.
void AddByDirection(std::array<int16_t, 8>& counters, int32_t direction, int16_t amount) {
    const auto at = [&counters](int32_t index) -> int16_t& {
        // The mask turns -1 into 7 and 8 into 0, so the neighbours of direction 0 are 7 and 1 and
        // no direction indexes outside the array.
        return counters[static_cast<size_t>(index & 7)];
    };
    const int32_t spill = ToInt(CKepFloat(amount) * kNeighbourSpill);
    at(direction) = CappedSum(at(direction), amount);
    at(direction - 1) = CappedSum(at(direction - 1), spill);
    at(direction + 1) = CappedSum(at(direction + 1), spill);
}

int16_t Decayed(int16_t counter) {
    return static_cast<int16_t>(ToInt(CKepFloat(counter) * kCounterDecay));
}

// The men of a force by how they are exposed, placed line by line until every man has a place.
struct Exposure {
    int32_t onFoot = 0;
    int32_t inOpenTop = 0;
    int32_t inClosed = 0;
    int32_t openTopVehicles = 0;
    int32_t closedVehicles = 0;
    CKepFloat vehicleSize;
};

// Decides which of the two direction sets is read for a force. A mixed force counts as hard only
// while undeployed, so deploying switches it to the other set; a force without an establishment is
// not hard.
bool IsHardTarget(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    const int32_t target = estab ? estab->GetFigures().targetClass : -1;
    return target == kTargetHard ||
           (target == kTargetMixed && force.GetDeployment() == kDeploymentUndeployed);
}

// The pressure measures' allowance for a green force: 1.0 for the most experienced, 1.5 for none.
CKepFloat GreenFactor(const ScenRealForce& force) {
    return CKepFloat(1) + kFixedHalf * (CKepFloat(1) - force.ReadExperience());
}

// The most pressed direction scores each direction with half of each neighbour's fire.
CKepFloat DirectionScore(const std::array<int16_t, 8>& counters, size_t index) {
    // Adding 7 and masking steps back one place without the unsigned index going below zero. A
    // counter of 10 between neighbours of 4 and 6 scores 15.
    return CKepFloat(counters[index]) + CKepFloat(counters[(index + 7) & 7]) / CKepFloat(2) +
           CKepFloat(counters[(index + 1) & 7]) / CKepFloat(2);
}
} // namespace

KSDateTime ScenRealForce::Now() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}

ScenSide* ScenRealForce::GetEnemySide() const {
    const ScenSide* side = GetSide();
    return side ? side->GetEnemySide() : nullptr;
}

// The factor is 1 when there is no terrain table, so callers can multiply by it unchecked.
CKepFloat ScenRealForce::GetCoverFactor(int32_t use) const {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    return table ? table->GetTerrainFactor(use, GetLocation(), GetDeployment(), GetFormation())
                 : CKepFloat(1);
}

// Losses are capped at the men present, so the count cannot go below zero. Reaching zero does not
// reorganise the force here; the caller has to see to that, as ApplyBombardmentResult does for a
// force still on the map.
void ScenRealForce::ApplyCasualties(int32_t men) {
    if (men < 1)
        return;
    const int32_t lost = std::min(men, GetCount());
    if (ScenSide* enemy = GetEnemySide())
        enemy->AddFirstKindLosses(lost);
    SetCount(GetCount() - lost);
    m_recentCasualties += CKepFloat(lost);
    m_timeStamps[kLastCasualties] = Now();
    Changed();
}

namespace {
// The crews of vehicles that are not combat vehicles take a place but count in no class; the
// vehicle size is the combat vehicles' length by width.
Exposure MeasureExposure(const ScenUnitHoldings<EstabEquipment>& lines, int32_t personnel, bool unengaged) {
    Exposure exposure;
    int32_t unplaced = personnel;
    // Hands out places until the men run out: with 10 men, a line needing 8 gets 8 and the next
    // one needing 6 gets 2.
    const auto place = [&unplaced](int32_t needed) {
        const int32_t placed = std::min(needed, unplaced);
        unplaced -= placed;
        return placed;
    };
    for (const ScenUnitEquipment& line : lines) {
        // Once the men have run out, vehicles on later lines are left out of the counts and of the
        // vehicle size as well, so the order of the lines matters.
        if (unplaced <= 0)
            break;
        const auto* vehicle = dynamic_cast<const EstabVehicle*>(line.item.Get());
        if (!vehicle)
            continue;
        const int32_t crews = line.quantity * vehicle->GetFigures().crew;
        if (!vehicle->IsCombatVehicleType()) {
            // These men are used up for later lines, but the men on foot are worked out from the
            // whole strength, so they turn up there: 30 men with 4 in such crews and 6 in closed
            // vehicles give 24 on foot.
            place(crews);
            continue;
        }
        const EstabVehicle::VehicleFigures& figures = vehicle->GetVehicleFigures();
        const EstabEquipmentSize& size = vehicle->GetFigures().size;
        exposure.vehicleSize += (CKepFloat(line.quantity) * size.length) * size.width;
        if (figures.openTop) {
            exposure.openTopVehicles += line.quantity;
            exposure.inOpenTop += place(crews);
            // Passengers are placed only in open-topped vehicles, and only while the force is
            // unengaged. In closed vehicles just the crew is counted, and their passengers fall to
            // the men on foot.
            if (unengaged)
                exposure.inOpenTop += place(line.quantity * figures.troopCapacity);
        } else {
            exposure.closedVehicles += line.quantity;
            exposure.inClosed += place(crews);
        }
    }
    exposure.onFoot = std::max(personnel - exposure.inOpenTop - exposure.inClosed, 0);
    return exposure;
}

// Counts and men add to what the record holds; the men on foot replace it.
template <class Record>
void AddExposure(Record& record, const Exposure& exposure) {
    record.menOnFoot = exposure.onFoot;
    record.menInOpenTopVehicles += exposure.inOpenTop;
    record.menInClosedVehicles += exposure.inClosed;
    record.openTopVehicles += exposure.openTopVehicles;
    record.closedVehicles += exposure.closedVehicles;
}
} // namespace

// Only this record also gathers the vehicle size. As most values are added to what is there,
// filling a record twice from one force would double its vehicles.
void ScenRealForce::FillIndirectFireRecord(ForceInArea& record) const {
    const Exposure exposure = MeasureExposure(m_equipment, GetCount(), IsUnengaged());
    AddExposure(record, exposure);
    record.vehicleSize += exposure.vehicleSize;
}

void ScenRealForce::FillDirectFireRecord(DirectFireRecord& record) const {
    AddExposure(record, MeasureExposure(m_equipment, GetCount(), IsUnengaged()));
}

// Gives the nearest, centre and farthest distance between two footprints. With centres 500 apart
// and half extents of 100 and 50, the range is 350, 500 and 650; overlapping footprints give a
// nearest distance of 0.
void ScenRealForce::GetExposedExtent(int32_t ownFormation, int32_t otherFormation,
                                     const KSPoint<int32_t>& otherLocation, int32_t otherWidth,
                                     int32_t otherDepth, std::array<int32_t, 3>& range) const {
    const auto halfExtent = [](int32_t formation, int32_t width, int32_t depth) {
        // Road columns and lines reach out by half their width, other formations by half their
        // depth.
        return (formation == kFormationRoadColumn || formation == kFormationLine ? width : depth) / 2;
    };
    const int32_t reach = halfExtent(ownFormation, GetFrontage(), GetDepth()) +
                          halfExtent(otherFormation, otherWidth, otherDepth);
    const int32_t distance = (otherLocation - GetLocation()).GetLength();
    range = {std::max(distance - reach, 0), distance, distance + reach};
}

// Turns hits into damage, stress and suppression but takes no men off itself. The count is read at
// the end, so casualties must already have been applied for a wiped-out force to be noticed here.
void ScenRealForce::ApplyBombardmentResult(const ForceInArea& record, int32_t mode) {
    if (record.hits > CKepFloat() && mode != kDemolition) {
        m_damageCounter = CappedSum(m_damageCounter, ToInt(record.hits));
        Changed();
    }
    const int32_t exposed = record.menOnFoot + record.menInOpenTopVehicles + record.menInClosedVehicles;
    if (exposed > 0) {
        // Men hit are capped at the men exposed, so the fraction stays within 1. The stress is
        // heavy, so a bombardment that hits nobody still costs about 0.01 of cohesion.
        ApplyCombatStress(FixedRatio(std::min(exposed, record.menHit), exposed), true, false);
        // Men in vehicles weigh more and so thin out the hits: 10 on foot, 5 in open-topped and 5
        // in closed vehicles weigh 10 + 20 + 30 = 60. With 60 hits, perMan is then about 0.22.
        const int32_t weight =
            record.menOnFoot + 4 * record.menInOpenTopVehicles + 6 * record.menInClosedVehicles;
        const CKepFloat perMan = (record.hits * kDamageShare) / CKepFloat(weight);
        const CKepFloat resistance = FixedInterpolate(GetForceRating(GetCurrentTask()),
                                                      CKepFloat::FromRaw(3072), CKepFloat::FromRaw(5120), 1);
        const CKepFloat added = (perMan * resistance) * GetCoverFactor(1);
        m_suppression = std::clamp(m_suppression + added, CKepFloat(), CKepFloat(1));
        Changed();
    }
    // A force already off the map is left alone, so one that has been destroyed is not reorganised
    // again by later fire.
    if (GetCount() > 0 || !IsOnMap())
        return;
    Reorganise();
    // Reorganise either refills the force, which stays on the map, or marks it destroyed, so its
    // place on the map tells which report is due.
    if (IsOnMap())
        ReportForceReformed(this);
    else if (mode == kDemolition)
        ReportDestroyedByDemolition(this);
    else
        ReportDestroyedByBombardment(this);
}

void ScenRealForce::ApplyCombatStress(CKepFloat fraction, bool heavy, bool severe) {
    CKepFloat cohesionLoss = fraction / CKepFloat(2);
    if (heavy || severe) {
        // The floor comes before the multipliers, so the least loss is about 0.01 for heavy
        // stress, 0.04 for severe and 0.08 for both.
        cohesionLoss = std::max(cohesionLoss, kLeastStress);
        if (heavy)
            cohesionLoss *= CKepFloat(2);
        if (severe)
            cohesionLoss *= CKepFloat(8);
    }
    SetCohesion(std::clamp(ReadCohesion() * (CKepFloat(1) - cohesionLoss), CKepFloat(), CKepFloat(1)));
    if (fraction > CKepFloat()) {
        CKepFloat moraleLoss = fraction / CKepFloat(2);
        if (severe)
            moraleLoss *= CKepFloat(4);
        SetMorale(std::clamp(ReadMorale() - moraleLoss, kLeastMorale, CKepFloat(1)));
        // The draw is held against the experience already gained, so a green force learns from
        // losses more often than a seasoned one, by about 0.001 each time.
        if (KSRandom::Next() > ReadExperience())
            SetExperience(std::clamp(ReadExperience() + kExperienceGain, CKepFloat(), CKepFloat(1)));
    }
    Changed();
}

// A surrender while the force is being reorganised leaves one man, so that the reorganisation
// cannot start over. A force with no men left to surrender gives up as a whole.
ScenRealForce::SurrenderResult ScenRealForce::CheckSurrender(CKepFloat fraction) {
    const EstabForce* estab = GetEstabForce();
    const int32_t full = estab ? estab->GetFigures().personnel : GetCount();
    // The fraction is of full strength, not of the men present: a tenth of a force meant to have
    // 100 is 10 men, so one down to 6 gives them all up. At least one man is asked for, even at a
    // tiny fraction.
    int32_t surrendering = std::max(std::min(GetCount(), RandomRound(fraction * CKepFloat(full))), 1);
    if (IsReorganising() && surrendering >= GetCount())
        surrendering = GetCount() - 1;
    // The share is taken before the count drops, against the men still present, so the stress
    // reflects how much of the remaining force gave up.
    const CKepFloat share = GetCount() > 0
                                ? std::clamp(FixedRatio(surrendering, GetCount()), CKepFloat(), CKepFloat(1))
                                : CKepFloat(1);
    if (surrendering > 0) {
        const int32_t lost = std::min(GetCount(), surrendering);
        if (ScenSide* enemy = GetEnemySide())
            enemy->AddFirstKindLosses(lost);
        SetCount(GetCount() - lost);
        m_recentCasualties += CKepFloat(lost);
        m_timeStamps[kLastCasualties] = Now();
    }
    if (surrendering != 0)
        m_timeStamps[kLastLoss] = Now();
    ApplyCombatStress(share, false, false);
    ScenIntelEnemyForce* record = GetIntelRecord();
    SurrenderResult result = kSurrenderedPart;
    if (GetCount() <= 0) {
        ReportEnemySurrendered(this);
        Reorganise();
        if (record)
            record->UpdateFromObservation(CKepFloat(1));
        result = IsOnMap() ? kReformed : kSurrenderedWhole;
        if (result == kReformed)
            ReportForceReformed(this);
        else
            ReportForceSurrendered(this);
    } else if (record) {
        record->SetIdentified(true);
        record->UpdateFromObservation(CKepFloat::FromRaw(3686));
    }
    UpdateState();
    return result;
}

void ScenRealForce::AddRecentCasualties(int32_t men) {
    m_recentCasualties += CKepFloat(men);
    Changed();
}

// This set is the one read for forces that are not hard targets; the second set is read for those
// that are.
void ScenRealForce::AddIncomingFireByDirection(int32_t direction, int16_t amount) {
    AddByDirection(m_incomingFireA, direction, amount);
    Changed();
}

void ScenRealForce::AddIncomingFireByDirection2(int32_t direction, int16_t amount) {
    AddByDirection(m_incomingFireB, direction, amount);
    Changed();
}

void ScenRealForce::AddAirAttackCount(int16_t amount) {
    m_airAttackCounter = CappedSum(m_airAttackCounter, amount);
    Changed();
}

void ScenRealForce::DecayFireCounters() {
    for (auto* counters : {&m_incomingFireA, &m_incomingFireB})
        for (int16_t& counter : *counters)
            counter = Decayed(counter);
    m_damageCounter = Decayed(m_damageCounter);
    m_airAttackCounter = Decayed(m_airAttackCounter);
    Changed();
}

// A small remainder is forgotten at once with a chance that grows as it shrinks.
void ScenRealForce::DecayRecentCasualties() {
    const bool small = m_recentCasualties <= kSmallCasualties;
    // At 0.25 left the chance of forgetting is about three in four, at 0.1 nine in ten. A number
    // is drawn only for a small remainder, so testing the size first also keeps the random
    // sequence in step.
    if (small && KSRandom::Next() <= CKepFloat(1) - m_recentCasualties)
        m_recentCasualties = CKepFloat();
    else
        m_recentCasualties *= kCasualtyDecay;
    Changed();
}

// Ties go to the direction the force faces, else to one picked by the force's place, which every
// machine agrees on.
int32_t ScenRealForce::GetMostPressedDirection() const {
    const std::array<int16_t, 8>& counters = IsHardTarget(*this) ? m_incomingFireB : m_incomingFireA;
    std::array<CKepFloat, 8> scores;
    for (size_t index = 0; index < scores.size(); ++index)
        scores[index] = DirectionScore(counters, index);
    const CKepFloat best = *std::max_element(scores.begin(), scores.end());
    std::vector<int32_t> tied;
    // The best score is one of the eight, so the list cannot be empty. With no fire at all the
    // eight scores tie at zero, and the facing is the answer.
    for (size_t index = 0; index < scores.size(); ++index)
        if (scores[index] == best)
            tied.push_back(static_cast<int32_t>(index));
    if (tied.size() == 1)
        return tied.front();
    const int32_t facing = OctantOfAngle(GetFacing());
    if (std::find(tied.begin(), tied.end(), facing) != tied.end())
        return facing;
    // The cast keeps the remainder from being negative for a negative coordinate. With two tied
    // directions and an x of 1003, the second is taken.
    return tied[static_cast<uint32_t>(GetLocation().GetX()) % tied.size()];
}

int32_t ScenRealForce::GetMaxIncomingFire() const {
    const std::array<int16_t, 8>& counters = IsHardTarget(*this) ? m_incomingFireB : m_incomingFireA;
    return std::max<int32_t>(*std::max_element(counters.begin(), counters.end()), 0);
}

CKepFloat ScenRealForce::GetFirePressure() const {
    const EstabForce* estab = GetEstabForce();
    const int32_t target = estab ? estab->GetFigures().targetClass : -1;
    if (target != kTargetHard && target != kTargetMixed && target != kTargetSoft)
        return {};
    const bool hard = IsHardTarget(*this);
    const std::array<int16_t, 8>& counters = hard ? m_incomingFireB : m_incomingFireA;
    const int32_t sum = std::accumulate(counters.begin(), counters.end(), 0);
    if (sum == 0)
        return {};
    // Fire on a hard target is shared among its armoured vehicles, on others among the men. A hard
    // target without such vehicles gets the fixed pressure below instead of a division by zero.
    const int32_t against = hard ? GetAfvCount() : GetCount();
    if (against == 0)
        return kNoPersonnelPressure;
    const CKepFloat cover = std::clamp(GetCoverFactor(0), CKepFloat(), CKepFloat(1));
    // A sum of 100 in cover 0.5, on a fully experienced force of 35 men, gives 100 * 0.7 * 0.5 /
    // 35, about 1.
    return (((CKepFloat(sum) * kFireShare) * cover) * GreenFactor(*this)) / CKepFloat(against);
}

CKepFloat ScenRealForce::GetBombardPressure() const {
    // Tested before the count, so an empty force that took no bombardment reads zero pressure and
    // not the fixed 20.
    if (m_damageCounter == 0)
        return {};
    if (GetCount() == 0)
        return kNoPersonnelPressure;
    CKepFloat protection = CKepFloat(1);
    if (IsHardTarget(*this)) {
        const CKepFloat armour = GetArmourPerAfv();
        // Armour of 0 leaves about 0.25 of the pressure and 10 leaves 0.15. Just above 10 the
        // second formula starts at about 0.10, and it falls to 0.05 at 20 and beyond.
        protection =
            armour <= CKepFloat(10)
                ? CKepFloat::FromRaw(614) + CKepFloat::FromRaw(410) * (CKepFloat(1) - armour / CKepFloat(10))
                : CKepFloat::FromRaw(205) +
                      CKepFloat::FromRaw(410) *
                          (CKepFloat(1) - std::min(armour / CKepFloat(20), CKepFloat(1)));
    }
    const CKepFloat cover = std::clamp(GetCoverFactor(1), CKepFloat(), CKepFloat(1));
    return (((CKepFloat(m_damageCounter) * cover) * GreenFactor(*this)) / CKepFloat(GetCount())) * protection;
}

CKepFloat ScenRealForce::GetAirPressure() const {
    if (m_airAttackCounter == 0)
        return {};
    if (GetCount() == 0)
        return kNoPersonnelPressure;
    // Air attack uses the same cover factor as bombardment, but armour brings no further reduction
    // here.
    const CKepFloat cover = std::clamp(GetCoverFactor(1), CKepFloat(), CKepFloat(1));
    return ((CKepFloat(m_airAttackCounter) * cover) * GreenFactor(*this)) / CKepFloat(GetCount());
}

void ScenRealForce::SetUnderBombardment() {
    StoreField(m_contactFlags[2], true);
}

// The fourth flag is left as it is, since SetEngagedFlag looks after it separately.
void ScenRealForce::ClearContactFlags() {
    m_contactFlags[0] = m_contactFlags[1] = m_contactFlags[2] = false;
    Changed();
}

void ScenRealForce::SetEngagedFlag(uint8_t engaged) {
    m_contactFlags[3] = engaged != 0;
    Changed();
}

// The value is stored as given, so the caller has to keep it between 0 and 1, the range that
// ApplyBombardmentResult clamps to.
void ScenRealForce::SetCombatState(CKepFloat suppression) {
    m_suppression = suppression;
    Changed();
}

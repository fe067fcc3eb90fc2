/*
 * Adds up the members of a force group into one record, then turns the sums into ratios, means and
 * weighted ratings. The walk's visitor passes each unit to AddMember, which takes what the unit
 * holds now and, through AddTemplate and AddPressure, what its establishment says and the fire it
 * suffers. Finish comes once, after the last member, because several fields hold plain sums until
 * then and are divided in place. The range lookups read the summed band tables, which Finish
 * leaves as they are.
 */
#include "scenario/forces/ForceGroupValues.h"

#include "ai/planning/ForceRatios.h"
#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {
// About one armoured vehicle for every 60 men: six per man is 0.1.
constexpr CKepFloat kArmouredShare = CKepFloat::FromRaw(410);
// The thresholds of the effective ranges: at most 5 against personnel, at least 10 against armour.
constexpr int32_t kPersonnelThresholdCap = 5;
constexpr int32_t kArmourThresholdFloor = 10;
constexpr CKepFloat kDefaultPeakFraction = CKepFloat::FromRaw(CKepFloat::kOne / 4);

// Any kind other than 0 reads the second row, so no value can index outside the two-row tables.
size_t KindIndex(int32_t targetKind) {
    return targetKind == 0 ? 0 : 1;
}

// The mean of the ratios whose establishment is not 0; 0 when none is.
CKepFloat MeanOfEstablished(std::initializer_list<std::pair<CKepFloat, int32_t>> ratios) {
    CKepFloat sum;
    int32_t count = 0;
    for (const auto& [ratio, estab] : ratios) {
        // A kind the group is not meant to have must not drag the mean down: ratios of 0.5 and 1.0
        // beside two kinds without establishment give 0.75, not 0.375.
        if (estab == 0)
            continue;
        sum += ratio;
        ++count;
    }
    return count == 0 ? CKepFloat() : sum / CKepFloat(count);
}

// The range of the band before the first band below the threshold; band 0's for bands 0 and 1,
// 3000 m when no band is below it.
int32_t RangeBelow(const std::array<int32_t, kRangeBandCount>& bands, int32_t threshold) {
    // The search stops at the first band below the threshold, even if a later one rises above it
    // again. With bands that start 9, 6, 2, 7 and a threshold of 5, band 2 stops it and band 1's
    // range is the answer.
    for (int32_t band = 0; band < kRangeBandCount; ++band)
        if (bands[static_cast<size_t>(band)] < threshold)
            return GetRangeBandNominalRange(std::max(band - 1, 0));
    return kMaxBandedRange;
}

// The threshold of an effective range: a fraction of the peak band value, at least 1.
int32_t PeakThreshold(const std::array<int32_t, kRangeBandCount>& bands, CKepFloat fraction) {
    // A fraction of 1.0 or more falls back to a quarter: a peak of 40 gives 20 at 0.5 but 10 at
    // 1.0.
    const CKepFloat share = fraction < CKepFloat(1) ? fraction : kDefaultPeakFraction;
    const int32_t peak = std::max(*std::max_element(bands.begin(), bands.end()), 0);
    // The floor of 1 keeps a band without any value below the threshold. With a peak of 0, band 0
    // already fails, and RangeBelow answers with band 0's range rather than 3000 m.
    return std::max(ToInt(CKepFloat(peak) * share), 1);
}
} // namespace

void ForceGroupValues::Reset() {
    *this = ForceGroupValues();
}

void ForceGroupValues::AddMember(const ScenRealForce& member, int32_t depth, bool staticSubject) {
    const EstabForce* estab = member.GetEstabForce();
    // Leaves before anything is added, so such a member is missing from unitCount too and does not
    // dilute the means.
    if (estab && estab->GetFigures().combatClass == kCombatStatic && !staticSubject)
        return;
    // A routing force shoots and is shot at as a disorganised one: its fire halves and the pressure
    // on it doubles.
    const int32_t h = IsRoutedStatus(member.GetRoutStatus()) ? 2 : 1;
    // Without a template the member still adds its men, weapons and stocks below, but no
    // establishment, band values, pressure or combat power.
    if (estab)
        AddTemplate(member, *estab, depth, h);
    // What is held counts in full whatever the rout; h lowers only the fighting values further
    // down.
    personnel += member.GetCount();
    afvHeld += member.GetAfvCount();
    otherVehicleHeld += member.GetOtherVehicleCount();
    gunHeld += member.GetGunCount();
    smallArmsHeld += member.GetSmallArmsCount();
    ammoHeld += member.GetAmmoTotal();
    fuelHeld += ToInt(member.GetFuel());
    basicsHeld += ToInt(member.GetBasics());
    // The order must match the Rating enumeration, as the position here is the index into the sums
    // and later into the ratings.
    const std::array<CKepFloat, kRatingCount> memberRatings = {
        member.GetCohesion(),  member.GetFatigue(),  member.GetMorale(), member.ReadExperience(),
        member.ReadTraining(), member.ReadFitness(), member.ReadAggro(), member.GetStubbornness()};
    // Weighs each rating by the member's men: 100 men at morale 0.8 and 300 at 0.4 come out of
    // Finish as 0.5.
    for (size_t rating = 0; rating < memberRatings.size(); ++rating)
        m_ratingSums[rating] += int64_t{memberRatings[rating].GetRaw()} * member.GetCount();
    bombardment += static_cast<int16_t>(member.GetValueByIndex(1) / h);
    armour += static_cast<int16_t>(member.GetStrengthA() / h);
    softValueA += static_cast<int16_t>(member.GetSoftValueA() / h);
    // Halves the raw fixed-point value before dropping the fraction, so a routed member's 5.0 adds
    // 2.
    softValueB += (member.GetSoftValueB().GetRaw() / h) >> CKepFloat::kFractionBits;
    engineeringValue += static_cast<int16_t>(member.GetStrengthC() / h);
    casualties += member.GetRecentCasualties();
    lastFiredAt = KSDateTime::Later(lastFiredAt, member.GetLastUnderFireTime());
    ++unitCount;
}

void ForceGroupValues::AddTemplate(const ScenRealForce& member, const EstabForce& estab, int32_t depth,
                                   int32_t h) {
    const EstabForce::Figures& figures = estab.GetFigures();
    switch (figures.targetClass) {
    case kTargetHard:
        ++hardCount;
        break;
    case kTargetMixed:
        ++mixedCount;
        break;
    case kTargetSoft:
        ++softCount;
        break;
    default:
        break;
    }
    estabPersonnel += figures.personnel;
    afvEstab += figures.fullTallies[0];
    otherVehicleEstab += figures.fullTallies[1];
    gunEstab += figures.fullTallies[2];
    smallArmsEstab += figures.fullTallies[3];
    ammoEstab += figures.fullStock;
    fuelEstab += ToInt(figures.fuelHolding);
    basicsEstab += ToInt(figures.basicsHolding);
    const bool bombards = member.HasCapability(kTaskBombard);
    if (bombards) {
        canBombard = true;
        const int32_t range = estab.GetFireValues(1).bombardRange;
        sumBombardRange += range;
        maxBombardRange = std::max(maxBombardRange, range);
        // A minimum of 0 means that no range has been seen yet, so a range of 0 must not be taken
        // as the shortest.
        if (range > 0 && (minBombardRange == 0 || minBombardRange > range))
            minBombardRange = range;
    }
    canAssault = canAssault || member.HasCapability(kTaskAssault);
    if (figures.combatClass == kCombatLine || figures.combatClass == kCombatHQ)
        hasLineOrHq = true;
    if (figures.combatClass == kCombatLine)
        ++lineCount;
    if (figures.combatClass == kCombatHQ && depth > 0)
        ++hqCount;
    hasEngineering = hasEngineering || member.GetStrengthC() != 0;
    // Starts out true, and one member is enough to clear it for good: a unit of another branch, or
    // artillery that cannot bombard.
    allArtillery = allArtillery && figures.branch == kBranchArtillery && bombards;
    longestDelay = std::max(longestDelay, figures.deploymentTimes[0]);
    deploymentSum += member.GetDeployment();
    // The group is as slow as its slowest member, so each rate keeps the minimum; the starting
    // 9999.0 gives way to the first rate below it.
    for (size_t rate = 0; rate < slowestMoveRate.size(); ++rate)
        slowestMoveRate[rate] =
            std::min(slowestMoveRate[rate], estab.GetMoveRate(static_cast<int32_t>(rate)));
    AddPressure(member, figures.targetClass, h);
    for (int32_t kind = 0; kind < 2; ++kind) {
        ScenBaseForce::BandValues personnelValues{};
        ScenBaseForce::BandValues armourValues{};
        member.GetWeaponValuesA(kind, personnelValues);
        member.GetWeaponValuesB(kind, armourValues);
        // The division drops the remainder for each member before the sum: two routed members with
        // 5 each add 2 + 2 = 4.
        for (size_t band = 0; band < kRangeBandCount; ++band) {
            antiPersonnel[static_cast<size_t>(kind)][band] += personnelValues[band] / h;
            antiArmour[static_cast<size_t>(kind)][band] += armourValues[band] / h;
        }
    }
    // Judged where the member itself stands, not at one point for the whole group.
    combatPower += static_cast<uint16_t>(EstimateCombatPowerAt(member.GetLocation(), member));
}

// Armour and mixed forces caught undeployed feel the anti-armour fire, at half; the others the
// anti-personnel fire in full.
void ForceGroupValues::AddPressure(const ScenRealForce& member, int32_t targetClass, int32_t h) {
    // A hard target takes the anti-armour figures in any posture, a mixed one only while
    // undeployed.
    const bool armoured = targetClass == kTargetHard ||
                          (targetClass == kTargetMixed && member.GetDeployment() == kDeploymentUndeployed);
    const std::array<int16_t, 8>& incoming = armoured ? member.GetIncomingFireB() : member.GetIncomingFireA();
    // An armoured member with 30 incoming from one direction adds 15 there, any other adds 30.
    // These sums are not scaled by h.
    for (size_t direction = 0; direction < pressure.size(); ++direction)
        pressure[direction] += armoured ? incoming[direction] / 2 : incoming[direction];
    const CKepFloat scale(h);
    // The fields named for means collect plain sums here. The maximum is taken after the scaling,
    // so a routed member's 0.3 counts as 0.6 in both.
    const auto add = [scale](CKepFloat measure, CKepFloat& sum, CKepFloat& most) {
        const CKepFloat scaled = measure * scale;
        sum += scaled;
        most = std::max(most, scaled);
    };
    add(member.GetFirePressure(), meanFirePressure, maxFirePressure);
    add(member.GetBombardPressure(), meanBombardPressure, maxBombardPressure);
    add(member.GetAirPressure(), meanAirPressure, maxAirPressure);
}

// Must run once for each filling: a second run would divide the mean pressures by the unit count
// again.
void ForceGroupValues::Finish() {
    personnelRatio = FixedRatioSaturated(personnel, estabPersonnel);
    afvRatio = FixedRatioSaturated(afvHeld, afvEstab);
    otherVehicleRatio = FixedRatioSaturated(otherVehicleHeld, otherVehicleEstab);
    gunRatio = FixedRatioSaturated(gunHeld, gunEstab);
    smallArmsRatio = FixedRatioSaturated(smallArmsHeld, smallArmsEstab);
    ammoRatio = FixedRatioSaturated(ammoHeld, ammoEstab);
    fuelRatio = FixedRatioSaturated(fuelHeld, fuelEstab);
    basicsRatio = FixedRatioSaturated(basicsHeld, basicsEstab);
    equipmentRatio = MeanOfEstablished({{afvRatio, afvEstab},
                                        {otherVehicleRatio, otherVehicleEstab},
                                        {gunRatio, gunEstab},
                                        {smallArmsRatio, smallArmsEstab}});
    supplyRatio =
        MeanOfEstablished({{ammoRatio, ammoEstab}, {fuelRatio, fuelEstab}, {basicsRatio, basicsEstab}});
    // Undoes the weighting by men; a group without men gets ratings of 0 instead of a division by
    // 0.
    for (size_t rating = 0; rating < ratings.size(); ++rating)
        ratings[rating] = personnel == 0
                              ? CKepFloat()
                              : CKepFloat::FromRaw(static_cast<int32_t>(m_ratingSums[rating] / personnel));
    // Fatigue counts reversed. Cohesion 0.8, fatigue 0.2, morale 0.6, experience 0.5 and training
    // 0.3 give 3.0 / 5 = 0.6.
    effectiveness = (ratings[kCohesion] + CKepFloat(1) - ratings[kFatigue] + ratings[kMorale] +
                     ratings[kExperience] + ratings[kTraining]) /
                    CKepFloat(5);
    // No member was counted, so the means stay 0 and the divisions by the unit count are skipped.
    if (unitCount == 0)
        return;
    const CKepFloat units(unitCount);
    // Spread over all counted units, those that cannot bombard included: a single range of 8000 in
    // a group of four gives 2000.
    meanBombardRange = sumBombardRange / unitCount;
    meanFirePressure = meanFirePressure / units;
    meanBombardPressure = meanBombardPressure / units;
    meanAirPressure = meanAirPressure / units;
    // Adding a half rounds to the nearest: postures that sum to 5 over three members give 1.67 and
    // so 2.
    meanDeployment = ToInt(CKepFloat(deploymentSum) / units + kFixedHalf);
}

int16_t ForceGroupValues::GetRangeValueA(int32_t targetKind, int32_t range) const {
    if (range > kMaxBandedRange)
        return 0;
    return static_cast<int16_t>(antiPersonnel[KindIndex(targetKind)][static_cast<size_t>(RangeBand(range))]);
}

int16_t ForceGroupValues::GetRangeValueB(int32_t targetKind, int32_t range) const {
    if (range > kMaxBandedRange)
        return 0;
    return static_cast<int16_t>(antiArmour[KindIndex(targetKind)][static_cast<size_t>(RangeBand(range))]);
}

int32_t ForceGroupValues::GetMaxRange(int32_t targetKind) const {
    return RangeBelow(antiPersonnel[KindIndex(targetKind)], 1);
}

// The cap keeps a strong group's reach from shrinking with its peak: at 0.25 a peak of 40 gives
// 10, held at 5, while a peak of 12 gives 3.
int32_t ForceGroupValues::ComputeFactorA(CKepFloat fraction) const {
    const auto& bands = antiPersonnel[1];
    return RangeBelow(bands, std::min(PeakThreshold(bands, fraction), kPersonnelThresholdCap));
}

// The floor works the other way and ignores weak anti-armour fire: at 0.25 a peak of 16 gives 4,
// raised to 10, while a peak of 80 gives 20.
int32_t ForceGroupValues::ComputeFactorB(CKepFloat fraction) const {
    const auto& bands = antiArmour[1];
    return RangeBelow(bands, std::max(PeakThreshold(bands, fraction), kArmourThresholdFloor));
}

// 10 armoured vehicles among 300 men give 60 / 300 = 0.2 and class 1; 2 among 300 give 0.04 and
// class 2.
int32_t ForceGroupValues::GetRatioClass() const {
    if (personnel == 0)
        return 2;
    return FixedRatio(6 * afvHeld, personnel) < kArmouredShare ? 2 : 1;
}

int32_t ForceGroupValues::GetPressureDirection() const {
    return static_cast<int32_t>(std::max_element(pressure.begin(), pressure.end()) - pressure.begin());
}

int32_t ForceGroupValues::GetMaxPressure() const {
    return std::max(*std::max_element(pressure.begin(), pressure.end()), 0);
}

int16_t ForceGroupValues::SumFourCounts() const {
    // Added in 64 bits so that the sum cannot wrap before it is held at the 16-bit limit; 40000
    // men alone already give 32767.
    const int64_t sum = int64_t{personnel} + afvHeld + otherVehicleHeld + gunHeld;
    return static_cast<int16_t>(std::min<int64_t>(sum, std::numeric_limits<int16_t>::max()));
}

// Reads the subject's state once, so that the whole walk is judged by the same answer; a group
// without a subject counts as not static. The record is neither reset nor finished here, which is
// left to the caller.
DetermineForceGroupValuesFunction::DetermineForceGroupValuesFunction(const ScenForceGroup& group,
                                                                     ForceGroupValues& values)
    : m_values(&values) {
    const ScenRealForce* subject = group.GetSubject();
    m_staticSubject = subject && subject->IsStatic();
}

// The parent is of no use to the sums, and the depth matters only for counting the headquarters
// below the subject.
bool DetermineForceGroupValuesFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t depth) {
    m_values->AddMember(*unit, depth, m_staticSubject);
    return false;
}

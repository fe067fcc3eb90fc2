/*
 * Rates how well a sub-group suits each record that wants strength, and rates the records again
 * once it has been given to some. ScoreAllocation multiplies the fits for strength, nearness and
 * force ratio by a random factor and cuts the product for mismatches; it works from measurements
 * already filled into the AllocationScore. RescoreAllocations refreshes those measurements from
 * the strength left over and scores again, or closes the records not served. It recognises served
 * records by their groups, so the sub-group must be merged into its record before the call.
 */
#include "ai/planning/ForceRatios.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "ai/planning/TaskAllocation.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr CKepFloat kChanceBase = CKepFloat::FromRaw(3686);  // 0.9
constexpr CKepFloat kChanceSpread = CKepFloat::FromRaw(819); // 0.2
// About 0.1 of the score is left, and 0.01 with the next factor, as 4096 raw is 1.0.
constexpr CKepFloat kWithoutLineOrHq = CKepFloat::FromRaw(410);
constexpr CKepFloat kArtilleryMismatch = CKepFloat::FromRaw(41);
// Up to this much strength C wanted, a mismatch costs at most a quarter of the score.
constexpr CKepFloat kSmallStrengthC = CKepFloat(5);
// A sub-group with less than this to spare after its first record serves no other.
constexpr CKepFloat kLeastSpareStrength = CKepFloat(2);

// 0.5 + 0.5 x the fraction, the form in which each fit counts.
CKepFloat HalfAndHalf(CKepFloat fraction) {
    return kFixedHalf + kFixedHalf * fraction;
}

// A quotient above 1.0 is taken upside down, so that too much and too little count alike.
CKepFloat Balanced(CKepFloat quotient) {
    return quotient > CKepFloat(1) ? CKepFloat(1) / quotient : quotient;
}

CKepFloat Nearness(int32_t distance, int32_t enemyDistance) {
    // At least 1, so that an enemy distance of 0 does not lead to a division by zero.
    const int64_t reach = std::max(enemyDistance, 1);
    if (distance >= reach)
        return HalfAndHalf(CKepFloat());
    // At distance 1000 with the enemy at 4000 the fraction is 0.25 and the result 0.5 + 0.5 x 0.75
    // = 0.875. The shift needs 64 bits, since 32 overflow from a distance of 524288 on.
    const CKepFloat fraction =
        CKepFloat::FromRaw(static_cast<int32_t>((int64_t{distance} << CKepFloat::kFractionBits) / reach));
    return HalfAndHalf(CKepFloat(1) - fraction);
}

CKepFloat RatioFitBar(const TaskAllocation& record, CKepFloat threshold) {
    const int32_t type = record.GetTaskType();
    // With a threshold of 1.5 an attack is measured against 4.5, a defence on free ground against
    // 3.
    const bool hard = type == kTaskAttack || type == kTaskProbe || !record.IsOnFreeGround();
    return threshold * CKepFloat(hard ? 3 : 2);
}

bool ServesRecord(const TaskAllocation& record, const ScenRealForce* head) {
    return record.group && record.group->GetSubject() && record.group->Contains(head);
}
} // namespace

void ScenSubForceGroup::AllocationScore::MeasureStrength(CKepFloat strength, CKepFloat allotted) {
    share = strength / allotted;
    if (strength > allotted)
        excess = ToInt(strength - allotted);
}

CKepFloat ScenSubForceGroup::ScoreAllocation(const TaskAllocation& record, AllocationScore& score) {
    // A share of 2.0 and one of 0.5 both give 0.75.
    const CKepFloat strengthFit = HalfAndHalf(Balanced(score.share));
    const CKepFloat nearness = Nearness(score.distance, record.enemyDistance);
    const CKepFloat bar = RatioFitBar(record, score.threshold);
    const CKepFloat ratio = score.forceRatio;
    const CKepFloat ratioFit = ratio > bar ? HalfAndHalf(bar / ratio) : HalfAndHalf(ratio / bar);
    // Drawn ahead of the early return, so that a call uses up one random number whatever the
    // record.
    const CKepFloat chance = kChanceBase + kChanceSpread * KSRandom::Next();
    // Nothing to measure the sub-group against: no strength wanted, or neither bar nor ratio.
    if (record.allottedStrength == CKepFloat() || (bar == CKepFloat() && ratio == CKepFloat()))
        return CKepFloat();
    CKepFloat result = strengthFit * nearness * ratioFit * chance;
    const ForceGroupValues* values = GetValues();
    const bool hasLineOrHq = values && values->hasLineOrHq;
    if (record.facingEnemy && !hasLineOrHq)
        result = result * kWithoutLineOrHq;
    const CKepFloat wanted = record.wantedStrengthC;
    if (wanted > CKepFloat()) {
        // Without any strength C a want of 4 leaves 0.75 of the score and a want of 10 leaves 0.5.
        const CKepFloat fit = Balanced(CKepFloat(values ? values->engineeringValue : 0) / wanted);
        result = result * (wanted <= kSmallStrengthC ? CKepFloat(1) - kFixedQuarter + kFixedQuarter * fit
                                                     : HalfAndHalf(fit));
    }
    if (record.artilleryOnly && !(values && values->allArtillery)) {
        result = result * kArtilleryMismatch;
        score.excluded = true;
    }
    return std::clamp(result, CKepFloat(), CKepFloat(1));
}

void ScenSubForceGroup::RescoreAllocations() {
    CKepFloat strength = GetAllocationStrength(*this);
    if (strength <= CKepFloat())
        strength = CKepFloat(1);
    const ScenRealForce* head = GetSubject();
    CKepFloat served;
    int64_t sumX = 0;
    int64_t sumY = 0;
    int32_t count = 0;
    for (const AllocationScore& score : m_allocationScores) {
        const TaskAllocation& record = *score.allocation;
        if (!ServesRecord(record, head))
            continue;
        // Capped at the sub-group's own strength, since records may together want more than it
        // has.
        served = std::min(served + record.allottedStrength, strength);
        sumX += record.location.GetX();
        sumY += record.location.GetY();
        ++count;
    }
    if (count == 0)
        return;
    const KSPoint<int32_t> centre{static_cast<int32_t>(sumX / count), static_cast<int32_t>(sumY / count)};
    const CKepFloat rest = std::max(strength - served, CKepFloat());
    // Of strength 10, records wanting 7 leave 3 and the others are scored again; records wanting 9
    // leave 1 and the others are closed.
    if (rest < kLeastSpareStrength || GetDirectSubUnits().empty()) {
        for (AllocationScore& score : m_allocationScores)
            if (!ServesRecord(*score.allocation, head)) {
                score.score = kExcludedScore;
                score.excluded = true;
            }
        return;
    }
    const ForceGroupValues* values = GetValues();
    for (AllocationScore& score : m_allocationScores) {
        const TaskAllocation& record = *score.allocation;
        // The served records' centre counts as a second starting point, and the nearer of the two
        // is kept.
        score.distance = std::min(score.distance, (centre - record.location).GetLength());
        score.MeasureStrength(rest, record.allottedStrength);
        score.forceRatio = values
                               ? EstimateForceRatio(*values, record.enemySummary, CKepFloat(1), CKepFloat(1))
                               : CKepFloat();
        score.score = ScoreAllocation(record, score);
    }
}

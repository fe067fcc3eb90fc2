/*
 * Picks a formation for a task's force, either by scoring each candidate against five targets or
 * by ranking candidates on one direction class. Both ways take the candidates from the subject
 * force's capability for the task type, falling back to the Vee, put the best first and let a draw
 * weighted by the commander's rating decide how far down the list to go. Random numbers are
 * consumed along the way, so the order and number of draws are part of the result.
 */
#include "ai/plans/PlanDoctrine.h"

#include "ai/planning/FormationType.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr int32_t kRestrictiveReach = 300;
// Raw values count 4096 to 1.0, so this is about 0.1; it keeps the direction criterion's divisor
// above zero.
constexpr CKepFloat kLeastDirectionTarget = CKepFloat::FromRaw(410);
// A headquarters starting before its H-hour leans on the base value: 1.5.
constexpr CKepFloat kWaitingBaseFactor = CKepFloat::FromRaw(6144);
// Under threat the direction counts double, the base value half, the class one and a half.
constexpr CKepFloat kThreatDirectionFactor = CKepFloat(2);
constexpr CKepFloat kThreatBaseFactor = CKepFloat::FromRaw(2048);
constexpr CKepFloat kThreatClassFactor = CKepFloat::FromRaw(6144);
// Halves the score of the formation already held; a low score is good, so 0.4 becomes 0.2 and
// beats a rival at 0.3.
constexpr CKepFloat kCurrentFormationFactor = CKepFloat::FromRaw(2048);
// Leadership bands of the choices: p = interpolate(rating5, low, high) x share.
constexpr CKepFloat kChoiceLow = CKepFloat::FromRaw(2458);
constexpr CKepFloat kChoiceHigh = CKepFloat::FromRaw(4915);
// With the band of 0.6 to 1.2 and this share of 0.85, p runs from about 0.51 to 1.02 between the
// band's ends.
constexpr CKepFloat kChoiceShare = CKepFloat::FromRaw(3482);
constexpr CKepFloat kDirectionLow = CKepFloat::FromRaw(2867);
constexpr CKepFloat kDirectionHigh = CKepFloat::FromRaw(5325);
// The band of 0.7 to 1.3 times 0.7 gives p from about 0.49 to 0.91.
constexpr CKepFloat kDirectionShare = CKepFloat::FromRaw(2867);

// For other task types no facing is computed and formations are rated on direction class 0.
bool UsesHeading(int32_t taskType) {
    return taskType == kTaskMove || taskType == kTaskAssault || taskType == kTaskWithdraw;
}

const EstabFormationEffects* EffectsOf(int32_t formationType) {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetFormationEffects(formationType) : nullptr;
}

const EstabCapability* CapabilityOf(const ScenTask& task) {
    const ScenRealForce* subject = task.GetSubjectForce();
    const EstabForce* estab = subject ? subject->GetEstabForce() : nullptr;
    return estab ? estab->GetCapability(task.GetTaskType()) : nullptr;
}

// Without a subject force or commander the rating is zero.
CKepFloat CommanderRating5(const ScenTask& task) {
    const ScenRealForce* subject = task.GetSubjectForce();
    const ScenCommander* commander = subject ? subject->GetCommander() : nullptr;
    return commander ? commander->GetRating5() : CKepFloat();
}

CKepFloat ClassMultiplier(uint8_t code) {
    // Code 1 gives about 0.67, code 2 about 0.33, and other codes leave the full 1.0.
    if (code == 1)
        return CKepFloat::FromRaw(2744);
    if (code == 2)
        return CKepFloat::FromRaw(1352);
    return CKepFloat(1);
}

// The gap as a fraction of the divisor, which must not be zero: target 2, actual 1.5 and divisor 2
// give 0.25.
CKepFloat Deviation(CKepFloat target, CKepFloat actual, CKepFloat divisor) {
    return CKepFloat::FromRaw(std::abs((target - actual).GetRaw())) / divisor;
}

// Draws for the options in turn: the first whose draw is at most p is taken, the first when none.
template <class Option>
size_t DrawChoice(const std::vector<Option>& options, CKepFloat p) {
    // One number is drawn per option until one passes, so list order is order of preference.
    for (size_t index = 0; index < options.size(); ++index)
        if (KSRandom::Next() <= p)
            return index;
    // An empty list also ends here, so callers must make sure there is an option before indexing.
    return 0;
}
} // namespace

int32_t PlanDoctrine::GetDirectionClass(CKepFloat heading) {
    // Octants pair up into quadrants, but the classes do not follow octant order: 2 and 3 give
    // class 2, 6 and 7 give class 1.
    const KSPoint<CKepFloat> unit(KSPolarCoord<CKepFloat>(heading, CKepFloat(1)));
    switch (unit.GetOctant()) {
    case 2:
    case 3:
        return 2;
    case 4:
    case 5:
        return 3;
    case 6:
    case 7:
        return 1;
    default:
        return 0;
    }
}

int32_t PlanDoctrine::ChooseFormation(ScenTask& task, ScenForceSituation* situation, int32_t currentFormation,
                                      const CriterionValues& multipliers,
                                      std::optional<CKepFloat> heading) const {
    const int32_t type = task.GetTaskType();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    // This case is settled before the capability is consulted and without a draw.
    if (type == kTaskAssault && values && values->lineCount > 0 && terrain &&
        terrain->IsRestrictiveArea(task.GetLocation(), kRestrictiveReach))
        return kFormationSuccessiveLines;
    std::vector<int32_t> candidates;
    if (const EstabCapability* capability = CapabilityOf(task))
        capability->GetSecondaryFormations(candidates);
    else
        candidates.push_back(kFormationVee);
    // A move must not pick the road column here; the other two are dropped for every task type.
    std::erase_if(candidates, [type](int32_t formation) {
        return formation == kFormationNone || formation == kFormationInSitu ||
               (type == kTaskMove && formation == kFormationRoadColumn);
    });
    // With nothing left, a specified current formation is kept.
    if (candidates.empty())
        return currentFormation < kFormationUnspecified ? currentFormation : kFormationUnspecified;
    if (candidates.size() == 1)
        return candidates.front();
    // Computing the facing may draw, so it is left until the early returns are past and skipped
    // when a heading is given.
    const CKepFloat bearing = heading ? *heading : UsesHeading(type) ? task.ComputeFacing() : CKepFloat();
    CriterionValues weights;
    // Targets the doctrine does not set stay at 1.
    weights.fill(CKepFloat(1));
    GetCriterionWeights(task, weights);
    // A non-zero base multiplier from the caller takes the place of this raise.
    if (task.IsHHourAfterStart() && multipliers[1].GetRaw() == 0)
        weights[1] = weights[1] * kWaitingBaseFactor;
    // One positive multiplier is enough to switch off the threat adjustment below, even for
    // criteria it does not scale.
    const bool multiplied = std::any_of(multipliers.begin(), multipliers.end(),
                                        [](CKepFloat factor) { return factor.GetRaw() > 0; });
    if (multiplied) {
        for (size_t index = 0; index < weights.size(); ++index)
            if (multipliers[index].GetRaw() > 0)
                weights[index] = weights[index] * multipliers[index];
    } else if (type != kTaskAssault) {
        const ScenForceSituation& seen = situation ? *situation : task.GetSituation(false);
        if (seen.IsPressed()) {
            weights[0] = weights[0] * kThreatDirectionFactor;
            weights[1] = weights[1] * kThreatBaseFactor;
            weights[2] = weights[2] * kThreatClassFactor;
        }
    }
    // A frontage or depth set on the task replaces the target after all scaling, so multipliers do
    // not touch it: frontage 600 for 300 heads gives 2 per head.
    const int32_t personnel = task.GetPersonnel();
    if (personnel > 0 && task.GetFrontage() != 0)
        weights[3] = CKepFloat(task.GetFrontage()) / CKepFloat(personnel);
    if (personnel > 0 && task.GetDepth() != 0)
        weights[4] = CKepFloat(task.GetDepth()) / CKepFloat(personnel);
    std::vector<FormationOption> options;
    for (int32_t formation : candidates) {
        FormationOption option;
        option.formationType = formation;
        ScoreFormation(task, option, bearing, weights);
        if (currentFormation < kFormationUnspecified && currentFormation == formation)
            option.score = option.score * kCurrentFormationFactor;
        options.push_back(option);
    }
    // Lowest mean deviation first; equal scores keep the capability's order.
    std::stable_sort(options.begin(), options.end(),
                     [](const FormationOption& a, const FormationOption& b) { return a.score < b.score; });
    // The value is dropped, but the draw moves the random sequence on, so removing it would change
    // the choice that follows.
    KSRandom::Next();
    const CKepFloat p = FixedInterpolate(CommanderRating5(task), kChoiceLow, kChoiceHigh) * kChoiceShare;
    const int32_t chosen = options[DrawChoice(options, p)].formationType;
    // If the draw lands on the unspecified formation, the best-scored option is returned in its
    // place.
    return chosen == kFormationUnspecified ? options.front().formationType : chosen;
}

// A zero target of the frontage or depth, like a zero base target, leaves its criterion out: an
// empty group or a formation without width has nothing to compare.
void PlanDoctrine::ScoreFormation(const ScenTask& task, FormationOption& option, CKepFloat heading,
                                  const CriterionValues& weights) const {
    const EstabFormationEffects* effects = EffectsOf(option.formationType);
    const int32_t directionClass = UsesHeading(task.GetTaskType()) ? GetDirectionClass(heading) : 0;
    const int32_t personnel = task.GetPersonnel();
    CriterionValues actual{};
    // Without effects the actual values stay zero, so each counted criterion with a target above
    // the direction minimum deviates by a full 1.0.
    if (effects) {
        actual[0] = effects->GetFirstFactor(directionClass);
        actual[1] = effects->GetTimingFactor();
        actual[2] = ClassMultiplier(effects->GetFlag(directionClass));
        actual[3] = effects->GetFrontage(personnel, task.GetFullDepth());
        actual[4] = effects->GetDepth(personnel, task.GetFullDepth());
    }
    option.deviations = {};
    // Direction is counted even with a zero target: target 0 against actual 0.05 is divided by
    // about 0.1 and gives about 0.5.
    option.deviations[0] = Deviation(weights[0], actual[0], std::max(weights[0], kLeastDirectionTarget));
    int32_t counted = 1;
    for (size_t index = 1; index < weights.size(); ++index) {
        if (weights[index].GetRaw() == 0)
            continue;
        option.deviations[index] = Deviation(weights[index], actual[index], weights[index]);
        ++counted;
    }
    CKepFloat sum;
    // Skipped criteria hold zero, so summing all five is harmless as long as the divisor counts
    // only those compared. Direction 0.2 and class 0.4 with the rest skipped give 0.6 / 2 = 0.3.
    for (CKepFloat deviation : option.deviations)
        sum = sum + deviation;
    option.score = sum / CKepFloat(counted);
}

int32_t PlanDoctrine::ChooseFormationByDirection(const ScenTask& task, int32_t directionClass,
                                                 bool useSecondMask) const {
    // Drawn before the candidates are known, so one number is used even when the method returns
    // early; ChooseFormation draws only after its early returns.
    KSRandom::Next();
    const CKepFloat p =
        FixedInterpolate(CommanderRating5(task), kDirectionLow, kDirectionHigh) * kDirectionShare;
    std::vector<int32_t> candidates;
    if (const EstabCapability* capability = CapabilityOf(task)) {
        if (useSecondMask)
            capability->GetSecondaryFormations(candidates);
        else
            capability->GetAllowedFormations(candidates);
    } else {
        candidates.push_back(kFormationVee);
    }
    if (auto none = std::find(candidates.begin(), candidates.end(), kFormationNone); none != candidates.end())
        candidates.erase(none);
    if (candidates.empty())
        return kFormationNone;
    if (candidates.size() == 1)
        return candidates.front();
    // A class outside the quadrants skips the sort and leaves the capability's order as the
    // preference.
    if (directionClass >= 0 && directionClass < EstabFormationEffects::kQuadrantCount) {
        const auto facing = [directionClass](int32_t formation) {
            const EstabFormationEffects* effects = EffectsOf(formation);
            return effects ? effects->GetFirstFactor(directionClass) : CKepFloat();
        };
        // Here the highest factor is best, the reverse of the scores in ChooseFormation; a
        // formation without effects rates zero.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&facing](int32_t a, int32_t b) { return facing(a) > facing(b); });
    }
    // The returns above guarantee at least two candidates, so the index is valid.
    return candidates[DrawChoice(candidates, p)];
}

/*
 * Keeps a delaying force defending where it stands and judges when it should fall back.
 * ShouldFallBack first has FindFallBackPoint search the route for enemy cells that the own
 * strength nearby cannot match. If that finds nothing, it looks at the enemy strong points around
 * the force, at contact and at the force ratio, and leaves the remaining cases to a draw. The
 * search works on its own copies of the strength summaries and uses them up as it goes, so the
 * order in which cells are weighed affects the result.
 */
#include "ai/tasks/TaskDelay.h"

#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRatios.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace {
// How far around the force strong enemy points count.
constexpr int32_t kStrongPointRange = 2000;
// The search for a point to fall back to starts this far beyond the force's reach.
constexpr int32_t kSearchMargin = 450;
// Own strength further than this from an enemy cell does not weigh against it.
constexpr int64_t kSupportRange = 1500;
// Raw values count 4096 to the whole, so this is 0.75, the chance before judgement and pressure
// shift it and the other factors scale it.
constexpr CKepFloat kBaseChance = FixedRaw(3072);

// The summary slots that a weighing uses up: fire at personnel and armour, armour, personnel and
// the total.
constexpr std::array<int32_t, 3> kPlainSlots{IntelStrengthSummary::kFireA, IntelStrengthSummary::kFireB,
                                             IntelStrengthSummary::kArmour};
constexpr std::array<int32_t, 2> kCountedSlots{IntelStrengthSummary::kPersonnel,
                                               IntelStrengthSummary::kTotal};

// The group's latest strike or bombardment on any member, and its members' mean last rating.
class DelayGroupFigures : public ForceGroupProcessFunction {
public:
    bool operator()(ScenRealForce*, ScenRealForce* unit, int32_t) override {
        latestIndirectFire = KSDateTime::Later(latestIndirectFire, unit->GetLastIndirectFireTime());
        // Raw ratings are summed in 64 bits, so a large group cannot overflow the sum before the
        // mean is taken.
        ratingSum += int64_t{unit->GetStubbornness().GetRaw()};
        ++units;
        return false;
    }
    CKepFloat MeanRating() const {
        // A walk that met no units gives the middle rating instead of dividing by zero.
        return units == 0 ? kFixedHalf : CKepFloat::FromRaw(static_cast<int32_t>(ratingSum / units));
    }

    KSDateTime latestIndirectFire = KSDateTime::FromMinutes(0);
    int64_t ratingSum = 0;
    int32_t units = 0;
};

// How hard recent shelling has pressed the force: the longer ago, the more it has recovered.
CKepFloat ShellingFactor(const KSDateTime& latest) {
    const ScenScenario* scenario = ScenScenario::Get();
    const int32_t since = scenario ? (scenario->GetCurrentTime() - latest).GetMinutes() : 0;
    // Both limits are exclusive: 5 minutes still gives 1.0, 6 to 10 give 1.25 and 11 or more give
    // 1.5. The factor multiplies the pressure that is subtracted from the chance, so a higher one
    // makes falling back less likely.
    if (since > 10)
        return FixedRaw(6144);
    if (since > 5)
        return FixedRaw(5120);
    return kFixedOne;
}

// A force settled deeper in its position gives it up less readily.
CKepFloat DelayPostureFactor(int32_t deployment) {
    static constexpr std::array<int32_t, 6> kFactors{4096, 4096, 3891, 3686, 3277, 3072};
    return deployment >= 0 && deployment < static_cast<int32_t>(kFactors.size())
               ? FixedRaw(kFactors[static_cast<size_t>(deployment)])
               : kFixedOne;
}

// A commander of poor judgement misreads the pressure either way, by a draw.
CKepFloat DrawJudgementSwing(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    // A rating of 0.6 swings the chance by 0.1 up or down. Without a commander the rating counts
    // as 0 and the swing is the full 0.25.
    const CKepFloat swing = (kFixedOne - (commander ? commander->GetRating5() : CKepFloat())) / CKepFloat(4);
    return KSRandom::Next() < kFixedHalf ? -swing : swing;
}

int32_t Reach(const ScenTask& task, const ScenRealForce& force, const ForceGroupValues* values) {
    int32_t frontage = task.GetFrontage();
    if (frontage == 0) {
        const ScenScenario* scenario = ScenScenario::Get();
        const EstabFormationEffects* effects =
            scenario ? scenario->GetFormationEffects(task.GetFormationType()) : nullptr;
        if (effects && values)
            frontage = ToInt(effects->GetTotalFrontage(values->unitCount, true));
    }
    // Half the frontage lies on either side of the centre. A frontage of 1200 and an echelon
    // distance of 500 give a reach of 600; with no frontage known, the echelon distance stands
    // alone.
    return std::max(GetEchelonDistance(force, values), frontage / 2);
}

void SortNearestTo(std::vector<GridLoc>& cells, const GridLoc& reference) {
    // Squares keep the order of the distances without a root. The sort is stable, so cells equally
    // far away stay in the order they were collected.
    std::stable_sort(cells.begin(), cells.end(), [&reference](const GridLoc& a, const GridLoc& b) {
        const auto squared = [&reference](const GridLoc& cell) {
            const int64_t dx = cell.GetX() - reference.GetX();
            const int64_t dy = cell.GetY() - reference.GetY();
            return dx * dx + dy * dy;
        };
        return squared(a) < squared(b);
    });
}

// What remains of a summary of which the share is left; a summary used up whole (no share) keeps
// nothing, one partly used keeps at least one in its counted slots.
void Reduce(IntelStrengthSummary& summary, std::optional<CKepFloat> share) {
    std::array<uint16_t, IntelStrengthSummary::kSlotCount> values{};
    for (int32_t slot = 0; slot < IntelStrengthSummary::kSlotCount; ++slot)
        values[static_cast<size_t>(slot)] = summary.Get(slot);
    const auto scaled = [&share](uint16_t value) { return share ? ToInt(CKepFloat(value) * *share) : 0; };
    // The floor of one also keeps a partly used cell in play, since WeighsBelowCap passes over
    // cells whose personnel is 0. Slots in neither list go back unchanged.
    const int32_t least = share ? 1 : 0;
    for (int32_t slot : kPlainSlots)
        values[static_cast<size_t>(slot)] = static_cast<uint16_t>(scaled(values[static_cast<size_t>(slot)]));
    for (int32_t slot : kCountedSlots)
        values[static_cast<size_t>(slot)] =
            static_cast<uint16_t>(std::max(scaled(values[static_cast<size_t>(slot)]), least));
    summary.Set(values);
}

// Weighs the own strengths against the enemy at the cell up to the cap, using up what it weighs;
// whether they stayed below the cap.
bool WeighsBelowCap(const GridLoc& enemyCell, const IntelStrengthSummary& enemy,
                    const std::vector<GridLoc>& ownCells, std::vector<IntelStrengthSummary>& own,
                    CKepFloat cap) {
    const KSPoint<int32_t> centre = enemyCell.GetCentre();
    CKepFloat total;
    for (size_t i = 0; i < own.size() && total < cap; ++i) {
        if (own[i].Get(IntelStrengthSummary::kPersonnel) == 0 ||
            SquaredDistanceBetween(ownCells[i].GetCentre(), centre) >= kSupportRange * kSupportRange)
            continue;
        // Suppose the cap is 0.5, the total so far 0.3 and this ratio 0.8. Only 0.2 is needed, a
        // quarter of the ratio, so three quarters of the strength remain for other enemy cells.
        // The division is sound: this branch is reached only when the ratio exceeds a remainder
        // above zero.
        const CKepFloat ratio = EstimateSummaryRatio(own[i], enemy);
        if (total + ratio <= cap)
            Reduce(own[i], std::nullopt);
        else
            Reduce(own[i], kFixedOne - (cap - total) / ratio);
        total = total + ratio;
    }
    // Reaching the cap exactly counts as a match, so the answer is then false. What was weighed
    // stays used up either way.
    return total < cap;
}
} // namespace

void TaskDelay::PerformAction(ScenTask& task) const {
    ScheduleDefendEvent(task);
    task.ClearRoute();
}

bool TaskDelay::ShouldFallBack(const KSPoint<int32_t>& point, ScenTask& task, const KSRouteOutput& route,
                               KSPoint<int32_t>& fallBack) const {
    // The point is written only when the search settles on an enemy cell. The other true answers,
    // here and below, leave it as the caller set it.
    if (route.GetPointCount() > 0 && FindFallBackPoint(task, route, fallBack))
        return true;
    ScenRealForce* force = task.GetSubjectForce();
    const ScenSideIntel* intel = force ? force->GetSideIntel() : nullptr;
    ScenForceGroup* group = task.GetForceGroup();
    if (!intel || !group)
        return false;
    std::vector<GridLoc> strongPoints;
    intel->FindStrongPoints(GridLoc(force->GetLocation()), kStrongPointRange, strongPoints, 0, false);
    IntelStrengthSummary nearby;
    intel->SumAtPoints(strongPoints, nearby);
    if (nearby.Get(IntelStrengthSummary::kTotal) == 0)
        return false;
    // Contact is tested before the force ratio, so even a stronger force falls back once it is in
    // contact.
    const ScenForceSituation& situation = task.GetSituation(false);
    if (situation.IsInContactAtObjective() || situation.IsInContactHere())
        return true;
    // From an even ratio upwards the force stays, but only without any disorder; otherwise the
    // decision goes on to the tests below.
    if (situation.forceRatioA >= kFixedOne && situation.disorderRatio <= CKepFloat())
        return false;
    if (intel->GetLayer12At(GridLoc(point)) != 0)
        return true;
    DelayGroupFigures figures;
    ForceGroupWalk(*group, figures, false, nullptr);
    // A ratio of 0.4 without disorder, shelled 7 minutes ago, gives a pressure of 0.5. With no
    // swing the base is then 0.25, and a deployment of 4 lowers it to about 0.2 before steadiness
    // and casualties are counted.
    const CKepFloat pressure = situation.forceRatioA * (kFixedOne - situation.disorderRatio) *
                               ShellingFactor(figures.latestIndirectFire);
    const CKepFloat swing = DrawJudgementSwing(*force);
    const CKepFloat steadiness = FixedInterpolate(figures.MeanRating(), FixedRaw(3072), FixedRaw(5120), 1);
    const CKepFloat base = std::max(kBaseChance + swing - pressure, CKepFloat());
    const CKepFloat chance =
        std::clamp(base * steadiness * DelayPostureFactor(force->GetDeployment()) * GetCasualtyPressure(task),
                   CKepFloat(), kFixedOne);
    return KSRandom::Next() <= chance;
}

bool TaskDelay::FindFallBackPoint(ScenTask& task, const KSRouteOutput& route,
                                  KSPoint<int32_t>& fallBack) const {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenSideIntel* intel = force ? force->GetSideIntel() : nullptr;
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!intel || !objective)
        return false;
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const int32_t reach = Reach(task, *force, values);
    // Looks no further along the route than the force's reach plus the margin: a reach of 600
    // searches at most 1050, or the whole route if that is shorter.
    const int32_t searchLength = std::min(route.GetLength(), reach + kSearchMargin);
    const std::vector<KSPoint<int32_t>> path(route.GetWayPoints().begin(), route.GetWayPoints().end());
    std::vector<GridLoc> enemyCells;
    intel->CollectPointsAlongRoute(path, reach, enemyCells, false, searchLength, 0);
    if (enemyCells.empty())
        return false;
    std::vector<GridLoc> ownCells;
    intel->CollectPointsAlongRoute2(path, reach, ownCells, searchLength, 0);
    // Enemy on the route and no own strength beside it: nothing can be weighed, so the force falls
    // back without a point being named.
    if (ownCells.empty())
        return true;
    const GridLoc objectiveCell(objective->GetLocation());
    SortNearestTo(enemyCells, objectiveCell);
    SortNearestTo(ownCells, objectiveCell);
    // Summaries are matched to cells by index, so they must be filled after the sort; sorting the
    // cells later would pair them with the wrong strengths.
    std::vector<IntelStrengthSummary> own(ownCells.size());
    for (size_t i = 0; i < ownCells.size(); ++i)
        intel->SumAroundPoints(ownCells[i], own[i]);
    // The raw bounds are about 0.67 and 1.33, so after halving, a force rating from 0 to 1 puts
    // the cap between about 0.33 and 0.67.
    const CKepFloat cap =
        FixedInterpolate(task.GetSituation(false).forceRating, FixedRaw(2744), FixedRaw(5448), 1) /
        CKepFloat(2);
    // Cells nearest the objective come first and draw on the own strengths first; what they use up
    // is missing for the cells after them. The first cell left below the cap becomes the point.
    for (const GridLoc& cell : enemyCells) {
        IntelStrengthSummary enemy;
        intel->SumAtCell(cell, enemy);
        if (WeighsBelowCap(cell, enemy, ownCells, own, cap)) {
            fallBack = cell.GetCentre();
            return true;
        }
    }
    return false;
}

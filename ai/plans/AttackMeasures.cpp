/*
 * Supplies the estimates and timings from which attack plans are built. A head count scaled by a
 * share can be turned into frontage and depth through the scenario's formation table, while enemy
 * reach and speeds come from the group's values and the side's intelligence. The remaining
 * functions judge where a point lies relative to the objective and write start, end and H-hour
 * into tasks.
 */
#include "ai/plans/AttackMeasures.h"

#include "ai/planning/FormationType.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanReorg.h"
#include "data/estab/EstabFormationEffects.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstdlib>

namespace {
// A body of men without a formation is sized by the first record of the scenario's table.
const EstabFormationEffects* GetGeneralFormationEffects() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetFormationEffects(kFormationMob) : nullptr;
}
} // namespace

int32_t GetCommittedMen(const ForceGroupValues& values, CKepFloat share) {
    // With the two-thirds share, 100 men give 66, since the fraction is dropped; a single man
    // would give 0 and is raised to 1.
    return std::max(ToInt(CKepFloat(values.personnel) * share), 1);
}

int32_t GetBodyFrontage(int32_t men) {
    const EstabFormationEffects* effects = GetGeneralFormationEffects();
    // Without a scenario or a formation record the size is 0, so callers must not divide by it
    // unchecked.
    return effects ? ToInt(effects->GetTotalFrontage(men, false)) : 0;
}

int32_t GetBodyDepth(int32_t men) {
    const EstabFormationEffects* effects = GetGeneralFormationEffects();
    return effects ? ToInt(effects->GetTotalDepth(men, false)) : 0;
}

bool IsBeyondObjective(const KSPoint<int32_t>& point, const KSPoint<int32_t>& objective,
                       const KSPoint<int32_t>& from) {
    const KSSize<int32_t> way = objective - from;
    const KSSize<int32_t> past = point - objective;
    const int64_t along = past.WideDot(way);
    const int64_t aside = int64_t{past.GetCX()} * way.GetCY() - int64_t{past.GetCY()} * way.GetCX();
    // Both products carry the same factor, the length of the way, so comparing them compares
    // distances along and beside it. From (0,0) over an objective at (0,1000), the point
    // (300,1400) gives 400000 against 300000 and lies beyond. If start and objective coincide,
    // both are 0 and the answer is false.
    return along > 0 && along > std::abs(aside);
}

CKepFloat GetSlowestSpeed(const ForceGroupValues& values, int32_t moveRate) {
    return values.slowestMoveRate[moveRate == kMoveRateMax ? 0 : 1];
}

int32_t SumEnemyReachAround(const ScenSideIntel* intel, const ForceGroupValues& values,
                            const KSPoint<int32_t>& point, int32_t radius) {
    if (!intel)
        return 0;
    const GridLoc cell(point);
    return values.GetRatioClass() == 1 ? intel->EvaluatePathB(cell, radius)
                                       : intel->EvaluatePathA(cell, radius);
}

KSDuration GetFormUpDuration(const ScenMissionPlan& plan, ScenTask& mission, ForceGroupValues* values,
                             CKepFloat share) {
    const ScenRealForce* hq = mission.GetSubjectForce();
    const PlanDoctrine* doctrine =
        PlanDoctrine::ForEstabTaskType(kTaskReorg, hq ? hq->GetEstabForce() : nullptr);
    // A force whose template yields no doctrine is timed by the general reorganisation doctrine.
    if (!doctrine)
        doctrine = PlanReorg::Instance();
    const int32_t routeOption = mission.GetMoveRate() == kMoveRateNormal ? 1 : 0;
    return doctrine->GetPhaseDurationB(mission, &plan, true, routeOption, values, share, nullptr);
}

void SetAttackTaskTimes(ScenTask& task, const KSDateTime& start, const KSDateTime& end) {
    task.SetStartTime(start);
    task.SetEndTime(end);
    task.SetHHour(start);
}

void StartMoveToFireBase(ScenTask& move, ScenTask& fireBase, const KSDateTime& start) {
    // The length is read before the move's times are overwritten. A 30-minute move starting at
    // 06:00 ends at 06:29 and the fire base starts at 06:30, so the two do not overlap; the fire
    // base's end time is left alone.
    const KSDuration travel = move.GetDuration();
    SetAttackTaskTimes(move, start, start + travel - kOneMinute);
    fireBase.SetStartTime(start + travel);
    fireBase.SetHHour(fireBase.GetStartTime());
}

/*
 * Decides whether a task's group has lost too many men, by scaling a basic tolerance in steps and
 * comparing it with the losses. The commander and the situation rating scale it first; ground
 * tasks then have it adjusted by the enemy's share at the task's location.
 */
#include "ai/tasks/CasualtyLimit.h"

#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
constexpr CKepFloat kLeastResolve = CKepFloat::FromRaw(2048);
constexpr CKepFloat kMostResolve = CKepFloat::FromRaw(6144);
constexpr CKepFloat kLeastSituation = CKepFloat::FromRaw(3072);
constexpr CKepFloat kMostSituation = CKepFloat::FromRaw(5120);

CKepFloat Determination(const ScenRealForce& force) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? commander->GetRating3() : CKepFloat();
}

bool IsGroundTask(int32_t type) {
    // Tasks of other types skip the enemy's share altogether.
    return type == kTaskAssault || type == kTaskMove || type == kTaskSecure || type == kTaskDefend;
}

// The enemy's total strength at the task's place against the group's men, held to 0..1; a group
// without men counts as matched.
CKepFloat EnemyShareAt(const ScenTask& task, const ScenRealForce& force, int32_t personnel) {
    // Also keeps the division below from dividing by zero.
    if (personnel == 0)
        return CKepFloat(1);
    const ScenSideIntel* intel = force.GetSideIntel();
    const int32_t enemy = intel ? intel->GetLayer12At(GridLoc(task.GetLocation())) : 0;
    // An enemy of 300 against 600 men gives 0.5, and 900 against 600 is held at 1. Without
    // intelligence the share is 0.
    return std::clamp(CKepFloat(enemy) / CKepFloat(personnel), CKepFloat(), CKepFloat(1));
}
} // namespace

bool IsCasualtyLimitExceeded(const ScenTask& task, CKepFloat rating) {
    const ScenRealForce* force = task.GetSubjectForce();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!force || !values)
        return false;
    const int32_t start = task.GetStartStrength();
    const int32_t now = values->personnel;
    // A group that has grown since the start counts as having no losses, not negative ones.
    const int32_t lost = std::max(start - now, 0);
    int32_t tolerance = ToInt(CKepFloat(start) * task.GetCasualtyLevel());
    // A start of 800 at a casualty level of 0.25 gives 200. Factors of 1.5 and 1.25 raise that to
    // 375; 0.5 and 0.75 cut it to 75.
    tolerance =
        ToInt(CKepFloat(tolerance) * FixedInterpolate(Determination(*force), kLeastResolve, kMostResolve) *
              FixedInterpolate(rating, kLeastSituation, kMostSituation));
    if (IsGroundTask(task.GetTaskType()))
        tolerance = ToInt(CKepFloat(tolerance) * FixedInterpolate(EnemyShareAt(task, *force, now),
                                                                  kLeastSituation, kMostSituation, 1));
    // Losses equal to the tolerance are still within the limit.
    return lost > tolerance;
}

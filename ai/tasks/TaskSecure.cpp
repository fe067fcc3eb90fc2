#include "ai/tasks/TaskSecure.h"

#include "ai/planning/ForceRatios.h"
#include "ai/planning/Positions.h"
#include "persistence/CKepClassLoop.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <vector>

namespace {
// Own forces at the objective hold it against an enemy there only ten times over.
constexpr CKepFloat kHoldingRatio = CKepFloat(10);

std::vector<const ScenRealForce*> ForcesNear(const ScenSide* side, const KSPoint<int32_t>& point,
                                             int32_t radius) {
    std::vector<CKepPtr<ScenRealForce>> found;
    if (side)
        side->FindForcesNearPoint(found, point, radius);
    std::vector<const ScenRealForce*> forces;
    for (const CKepPtr<ScenRealForce>& force : found)
        forces.push_back(force.Get());
    return forces;
}

// The last stored plan whose boss task is the task; null when none.
const ScenMissionPlan* FindPlanUnderTask(const ScenTask& task) {
    CKepDatabase* database = task.GetDatabase();
    const ScenMissionPlan* found = nullptr;
    if (!database)
        return nullptr;
    for (CKepClassLoop loop(database, ScenMissionPlan::kClassID); !loop.IsFinished(); loop.Next())
        if (const auto* plan = dynamic_cast<const ScenMissionPlan*>(loop.GetObject());
            plan && plan->GetBossTask() == &task)
            found = plan;
    return found;
}
} // namespace

bool TaskSecure::IsObjectiveHeld(const ScenTask& task) const {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    if (!side)
        return false;
    const KSPoint<int32_t> point = GetDefendedPoint(task);
    const int32_t radius = GetSecondaryValue(task);
    const std::vector<const ScenRealForce*> own = ForcesNear(side, point, radius);
    if (own.empty())
        return false;
    const std::vector<const ScenRealForce*> enemy = ForcesNear(side->GetEnemySide(), point, radius);
    return enemy.empty() || IsHeldAgainst(EstimateForceListRatio(own, enemy));
}

bool TaskSecure::IsHeldAgainst(CKepFloat ratio) {
    return ratio >= kHoldingRatio;
}

int32_t TaskSecure::GetSecondaryValue(const ScenTask& task) const {
    const int32_t areaRadius = (task.GetFrontage() + task.GetDepth()) / 4;
    return std::max(GetTerrainSearchRadius(task.GetLocation()), areaRadius);
}

KSPoint<int32_t> TaskSecure::GetDefendedPoint(const ScenTask& task) {
    const KSPoint<int32_t> second = task.GetSecondPoint();
    return second == kNullLocation ? task.GetLocation() : second;
}

const ScenCrossingPoint* TaskSecure::FindObjectiveCrossing(const ScenTask& task) {
    const ScenMissionPlan* plan = task.GetMissionPlan();
    if (!plan)
        plan = FindPlanUnderTask(task);
    // A plan whose crossing has gone (deleted, or lost from a damaged file) is judged at the
    // crossing nearest the objective, as a task without a plan is.
    if (const ScenCrossingPoint* crossing = plan ? plan->GetCrossingPoint() : nullptr)
        return crossing;
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->FindCrossingPointAt(task.GetLocation()) : nullptr;
}

// Without a crossing to judge, the ground around the objective decides alone.
bool TaskSecure::IsCrossingObjectiveHeld(const ScenTask& task, bool heldWhenDown) const {
    const ScenCrossingPoint* crossing = FindObjectiveCrossing(task);
    if (crossing && crossing->IsReduced())
        return heldWhenDown;
    return TaskSecure::IsObjectiveHeld(task);
}

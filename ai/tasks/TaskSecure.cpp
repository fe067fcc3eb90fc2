#include "ai/tasks/TaskSecure.h"

#include "ai/planning/Positions.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

// Until the strengths at the objective are weighed, the stand-in answer holds.
bool TaskSecure::IsObjectiveHeld(const ScenTask&) const {
    return StandInObjectiveHeld();
}

int32_t TaskSecure::GetSecondaryValue(const ScenTask& task) const {
    const int32_t areaRadius = (task.GetFrontage() + task.GetDepth()) / 4;
    return std::max(GetTerrainSearchRadius(task.GetLocation()), areaRadius);
}

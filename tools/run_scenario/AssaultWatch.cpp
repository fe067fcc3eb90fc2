#include "tools/run_scenario/AssaultWatch.h"

#include "foundation/GridLoc.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <utility>

namespace {
ScenTask* CurrentAssault(const ScenRealForce& force) {
    ScenTask* task = force.GetCurrentTask();
    return force.IsOnMap() && task && task->GetTaskType() == kTaskAssault ? task : nullptr;
}

// When the force last fired and last came under fire.
std::pair<KSDateTime, KSDateTime> FireStamps(const ScenRealForce& force) {
    return {force.GetLastEngagedTime(), force.GetLastUnderFireTime()};
}
} // namespace

void AssaultWatch::Observe(const ScenScenario& scenario) {
    const KSDateTime now = scenario.GetCurrentTime();
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        for (const CKepIDPtr<ScenRealForce>& entry : side->GetForces()) {
            const ScenRealForce& force = *entry.Get();
            ScenTask* task = CurrentAssault(force);
            const auto found = m_assaults.find(force.GetObjectID());
            if (found != m_assaults.end() && found->second.task.Get() != task) {
                Close(found->second, now);
                m_assaults.erase(found);
            }
            if (!task)
                continue;
            auto [watched, added] = m_assaults.try_emplace(force.GetObjectID());
            if (added) {
                watched->second.task = task;
                watched->second.record.side = side->GetName();
                watched->second.record.force = force.GetName();
                watched->second.record.closedFrom = (task->GetLocation() - force.GetLocation()).GetLength();
                watched->second.record.menAtStart = force.GetCount();
                watched->second.fireStamps = FireStamps(force);
            }
            Follow(watched->second, force, now);
        }
}

void AssaultWatch::Follow(Assault& assault, const ScenRealForce& force, const KSDateTime& now) {
    const ScenTask& task = *assault.task;
    Taken& record = assault.record;
    const bool contested = force.GetSideIntel()->GetLayer12At(GridLoc(task.GetLocation())) > 0;
    record.contestedMinutes += contested ? 1 : 0;
    // A stamp that moved since the last look tells of fire in between, whatever minute the game
    // dated it.
    const std::pair<KSDateTime, KSDateTime> stamps = FireStamps(force);
    record.fightingMinutes += stamps != assault.fireStamps ? 1 : 0;
    assault.fireStamps = stamps;
    record.men = force.GetCount();
    assault.onClearedObjective = task.GetLocation() == force.GetLocation() && !contested;
    if (assault.onClearedObjective && record.clearedAt == KSDateTime())
        record.clearedAt = now;
}

// The force has gone on to another task, or left the map: its assault counts as taken only when it
// ended completed with the force on the cleared objective, and was contested on the way.
void AssaultWatch::Close(const Assault& assault, const KSDateTime& now) {
    const Taken& record = assault.record;
    if (assault.task->GetStatus() != kTaskCompleted || !assault.onClearedObjective ||
        record.contestedMinutes == 0)
        return;
    m_taken.push_back(record);
    m_taken.back().endedAt = now;
}

std::vector<AssaultWatch::Taken> AssaultWatch::TakeTaken() {
    return std::exchange(m_taken, {});
}

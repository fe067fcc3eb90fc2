/*
 * Turns repeated looks at the running game into a list of won assaults. For each force, a look
 * first closes a watch whose task is no longer the current assault, then opens one for a new
 * assault, then updates the open watch. The verdict at the close combines the task's status at
 * that moment with the position and contact recorded by the look before. Finished records wait in
 * m_taken until drained.
 */
#include "tools/run_scenario/AssaultWatch.h"

#include "foundation/GridLoc.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <utility>

namespace {
// Null for a force off the map even if it still holds an assault task, so leaving the map ends its
// watch.
ScenTask* CurrentAssault(const ScenRealForce& force) {
    ScenTask* task = force.GetCurrentTask();
    return force.IsOnMap() && task && task->GetTaskType() == kTaskAssault ? task : nullptr;
}

// A force without its side's picture sees no enemy anywhere.
bool IsContested(const ScenRealForce& force, const ScenTask& task) {
    const ScenSideIntel* intel = force.GetSideIntel();
    return intel && intel->GetLayerAt(ScenSideIntel::kEnemyTotal, GridLoc(task.GetLocation())) > 0;
}
} // namespace

AssaultWatch::FireStamps::FireStamps(const ScenRealForce& force)
    : fired(force.GetLastEngagedTime()), underFire(force.GetLastUnderFireTime()) {}

void AssaultWatch::Observe(const ScenScenario& scenario) {
    const KSDateTime now = scenario.GetCurrentTime();
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides()) {
        if (!side.Get())
            continue;
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces())
            if (force.Get())
                ObserveForce(*side.Get(), *force.Get(), now);
    }
}

void AssaultWatch::ObserveForce(const ScenSide& side, const ScenRealForce& force, const KSDateTime& now) {
    ScenTask* task = CurrentAssault(force);
    const auto watched = m_assaults.find(force.GetObjectID());
    if (watched != m_assaults.end() && watched->second.task.Get() != task) {
        EndWatch(watched->second, now);
        // The old entry must go before try_emplace below, which would otherwise find it and keep
        // the old task's record when one assault directly follows another.
        m_assaults.erase(watched);
    }
    if (!task)
        return;
    auto [assault, added] = m_assaults.try_emplace(force.GetObjectID());
    if (added)
        assault->second = Start(side, force, *task);
    Follow(assault->second, force, now);
}

AssaultWatch::Assault AssaultWatch::Start(const ScenSide& side, const ScenRealForce& force, ScenTask& task) {
    Assault assault;
    assault.task = &task;
    if (const ScenMissionPlan* plan = task.GetMissionPlan())
        if (ScenTask* boss = plan->GetBossTask(); boss && boss->GetTaskType() == kTaskAssault)
            assault.whole = boss;
    assault.record.side = side.GetName();
    assault.record.force = force.GetName();
    assault.record.closedFrom = (task.GetLocation() - force.GetLocation()).GetLength();
    assault.record.menAtStart = force.GetCount();
    // Taking the present stamps makes the Follow of this same look find them equal, so earlier
    // fire is not counted.
    assault.fireStamps = FireStamps(force);
    return assault;
}

void AssaultWatch::Follow(Assault& assault, const ScenRealForce& force, const KSDateTime& now) {
    const ScenTask& task = *assault.task;
    Taken& record = assault.record;
    const bool contested = IsContested(force, task);
    // Adds one per look, so the figure is in minutes only when looks come a minute apart.
    record.contestedMinutes += contested ? 1 : 0;
    // A stamp that moved since the last look tells of fire in between, whatever minute the game
    // dated it.
    const FireStamps stamps(force);
    // Firing and coming under fire in one gap count once: stamps that moved before the second and
    // fourth looks give 2.
    record.fightingMinutes += stamps == assault.fireStamps ? 0 : 1;
    assault.fireStamps = stamps;
    record.men = force.GetCount();
    // Worked out afresh at each look, so it is lost if the enemy is seen there again, while
    // clearedAt keeps the first time.
    assault.onClearedObjective = task.GetLocation() == force.GetLocation() && !contested;
    if (assault.onClearedObjective && !record.clearedAt)
        record.clearedAt = now;
}

// The force has gone on to another task, or left the map: its assault counts as taken only when it
// ended completed with the force on the cleared objective, and was contested on the way.
void AssaultWatch::EndWatch(const Assault& assault, const KSDateTime& now) {
    const Taken& record = assault.record;
    const bool completed = assault.task->GetStatus() == kTaskCompleted ||
                           (assault.whole && assault.whole->GetStatus() == kTaskCompleted);
    // An objective where no enemy was seen leaves contestedMinutes at 0, and the assault is
    // dropped even if completed.
    if (!completed || !assault.onClearedObjective || record.contestedMinutes == 0)
        return;
    m_taken.push_back(record);
    m_taken.back().endedAt = now;
}

std::vector<AssaultWatch::Taken> AssaultWatch::DrainTaken() {
    return std::exchange(m_taken, {});
}

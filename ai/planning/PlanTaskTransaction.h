#pragma once

#include "scenario/forces/ScenMissionPlan.h"

#include "persistence/CKepPtr.h"

class ScenTask;

// A re-plan of a mission plan around a new mission task, done as one transaction: the plan's tasks
// are taken out, so that the new planning starts from a plan of its own, and afterwards either the
// new planning stands or it failed and the plan is put back as it was.
class PlanTaskTransaction {
public:
    // Takes the plan's tasks out and remembers its mission task.
    explicit PlanTaskTransaction(ScenMissionPlan& plan);

    // The new planning stands. The old mission task, when replaced, is deleted unless it is the
    // objective. An old task for a force that the new planning has given a task is replaced by it
    // and deleted, so that no force holds two orders of the plan; so is an abandoned one, and one
    // for a force now given to another of the headquarters' missions. The other
    // old tasks come back ahead of the new ones: those not yet over fitted into the new mission
    // task's times, the secondary ones timed as it is.
    void Commit();
    // The new planning failed: a mission task it put in place is deleted, the old one is the
    // mission task again and the old tasks come back as they were.
    void Restore();

private:
    void DropReplacedMission();
    // Whether the force, no longer among the plan's forces, is among those of another current mission
    // of the headquarters.
    bool IsGivenUp(const ScenRealForce* force) const;
    // Deletes the old tasks that are abandoned, whose force has a task in the new planning or has
    // gone to another mission, and keeps the others.
    void DropReplacedTasks(ScenMissionPlan::TaskHandles& old,
                           const ScenMissionPlan::TaskHandles& planned) const;

    ScenMissionPlan& m_plan;
    CPtr<ScenTask> m_oldMission;
    ScenMissionPlan::TaskHandles m_kept;
    ScenMissionPlan::TaskHandles m_secondary;
};

#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepVector.h"
#include "scenario/events/BossTaskVersion.h"

#include <cstdint>

class ScenForceGroup;
class ScenHumanPlayer;
class ScenMissionPlan;
class ScenReassessMissionEvent;
class ScenRealForce;
class ScenTask;

// A real force's plan scheduler: turns its op plan and mission plans into scheduled tasks and runs
// the per-minute pass of its current task. Owned by the force.
//
// Until the staff's planning exists every force holds its position: a force on the map without a
// task is given a Hold task where it stands, and its task events defend in place.
class ScenPlanScheduling {
public:
    // No mission asked for yet.
    static constexpr int32_t kNoMission = -1;

    explicit ScenPlanScheduling(ScenRealForce& force) : m_force(&force) {}
    ScenPlanScheduling(const ScenPlanScheduling&) = delete;
    ScenPlanScheduling& operator=(const ScenPlanScheduling&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }

    // A new task of the type for the force under the plan (or none), of the task class, with a
    // group of its own that is the force alone; both are stored in the force's database.
    ScenTask* CreateTask(ScenRealForce* force, int32_t taskType, ScenMissionPlan* plan, int32_t taskClass);
    // The pass of one of the force's tasks after its task event acted: the doctrine makes the
    // task's next event.
    void Update(ScenTask& task);
    // Rebuilds the force's tasks from its op plan and mission plans. Retime and the order flag
    // travel with the orders it sends down.
    void Replan(int32_t retime, int32_t orderFlag);
    // Looks again at a mission put aside after a morale failure: resumes it, looks later or gives
    // it up.
    void OnReassessMission(const ScenReassessMissionEvent& event);
    // Gives the force a mission of the task type through its op plan, at the location or, for the
    // null location, where the force stands.
    void UpdateTaskTimes(ScenMissionPlan* plan, const KSDateTime& time, int32_t taskType,
                         const KSPoint<int32_t>& location);
    // The task type of the last mission asked for; kNoMission before any.
    int32_t GetRequestedMissionType() const { return m_requestedMissionType; }
    // Takes in orders: of the kind (the side's tasks, the player's plan, a superior's tasks), the
    // tasks with their revisions when given, from the superior or the player; then replans.
    void ApplyOrders(int32_t kind, const CKepVector<BossTaskVersion>* versions, ScenRealForce* superior,
                     ScenHumanPlayer* player, int32_t retime, int32_t orderFlag);
    // The tasks of the list the head force keeps as its standing tasks, in order: those Current or
    // Future that end after now.
    CKepVector<CKepIDPtr<ScenTask>> FilterStandingTasks(const ScenRealForce* head,
                                                        const CKepVector<CKepIDPtr<ScenTask>>& tasks) const;
    // Updates and ages the records of the enemy forces the force's tasks aim at.
    void CheckEnemyIntel();
    // Drops the missions whose target is gone and schedules again.
    void RefreshMissions();
    // Starts the mission again from where it stands; 0 or an error code.
    int32_t StartTask(ScenMissionPlan* plan, ScenTask* task, int32_t flag);
    // Whether the mission can go on with its head force without the group.
    bool TryContinueMission(ScenMissionPlan* plan, ScenRealForce* head, ScenForceGroup* without);
    // Whether the force gets over its morale failure in time for the task.
    bool CanRecoverForTask(const ScenTask* task);
    // Gives the task up for the reason the reporting force gave, then replans.
    void AbandonTask(ScenTask* task, int32_t reason, ScenRealForce* reporting, ScenMissionPlan* plan);
    // Ends the force's rout or retreat: it is back to normal, and a force that holds its ground
    // holds it where it now stands.
    void EndRoutRecovery();
    // Sets the force's formation for its current task: near its objective it leaves the road
    // column.
    void UpdateForceFormation();

private:
    // A force on the map without a task holds where it stands, from its first task event on.
    void HoldPosition();

    ScenRealForce* m_force;
    int32_t m_requestedMissionType = kNoMission;
};

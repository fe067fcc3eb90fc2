#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenCrossingPoint;
class ScenOpPlan;
class ScenTask;

// One force's plan for one order from above: the boss task (the order as given), the objective
// task (the force's own copy of it) and the mission task (what the force itself carries out).
class ScenMissionPlan : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenMissionPlan)

public:
    static constexpr int32_t kClassID = 93;

    enum Status : int32_t { kCompleted = 0, kCurrent = 1, kFuture = 2, kSuspended = 3, kAbandoned = 4 };

    ScenMissionPlan() = default;

    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status);
    // Each null when unset or not loadable.
    ScenTask* GetBossTask() const;
    // The task also lists the plan among its boss plans.
    void SetBossTask(ScenTask* task);
    ScenTask* GetObjectiveTask() const;
    void SetObjectiveTask(ScenTask* task);
    ScenTask* GetMissionTask() const;
    void SetMissionTask(ScenTask* task);
    ScenOpPlan* GetOpPlan() const;
    void SetOpPlan(ScenOpPlan* opPlan);

    // Whether the objective task was given by the force whose plan this is.
    bool IsObjectiveTaskOwn() const;

    // The bridge or ferry the plan's objective needs; null for none.
    ScenCrossingPoint* GetCrossingPoint() const;
    void SetCrossingPoint(ScenCrossingPoint* crossing);
    // Links the plan to the crossing point its objective task ends at, when it needs one.
    void PlaceObjective();

private:
    CKepIDPtr<ScenTask> m_bossTask;
    CKepIDPtr<ScenTask> m_objectiveTask;
    CKepIDPtr<ScenTask> m_missionTask;
    int32_t m_status = kFuture;
    CKepIDPtr<ScenOpPlan> m_opPlan;
    CKepIDPtr<ScenCrossingPoint> m_crossingPoint;
};

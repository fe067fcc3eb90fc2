#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSNameTable.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <vector>

class ScenCrossingPoint;
class ScenEvent;
class ScenForceGroup;
class ScenOpPlan;
class ScenRealForce;
class ScenTask;

// One force's plan for one order from above. It ties together the boss task (the order as the
// superior gave it), the objective task (the force's own copy of it) and the mission task (what the
// force itself carries out), with the plan tasks the planners made for it in order, and the core,
// second and total force groups. It belongs to the force's op plan and may concern a crossing
// point. While the plan is Current it follows its boss task: re-timed orders re-time its tasks.
class ScenMissionPlan : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenMissionPlan)

public:
    static constexpr int32_t kClassID = 93;
    using TaskList = CKepVector<CKepIDPtr<ScenTask>>;
    using TaskHandles = std::vector<CPtr<ScenTask>>;

    enum Status : int32_t { kCompleted = 0, kCurrent = 1, kFuture = 2, kSuspended = 3, kAbandoned = 4 };
    static constexpr KSNameTable<5> kStatusNames{
        {"Completed", "Current", "Future", "Suspended", "Abandoned"}};
    // The task class of a plan's mission task.
    static constexpr int32_t kMissionTaskClass = 1;
    // The plan task type of an attack's assault phase, of its attacking sub-tasks.
    static constexpr int32_t kAssaultPhase = 3;
    static constexpr int32_t kAttackPhase = 4;

    // Made at the scenario's current time.
    ScenMissionPlan();
    ~ScenMissionPlan() override;

    // Files older than data version 42 have no second group: reading one makes it as a copy of the
    // core group.
    void Serialize(CKepArchive& archive) override;
    // Takes down what the plan owns (its tasks, its groups, the events that name it) and its links
    // from the boss task and the crossing point, then leaves the database. Links that a damaged
    // file left out are passed over.
    virtual void Delete();

    KSDateTime GetUpdateTime() const { return m_updateTime; }
    void SetUpdateTime(const KSDateTime& time);
    int32_t GetSchedulingState() const { return m_schedulingState; }
    void SetSchedulingState(int32_t state);
    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status);
    // The force ratio recorded when the mission was started.
    CKepFloat GetGroupValue() const { return m_groupValue; }
    void SetGroupValue(CKepFloat ratio);

    // Each null when unset or not loadable.
    ScenTask* GetBossTask() const;
    // Whether the plan names a boss task that no longer loads.
    bool HasLostBossTask() const { return !m_bossTask.IsNull() && !GetBossTask(); }
    // The task also lists the plan among its boss plans. Null unlinks the objective task from the
    // plan and its formation first.
    void SetBossTask(ScenTask* task);
    ScenTask* GetObjectiveTask() const;
    void SetObjectiveTask(ScenTask* task);
    ScenTask* GetMissionTask() const;
    void SetMissionTask(ScenTask* task);
    ScenOpPlan* GetOpPlan() const;
    void SetOpPlan(ScenOpPlan* opPlan);
    ScenForceGroup* GetCoreForceGroup() const;
    void SetCoreForceGroup(ScenForceGroup* group);
    ScenForceGroup* GetForceGroup2() const;
    void SetForceGroup2(ScenForceGroup* group);
    ScenForceGroup* GetTotalForceGroup() const;
    void SetTotalForceGroup(ScenForceGroup* group);
    // The task the force is on, held but not stored.
    ScenTask* GetCurrentTask() const { return m_currentTask.Get(); }
    void SetCurrentTask(ScenTask* task);

    // Plan tasks and the secondary tasks beside them.
    const TaskList& GetPlanTasks() const { return m_planTasks; }
    const TaskList& GetSecondaryTasks() const { return m_secondaryTasks; }
    // Appends the task and makes this plan its mission plan.
    void AddTask(ScenTask* task);
    // Takes the task's first entry out; a task not listed leaves the list as it was.
    void RemoveTask(const ScenTask* task);
    bool ContainsTask(const ScenTask* task) const;
    void AddSecondaryTask(ScenTask* task);
    void RemoveSecondaryTask(const ScenTask* task);
    bool HasSecondaryTask(const ScenTask* task) const;
    void ClearSecondaryTasks();
    // By start time, tasks starting together in the order they were made, so that every machine
    // comes to the same order.
    void SortTasksByStart();

    // The subject of the core group: the force whose plan this is.
    ScenRealForce* GetForce() const;
    // The start of the objective task; unset without one.
    KSDateTime GetObjectiveTime() const;
    // Whether the task (none: the mission task) moves as a part of a superior's formation; a plan
    // without a mission task does when its objective is another force's task in a formation.
    bool IsWithinSuperiorFormation(const ScenTask* task) const;
    // Whether the total group differs from the core group.
    bool IsGroupChanged() const;
    // Whether the force of the op plan gave the objective task.
    bool IsObjectiveTaskOwn() const;
    // Whether the objective task belongs to another force's formation.
    bool IsBossTaskOwn() const;
    // Whether the force moves as part of a superior formation: the task's (the mission task's for
    // null) following flag, or without either, whether the objective task is another force's with
    // a formation.
    bool CheckCoreGroup(const ScenTask* task = nullptr) const;

    // The plan's own tasks, made through the scheduler of the force that carries each out.
    // The objective task, a copy of the boss task for its group's force.
    void CreateFollowUpTask();
    // A fresh mission task, a copy of the objective task for its group's force.
    void CreateMissionTask();

    // Brings the status in line with the time: Completed once the objective task has ended, Current
    // from a minute before a Future plan's objective starts. True when it changed.
    bool UpdateStatus(const KSDateTime& time);
    // Brings a Current plan in line with a boss task that changed; true when it had.
    bool Schedule();
    // Shifts the plan tasks by a signed number of minutes, none into the past; true when any task
    // changed.
    bool UpdateTasks(int32_t minutes);

    // The task sets the scheduler takes out, re-plans and then deletes or puts back.
    void TakeOutTasks(TaskHandles& kept, TaskHandles& secondary);
    void ReplaceTasks(const TaskHandles& kept, const TaskHandles& secondary);
    static void DeleteTasks(const TaskHandles& tasks);
    void DeleteAllTasks();
    // Adds tasks beside the mission task, timed as it is.
    void AddSecondaryTasks(const TaskHandles& tasks);
    // Puts back tasks taken out for a re-plan that stood: the Current and Future ones are fitted
    // into the mission task's times, since a plan task never runs outside its mission.
    void AddTasks(const TaskHandles& tasks);

    // The first plan task after the time that is Current or Future and not secondary; null when none
    // is. Sorts the plan tasks first.
    ScenTask* GetNextTask(const KSDateTime& time);
    // The Current or Future plan tasks but one, not secondary and not over, that start within the
    // window, in order of start; none when the plan holds a single task.
    void GetTasksInWindow(const ScenTask* leaveOut, TaskHandles& tasks, const KSDateTime& from,
                          const KSDateTime& to);
    // The part of the total group that no Current or Future plan task claims during the window,
    // into the output group.
    void GetFreeForces(ScenForceGroup& free, const KSDateTime& from, const KSDateTime& to) const;
    // Whether every plan task is consistent with the objective and mission tasks.
    bool CheckTaskTimes() const;
    // Whether some plan task ends after now.
    bool HasUnfinishedTask() const;
    // The last attacking sub-task of an attack or a probe; null otherwise.
    ScenTask* FindAttackTask() const;
    // The first plan task of the plan task type, or null.
    ScenTask* GetTaskByPlanType(int32_t planTaskType) const;

    // The bridge or ferry the plan's objective needs; null for none.
    ScenCrossingPoint* GetCrossingPoint() const;
    void SetCrossingPoint(ScenCrossingPoint* crossing);
    // The member of the total group nearest the crossing's mid point within the range, and the
    // summed engagement value of those within it; null and 0 without a crossing or a group.
    ScenRealForce* GetClosestUnitToCrossing(int32_t range) const;
    CKepFloat GetEngValueNearCrossing(int32_t range) const;
    // Links the plan, when it has none, to the crossing point nearest its objective when the
    // objective concerns one, and registers it in the crossing's list for the objective's type.
    void PlaceObjective();

private:
    static KSDateTime Now();
    // Calls the visitor with every plan task that loads, in list order.
    template <class Visit>
    void ForEachPlanTask(const Visit& visit) const;
    // Appends to the list and makes this plan the task's mission plan.
    void AppendTask(TaskList& list, ScenTask* task);
    void FollowShrunkenOrder(ScenTask& mission, const ScenTask& boss, const KSDateTime& oldEnd);
    void FollowExtendedOrder(ScenTask& mission, const ScenTask& boss, const KSDateTime& oldEnd);
    bool IsObjectiveOtherForces() const;
    bool IsPendingEventAboutThis(const ScenEvent& event) const;
    // Deletes the force's pending events about this plan; the list is searched again from its start
    // after each.
    void DeletePendingEvents(ScenRealForce& force) const;
    // Takes the plan off the linked crossing's list for the objective's type.
    void DetachFromCrossingPoint();

    KSDateTime m_updateTime;
    int32_t m_schedulingState = 0;
    CKepIDPtr<ScenTask> m_bossTask;
    CKepIDPtr<ScenTask> m_objectiveTask;
    CKepIDPtr<ScenTask> m_missionTask;
    int32_t m_status = kFuture;
    TaskList m_planTasks;
    CKepIDPtr<ScenOpPlan> m_opPlan;
    CKepFloat m_groupValue = CKepFloat(1);
    // Stored and carried.
    int32_t m_extra1 = 0;
    CPtr<ScenTask> m_currentTask;
    CKepIDPtr<ScenForceGroup> m_coreGroup;
    CKepIDPtr<ScenForceGroup> m_secondGroup;
    CKepIDPtr<ScenForceGroup> m_totalGroup;
    TaskList m_secondaryTasks;
    // Stored and carried.
    int32_t m_extra2 = 0;
    int32_t m_extra3 = 0;
    CKepIDPtr<ScenCrossingPoint> m_crossingPoint;
};

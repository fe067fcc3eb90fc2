#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"
#include "scenario/events/BossTaskVersion.h"

#include <cstdint>
#include <functional>
#include <vector>

class ScenForceGroup;
class ScenHumanPlayer;
class ScenMissionPlan;
class ScenReassessMissionEvent;
class ScenRealForce;
class ScenReceiveOrdersEvent;
class ScenTask;

// A real force's staff: turns the orders reaching the force into the mission plans of its op plan,
// starts and ends them, re-plans and passes orders down the chain of command as receive-orders
// events. Owned by the force; it keeps no state of its own between calls.
class ScenPlanScheduling {
public:
    // Where orders come from; any other kind collects none and only reconciles the plans.
    enum OrderSource : int32_t { kSideTasks = 0, kPlayerPlan = 1, kSuperior = 2 };

    using TaskHandles = std::vector<CPtr<ScenTask>>;
    using PlanHandles = std::vector<CPtr<ScenMissionPlan>>;
    using OrderEvents = std::vector<CPtr<ScenReceiveOrdersEvent>>;

    explicit ScenPlanScheduling(ScenRealForce& force) : m_force(&force) {}
    virtual ~ScenPlanScheduling() = default;
    ScenPlanScheduling(const ScenPlanScheduling&) = delete;
    ScenPlanScheduling& operator=(const ScenPlanScheduling&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }

    // Task creation and standing tasks.
    // A new task of the type for the force under the plan (or none), of the task class, with a
    // group of its own that is the force alone; both are stored in this force's database.
    ScenTask* CreateTask(ScenRealForce* force, int32_t taskType, ScenMissionPlan* plan, int32_t taskClass);
    // A new mission plan with fresh total, core and second groups, stored in the database.
    ScenMissionPlan* CreateMissionPlan();
    // A Current mission plan whose total and core groups copy the group (the op plan's without one).
    ScenMissionPlan* CreateCurrentMissionPlan(const ScenForceGroup* group);
    // Gives the force a task of the type at the point (the null point: where it stands) in a
    // current plan of its own, until the end time (unset: until its next mission starts).
    void AssignStandingTask(const ScenForceGroup* group, const KSDateTime& endTime, int32_t taskType,
                            const KSPoint<int32_t>& point);
    // Looks again at a mission put aside after a morale failure: resumes it, looks later or gives
    // it up.
    void OnReassessMission(const ScenReassessMissionEvent& event);
    // The tasks of the list the head force keeps as its standing tasks, in order: those Current or
    // Future that end after now.
    CKepVector<CKepIDPtr<ScenTask>> FilterStandingTasks(const ScenRealForce* head,
                                                        const CKepVector<CKepIDPtr<ScenTask>>& tasks) const;

    // Order intake.
    // Takes in orders of the kind, the tasks with their revisions when given, from the superior or
    // the player; then reconciles the plans and replans as far as they changed.
    void ApplyOrders(int32_t kind, const CKepVector<BossTaskVersion>* versions, ScenRealForce* superior,
                     ScenHumanPlayer* player, int32_t retime, int32_t orderFlag);
    void ApplyOrdersImpl(int32_t kind, const CKepVector<BossTaskVersion>* versions, ScenRealForce* superior,
                         int32_t retime, int32_t orderFlag, ScenHumanPlayer* player);
    // On the superior's staff: the orders of its current plans meant for the receiver, then the
    // receiver's held orders that the new ones leave standing. False when the receiver's own
    // orders outrank the superior's and the intake is refused.
    bool CollectOrdersFromSuperior(ScenRealForce& receiver, const TaskHandles& held,
                                   TaskHandles& orders) const;

    // Mission status and order operations.
    // Brings plan statuses up to date with the clock; false also revives abandoned plans.
    void UpdateMissionStatuses(bool keepAbandoned);
    // Forgets the positions chosen near the objectives.
    void ResetObjectivePositions();
    // The first new order that overlaps the held one in time and outranks it; null when none.
    ScenTask* FindOverlappingOrder(const ScenTask& held, const TaskHandles& orders,
                                   const ScenRealForce* superior) const;
    // The force's own next task among the plans: the earliest starting, the first on a tie.
    ScenTask* FindNextTaskInPlans(const PlanHandles& plans) const;
    // Brings a plan's tasks in line with its changed order, as far as the order changed.
    static void UpdatePlanFromOrder(ScenMissionPlan& plan);

    // Replanning.
    // Sends the sub-units their tasks, chooses the force's own task and puts it into execution.
    // Retime and the order flag travel with the orders it sends down.
    void Replan(int32_t retime, int32_t orderFlag);
    // One receive-orders event per sub-unit that has tasks in the plans, carrying all of them.
    void IssueSubordinateOrders(OrderEvents& events, const PlanHandles& plans, int32_t retime,
                                int32_t orderFlag);
    // The task the force is to run now, filling a wait with a Hold; null when it has no plan.
    ScenTask* ChooseTaskToRun(const PlanHandles& plans);
    // Makes the task the force's current task, sends it to the sub-units and runs its first pass.
    void ExecuteTask(ScenTask& task, OrderEvents& events, int32_t retime, int32_t orderFlag);

    // Mission start.
    // Starts every current mission plan, the force's own with their mission tasks.
    void StartMissions(bool keepAbandoned);
    // Starts the mission plan with the task (or a mission task made for it); 0 or the reason the
    // mission is abandoned.
    int32_t StartTask(ScenMissionPlan* plan, ScenTask* task, int32_t flag);
    // The bearing, 20.12 radians, at which a force stands around another's objective: the product
    // of the two object ids in 64 bits, its non-negative remainder in hundredths of a radian.
    static CKepFloat GetSpreadAngle(int32_t firstId, int32_t secondId);

    // The pass of one of the force's tasks after its task event acted: the doctrine makes the
    // task's next event.
    void Update(ScenTask& task);
    // Refreshes the side's enemy records from what the force sees around it: forces in contact and
    // those it spots, and the records of places it finds empty. A force in disorder looks less
    // often.
    void CheckEnemyIntel();
    // Drops the missions whose order is gone and starts the rest again.
    void RefreshMissions();
    // Whether a Future mission starts in the next minute.
    bool IsMissionStartDue() const;
    // Whether a current mission held for another force ends now.
    bool IsOtherForceMissionEnding() const;
    // Whether the mission can go on with its head force without the group.
    bool TryContinueMission(ScenMissionPlan* plan, ScenRealForce* head, ScenForceGroup* without);
    // Whether the force gets over its morale failure in time for the task.
    bool CanRecoverForTask(const ScenTask* task);
    // Gives the task up for the reason the reporting force gave, then replans.
    void AbandonTask(ScenTask* task, int32_t reason, ScenRealForce* reporting, ScenMissionPlan* plan);
    // Ends the force's rout or retreat: it is back to normal, and a force that holds its ground
    // holds it where it now stands.
    void EndRoutRecovery();
    // Sets the force's formation for its current task: the formation the task or its superior's
    // formation asks for when the force may take it, else one of those it may take, drawn. A force
    // on its way to a position keeps its formation until it arrives, and near its objective it
    // leaves the road column. A real change costs a tenth of its cohesion.
    void UpdateForceFormation();
    // After the task's move has ended: turns the force to the task's facing, or to face the threat,
    // once it has had time to, unless a turn or a change of formation is already pending.
    void ScheduleFacingChange(ScenTask& task);

private:
    // The op plan's mission plans of the status, in order.
    PlanHandles TakePlans(int32_t status) const;
    // The intake's steps.
    void CollectSideOrders(TaskHandles& orders) const;
    bool ReconcileMissionPlans(const ScenRealForce* superior, const CKepVector<BossTaskVersion>* versions,
                               const TaskHandles& orders, int32_t retime, bool& rescheduled);
    // Whether the plan stays, brought in line with its order; ok turns false when it was updated in
    // place.
    bool ReconcileWithOrder(ScenMissionPlan& plan, ScenTask& boss, int32_t revision, int32_t retime,
                            bool& rescheduled, bool& completed, bool& ok);
    bool CreateMissionPlansForOrders(const TaskHandles& orders);
    void AssignPlanForceGroup(ScenMissionPlan& plan);
    void SetOpPlanGroupFromPlans(const PlanHandles& plans);
    // Takes the plan out of the op plan and deletes it.
    void DropPlan(ScenMissionPlan& plan);
    // Drops every plan the test picks, walking by position.
    void DropPlansWhere(const std::function<bool(const ScenMissionPlan&)>& test);
    // Drops the plans held for other forces that no order stands behind.
    void DropOrphanPlans();
    // Finds or issues the receiver's event in the list and adds the task to it.
    void SendTask(ScenTask& task, ScenRealForce& receiver, OrderEvents& events, int32_t retime,
                  int32_t orderFlag);
    // A Hold for this force in the plan where it stands, from the start to the end.
    ScenTask* CreateWaitingHold(ScenMissionPlan* plan, const KSDateTime& start, const KSDateTime& end);
    // The force's task for the plan's objective: a copy of its own objective, or its part of the
    // superior's.
    ScenTask* CreateMissionTask(ScenMissionPlan& plan);
    // A force that holds ground takes up a position near the objective, once for the objective.
    void PlaceNearObjective(ScenTask& task, ScenTask& objective);
    ScenTask* CreateSubordinateTask(ScenMissionPlan& plan);
    KSPoint<int32_t> ChooseSubordinatePosition(const ScenMissionPlan& plan, const ScenTask& task) const;
    void SetupFormationRole(const ScenMissionPlan& plan, ScenTask& task) const;

    ScenRealForce* m_force;
};

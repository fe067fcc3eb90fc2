#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"
#include "scenario/events/BossTaskVersion.h"

#include <cstdint>
#include <functional>
#include <vector>

class ForceGroupValues;
class ScenAbandonMissionEvent;
class ScenForceGroup;
class ScenFormationSubGroup;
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
    // The plan task types of an attack's approach move, consolidation and pursuit move.
    static constexpr int32_t kApproachMovePhase = 1;
    static constexpr int32_t kConsolidationPhase = 5;
    static constexpr int32_t kPursuitMovePhase = 6;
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

    // Task succession.
    // Ends the task: completed (reason 0, its times cut to now) or abandoned for the reason.
    void EndTask(ScenTask& task, int32_t reason);
    // After a task ended: the plan's next task, a Hold until it is due, or the plan handed back.
    void AdvancePlan(ScenTask& task, bool abandoned);
    // The plan's Current or Future task of this force that starts first among those not over.
    ScenTask* FindNextTask(const ScenMissionPlan& plan) const;
    // A Hold where the force stands from the next minute to a minute before the next task, or
    // without one to the mission's end.
    ScenTask* CreateGapHoldTask(const ScenTask& ended, const ScenTask* next);

    // Mission start.
    // Starts every current mission plan, the force's own with their mission tasks.
    void StartMissions(bool keepAbandoned);
    // Starts the mission plan with the task (or a mission task made for it); 0 or the reason the
    // mission is abandoned.
    int32_t StartTask(ScenMissionPlan* plan, ScenTask* task, int32_t flag);
    // The force's task for the plan's objective: a copy of its own objective, or its part of the
    // superior's.
    ScenTask* CreateMissionTask(ScenMissionPlan& plan);
    // The current plan to give up when the force cannot carry out all: the lowest (highest) sort
    // value, a plan whose order scores for the side only when every plan does.
    CPtr<ScenMissionPlan> PickPlanToDropLowest();
    CPtr<ScenMissionPlan> PickPlanToDropHighest();
    // The abandoned plans whose objective runs now, in op-plan order; the list is emptied first.
    void CollectRevivablePlans(PlanHandles& plans) const;
    // Whether the side's head force, beaten and far outnumbered, should offer to surrender.
    bool ShouldOfferSurrender() const;
    // Gives the force that a plan held here is meant for a fresh task for the plan's objective.
    void RestartPlanForOtherForce(ScenMissionPlan& plan);
    // Whether the force, less the group when given, can carry out the plan: its force ratio along
    // the way against the ratio the task asks for, which is higher where the enemy at the
    // objective outweighs it on that ground; short of it, a chance that shrinks with the shortfall.
    // The score (the share of the ratio reached, 1.0 when met) ranks plans that cannot. A force
    // that reports to the player can always; so can one whose order comes from elsewhere.
    bool CheckMissionFeasible(ScenMissionPlan& plan, ScenRealForce& force, CKepFloat* score,
                              const ScenForceGroup* group);
    // Gives the force a Defend mission of its own at the point (the null point: a place chosen
    // for it) for a limited time; the answer of the superior's hastened reassessment, 0 when the
    // force reports to the player.
    int32_t FallBackToDefend(ScenMissionPlan* plan, ScenForceGroup* group, KSPoint<int32_t> point);
    // Where the force defends when it falls back: on its way back from the objective, clear of it
    // by its footprint and 1500 m, or else at the cell of the side's picture it would fall back to;
    // made passable for it.
    KSPoint<int32_t> ChooseDefendPosition(ScenMissionPlan* plan);

    // A mission's weight in the share-out of the force: its objective's sort value, more on ground
    // the enemy holds the stronger the force is against the enemy around it, more on other ground
    // the farther the nearest known enemy; within 1.0 of the sort value and at least 0.1.
    static CKepFloat GetMissionWeight(CKepFloat sortValue, int32_t cellState, CKepFloat ratio,
                                      int32_t enemyDistance);

    // Mission end.
    // Closes the plan: completed for reason 0, else abandoned, with the reports. Null when the plan
    // served the force's own objective and was deleted.
    CPtr<ScenMissionPlan> EndMission(ScenMissionPlan& plan, int32_t reason);
    // Gives the plan up for the reason; after a morale failure the force may look again later.
    // Flag 0: the plan must be ended.
    void AbandonMission(ScenMissionPlan& plan, int32_t reason, int32_t flag);
    // Ends the plan, or for a plan held for the superior may let it go on; then restarts the
    // missions left.
    void DropMission(ScenMissionPlan& plan, int32_t reason, int32_t flag);
    // Tells the player or the force that gave the order that the plan was given up.
    void NotifyMissionAbandoned(const ScenMissionPlan& plan, int32_t reason);
    // Begins a morale watch over the plan: records the force's morale and force ratio now and
    // looks again at the due time.
    void ScheduleMissionReassessment(ScenMissionPlan& plan, int32_t kind, const KSDateTime& due);
    // Looks again at a mission put aside after a morale failure: resumes it, looks later or gives
    // it up.
    void OnReassessMission(const ScenReassessMissionEvent& event);
    // A task found impossible from outside: drops it when the report still concerns a plan held
    // here, then replans.
    void VerifyTaskTarget(ScenTask* task, int32_t reason, ScenRealForce* reporting, ScenMissionPlan* plan);
    // Gives the task up; its plan is restarted when the force dropped its own plan, else abandoned.
    void AbandonTask(ScenTask& task, int32_t reason, ScenRealForce* reporting);
    // Takes back the abandonments waiting at the force that the test picks.
    static void CancelAbandonMissionEvents(ScenRealForce& force,
                                           const std::function<bool(const ScenAbandonMissionEvent&)>& picks);
    // The value of the force's first stock to a task of the sort value and supply level: the
    // side's weighting, lowered by the force's stock factor while short.
    CKepFloat ComputeStockWeightedValue(CKepFloat sortValue, CKepFloat supplyLevel,
                                        const ForceGroupValues& values) const;
    // The bearing, 20.12 radians, at which a force stands around another's objective: the product
    // of the two object ids in 64 bits, its non-negative remainder in hundredths of a radian.
    static CKepFloat GetSpreadAngle(int32_t firstId, int32_t secondId);

    // The pass of one of the force's tasks after its task event acted: ends the task or its mission
    // on time, carries the force through retreat and rout, updates its condition, and lets the
    // doctrine make the task's next event.
    void Update(ScenTask& task);
    // Lengthens an assault at its last minute while its attack goes on, as far as the plans take up
    // the time; true when it did and re-planned.
    static bool ExtendAssault(ScenRealForce& force, ScenTask& task);
    // A headquarters holding its attack's fire base goes to its sub-units' fight once every one of
    // them stands beyond its echelon distance and one of them fights: waiting to set off for a fire
    // base it holds alone, it sets off now; standing on its fire base, it moves the fire base up to
    // half that distance short of the nearest fighting one, leaving any guns and services that
    // share it where they stand. True when it did.
    bool KeepUpWithTheFight(ScenTask& task);
    // How long an assault may run on in all: 180 minutes, or longer when its route would take
    // longer to cross (one draw).
    static KSDuration GetAssaultTimeLimit(ScenTask& task);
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
    // Whether the force that failed in morale gets over it in time for the task: its next look
    // comes before the task ends with time for a phase of it, its commander's steadiness holds,
    // and the task is not worth so much that the staff gives up on the force.
    bool CanRecoverInTime(const ScenTask& task);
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
    // Hands the known enemies within the force's reach (around the objective for an assault) to
    // the task's doctrine, to be engaged by the sub-units that can give on-call fire and by the
    // staff's close air support; nothing when the force has neither.
    void ReactToEnemies(ScenTask& task);

private:
    // Deletes the plan's tasks but its objective, when a fresh task for the objective replaces them.
    static void DropEarlierPlanning(ScenMissionPlan& plan);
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
    // Takes back the reports of the plan's order given up that the force still has on their way,
    // unless one is already being acted on.
    void TakeBackAbandonReports(const ScenMissionPlan& plan) const;
    // Takes the plan out of the op plan and deletes it.
    void DropPlan(ScenMissionPlan& plan);
    // Drops every plan the test picks, walking by position.
    void DropPlansWhere(const std::function<bool(const ScenMissionPlan&)>& test);
    // Drops the plans held for other forces that no order stands behind.
    void DropOrphanPlans();
    // Finds or issues the receiver's event in the list and adds the task to it.
    void SendTask(ScenTask& task, ScenRealForce& receiver, OrderEvents& events, int32_t retime,
                  int32_t orderFlag);
    // The execution's steps: the force's superior for the plan, the formation the task asks for,
    // and the orders to the sub-units (retime cleared once a formation was laid out).
    void SetSuperiorForTask(const ScenMissionPlan* plan, ScenRealForce& leader) const;
    void ChooseFormationForTask(ScenTask& task, const ScenMissionPlan* plan) const;
    void SendTaskToSubUnits(ScenTask& task, const ScenRealForce& leader, OrderEvents& events, int32_t& retime,
                            int32_t orderFlag);
    // Sends the task to the head of each sub-group of its formation.
    void SendTaskToSubGroups(ScenTask& task, OrderEvents& events, int32_t retime, int32_t orderFlag);
    // The per-task pass's steps; each answering true stops the pass.
    void RunPass(ScenTask& task);
    bool EndTaskOrMission(ScenTask& task);
    bool CheckCompletion(ScenTask& task);
    bool ReleaseTakenObjective(ScenMissionPlan& plan);
    void UpdateCondition(ScenTask& task);
    bool CarryThroughRout(ScenTask& task);
    void RecoverInPlace(ScenTask& task, int32_t status, bool resetRoutStart);
    static void BringReassessmentForward(ScenRealForce& force);
    void PerformTickAction(ScenTask& task);
    // The steps of keeping up with the fight: the nearest fighting sub-unit when every sub-unit the
    // force commands stands beyond its echelon distance, else none.
    const ScenRealForce* FindFightOutOfReach() const;
    void SetOffForFireBase(ScenTask& hold, ScenTask& move, ScenTask& fireBase);
    bool MoveFireBaseUp(ScenMissionPlan& plan, ScenTask& fireBase, const ScenRealForce& nearest);
    // The succession's steps.
    bool IsMissionOver(const ScenTask& task, ScenMissionPlan& plan, bool abandoned);
    bool StretchMissionForAttack(ScenMissionPlan& plan);
    void EndLeftoverMoves(ScenMissionPlan& plan);
    void RunNextTask(const ScenTask& ended, ScenTask& next, ScenMissionPlan& plan);
    void RunWithoutNextTask(const ScenTask& ended, ScenMissionPlan& plan);
    // A Hold of the task class for this force in the plan where it stands, from the start to the end.
    ScenTask* CreateWaitingHold(ScenMissionPlan* plan, const KSDateTime& start, const KSDateTime& end,
                                int32_t taskClass);
    // A force that holds ground takes up a position near the objective, once for the objective.
    void PlaceNearObjective(ScenTask& task, ScenTask& objective);
    ScenTask* CreateSubordinateTask(ScenMissionPlan& plan);
    KSPoint<int32_t> ChooseSubordinatePosition(const ScenMissionPlan& plan, const ScenTask& task) const;
    static KSPoint<int32_t> ChooseFormationPlace(const ScenTask& objective, ScenFormationSubGroup& place,
                                                 const ScenTask& task);
    static KSPoint<int32_t> ChooseSpreadPosition(const ScenMissionPlan& plan, const ScenTask& task);
    static bool IsInSituPlace(int32_t formation, int32_t role);
    bool HoldsCrossingGround(const ScenTask& objective, const ScenTask& task) const;
    void SetupFormationRole(const ScenMissionPlan& plan, ScenTask& task) const;

    // The feasibility test's parts: whether the group outweighs the enemy known at the point on
    // the ground there, at its rating; the objective's route added to the task's.
    bool IsStrongEnoughAt(const KSPoint<int32_t>& point, ScenForceGroup& group, CKepFloat rating) const;
    static void AppendObjectiveRoute(ScenTask& task, ScenTask& objective);
    // The defence position's two searches: along a route for the plan's objective, and in the
    // side's picture around the force. The null point when they find none.
    KSPoint<int32_t> ChoosePointOnWayBack(ScenMissionPlan& plan, const ForceGroupValues& values);
    KSPoint<int32_t> ChooseFallBackCell(const ForceGroupValues& values) const;
    // The start step's parts.
    bool DropInfeasiblePlans();
    // Whether the plan can be carried out by the share of the force it was just given; a plan that
    // is its own objective's plan is judged by its own task.
    bool IsFeasibleWithItsShare(ScenMissionPlan& plan, ScenRealForce& force);
    // Shares the op plan's group out among the current missions by the worth of their objectives
    // and the enemy there; each plan's total group receives its part, copied into its core group.
    void AllocateForcesToMissions(const PlanHandles& plans);
    bool ReviveOrFallBack();
    int32_t CountPlansCurrentOrAbandoned() const;
    void StartCurrentPlans();
    // Tells the chain of command that the force fell back for the reason: the player when its
    // superior reports to the player, else the superior by an earlier reassessment.
    void ReportFallBack(const ScenTask* objective, int32_t reason);
    CPtr<ScenMissionPlan> PickPlanToDrop(bool lowest);
    // Sets the plan's total group, and its core and second groups as copies of it.
    void SetPlanGroups(ScenMissionPlan& plan);
    // The morale watch: when the force looks again, whether a phase begun then ends in time, and
    // the force's morale and force ratio now.
    KSDateTime GetReLookTime() const;
    bool IsReLookInTime(const ScenMissionPlan& plan, const KSDateTime& time) const;
    // Whether a phase of the task by the force's doctrine, begun at the time, ends with the task;
    // an untimed phase counts as an hour when asked.
    bool IsPhaseInTime(const ScenTask& task, const ScenMissionPlan* plan, const ScenRealForce* force,
                       const KSDateTime& time, bool untimedAsHour) const;
    void MeasureMoraleAndRatio(CKepFloat& morale, CKepFloat& ratio) const;
    // The restart after a drop: the missions left are started, or the force gets its own.
    void RestartAfterDrop(bool ended);
    // Passes nested through re-planning deeper than this only defend.
    static constexpr int32_t kMostNestedPasses = 8;

    ScenRealForce* m_force;
    // How deep passes are nested in the one running now; not stored.
    int32_t m_passDepth = 0;
};

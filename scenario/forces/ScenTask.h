#pragma once

#include "ai/planning/FormationType.h"
#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSSubject.h"
#include "foundation/ToolSelectable.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class ForceGroupValues;
class KSRouteOutput;
class ScenCrossingPoint;
class ScenEvent;
class ScenForceFormation;
class ScenForceGroup;
class ScenForceSituation;
class ScenFormationSubGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenReceiveOrdersEvent;
class ScenRoute;
class ScenSide;
class ScenVictoryCondition;
class TargetedSuperGridCache;

// One order given to a force group: what to do (the task type), where (way points, the last being
// the task's location), when (start, end and H-hour), how (formation, footprint, facing, levels of
// aggression, losses and supply, move rate, route type, rate of fire, priority), for whom (the
// group, whose subject force carries it out) and on whose authority (the assigning force). The
// task owns its route.
class ScenTask : public CKepPersistent, public KSSubject, public ToolSelectable {
    KEP_DECLARE_PERSISTENT(ScenTask)

public:
    static constexpr int32_t kClassID = 103;
    // Told to the task's observers as it is deleted.
    static constexpr int32_t kTaskDeleted = 10301;

    // How much of the order changed since it was last issued; the highest level reached counts.
    enum ChangeLevel : int32_t {
        kChangeNone = 0,
        kChangeSetting = 1,
        kChangeRouteType = 2,
        kChangeFormation = 3,
        kChangeWayPoint = 4,
        kChangeOrder = 5,
    };

    // What made the task, which decides what its deletion and its plan tests do. Classes 1 and 2
    // are a mission plan's own working copies.
    enum TaskClass : int32_t {
        kClassOwnsFormation = 0,
        kClassMission = 1,
        kClassStanding = 2,
        kClassPlayer = 3,
        kClassObjective = 4,
        kClassRetimedCopy = 5,
        kClassOther = 6,
    };

    // Why a task cannot go on this minute, beside the route's own step results.
    enum NotExecutableReason : int32_t {
        kShortOfFuel = 3,
        kCannotGoOn = 6,
    };

    // The plan task type of a task that has no role in a mission plan.
    static constexpr int32_t kNoPlanTaskType = 15;
    // The plan role whose tasks the sides list for the planners.
    static constexpr int32_t kMarkedPlanTaskType = 2;

    ScenTask();
    ~ScenTask() override;

    // A new task and a new, empty force group of its own, both added to the database.
    static ScenTask* CreateWithOwnGroup(CKepDatabase& database);

    // The order's fields with its route in place; files of older data versions lack some of them.
    // The observers, the selection, the game task and the caches are not stored.
    void Serialize(CKepArchive& archive) override;

    // Cuts every link other records hold to the task (side lists, victory condition, mission
    // plans, orders on their way, its force, pending reports, chain neighbours), deletes what it
    // owns, tells the observers and leaves the database.
    virtual void Delete();

    // Times. All compare unsigned, so an unset time is later than every set one.
    KSDateTime GetStartTime() const { return m_startTime; }
    KSDateTime GetEndTime() const { return m_endTime; }
    KSDateTime GetObjectiveTime() const { return m_hHour; }
    // From the first minute to the last, both included.
    KSDuration GetDuration() const;
    void SetStartMinutes(const KSDateTime& time);
    void SetEndMinutes(const KSDateTime& time);
    void SetHHourMinutes(const KSDateTime& time);
    void SetHHour(const KSDateTime& time) { SetHHourMinutes(time); }
    // Not before the next minute, nor outside the scenario.
    void SetStartTime(const KSDateTime& time);
    // Within the scenario; unlike the start it may lie in the past.
    void SetEndTime(const KSDateTime& time);
    bool IsHHourAfterStart() const;
    bool IsHHourAhead() const;
    bool HasHHourWindow() const;
    // Takes the other task's H-hour into this task's window, or this task's start when the other
    // has none after its start.
    void SetHHourFrom(const ScenTask& other);

    // Order-change bookkeeping.
    int32_t GetChangeState() const { return m_changeLevel; }
    void SetChangeState(int32_t level);
    KSDateTime GetChangeTime() const { return m_changeTime; }
    // Also counts a revision.
    void SetChangeTime(const KSDateTime& time);
    int32_t GetChangeRevision() const { return m_changeRevision; }
    void SetChangeRevision(int32_t revision);
    // The task's order changed now, for its force and the player to see.
    void MarkOrderChanged();

    // References. Each getter is null when the reference is unset or cannot be loaded.
    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status);
    // Current or Future.
    bool IsOpen() const;
    ScenMissionPlan* GetMissionPlan() const;
    void SetMissionPlan(ScenMissionPlan* plan);
    ScenTask* GetPreviousTask() const { return m_previousTask.Get(); }
    void SetPreviousTask(ScenTask* task);
    ScenTask* GetNextTask() const { return m_nextTask.Get(); }
    void SetNextTask(ScenTask* task);
    ScenRealForce* GetAssigner() const;
    void SetAssigner(ScenRealForce* force);
    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);
    CKepPersistent* GetObjectiveObject() const { return m_objective.Get(); }
    // Counts a change only when the objective is another object.
    void SetObjectiveObject(CKepPersistent* object);
    ScenForceFormation* GetFormation() const;
    void SetFormation(ScenForceFormation* formation);
    // The sub-group of the task's formation that the force heads; null without one.
    ScenFormationSubGroup* GetFormationGroup(const ScenRealForce* force) const;
    ScenFormationSubGroup* GetRoleInSuperFormation() const;
    bool FollowsSuperFormation() const { return m_followsSuperFormation; }
    // A role makes the task follow its leader's route; clearing it stops that only when the old
    // role was not in memory.
    void SetRoleInSuperFormation(ScenFormationSubGroup* role);
    ScenEvent* GetTaskEvent() const;
    // Also the current event of the task's force when this is the force's current task.
    void SetTaskEvent(ScenEvent* event);

    // The type and the plan role. Setting either keeps the task in step with the sides' lists: it
    // leaves them on every side and joins those of its force's side.
    int32_t GetTaskType() const { return m_type; }
    void SetTaskType(int32_t type);
    int32_t GetPlanTaskType() const { return m_planTaskType; }
    void SetPlanTaskType(int32_t planTaskType);
    // Lists the task with its force's side when it has the marked plan role.
    void RegisterMarkedTask();
    int32_t GetTypeCopy() const { return m_typeCopy; }
    bool IsAttackType() const;
    bool IsDelayTask() const { return m_type == kTaskDelay; }
    bool IsMarkedPlanTask() const { return m_planTaskType == kMarkedPlanTaskType; }
    int32_t GetTaskClass() const { return m_taskClass; }
    // Classes 1 and 2: the working copies a mission plan makes of its tasks.
    bool IsPlanWorkingCopy() const { return m_taskClass == 1 || m_taskClass == 2; }
    void SetTaskClass(int32_t taskClass);

    // Plain settings.
    bool GetRebuildBridge() const { return m_rebuildBridge; }
    void SetRebuildBridge(bool rebuild);
    int32_t GetFormationType() const { return m_formationType; }
    void SetFormationType(int32_t type);
    // The footprint in whole metres: as the order gives it, else the formation's, else the
    // formation effects of the formation type (Vee for In-Situ, Unspecified and None) for the
    // group's personnel.
    int32_t GetFrontage() const;
    void SetFrontage(int32_t frontage);
    int32_t GetDepth() const;
    void SetDepth(int32_t depth);
    // A quarter of the order's frontage and depth.
    int32_t GetAreaRadius() const { return (m_frontage + m_depth) / 4; }
    // A quarter of the formation's frontage and depth, else of the formation effects' (Road
    // Column for Unspecified and None).
    int32_t GetFormationRadius() const;
    // Takes the formation settings from a parent task, or from the role the force holds in the
    // parent's formation.
    void SetFormationFrom(const ScenTask& parent, bool keepFormation, const ScenFormationSubGroup* role);
    // The footprint as the order gives it, 0 where the formation is to decide.
    int32_t GetStoredFrontage() const { return m_frontage; }
    int32_t GetStoredDepth() const { return m_depth; }
    CKepFloat GetFacing() const { return m_facing; }
    // The facing the force is to take against the threat to the task: the automatic facing.
    CKepFloat ComputeThreatFacing() { return ComputeFacing(); }
    void SetFacing(CKepFloat facing);
    bool GetAutoFacing() const { return m_autoFacing; }
    void SetAutoFacing(bool autoFacing);
    bool GetFullDepth() const { return m_fullDepth; }
    void SetFullDepth(bool fullDepth);
    CKepFloat GetAggression() const { return m_aggression; }
    void SetAggression(CKepFloat level);
    CKepFloat GetCasualtyLevel() const { return m_casualtyLevel; }
    void SetCasualtyLevel(CKepFloat level);
    CKepFloat GetSupplyLevel() const { return m_supplyLevel; }
    void SetSupplyLevel(CKepFloat level);
    int32_t GetMoveRate() const { return m_moveRate; }
    void SetMoveRate(int32_t rate);
    int32_t GetRouteType() const { return m_routeType; }
    void SetRouteType(int32_t type);
    int32_t GetRateOfFire() const { return m_rateOfFire; }
    void SetRateOfFire(int32_t rate);
    bool GetArtyDirectSupportOnly() const { return m_artyDirectSupportOnly; }
    void SetArtyDirectSupportOnly(bool only);
    CKepFloat GetPriority() const { return m_priority; }
    void SetPriority(CKepFloat priority);
    bool GetFireMissionActive() const { return m_fireMissionActive; }
    void SetFireMissionActive(bool active);
    KSDuration GetFireMissionTime() const { return m_fireMissionTime; }
    void SetFireMissionTime(const KSDuration& time);
    bool GetRebuildFormation() const { return m_rebuildFormation; }
    void SetRebuildFormation(bool rebuild);
    bool GetCasualtyReported() const { return m_casualtyReported; }
    void SetCasualtyReported(bool reported);
    int32_t GetStartStrength() const { return m_startStrength; }
    // A new starting strength also allows the casualty threshold to be reported again.
    void SetStartStrength(int32_t strength);
    int32_t GetGameTaskId() const { return m_gameTaskId; }
    // Not stored: changes no counter.
    void SetGameTaskId(int32_t id) { m_gameTaskId = id; }
    // The group becomes the force alone; null empties it.
    void SetAssignedForce(ScenRealForce* force);

    // The mission plans whose boss task this is, and the orders on their way that carry it.
    const CKepVector<CKepIDPtr<ScenMissionPlan>>& GetBossPlans() const { return m_bossPlans; }
    void AddBossPlan(ScenMissionPlan* plan);
    void RemoveBossPlan(ScenMissionPlan* plan);
    const CKepVector<CKepIDPtr<ScenReceiveOrdersEvent>>& GetReceiveOrdersEvents() const {
        return m_receiveOrdersEvents;
    }
    void AddReceiveOrdersEvent(ScenReceiveOrdersEvent* event);
    void RemoveReceiveOrdersEvent(ScenReceiveOrdersEvent* event);

    // Way points. Each point set is put on ground a foot force can enter.
    // The last way point; the null location without any.
    KSPoint<int32_t> GetLocation() const;
    // Where the task ends: for a Delay task where its delaying starts, else its location.
    KSPoint<int32_t> GetDestination() const;
    // For a Delay task the first point of its route, else its first way point; the null location
    // for other tasks.
    KSPoint<int32_t> GetDelayStartPoint() const;
    KSPoint<int32_t> GetFirstWayPoint() const;
    // The null location for an index outside the list.
    KSPoint<int32_t> GetPoint(int32_t index) const;
    const CKepVector<KSPoint<int32_t>>& GetPoints() const { return m_points; }
    int32_t GetPointCount() const { return static_cast<int32_t>(m_points.size()); }
    // Leaves the point as the only way point.
    void SetLocation(const KSPoint<int32_t>& point);
    void SetPoints(const CKepVector<KSPoint<int32_t>>& points);
    // An index outside the list changes nothing.
    void SetPointAt(const KSPoint<int32_t>& point, int32_t index);
    void AddPoint(const KSPoint<int32_t>& point);
    void RemovePointAt(int32_t index);
    // The form-up point and the two points of the plan scheduler.
    KSPoint<int32_t> GetFirstPoint() const { return m_formUpPoint; }
    KSPoint<int32_t> GetSecondPoint() const { return m_point2; }
    KSPoint<int32_t> GetThirdPoint() const { return m_point3; }
    void SetFirstPoint(const KSPoint<int32_t>& point);
    void SetSecondPoint(const KSPoint<int32_t>& point);
    void SetThirdPoint(const KSPoint<int32_t>& point);

    ScenRoute& GetRoute() const { return *m_route; }
    // Plans the route by the route type: Shortest straight where it can, the others weighing the
    // enemy's reach (Avoidance, Safest and any other type) and cover (Covered, Safest).
    void PlanRoute();
    void PlanRouteWith(CKepFloat avoidance, int32_t cover);
    // Builds a path from the task's force, or from any point through the points, with the
    // options of the route type weighted by the task's aggression; Shortest goes straight from
    // the approach point. False when a leg cannot be found.
    bool BuildRouteFromForce(KSRouteOutput& out, int32_t routeType, int32_t option);
    bool BuildRouteFromPoint(KSRouteOutput& out, int32_t routeType, int32_t option,
                             const KSPoint<int32_t>& start, std::span<const KSPoint<int32_t>> points);
    // Searches a route of the type for the task's move from where its force starts through its
    // points into out, leaving the task's own route alone; the variant is the search's option (1
    // the second search, when the first finds nothing). Whether a route with points was found.
    bool RouteQueryA(KSRouteOutput& out, int32_t routeType, int32_t variant) const;
    bool HasRoute() const;
    void ClearRoute();
    const CKepVector<KSPoint<int32_t>>& GetRoutePath() const;
    // The whole planned path, whatever the force's progress along it, in place of what the list held.
    void RouteFind(CKepVector<KSPoint<int32_t>>& points) const;
    const KSRouteOutput& GetRouteOutput(bool noRefresh);
    void CopyRoutePath(KSRouteOutput& out, bool noRefresh);
    void GetRoutePathBeyond(KSRouteOutput& out, int32_t metres);
    void GetRemainingRoutePoints(CKepVector<KSPoint<int32_t>>& out) const;
    // In metres of grid steps.
    int32_t GetRoutePathLength() const;
    int32_t GetRouteRemainingLength() const;
    void SetRouteLeaderIndex(const ScenTask& other, const KSPoint<int32_t>& point);
    void SetRoutePath(const KSRouteOutput& path);
    KSDuration GetRouteTravelTime(CKepFloat speed) const;
    KSDuration GetRouteDurationTo(int32_t index) const;
    bool RouteDivergesFrom(const KSRouteOutput& other, int32_t metres, CKepFloat threshold) const;
    // Whether the force stands exactly on the task's location.
    bool IsForceAtLocation() const;
    // Whether the force stands within a diagonal cell of the route's point it has got to.
    bool IsForceOnRouteStep() const;
    // How much a route should shun the enemy at the task's aggression: 3.0 for the most timid
    // down to 0.33 for the boldest, 1.0 more under an Attack or a Probe.
    CKepFloat GetAggressionRouteWeight() const;
    // Whether the group's losses reach the share of the starting strength the task accepts.
    bool HasReachedCasualtyLimit() const;
    // Works out the step of this minute; where the force gets.
    KSPoint<int32_t> GetRouteNextLocation();
    // The step last worked out, as it stands.
    KSPoint<int32_t> GetPendingStepEnd() const;
    CKepFloat GetRouteNextHeading() const;
    CKepFloat GetRouteNextSpeed() const;
    // Makes the step the force's progress; returns the task's change count.
    int32_t CommitRouteStep();
    // Where the force starts the task: where its previous task of the mission plan leaves it (the
    // null location when that one has no points), else where it stands.
    KSPoint<int32_t> GetStartPoint() const;
    // The task of the mission plan the force carries out last before this one; null for a plan's
    // own working copies.
    ScenTask* FindPreviousPlanTask(const ScenRealForce* force) const;
    // Whether the force, in good order, stands closer to the task's location than half its depth.
    bool IsForceNearLocation() const;
    // Whether the force can go on with the task this minute; when not, the reason: the route's
    // step result, 3 short of fuel, 6 a routing force that cannot flee or a retreating one whose
    // nerve fails before an enemy ahead. The crossing the move must pass comes back in crossing,
    // the fuel of the minute's move in needed.
    bool CheckExecutable(int32_t& reason, CKepPtr<ScenCrossingPoint>& crossing, CKepFloat& needed,
                         int32_t moveRate);

    // Questions of attack planning: the plan that carries out an Attack or a Probe (the task's own
    // for a plan's working copy, else its force's plan for it as first, failing that as second
    // task; null for other types), whether that plan holds an Attack or a Probe, and whether a
    // supporting task has done its part.
    ScenMissionPlan* FindAttackPlan() const;
    bool PlanHasAttackTask() const;
    // The mission plan the task leads: its own for a plan's working copy, else the plan of its
    // force's op plan that carries it out from above or, failing that, whose own copy it is.
    ScenMissionPlan* FindPlanLedBy() const;
    bool IsSupportTaskDone() const;

    // The chain of consecutive tasks through the previous and next links. Walks stop at a task
    // met before or after a hundred steps, so damaged links cannot trap them.
    bool IsInChain(const ScenTask* task) const;
    // Puts this task's chain after the end of the other's.
    void ChainAfter(ScenTask* task);
    // The Current and Future tasks of the chain, those before this one nearest first, then those
    // after it.
    void CollectChainTasks(std::vector<CKepPtr<ScenTask>>& tasks) const;
    // Joins the neighbours and clears the task's own links.
    void UnlinkFromChain();

    // A working copy of the other task, with a fresh order history. Its chain links, role, event,
    // boss plans, pending orders and game task stay.
    void CopyFrom(const ScenTask& other);
    // Aggression, losses, supply, move rate, rate of fire and the direct-support flag.
    void CopyLimitsFrom(const ScenTask& other);
    // The H-hour follows the other task's when that one lies after its start, held within this
    // task's window; otherwise it is this task's start. Start and end stay.
    void ShiftTimes(const ScenTask& other);

    // The subject force of the group; null without one.
    ScenRealForce* GetSubjectForce() const;
    ScenSide* GetSide() const;
    // Null without a group.
    ForceGroupValues* GetForceGroupValues(bool recompute) const;
    // The personnel of the task's group as last worked out; 0 without a group.
    int32_t GetPersonnel() const;
    // What the task's force faces, worked out at most once a game minute unless forced; made on
    // first use and never stored.
    ScenForceSituation& GetSituation(bool force);
    // The enemy-held ground the task concerns, gathered on the same rule; the cells as gathered
    // now unless gathered already this minute.
    TargetedSuperGridCache& GetTargetedSuperGrids(bool force);
    const std::vector<GridLoc>& GetTargetedSuperGridCells();

    // The facing the task's force should take against the enemy influence around it: the way it
    // goes, turned towards the strongest of the octants around (for a Move or an Assault only
    // those ahead and beside), drawn in proportion to their weights.
    CKepFloat ComputeFacing();
    // Towards the nearest cell held by the enemy around the point, else a random angle.
    CKepFloat GetDefaultFacing(const KSPoint<int32_t>& point) const;
    // Whether the task has a loadable task before or after it.
    bool IsChained() const;
    ScenVictoryCondition* FindVictoryCondition() const;
    bool IsObjectiveReached() const;

    // The angle of octant 0-7 (0 between north and north-west, turning clockwise with map y growing
    // southward): pi/8 - octant x pi/4, 20.12 radians.
    static CKepFloat GetSectorAngle(int32_t octant);

private:
    // The formation effects' footprint of a formation type for the group's personnel.
    void MeasureFormationFootprint(int32_t formationType, int32_t& frontage, int32_t& depth) const;
    int32_t ResolveFootprintSide(int32_t stated, bool depthSide) const;
    // The base bearing and origin cell of the automatic facing.
    CKepFloat ChooseFacingBase(const KSPoint<int32_t>& target, GridLoc& origin);
    // Calls the visitor with each task reached through the links, nearest first, until it answers
    // true; walks stop at a repeat or after a hundred steps.
    template <typename Visitor>
    void WalkChain(ScenTask* (ScenTask::*link)() const, Visitor visitor) const;
    // The last task reached through the links; this one without any.
    ScenTask* GetChainEnd(ScenTask* (ScenTask::*link)() const);
    // The nerve of a retreating force before the threats ahead of its step.
    bool LosesNerveBeforeThreats(const ScenRealForce& force) const;
    void DetachFromPlansAndForce(ScenRealForce& force);
    void DeleteObjectiveRecords();

    // Takes the task out of the attack, Delay and marked lists of every side, as far as its type
    // and plan role put it there; and files it in those of its force's side.
    void LeaveSideLists() const;
    void JoinSideLists();
    // Puts a way point on ground a foot force can enter.
    static void MoveToPassable(KSPoint<int32_t>& point);
    static KSDateTime Now();

    int32_t m_status = kTaskFuture;
    CKepIDPtr<ScenMissionPlan> m_missionPlan;
    KSDateTime m_startTime;
    KSDateTime m_endTime;
    KSDateTime m_hHour;
    CKepIDPtr<ScenTask> m_previousTask;
    CKepIDPtr<ScenTask> m_nextTask;
    int32_t m_changeLevel = kChangeOrder;
    KSDateTime m_changeTime = KSDateTime::FromMinutes(0);
    int32_t m_changeRevision = 0;
    CKepIDPtr<ScenRealForce> m_assigner;
    CKepIDPtr<ScenForceGroup> m_forceGroup;
    int32_t m_type = kTaskMove;
    int32_t m_planTaskType = kNoPlanTaskType;
    // Set from the type by older files; nothing reads it.
    int32_t m_typeCopy = 0;
    bool m_rebuildBridge = false;
    CKepVector<KSPoint<int32_t>> m_points;
    KSPoint<int32_t> m_formUpPoint = kNullLocation;
    KSPoint<int32_t> m_point2 = kNullLocation;
    KSPoint<int32_t> m_point3 = kNullLocation;
    CKepIDPtr<CKepPersistent> m_objective;
    std::unique_ptr<ScenRoute> m_route;
    CKepIDPtr<ScenForceFormation> m_formation;
    int32_t m_formationType = kFormationUnspecified;
    // 0 takes them from the formation.
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    CKepFloat m_facing;
    bool m_autoFacing = true;
    bool m_fullDepth = true;
    CKepIDPtr<ScenFormationSubGroup> m_roleInSuperFormation;
    bool m_followsSuperFormation = false;
    CKepFloat m_aggression;
    CKepFloat m_casualtyLevel;
    CKepFloat m_supplyLevel;
    int32_t m_moveRate = kMoveRateNormal;
    int32_t m_routeType = kRouteUnspecified;
    int32_t m_rateOfFire = kRateOfFireNormal;
    bool m_artyDirectSupportOnly = false;
    CKepIDPtr<ScenEvent> m_event;
    CKepFloat m_priority = ScenTaskPriority::kMedium;
    int32_t m_startStrength = 0;
    bool m_fireMissionActive = false;
    KSDuration m_fireMissionTime;
    bool m_rebuildFormation = false;
    int32_t m_taskClass = kClassOther;
    CKepVector<CKepIDPtr<ScenMissionPlan>> m_bossPlans;
    CKepVector<CKepIDPtr<ScenReceiveOrdersEvent>> m_receiveOrdersEvents;
    bool m_casualtyReported = false;
    int32_t m_gameTaskId = 0;
    std::unique_ptr<ScenForceSituation> m_situationCache;
    std::unique_ptr<TargetedSuperGridCache> m_superGridCache;

    template <class Cache>
    Cache& Refresh(std::unique_ptr<Cache>& cache, bool force);
};

inline bool IsAttackOrProbe(const ScenTask& task) {
    return IsAttackOrProbe(task.GetTaskType());
}

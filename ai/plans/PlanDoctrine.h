#pragma once

#include "ai/planning/FormationWeights.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/TaskType.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

class EstabForce;
class ForceGroupValues;
class ScenIntelEnemyForce;
class KSRouteOutput;
class ScenForceGroup;
class ScenForceSituation;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;
class TargetedSuperGridCache;
struct SlipRecord;
struct SupportUnitEntry;
using SlipRecords = std::vector<SlipRecord>;

// The five formation criteria in order: direction value, base value, direction-class multiplier,
// frontage per head, depth per head.
inline constexpr int32_t kFormationCriteria = 5;
using CriterionValues = std::array<CKepFloat, kFormationCriteria>;

// A part of a formation that reaches the objective by a route of its own.
struct RouteGroup {
    int32_t word = 0;
    CPtr<ScenForceGroup> group;
};
using RouteGroupList = std::vector<RouteGroup>;

// One candidate of a formation choice: its deviations from the targets and their mean.
struct FormationOption {
    int32_t formationType = 0;
    CriterionValues deviations{};
    CKepFloat score{};
    uint8_t flag = 0;
};

// The rules by which a formation headquarters' task is split into sub-tasks for its sub-units, its
// formation chosen and its phases timed, one stateless object per kind of task. The scheduler and
// the task doctrines call the doctrine of the task type whenever a mission is planned, re-timed
// or given a formation.
class PlanDoctrine {
public:
    // What a mission task's own type stands for where a type is asked.
    static constexpr int32_t kMissionTaskType = 26;

    PlanDoctrine() = default;
    virtual ~PlanDoctrine() = default;
    PlanDoctrine(const PlanDoctrine&) = delete;
    PlanDoctrine& operator=(const PlanDoctrine&) = delete;

    // The doctrine of a task type; null for a type without one.
    static const PlanDoctrine* ForTaskType(int32_t taskType);
    // The doctrine a unit template names by its plan-doctrine column: as by task type, but 6 and
    // 14 give the delay doctrine and 13 and 21-24 the defence.
    static const PlanDoctrine* ForTaskTypeAlt(int32_t doctrineType);
    // The doctrine the template's capability for the task type names (by task type alone without
    // a template).
    static const PlanDoctrine* ForEstabTaskType(int32_t taskType, const EstabForce* estab);
    // The doctrine of the task's subject force for the task's type.
    static const PlanDoctrine* ForTask(const ScenTask& task);

    // The formation in which the task's force is to move and deploy. The multipliers scale the
    // five criteria targets where they are positive; a heading, when given, replaces the task's
    // automatic facing (which may draw).
    virtual int32_t ChooseFormation(ScenTask& task, ScenForceSituation* situation, int32_t currentFormation,
                                    const CriterionValues& multipliers,
                                    std::optional<CKepFloat> heading = std::nullopt) const;
    // The five criteria targets of the doctrine.
    virtual void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const;
    // Equal shares of the base value over the seven keys of the record's first table.
    virtual void InitProportions(FormationWeights& weights, int32_t unused, CKepFloat divisor) const;
    // The entry of planning: 0 when the plan was made or deferred, else the reason it failed.
    virtual int32_t CheckTiming(ScenMissionPlan& plan) const;
    // Builds and starts the plan's sub-tasks: 0, or the reason no plan could be made.
    virtual int32_t MakePlan(ScenMissionPlan& plan) const = 0;
    // Turns the force on a known enemy that threatens its route, with the share of the force that
    // the factor gives (1.0: the units within reach, the rest keeping the mission), against the
    // threat cells given or the task's own: 0 when the attack was started, else the reason none
    // was; fire and air strikes may still be called on the threats.
    int32_t PlanMissionFromSituation(ScenMissionPlan& plan, ScenTask& task, KSRouteOutput& route,
                                     SlipRecords& timing, bool flagA, bool flagB,
                                     TargetedSuperGridCache* threats, CKepFloat factor) const;
    // Plans the mission anew against the enemy met on the way, when the force can assault and is
    // not bunkering down: 0 when an attack was started, else the reason not.
    int32_t ReplanMission(ScenMissionPlan& plan, ScenTask& task, KSRouteOutput& route, SlipRecords& timing,
                          bool flagA, bool flagB) const;
    // Gives the force's fire units fire missions and asks for the side's air strikes against the
    // known enemies of the threat cells, in their order, while units or strikes are left; each unit
    // takes one target. True when fire units are left over.
    static bool RequestFireSupport(ScenMissionPlan& plan, const TargetedSuperGridCache& threats,
                                   std::vector<SupportUnitEntry>& fireUnits, int32_t strikesAvailable);
    // The same with the fire units of the plan's core group and the side's strikes, when there are
    // threat cells and any unit or strike to call on.
    static void RequestFireSupportForPlan(ScenMissionPlan& plan, const TargetedSuperGridCache& threats);
    // The enemy to turn on among the known enemies: the one with the most men (the first of equals),
    // none when an attack of the side is already near any of them.
    static ScenIntelEnemyForce* ChooseTarget(const std::vector<ScenIntelEnemyForce*>& enemies);
    // The formation with those direct sub-units of the core group that can reach the point in time:
    // nearer to it than the formation by its spread (at least 2 km), a support unit by its range
    // too.
    static void GatherUnitsInReach(const ScenMissionPlan& plan, const KSPoint<int32_t>& point,
                                   ScenForceGroup& result);
    // One task of the type (the mission task's own for kMissionTaskType) for the whole force.
    virtual ScenTask* MakeWholeForceTask(ScenMissionPlan& plan, int32_t taskType) const;
    // How far apart in metres the core group's parts stand in the formation: at least 450.
    virtual int32_t GetFormationSpacing(const ScenMissionPlan& plan, int32_t formationType) const;
    // The time the task's move to its objective takes; the groups' values default to the task's,
    // the task timed from to the plan's mission task.
    virtual KSDuration GetPhaseDurationA(const ScenTask& task, const ScenMissionPlan* plan, bool flag,
                                         int32_t routeOption, ForceGroupValues* groupValues,
                                         const ScenTask* fromTask) const;
    // The time the whole task takes; the scheduler reads 0 as an hour.
    virtual KSDuration GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan* plan, bool flag,
                                         int32_t routeOption, ForceGroupValues* groupValues, CKepFloat factor,
                                         const ScenTask* fromTask) const;
    // The elapsed time that so many minutes of work begun at the start take at the rate outside
    // clear daylight (and in it too unless skipped); the work's last minute goes to the end.
    virtual KSDuration GetWeatherDelay(int32_t work, const KSDateTime& start, KSDateTime& end, CKepFloat rate,
                                       bool skipClearDaylight) const;

    // The five deviations of the option's formation from the targets, and their mean.
    void ScoreFormation(const ScenTask& task, FormationOption& option, CKepFloat heading,
                        const CriterionValues& weights) const;
    // The formation the task's force takes against a threat from a direction class 0-3: the
    // candidates sorted by how well they face it and a draw for the commander.
    int32_t ChooseFormationByDirection(const ScenTask& task, int32_t directionClass,
                                       bool useSecondMask) const;

    // A Defend task for the whole force (the given one, else a new one where the force stands or at
    // the point), started now: 0 or the scheduler's reason.
    int32_t StartDefendTask(ScenMissionPlan& plan, ScenTask* task, const KSPoint<int32_t>& point,
                            KSDuration duration) const;
    // A Move task for the whole force along the mission's points, started now.
    int32_t StartMoveTask(ScenMissionPlan& plan) const;
    // A task of the type for the group to the point, started now and ending at the end.
    int32_t StartGroupTask(ScenMissionPlan& plan, int32_t taskType, const KSPoint<int32_t>& point,
                           const KSDateTime& end, bool maximumRate, const KSRouteOutput& route,
                           const ScenForceGroup& group) const;
    // A task like the objective for the group, kept in the plan's second list.
    void AddSecondaryTask(ScenMissionPlan& plan, const ScenForceGroup& group) const;
    // Whether the task's subject force finds a direct path from the point along the task's points;
    // the path found goes to the route when one is given.
    static bool CanBuildDirectPath(const ScenTask& task, int32_t option, const KSPoint<int32_t>& point,
                                   KSRouteOutput* path = nullptr);
    // The chance of success a force ratio gives.
    static CKepFloat RatioToChance(CKepFloat ratio);
    // Splits off the sub-units of the task's group that should reach the objective by routes of
    // their own, each a route group appended to the list, and merges groups that lie close by road;
    // true when any was split off. The main route defaults to the task's own.
    bool PlanRoute(ScenMissionPlan& plan, ScenTask& task, const ForceGroupValues& groupValues,
                   RouteGroupList& routeGroups, const KSRouteOutput* mainRoute) const;
    // One task for each route group, of the type (the default for kMissionTaskType), placed and timed
    // as the reference task, ending at the end when set; nothing is started.
    void MakeRouteGroupTasks(ScenMissionPlan& plan, const RouteGroupList& routeGroups, int32_t taskType,
                             const KSDateTime& end, ScenTask* parentTask) const;
    // Whether the point overlooks the route within the distance along it, tested about one grid
    // cell apart: one draw per point tested, up to the first seen.
    static bool IsRouteVisibleFrom(const KSPoint<int32_t>& point, const KSRouteOutput& route,
                                   int32_t distance);

    // The scenario's clock; the null time without a scenario.
    static KSDateTime GetNow();
    // The direction class 0-3 of a heading: 0 ahead, 1 and 2 the flanks, 3 behind.
    static int32_t GetDirectionClass(CKepFloat heading);
    // Minutes that so much work takes at a rate.
    static int32_t WeatherWorkTime(int32_t work, CKepFloat rate);
    // The mean length in metres of one route step on the map's terrain cells; 0 without a map.
    static int32_t GetRouteStep();

    // Whether a force at the point is there for a task at the location: within about half a grid
    // cell's diagonal, or within the arrival tolerance of the head count where no enemy is known.
    static bool IsAtTaskLocation(const ScenRealForce& force, const KSPoint<int32_t>& location,
                                 int32_t personnel);

protected:
    // What a doctrine answers when it cannot plan at all.
    static constexpr int32_t kNoPlan = 4;

    // A situational attack in the making: what it is asked with, the threat cells nearest the
    // force first, the time it may take, and the engagement chosen.
    struct Engagement;
    // Whether the staff gives the engagement up for the time left or the weather: 4 when the
    // scenario ends too soon, 18 when the weather makes it hold back, else nothing (one draw unless
    // the work fits as it is, none when far too little of it fits).
    std::optional<int32_t> WeighTimeAndWeather(const Engagement& engagement, bool boundByHHour) const;
    // Chooses the engagement and starts the attack on it: 0, or why not.
    int32_t BuildMissionTasks(Engagement& engagement) const;
    // The first threat that the force dares and may attack, along the threat cells: 0 with its
    // point and the attackers, else 14 no enemy, 16 too weak or every target refused, 20 no units
    // within reach, 17 otherwise.
    static int32_t ChooseEngagement(Engagement& engagement);
    // Shares the core group's sub-units between the mission task and the secondary task by their
    // priorities.
    static void SplitForceBetweenTasks(ScenMissionPlan& plan, ScenTask& secondary);

    using ProportionShares = std::array<CKepFloat, kFormationKeyCount>;
    // The shares as the proportions of keys 0-6 in order.
    static void SetProportions(FormationWeights& weights, const ProportionShares& shares);
    // The share times the factor, held to 1.0; RaisedShare by 1.15.
    static CKepFloat ScaledShare(CKepFloat share, CKepFloat factor);
    static CKepFloat RaisedShare(CKepFloat share);
    // The duration of a task's move or work with, for a formation, its group's preparation added;
    // nothing is added to no time at all.
    static KSDuration WithPreparation(const ScenTask& task, const ForceGroupValues* values,
                                      KSDuration duration, CKepFloat factor);

    // The head count of the plan's core group.
    static int32_t GetCorePersonnel(const ScenMissionPlan& plan);
    // The whole force first moves to the mission's location, the mission task given up as the
    // plan's current task: the start's answer.
    int32_t MoveFirst(ScenMissionPlan& plan) const;
    // The one object of a doctrine class, made on first use and deleted at exit.
    template <class Doctrine>
    static const Doctrine* Singleton() {
        static Doctrine* instance = [] {
            auto* made = new (std::nothrow) Doctrine;
            if (made)
                std::atexit([] { delete instance; });
            return made;
        }();
        return instance;
    }

    // Answers a doctrine's code having given up the plan's mission as its current task, when it was
    // that as planning began.
    class MissionRelease {
    public:
        explicit MissionRelease(ScenMissionPlan& plan);
        int32_t operator()(int32_t code) const;

    private:
        ScenMissionPlan* m_plan;
        bool m_wasCurrent;
    };
    // The mission's route, copied into the route, when it starts at the point.
    static bool CopyMissionRouteFrom(const ScenTask& mission, const KSPoint<int32_t>& point,
                                     KSRouteOutput& route);

    // A task of the type for the force under the plan with the group, starting a minute from now.
    static ScenTask* CreatePlanTask(ScenMissionPlan& plan, ScenRealForce& force, int32_t taskType,
                                    int32_t taskClass, const ScenForceGroup& group);
    // A sub-task of the type for the plan's core group set up as the objective task: at the mission's
    // location, from a minute from now to the objective's end, with its limits, priority and
    // formation (where the force stands without mission); null without force, objective or core
    // group.
    static ScenTask* CreateStandardTask(ScenMissionPlan& plan, int32_t taskType);
    // Starts the task through the force's scheduler.
    static int32_t StartPlanTask(ScenMissionPlan& plan, ScenTask& task);
    // One task of the type for the whole force where the mission is, the mission task given up as
    // the plan's current task: never fails.
    int32_t PlanInPlace(ScenMissionPlan& plan, int32_t taskType) const;
    // Targets of a formation that stays: the given direction and class targets, no base target, and
    // the frontage and depth per head of the formation type for the task's group.
    static void SetFootprintWeights(const ScenTask& task, CriterionValues& weights, CKepFloat direction,
                                    CKepFloat directionClass, int32_t formationType);
    // When a force plans to stay where its task is: a task given as a route always starts with the
    // move; a static force may stay wherever it stands.
    struct StayRule {
        bool routeMovesFirst = false;
        bool staticStays = false;
    };
    // The whole force takes the mission's own task in place when it is there by the rule, else it
    // first moves there.
    int32_t StayOrMoveFirst(ScenMissionPlan& plan, StayRule rule) const;
    // The targets of the fire-support doctrines: the Vee's footprint, direction 0.75, class 1.0.
    static void SetFireSupportWeights(const ScenTask& task, CriterionValues& weights);
    // The rule the plan's mission task is carried out by until a doctrine plans the kind's phases:
    // the task is the plan's one phase.
    static int32_t MakeSinglePhasePlan(ScenMissionPlan& plan);

private:
    // The doctrine of each task type, looked up by every ForTaskType. A test fixture puts doctrines
    // of its own in it for as long as it lives.
    using DoctrineTable = std::array<const PlanDoctrine*, kTaskTypeCount>;
    static DoctrineTable& Doctrines();
    friend class ScopedTimingAnswer;
};

// Sort predicates: whether a lies strictly nearer to the reference than b.
struct CellNearerOrder {
    KSPoint<int32_t> reference;
    bool operator()(const KSPoint<int32_t>& a, const KSPoint<int32_t>& b) const;
};
struct ForceNearerOrder {
    KSPoint<int32_t> reference;
    bool operator()(const ScenRealForce* a, const ScenRealForce* b) const;
};

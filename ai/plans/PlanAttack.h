#pragma once

#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/route/KSRouteInput.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <vector>

struct AttackTimetable;
class TaskAllocation;

// The doctrine of the two attacking task types, Probe and Attack: the attack planners are its
// operations.
class PlanAttack : public PlanDoctrine {
public:
    // The tasks of an attack being planned, and the forces that lead its assaults.
    using TaskVector = std::vector<CKepPtr<ScenTask>>;
    using ForceVector = std::vector<CKepPtr<ScenRealForce>>;
    // The roles the attack planners give the tasks they make.
    enum PlanTaskType : int32_t {
        kApproachTask = 1,
        kFormUpTask = 2,
        kAssaultTask = 3,
        kReorgTask = 4,
        kFireBaseTask = 5,
        kMoveToFireBaseTask = 6,
        kAxisAttackTask = 8,
        kSupportingAttackTask = 10,
    };
    // Why an attack could not be planned, beside not enough time and no route.
    static constexpr int32_t kOptionFailure = 6;
    static constexpr int32_t kCrossesFriendlyAttack = 19;

    static const PlanAttack* Instance() { return Singleton<PlanAttack>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;
    // The plan's defence where the HQ already is or has no time left, the follow-on of a
    // superior's attack, the full attack, or the last-minute attack at the battle's end.
    int32_t PlanAttackOnObjective(ScenMissionPlan& plan) const;
    int32_t PlanFollowOnAttack(ScenMissionPlan& plan) const;
    int32_t PlanFinalAttack(ScenMissionPlan& plan) const;
    // Turns the attack of a plan whose objective is held into its defence: the objective's Defend
    // task becomes the mission, and the whole force defends.
    void ConvertToDefence(ScenMissionPlan& plan) const;

    // Whether the HQ stands on an objective that its superior's secure mission already holds.
    bool IsObjectiveHeld(const ScenMissionPlan& plan) const;
    // The plan's task with an attack role that ends last; null when none has a role.
    ScenTask* ChainTasksAndFindLast(const ScenMissionPlan& plan) const;
    // Adds to the group the plan's sub-units that can give fire support, when the staff would use
    // them for it.
    void SelectFireSupportGroup(const ScenMissionPlan& plan, ScenForceGroup& group) const;
    // Where the attacking group of the mission stands: amid its manoeuvre headquarters on the map, or
    // where its HQ stands when it has none.
    static KSPoint<int32_t> GetAttackingGroupPosition(const ScenTask& mission, const ScenRealForce& hq);
    // The forming-up point the mission names, or none when it lies beyond the objective as seen from
    // where the attacking group stands: a superior chose it from where it stood, and a group that
    // stands elsewhere would be sent past the objective, into the enemy's depth, to form up there.
    static KSPoint<int32_t> GetGivenFormingUpPoint(const ScenTask& mission, const ScenRealForce& hq);
    // An axis bent round the objective may find ground quiet enough to form up on only past it,
    // among the enemy's depth, and an assault from there strikes from the enemy's side: such an
    // option is rejected when another that forms up short of the objective survives, and stands
    // only where none does.
    static void SetAsideOptionsBeyond(std::vector<AttackOption>& options, const KSPoint<int32_t>& from,
                                      const KSPoint<int32_t>& objective);
    // The fire base a fifth beyond the forming-up point, seen from the objective.
    static KSPoint<int32_t> GetFireBeyondFormingUp(const KSPoint<int32_t>& objective,
                                                   const KSPoint<int32_t>& formingUp);

    // The manoeuvre with sub-units on the map: the reserve, the assault tasks and their supporting
    // attack, shared out over one or two attack options, laid out and timed. The fire base may
    // be given up (null) when nobody mans it.
    int32_t PlanMultiAxisAttack(ScenMissionPlan& plan, TaskVector& tasks, ScenForceGroup& manoeuvre,
                                ScenTask*& reorg, ScenTask*& fireBase, const ForceVector& forces,
                                bool& inPlace, const ScenForceGroup& fire) const;
    // How many assaults the forces mount, and how many stay back.
    struct AssaultCount {
        int32_t reserve = 0;
        int32_t assaults = 0;
    };
    // The fire base's weight decides the reserve's share, halved where the forming-up point is
    // given; one draw with more than two forces when the reserve has a fraction.
    static AssaultCount CountAssaults(CKepFloat fireBaseWeight, int32_t forces, bool halved);
    // Whether the staff compares attack options rather than going in at once: one draw unless the
    // mission has an H-hour window.
    bool ShouldConsiderOptions(ScenMissionPlan& plan, const ForceVector& forces) const;
    // The first assault task becomes a Probe at the point with a third of the weight; the others
    // share the rest.
    static ScenTask* MakeSupportingAttack(const TaskVector& tasks, const ScenTask* fireBase, CKepFloat weight,
                                          int32_t assaults, const KSPoint<int32_t>& point);
    void DistributeTasksToOptions(ScenMissionPlan& plan, std::vector<AttackOption>& options,
                                  const TaskVector& tasks, const ScenTask* fireBase,
                                  const ScenTask* supporting) const;
    void LayOutOptionTasks(ScenMissionPlan& plan, AttackOption& primary, AttackOption* secondary) const;
    // One draw unless more than two tasks or overwhelming odds rule it out.
    bool ChooseAttackInDepth(ScenMissionPlan& plan, int32_t count) const;
    // The H-hour of the chosen options and the reorganisation after them: 0, or 4 when the assault
    // cannot end before the reorganisation must.
    int32_t TimeChosenOptions(ScenMissionPlan& plan, const AttackOption& primary,
                              const AttackOption* secondary, ScenTask* reorg, ScenTask* supporting) const;

    // The manoeuvre without sub-units on the map: the HQ forms up and assaults itself.
    int32_t PlanSingleBodyAttack(ScenMissionPlan& plan, TaskVector& tasks, ScenForceGroup& manoeuvre,
                                 ScenTask*& reorg, ScenTask*& fireBase, bool& inPlace,
                                 const ScenForceGroup& fire) const;
    // Finds the time the assault fell short by, from the objective's margin or the superiors'
    // plans, and plans the assault again: whether that succeeded.
    bool RetryWithMoreTime(ScenMissionPlan& plan, CKepPtr<ScenTask>& assault, ScenTask* reorg,
                           AttackOption& option, bool& inPlace, bool& dropReorg) const;

    // The attack options and the assault. The share is the part of the force the estimates take as
    // committed (0.67); the earliest start is a minute from now, the latest end the last minute by
    // which the assault must be over.

    // Three axes of advance from the HQ to the objective, each with its forming-up point and timed
    // phases, rejected with a reason where they cannot be carried out: 0 when one survives, else
    // the dominant reason (4, 5, 19, 6).
    int32_t GenerateAttackOptions(const ScenMissionPlan& plan, std::vector<AttackOption>& options,
                                  int32_t assaultDistance, const KSDateTime& earliestStart,
                                  const KSDateTime& latestEnd, CKepFloat share) const;
    // What every option of one call shares: the HQ, the objective, the group's measures, the times.
    struct OptionSetting;
    // One option along its axis, leaving circles for the next when it is not the last.
    void GenerateOption(const OptionSetting& setting, AttackOption& option,
                        std::vector<KSRouteCircle>& circles, bool leavesCircles) const;
    // Where every surviving option forms up beyond the objective, adds the direct axis when it forms
    // up short of it.
    void AddDirectOptionWhereAllFormUpBeyond(const OptionSetting& setting,
                                             std::vector<AttackOption>& options) const;
    // The circles an option leaves for the next: around its forming-up point and part-way along its
    // axis.
    static void LeaveOptionCircles(const OptionSetting& setting, const AttackOption& option,
                                   std::vector<KSRouteCircle>& circles);
    // The option's axis route from the HQ to the objective by the option's route kind.
    void RequestOptionRoute(const ScenRealForce& hq, const KSPoint<int32_t>& objective, AttackOption& option,
                            const ForceGroupValues& values, CKepFloat share,
                            const std::vector<KSRouteCircle>& circles) const;
    // The forming-up point on the axis route, sought back from the objective to the first point
    // where the threat to a force forming up is tolerable, and the threat there. The search goes no
    // farther back than the farthest distance from the objective, where the attacking group stands:
    // an attack never forms up behind its own units.
    void PlaceFormingUpPoint(const ScenRealForce& hq, AttackOption& option, const ForceGroupValues& values,
                             int32_t units, CKepFloat tolerance, int32_t radius, KSDuration formUpDuration,
                             int32_t assaultDistance, int32_t depthPoints, int32_t farthest) const;
    // The assault and approach routes of the option split at its forming-up point, their threats,
    // durations and start times counted back from the assault.
    void TimeOptionPhases(const ScenMissionPlan& plan, const ScenRealForce& hq, AttackOption& option,
                          const KSDateTime& latestEnd, const ForceGroupValues& values,
                          CKepFloat factor) const;
    // How far in metres from the objective the assault begins.
    int32_t GetAssaultDistance(const ScenRealForce& hq, const KSPoint<int32_t>& objective,
                               const ForceGroupValues& values) const;

    // Scores every option not rejected for safety, speed and surprise.
    void ScoreOptions(const ScenMissionPlan& plan, std::vector<AttackOption>& options,
                      const ForceGroupValues& values) const;
    // One option's score; the units are what its exposure is measured against, the shortest and
    // longest the total durations of the surviving options.
    void ScoreOption(const ScenMissionPlan& plan, AttackOption& option, int32_t units, KSDuration shortest,
                     KSDuration longest) const;

    // The HQ's Assault task (made in the empty slot), timed up to the reorganisation, and the
    // attack option it follows: 0 when planned, else the reason. The flags tell that the assault
    // starts where the HQ stands and that the reorganisation is to be dropped.
    int32_t PlanAssault(ScenMissionPlan& plan, CKepPtr<ScenTask>& assaultTask, ScenTask* reorgTask,
                        AttackOption& option, bool& inPlace, bool& dropReorg) const;
    // The option from the forming-up point the mission task names: 0 or the reason it fails.
    int32_t PlanAssaultFromGivenPoint(const ScenMissionPlan& plan, AttackOption& option,
                                      const KSDateTime& earliestStart, const KSDateTime& latestEnd,
                                      CKepFloat share) const;
    // The option of an HQ already within assault distance: 0, or 5 without an assault route.
    int32_t PlanAssaultInPlace(const ScenMissionPlan& plan, AttackOption& option,
                               const KSDateTime& earliestStart, const KSDateTime& latestEnd,
                               CKepFloat share) const;
    // The approach to the option's forming-up point: whether it fits the time (else the option is
    // rejected with the reason).
    bool PlanApproachRoute(const ScenMissionPlan& plan, AttackOption& option, const KSDateTime& earliestStart,
                           const KSDateTime& latestEnd, CKepFloat share) const;
    // How the phases of a single-axis attack were fitted into the time before the H-hour or the
    // mission's end.
    enum class PhaseFit : uint8_t {
        kReorgKept,
        // The reorganisation had no time left: the caller deletes its task.
        kReorgDropped,
        // Even at their shortest the phases overrun the H-hour or the mission's end.
        kNoFit,
    };

    // Times the approach (optional), form-up, assault and reorganisation (optional) of the adopted
    // option together and writes the times into the tasks and the mission task's end.
    PhaseFit ScheduleAttackPhases(ScenMissionPlan& plan, ScenTask& formUpTask, ScenTask& assaultTask,
                                  ScenTask* reorgTask, const AttackOption& option,
                                  ScenTask* approachTask) const;
    // The assault at the H-hour, the earlier phases fitted before it: true when the reorganisation
    // was dropped.
    bool ScheduleFromHHour(AttackTimetable& timetable, ScenTask* approachTask, ScenTask* reorgTask) const;
    // The phases laid forward from now: true when the reorganisation was dropped.
    bool ScheduleFromNow(AttackTimetable& timetable, ScenTask* approachTask, ScenTask* reorgTask) const;
    // Takes the shortage out of the form-up, then the approach (ordered at Max rate).
    void ShortenBeforeHHour(AttackTimetable& timetable, ScenTask* approachTask, KSDuration shortage) const;
    // Takes the shortage out of the reorganisation, the form-up, the approach (ordered at Max rate)
    // and the assault in turn: true when the reorganisation was used up.
    bool ShortenPhases(AttackTimetable& timetable, ScenTask* approachTask, ScenTask* reorgTask,
                       KSDuration shortage) const;
    // Writes the timetable into the tasks, and its deadline into the mission task's end.
    void ApplyTimetable(const AttackTimetable& timetable, ScenTask* approachTask, ScenTask& formUpTask,
                        ScenTask& assaultTask, ScenTask* reorgTask, ScenTask& missionTask) const;

    // The reorganisation on the objective after the assault, for the HQ; null when it cannot be
    // made.
    ScenTask* CreateReorgTask(ScenMissionPlan& plan) const;
    // The least time an attack needs: the reorganisation estimate of the mission task and a quarter
    // of an hour.
    KSDuration EstimateMinimumTime(const ScenMissionPlan& plan) const;
    // The fire base the HQ and the forces outside the assault hold; null when it cannot be made.
    ScenTask* CreateFireBaseTask(ScenMissionPlan& plan, bool nearObjective) const;
    // Where the fire base stands: within reach of the objective but not too close, where the HQ
    // stands when it can; the null point when none was found.
    KSPoint<int32_t> PlaceFireBase(const ScenMissionPlan& plan, ScenForceGroup& manoeuvreGroup) const;
    // The fire base's point: where the HQ stands on a held objective, beyond a given forming-up
    // point, else as placed, drawn in within the HQ's reach when it holds it without guns.
    KSPoint<int32_t> ChooseFireBasePoint(const ScenMissionPlan& plan, ScenForceGroup& fire, bool held) const;
    // Times and places the fire base, with the HQ's move there when it must move.
    void ScheduleFireBase(ScenMissionPlan& plan, ScenTask& fireBaseTask, ScenTask* reorgTask,
                          bool holdInPlace) const;
    // The move of the fire base's force to the fire base; null when it cannot be made.
    ScenTask* CreateMoveToFireBaseTask(ScenMissionPlan& plan, ScenTask& fireBaseTask) const;
    // The form-up at the option's forming-up point; null when it cannot be made.
    ScenTask* CreateFormUpTask(ScenMissionPlan& plan, const AttackOption& option) const;
    // The approach march along the option's approach route; null when it cannot be made.
    ScenTask* CreateApproachTask(ScenMissionPlan& plan, const AttackOption& option) const;
    // The attack task (Probe or Attack) of one axis for the force; null when it cannot be made.
    ScenTask* CreateAxisAttackTask(ScenMissionPlan& plan, ScenRealForce& force, int32_t taskType) const;
    void SetAssaultFacing(ScenTask& assaultTask, ScenTask& formUpTask) const;
    void SetFormUpFacing(ScenTask& formUpTask, ScenTask& assaultTask, bool inPlace) const;
    // The approach's group, facing and route groups from the assault.
    void PlanApproachMove(ScenTask& approachTask, ScenTask& assaultTask) const;
    // Tasks without an attack role end with the mission.
    void AlignMainTaskEnds(ScenMissionPlan& plan) const;

    // A known enemy force beside the objective worth a supporting attack; the null point when there
    // is none or the odds refuse it. Up to three draws.
    KSPoint<int32_t> PlaceSupportPosition(const ScenMissionPlan& plan) const;
    // Shares the sub-units of the group out over the tasks by their priorities; a task that gets
    // none is left with an empty force group.
    void AllocateAttackForces(ScenMissionPlan& plan, const std::vector<CKepPtr<ScenTask>>& tasks,
                              ScenForceGroup& group, bool multiAxis) const;

    // Spreads the option's assault tasks, strongest first, one behind the other along the axis:
    // the phases grow by the time the extra depth costs and the H-hour moves earlier.
    void LayOutInDepth(const ScenMissionPlan& plan, AttackOption& option) const;
    // Spreads the option's assault tasks in pairs left and right of the axis, later pairs behind
    // the first: only the approach grows.
    void LayOutLineAbreast(const ScenMissionPlan& plan, AttackOption& option) const;
    // The allocation records of the tasks under the whole group's record, their groups emptied:
    // each weighed by its priority, and whether it must meet the enemy or supports by fire.
    void DescribeAttackTasks(const ScenMissionPlan& plan, const std::vector<CKepPtr<ScenTask>>& tasks,
                             const TaskAllocation& whole, bool multiAxis,
                             std::vector<TaskAllocation>& records) const;

private:
    // The last-minute attack's tasks run from a minute from now to the objective's end; its
    // assault from after the reorganisation.
    struct FinalTaskTimes {
        KSDateTime start;
        KSDateTime end;
    };

    // The head count of the task's group, which the arrival tolerance takes.
    static int32_t GetUnits(const ScenTask& task);
    // Mans, times and places the fire base; with sub-units assaulting, the reorganisation becomes
    // the fire base's defence in place; the headquarters alone follows its sub-units to its fire base.
    void FinishFireBase(ScenMissionPlan& plan, ScenTask* fireBase, ScenTask* reorg,
                        const ScenForceGroup& fire, bool holdInPlace, bool haveForces) const;
    // Starts the headquarters' move to its fire base so late that it arrives as its sub-units come
    // up to the objective: at the H-hour when they wait for one, else when the staff's estimate of
    // their orders and march brings them there.
    void FollowForcesToFireBase(ScenMissionPlan& plan, ScenTask& fireBase) const;
    // When the staff expects the mission's group, from where it stands, to have passed its orders
    // and marched up to the objective.
    KSDateTime EstimateArrivalAtObjective(const ScenMissionPlan& plan) const;
    void ChooseAssaultFormation(ScenMissionPlan& plan) const;
    // Where the headquarters holds to command an assault on the objective: the place,
    // unless that is farther from the objective than it commands over; then as far short of the
    // objective, on the straight line back to the place, on passable ground.
    static KSPoint<int32_t> HoldWithinReach(const ScenRealForce& hq, const KSPoint<int32_t>& objective,
                                            const KSPoint<int32_t>& place);
    ScenTask* AddFinalTask(ScenMissionPlan& plan, ScenRealForce& force, int32_t taskType,
                           const ScenForceGroup& group, const KSPoint<int32_t>& location,
                           const FinalTaskTimes& times) const;
    void HoldFireGroupWhereItStands(ScenMissionPlan& plan, const ScenForceGroup& fire,
                                    const FinalTaskTimes& times) const;
    void AddFinalAssault(ScenMissionPlan& plan, const ScenForceGroup& manoeuvre,
                         const FinalTaskTimes& times) const;
    static void SetFinalOrders(ScenTask& task, int32_t formationType, int32_t routeType);
    // The options as planned from where the HQ stands, or else generated, the rejected left out.
    int32_t PlanGeneratedOptions(ScenMissionPlan& plan, std::vector<AttackOption>& options, bool& inPlace,
                                 const KSDateTime& earliest, const KSDateTime& latest, CKepFloat share) const;
    static void LowerFireBaseWeight(const TaskVector& tasks, ScenTask& fireBase);
    // Tasks nobody was given leave the plan; the fire base stays while the fire group mans it.
    static void RemoveUnmannedTasks(ScenMissionPlan& plan, TaskVector& tasks, ScenTask*& fireBase,
                                    const ScenForceGroup& fire, ScenTask*& supporting);
};

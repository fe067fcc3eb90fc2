#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "scenario/forces/TaskType.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

class EstabForce;
class EstabWeapon;
class ForceGroupValues;
class KSRouteOutput;
class ScenDailyWeather;
class ScenIntelEnemyForce;
class ScenMissionPlan;
class ScenReassessTaskEvent;
class ScenRealForce;
class ScenTask;
struct SlipRecord;
struct SupportUnitEntry;

// Nearer the point first, by squared distance.
struct ThreatDistanceLess {
    bool operator()(const ScenIntelEnemyForce* a, const ScenIntelEnemyForce* b) const;
    KSPoint<int32_t> from;
};

// The rules by which a force carries out its own task: how it reacts under fire, what it does
// each time its task event comes due, when its objective counts as reached or held. One stateless
// object per doctrine class, made on first use and kept until the program ends.
class TaskDoctrine {
public:
    TaskDoctrine() = default;
    virtual ~TaskDoctrine() = default;
    TaskDoctrine(const TaskDoctrine&) = delete;
    TaskDoctrine& operator=(const TaskDoctrine&) = delete;

    // The force's reaction when it came under fire lately, by its steadiness: it stands, keeps
    // moving, falls back or breaks, and a caught routing force may surrender. The same for every
    // doctrine.
    virtual void Update(ScenTask& task) const;
    // A verdict (ReassessVerdict) on the force's current task, which may be none; 0 lets the
    // reassessment go on with its other checks.
    virtual int32_t Reassess(ScenTask* task) const;
    // Whether the task's force has reached what the task is about.
    virtual bool IsObjectiveReached(const ScenTask& task) const = 0;
    // Whether the side holds the objective the task stands for.
    virtual bool IsObjectiveHeld(const ScenTask& task) const;
    // The radius in metres around the task's objective.
    virtual int32_t GetSecondaryValue(const ScenTask& task) const;
    // What the force does when its task event comes due; it makes the task's next event.
    virtual void PerformAction(ScenTask& task) const = 0;

    // The doctrine that the template of the task's force names for the task's type; the doctrine
    // of the task's own type when the task has no force or template, or the template names a type
    // without doctrine; Defend when the task's own type has none either.
    static const TaskDoctrine& ForTask(const ScenTask& task);
    // The doctrine of a task type; null for types without one.
    static const TaskDoctrine* ForTaskType(int32_t taskType);
    // The same for a doctrine type named by a template, where the retired engineering types still
    // mean Defend.
    static const TaskDoctrine* ForTaskTypeAlt(int32_t doctrineType);
    // The doctrine the template names for the task type; null without template or doctrine.
    static const TaskDoctrine* ForEstabTaskType(int32_t taskType, const EstabForce* estab);

    // True when the task's force stands exactly on the task's location.
    static bool IsObjectiveReachedByTask(const ScenTask& task);
    // True in the very minute the task ends.
    static bool IsEndMinute(const ScenTask& task);
    // True when the task's force stands exactly on the task's location and its side's picture shows
    // no enemy in that cell.
    static bool IsLocationTakenByTask(const ScenTask& task);
    // True unless a sub-unit of the task's group, in good order, still carries out the share of the
    // task it was given: a mission plan of its own under the task whose objective it has not reached.
    static bool AreSubUnitsThrough(const ScenTask& task);

    // Whether a routing force caught by an enemy in contact gave up: 0 it surrendered whole, 1 it
    // was reformed, 2 it stays in the field (also when no enemy is in contact).
    static int32_t CheckOverrun(ScenTask& task);
    // The share of the force that surrenders when caught: all of a force without men or
    // equipment, otherwise a draw between bounds set by how static it is and how close the enemy
    // stands.
    static CKepFloat RollSurrenderFraction(const ScenRealForce& force);
    // A value between the bounds by one draw.
    static CKepFloat RandomBetween(CKepFloat low, CKepFloat high);
    // Whether a routing force under fire, whose flight leads towards the heaviest fire, was sent
    // to rout again.
    static bool CheckRerout(ScenTask& task);

    // The force's answer to the enemy it sees, once a task event: it fires, stands when hit or
    // before danger on its way, or holds and turns to an enemy in contact. True when it did one of
    // them, which ends the task's pass.
    static bool CheckSituation(ScenTask& task);
    // Whether the force halts before moving on to the point: by one draw, likelier the more the
    // enemy threatens it there beyond what the force's rating tolerates, never where the enemy has
    // no combat power.
    static bool IsPointTooDangerous(ScenTask& task, const KSPoint<int32_t>& point);
    // Whether the force (the group with values) reacts to fire, bombardment or air strikes: one
    // draw against twenty times its pressure, three quarters of it in an assault.
    static bool ReactsToFire(const ScenTask& task, const ForceGroupValues* values);
    static bool ReactsToBombardment(const ScenTask& task, const ForceGroupValues* values);
    static bool ReactsToAirStrike(const ScenTask& task, const ForceGroupValues* values);
    // Opens fire on a threat: at once on one in contact, otherwise on one drawn from those seen
    // lately, by how well the force reaches each and what each does. True when a fire event was
    // queued.
    static bool FireAtThreats(ScenTask& task, const std::vector<ScenIntelEnemyForce*>& threats);
    // How much the force wants to fire at all, 0.1 to 2.0: a quarter, more when halted, engaged or
    // fired on in the last minute, less on tasks that fire by plan or keep out of the fight.
    static CKepFloat GetFireWish(const ScenTask& task);
    // Turns the force's engaging sub-units onto the enemies in reach, nearest and most pressing
    // first, by re-tasking their on-call tasks as fire missions, and asks the side for up to the
    // given number of air strikes on them. Sub-units it tasks are marked allocated.
    static void EngageEnemies(ScenTask& task, std::vector<ScenIntelEnemyForce*>& enemies,
                              std::vector<SupportUnitEntry>& engaging, int32_t strikes, int32_t reach);
    // How much engaging the enemy matters to the force, 0 to 1.0: nearer within the reach, on an
    // attack more, an enemy that assaults more than one that falls back, digs in or is armoured,
    // raised or lowered by its believed strength.
    static CKepFloat GetEngagementPriority(const ScenTask& task, const ScenIntelEnemyForce& enemy,
                                           int32_t reach);

    // The force's look at its started task: what it does next and when it looks again.
    void ReassessTask(ScenReassessTaskEvent& event) const;
    // The force takes up the task's formation and holds the task's ground; elsewhere it forms a
    // column (unless it moves in Arrowhead) and marches there.
    void DefendInPlace(ScenTask& task) const;

    // Whether the task's force can fire now with direct fire on the enemy record, or without one on
    // the point; when not, the reason (FireCheckReason).
    bool CanFireAt(ScenTask& task, int32_t& reason, const ScenIntelEnemyForce* record,
                   const KSPoint<int32_t>& point) const;
    // Whether the weapon's fire of the kind (1 against armour, 2 against personnel) reaches beyond
    // the distance in metres with ammunition the force holds.
    static bool CheckWeaponReach(const ScenRealForce& force, const EstabWeapon& weapon, int32_t kind,
                                 int32_t distance);
    // Whether the task's force can bombard the task's location now; when not, the reason
    // (FireCheckReason).
    static bool CanBombard(ScenTask& task, int32_t& reason);

    // Starts the task's force along the task's route when it can go now, paying the move's supply;
    // otherwise it defends, has its task's target checked or waits, by the reason it cannot.
    void StartMove(ScenTask& task) const;
    // Sends the task's force into retreat or rout (status Retreating or Routing): a routing force
    // flees from where it stands; a retreating one falls back to the best ground within the radius
    // in metres (0: one grid cell), or rallies in place when there is none. Pending rallies are
    // called off, and the force's superior looks at its task sooner.
    void ReportRoutAndWithdraw(ScenTask& task, int32_t status, int32_t radius) const;
    // Brings the force's next look at its task forward: its echelon's interval scaled by its
    // commander and the factor, at least 5 minutes. Nothing for a static force.
    static void HastenReassessment(ScenRealForce& force, CKepFloat factor);
    // The same for the force's superior on the map, with the given force's commander and a floor
    // of 10 minutes.
    static void HastenSuperiorReassessment(ScenRealForce& force, CKepFloat factor);
    // The factor a force's own trouble hastens its superior's reassessment by.
    static constexpr CKepFloat kSuperiorHaste = CKepFloat::FromRaw(2048);
    // A halted force goes on; answers the verdict to carry on.
    static int32_t ResumeIfHalted(ScenTask& task);
    // The force defends when it has reached the task's objective, forgetting its route, or stands
    // on the task's location; otherwise it follows its route there, planned first when it has none.
    void DefendThereOrMoveOn(ScenTask& task) const;

    // Queue the task's next event one minute from now: a defence of its ground, a bombardment for
    // the duration, fire at the target force (or none) and point with the weight.
    static void ScheduleDefendEvent(ScenTask& task);
    static void ScheduleBombardEvent(ScenTask& task, KSDuration duration);
    static void ScheduleFireEvent(ScenTask& task, ScenRealForce* target, const KSPoint<int32_t>& aim,
                                  CKepFloat weight);
    // Queues the rally of the task's force after the recovery time.
    static void ScheduleRoutRecoveryEvent(ScenTask& task, KSDuration recovery);
    // A force rallying early on its route falls back a little along it and defends there, unless it
    // has come further than the highest route index; answers the ReassessVerdict.
    static int32_t FallBackAlongRoute(ScenTask& task, int32_t highestRouteIndex);

    // How a moving force fits its task to what it meets: a new formation (ReviewFormation), a new
    // layout when one of its sub-groups is far more tired than the rest (CheckSubGroupFatigue), a
    // new route from where it stands (RerouteTask) or a detour that leaves engaged units behind
    // (TryDetour). Each answers OrdersChanged when it changed the task, else Continue. The chance
    // is the share of draws that let the search go ahead; route type Unspecified leaves the
    // choice between avoiding the enemy and the safest way to the staff's rating.
    static int32_t ReviewFormation(ScenTask& task);
    static int32_t CheckSubGroupFatigue(ScenTask& task);
    static int32_t RerouteTask(ScenMissionPlan& plan, ScenTask& task, CKepFloat chance, int32_t routeType);
    static int32_t TryDetour(ScenMissionPlan& plan, ScenTask& task, CKepFloat chance, int32_t routeType);
    // Whether the force takes part in an attack or probe: its mission, its task or a superior's.
    static bool IsInOffensive(const ScenRealForce& force);
    // Whether the force keeps its course for the sake of engaged units, by its commander's boldness
    // and a drawn steadiness, scaled by the share (1.0 less how long they still need against the
    // time its own task takes): two draws.
    static bool DrawsToKeepCourse(const ScenRealForce& force, CKepFloat share);

    // The force's look at its own fitness to go on with its current task: rest, reorganisation,
    // break-off, then its place and facing. The first verdict (ReassessVerdict) that is not
    // Continue.
    static int32_t CheckCurrentTask(ScenTask& task);
    // A tired force rests, one whose cohesion is worn reorganises; a force whose guards partly
    // recover has its formation rebuilt while it moves or has not deployed.
    static int32_t CheckRest(ScenTask& task);
    static int32_t CheckReorg(ScenTask& task);
    // Start a rest or a reorganisation that lasts until the group has recovered, but not past the
    // objective's end: Replan when started, else Continue.
    static int32_t StartRest(ScenTask& task);
    static int32_t StartReorg(ScenTask& task);
    static ScenTask* CreateRestTask(ScenMissionPlan& plan, const KSDateTime& end);
    static ScenTask* CreateReorgTask(ScenMissionPlan& plan, const KSDateTime& end);

    // An outmatched, shaken or bleeding force in contact may pull back from it, or give up its
    // mission after losses: a judgement draw, then the break-off draw against the chance.
    static int32_t CheckWithdraw(ScenTask& task);
    static int32_t CheckAbandonMission(ScenTask& task);
    // The task's losses since it began against what its group tolerates, at least 1.0; 2.0 once
    // the situation finds the limit exceeded.
    static CKepFloat GetCasualtyPressure(ScenTask& task);
    // Whether the task's group has lost more men since the task began than its casualty level
    // allows, stretched by its commander's determination and its situation rating and, for a task
    // that holds or crosses ground, narrowed where the enemy is strong against its men. A task
    // without a group or force has lost nobody.
    static bool IsCasualtyLimitExceeded(const ScenTask& task, CKepFloat rating);

    // The force pulls back from contact to a point behind it on a new Withdraw task, keeping its
    // mission: onto a friendly-held objective close by, else to the best cell of its side's
    // picture within a distance that shrinks as its odds improve. Replan when it withdrew; a halted
    // force that stays moves on.
    static int32_t WithdrawFromContact(ScenTask& task);
    // The fall-back distance in metres for the force's perceived odds: 1000 at parity or better,
    // up to 3000; an Assault falls back to its route's start beyond half the group's depth.
    static int32_t GetFallBackDistance(const ScenTask& task, int32_t groupDepth, CKepFloat ratio);
    // A task of the type for the plan's force and core group, from the next minute, ranked as the
    // plan's objective; null without force or objective.
    static ScenTask* CreateStandingTask(ScenMissionPlan& plan, int32_t taskType);
    // A Withdraw task of the plan to the point, routed, ending with the plan's objective; null with
    // the reason (no route) when it cannot be made.
    static ScenTask* CreateWithdrawTask(ScenMissionPlan& plan, const KSPoint<int32_t>& point, int32_t& reason,
                                        int32_t moveRate);
    // The force ends its mission and defends at the point (a place of the staff's choosing for the
    // null location); a human player's standing order may keep his forces on, unless skipped.
    // Replan when it gave up. The point is taken by value: it may lie on the route of a task that
    // ending the mission deletes.
    static int32_t AbandonMissionAndDefend(ScenTask& task, KSPoint<int32_t> at, bool skipPlayerCheck);
    // A delaying force away from its mission's place falls back to the next delay line when its
    // Delay doctrine finds the enemy pressing: Replan when it was given a Withdraw task there.
    // Nothing for a Delay objective without a route.
    static int32_t CheckDelayFallBack(ScenTask& task);
    // A Withdraw task of the plan to the delay line (the null location: the next bound the Delay
    // plan doctrine chooses), ending with the Delay objective: Replan.
    static int32_t WithdrawToDelayLine(ScenTask& task, const KSPoint<int32_t>& line);
    // The force halts and turns to the bearing (else to where most fire comes from), paying a
    // tenth of its cohesion for the turn when deployed; a column also shakes out into the
    // formation its plan doctrine chooses, which always costs.
    static void FaceThreat(ScenTask& task, bool useBearing, CKepFloat bearing);
    // An advancing force turns its mission into a hasty attack through its plan doctrine: Replan
    // when the attack was planned, else Continue with the plan as it was and the reason in the
    // slot (no time, no capability, no enemy, or the doctrine's).
    static int32_t TryHastyAttack(ScenMissionPlan& plan, ScenTask& task, int32_t& reason, KSRouteOutput route,
                                  std::vector<SlipRecord>& slips, bool flagA, bool flagB);
    // A force holding ground turns its position towards the nearest known enemy while that enemy
    // is still some way off, by a draw on how exposed its formation is from the enemy's side and
    // how far it has dug in: into all-round defence in mode 1, else into the formation its plan
    // doctrine chooses. 1 when it turned, else 0.
    static int32_t RefaceTowardEnemy(ScenTask& task, int32_t mode);
    // The draw for turning: the formation's exposure to a threat from that bearing, scaled by the
    // posture's factor and by half to all of the enemy's distance as a fraction of the search.
    static bool DecidesToReface(CKepFloat facing, CKepFloat threat, int32_t formationType, int32_t posture,
                                CKepFloat fraction);
    // Supporting guns whose place has fallen out of reach of the supported mission, or that are
    // near contact, are given new positions (OrdersChanged); a moving force plans support from its
    // own guns (Replan when it did).
    static int32_t CheckSupportPositions(ScenTask& task);

    // A force that has come to its task's place gathers the sub-units whose parts are over (for a
    // Secure objective they rejoin its mission group and their tasks go) and restarts its plan:
    // Replan when the plan started again.
    static int32_t CheckArrival(ScenTask& task);
    // Arrivals told to gather beside the task's plan that have gathered join its mission group and
    // the plan starts afresh with them: Replan when it started.
    static int32_t HandOverArrivals(ScenTask& task);
    // Sub-units holding exactly where their plan tasks sent them rejoin the task's group:
    // OrdersChanged when any did.
    static int32_t RejoinHoldingSubUnits(ScenTask& task);
    // A force gone to ground or pulling back takes up its mission again when its perceived odds,
    // scaled by its commander's determination and a draw, beat both parity and the odds it started
    // with: Replan when the new mission task started.
    static int32_t CheckResume(ScenMissionPlan& plan);
    // A force out of contact with time in hand may rest: a draw against a chance made of the light,
    // the time left before its H-hour, its commander and whether a superior drives the operation.
    // Replan when the force was given a Rest task. The plan is the task's own when none is given.
    static int32_t CheckRestOpportunity(ScenTask& task, ScenMissionPlan* plan);
    // The night's share of the rest chance, 0.01 to 0.9: highest early in a long night. The day's
    // record gives the night's length (none: ten hours); the minutes run to the next daybreak.
    static CKepFloat GetNightRestFactor(const ScenDailyWeather* day, int32_t minutesToDaybreak);
    // The first of the tasks, in the order given, whose H-hour lies after its own start; none when
    // no task is timed. A missing task is passed over.
    static const ScenTask* FindFirstTimed(std::initializer_list<const ScenTask*> tasks);

    // Whether the force of the task, worn down to a remnant, has been merged into a friendly force
    // nearby, has surrendered or has been disbanded.
    static bool CheckRemnant(ScenTask& task);

private:
    // The doctrine of each task type, looked up by every ForTaskType. Test fixtures put doctrines
    // of their own in it for as long as they live.
    using DoctrineTable = std::array<const TaskDoctrine*, kTaskTypeCount>;
    static DoctrineTable& Doctrines();
    template <class Doctrine>
    friend class ScopedTaskDoctrine;

    // Whether the force is on the objective (or, failing that, on the task's location) and holds
    // there, or must move.
    enum class Arrival { kReached, kOnLocation, kAway };
    Arrival JudgeArrival(const ScenTask& task) const;
    static void HoldThere(ScenTask& task, Arrival arrival);
    static void PlanRouteIfNone(ScenTask& task);

    // The force's checks on its started task by its condition and mission; the first verdict that
    // is not Continue.
    int32_t JudgeTask(ScenRealForce& force, ScenTask& task) const;
    int32_t JudgeQuietTask(ScenRealForce& force, ScenTask& task) const;
    // Marks the task changed and replans as the verdict asks; a halted force moves on again unless
    // it is to look again soon. The verdict, made OrdersChanged when sub-units were called back.
    static int32_t ActOnVerdict(ScenRealForce& force, ScenTask& task, int32_t verdict, const KSDateTime& now);
};

// How long a force waits before it looks at its task again, in whole minutes: its mission's echelon
// interval scaled by its staff, shortened for close-watched tasks (mode ReassessSoon, or an attack
// or probe), else stretched by one draw and further while the force rests.
KSDuration ComputeReassessDelay(const ScenRealForce& force, int32_t mode);

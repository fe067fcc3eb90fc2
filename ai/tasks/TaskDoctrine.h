#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

class EstabForce;
class ScenMissionPlan;
class ScenReassessTaskEvent;
class ScenRealForce;
class ScenTask;

// The rules by which a force carries out its own task: how it reacts under
// fire, what it does each time its task event comes due, when its objective
// counts as reached or held. One stateless object per doctrine class, made on
// first use and kept until the program ends.
class TaskDoctrine {
public:
    TaskDoctrine() = default;
    virtual ~TaskDoctrine() = default;
    TaskDoctrine(const TaskDoctrine&) = delete;
    TaskDoctrine& operator=(const TaskDoctrine&) = delete;

    // The force's reaction when it came under fire lately; the same for every
    // doctrine.
    virtual void Update(ScenTask& task) const;
    // A verdict (ReassessVerdict) on the force's current task, which may be none;
    // 0 lets the reassessment go on with its other checks.
    virtual int32_t Reassess(ScenTask* task) const;
    // Whether the task's force has reached what the task is about.
    virtual bool IsObjectiveReached(const ScenTask& task) const = 0;
    // Whether the side holds the objective the task stands for.
    virtual bool IsObjectiveHeld(const ScenTask& task) const;
    // The radius in metres around the task's objective.
    virtual int32_t GetSecondaryValue(const ScenTask& task) const;
    // What the force does when its task event comes due; it makes the task's next
    // event.
    virtual void PerformAction(ScenTask& task) const = 0;

    // The doctrine that the template of the task's force names for the task's
    // type; the doctrine of the task's own type when the task has no force or
    // template, or the template names a type without doctrine; Defend when the
    // task's own type has none either.
    static const TaskDoctrine& ForTask(const ScenTask& task);
    // The doctrine of a task type; null for types without one.
    static const TaskDoctrine* ForTaskType(int32_t taskType);
    // The same for a doctrine type named by a template, where the retired
    // engineering types still mean Defend.
    static const TaskDoctrine* ForTaskTypeAlt(int32_t doctrineType);
    // The doctrine the template names for the task type; null without template or
    // doctrine.
    static const TaskDoctrine* ForEstabTaskType(int32_t taskType, const EstabForce* estab);
    // Has the one doctrine carry out every task in place of the task types' own,
    // as tests that play a battle under doctrines of their own do; null gives the
    // task types theirs back.
    static void UseForEveryTask(const TaskDoctrine* doctrine);

    // True when the task's force stands exactly on the task's location.
    static bool IsObjectiveReachedByTask(const ScenTask& task);
    // Until the doctrines judge the situation at an objective, the holding
    // doctrines give this answer for every objective: not held unless a test sets
    // it.
    static void SetStandInObjectiveHeld(bool held);

    // The force's look at its started task: what it does next and when it looks
    // again.
    void ReassessTask(ScenReassessTaskEvent& event) const;
    // The force takes up the task's posture and holds the task's ground, moving
    // there first when it is elsewhere.
    void DefendInPlace(ScenTask& task) const;

    // Queues the task's next event, a defence of its ground one minute from now.
    static void ScheduleDefendEvent(ScenTask& task);
    // Queues the rally of the task's force after the recovery time.
    static void ScheduleRoutRecoveryEvent(ScenTask& task, KSDuration recovery);
    // A force rallying early on its route falls back a little along it and
    // defends there, unless it has come further than the highest route index;
    // answers the ReassessVerdict.
    static int32_t FallBackAlongRoute(ScenTask& task, int32_t highestRouteIndex);
    // Until the withdrawal doctrines exist, the fall-back, the withdrawal from contact and the
    // abandonment of a mission give this verdict: carry on unless a test sets another.
    static void SetStandInFallBackVerdict(int32_t verdict);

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

    // Stand-ins until the doctrines they belong to exist: the withdrawals give the fall-back's
    // verdict, the other checks let the reassessment go on, and the superior is not hastened.
    static int32_t WithdrawFromContact(ScenTask& task);
    static int32_t AbandonMissionAndDefend(ScenTask& task, const KSPoint<int32_t>& at, bool probe);
    static int32_t CheckDelayFallBack(ScenTask& task);
    static int32_t CheckSupportPositions(ScenTask& task);
    static int32_t RefaceTowardEnemy(ScenTask& task, int32_t mode);
    static void HastenSuperiorReassessment(ScenRealForce* force, CKepFloat factor);

protected:
    static bool StandInObjectiveHeld();
};

// How long a force waits before it looks at its task again, by the kind of
// reassessment.
KSDuration ComputeReassessDelay(const ScenRealForce& force, int32_t mode);

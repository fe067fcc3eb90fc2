#pragma once

#include "ai/planning/ScenPlanSlippage.h"
#include "ai/tasks/TaskDoctrineInstance.h"

class KSRouteOutput;

// Move: the force marches its route to the task's location.
class TaskAdvance : public TaskDoctrineInstance<TaskAdvance> {
public:
    // How the advance stands against the time its task allows; kept in the task's situation.
    enum ScheduleStatus : int32_t {
        kOnTime = 0,
        kAheadOfSchedule = 1,
        kBehindSchedule = 2,
    };

    // The force ratios at which an advance in contact turns into a hasty attack of each kind, and
    // at which it looks for another way.
    struct ContactThresholds {
        CKepFloat hastyAttack;
        CKepFloat localAttack;
        CKepFloat probe;
        CKepFloat reroute;
    };
    static const ContactThresholds kBehindScheduleThresholds;
    static const ContactThresholds kOnTimeThresholds;

    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    // On its location the force stops and holds; elsewhere it keeps marching, planning its route
    // first when it has none.
    void PerformAction(ScenTask& task) const override;
    // Measures the advance against its schedule and fits formation, move rate and the plan's
    // times to it; contact, engaged units or a stop go to the contact decision. A task without
    // force, group, plan or mission task carries on.
    int32_t Reassess(ScenTask* task) const override;

    // Whether the task's force may push on at its maximum move rate: one draw against its
    // commander's determination, lessened the more tired its group is. A task without a force or
    // group may not.
    static bool DrawMaximumMoveRate(const ScenTask& task);

    // A support force whose guns reach 5 km or more, which stops short of its objective. The
    // headquarters of such guns, which has none of its own, stops short with them.
    static bool IsLargeSupportForce(const ScenRealForce& force);
    // How far the force's guns reach, in metres: its own, or for a support headquarters without
    // guns of its own those of the farthest-reaching guns it commands on the map.
    static int32_t GetSupportReach(const ScenRealForce& force);

    // What an advancing force in contact, waiting on engaged units or stopped does: wait for the
    // engaged units, attack off the march, take another way, halt facing the threat or carry on.
    static int32_t DecideUnderContact(ScenTask& task, SlipRecords& records,
                                      const ContactThresholds& thresholds);
    // A long-range support force stops on its route short of the task's location, where the
    // location lies within its reach; it pulls back when the route ahead is too short to stop on.
    static int32_t HaltSupportForceShort(ScenTask& task, const KSRouteOutput& routeAhead);
};

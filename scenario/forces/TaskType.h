#pragma once

#include "foundation/KSNameTable.h"

#include <cstdint>

// The kinds of task a force can be given. Retired kinds keep their place and a name that says
// what they were, because stored tasks and force templates hold the numbers.
enum TaskType : int32_t {
    kTaskMove = 0,
    kTaskDummyPursue = 1,
    kTaskProbe = 2,
    kTaskAttack = 3,
    kTaskSecure = 4,
    kTaskSecureBridge = 5,
    kTaskDestroy = 6,
    kTaskAssault = 7,
    kTaskCrossRiverAssault = 8,
    kTaskBombard = 9,
    kTaskOnCallSupport = 10,
    kTaskFire = 11,
    kTaskHold = 12,
    kTaskDefend = 13,
    kTaskDelay = 14,
    kTaskWithdraw = 15,
    kTaskDummyTransport = 16,
    kTaskRest = 17,
    kTaskDummyRefit = 18,
    kTaskReorg = 19,
    kTaskDummyResupply = 20,
    kTaskDummyConstructFerry = 21,
    kTaskConstructBridge = 22,
    kTaskDummyConstructMediumRoadBridge = 23,
    kTaskDummyConstructHeavyRoadBridge = 24,
    kTaskDenyBridge = 25,
    kTaskBlank = 26,
};

inline constexpr KSNameTable<27> kTaskTypeNames{{
    "Move",
    "Dummy - was Pursue",
    "Probe",
    "Attack",
    "Secure",
    "Secure Bridge",
    "Destroy",
    "Assault",
    "Cross River Assault",
    "Bombard",
    "On Call Support",
    "Fire",
    "Hold",
    "Defend",
    "Delay",
    "Withdraw",
    "Dummy - was transport",
    "Rest",
    "Dummy - was Refit",
    "Reorg",
    "Dummy - was Resupply",
    "Dummy - was Construct Ferry",
    "Construct Bridge",
    "Dummy - was Construct Medium Road Bridge",
    "Dummy - was Construct Heavy Road Bridge",
    "Deny Bridge",
    "Blank",
}};

inline constexpr int32_t kTaskTypeCount = kTaskTypeNames.GetCount();

inline bool IsAttackOrProbe(int32_t taskType) {
    return taskType == kTaskAttack || taskType == kTaskProbe;
}

// The fire-support kinds: their location is the target, fired on from where the force stands.
inline bool IsFireSupport(int32_t taskType) {
    return taskType == kTaskBombard || taskType == kTaskOnCallSupport || taskType == kTaskFire;
}

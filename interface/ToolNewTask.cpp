#include "interface/ToolNewTask.h"

#include "scenario/forces/TaskType.h"

int32_t ToolNewTask::TaskCursor(int32_t taskType) {
    switch (taskType) {
    case kTaskProbe:
        return 8;
    case kTaskAttack:
        return 9;
    case kTaskSecure:
        return 10;
    case kTaskSecureBridge:
        return 11;
    case kTaskDestroy:
        return 12;
    case kTaskAssault:
        return 13;
    case kTaskBombard:
        return 14;
    case kTaskOnCallSupport:
        return 15;
    case kTaskFire:
        return 16;
    case kTaskHold:
        return 17;
    case kTaskDefend:
        return 18;
    case kTaskDelay:
        return 19;
    case kTaskWithdraw:
        return 20;
    case kTaskRest:
        return 21;
    case kTaskReorg:
        return 22;
    case kTaskConstructBridge:
        return 24;
    case kTaskDenyBridge:
        return 27;
    default:
        return 7;
    }
}

#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSNameTable.h"

#include <cstdint>

// The codes of a task's settings, with the names the game shows for them. The task types are in
// TaskType.h.

enum ScenTaskStatus : int32_t {
    kTaskCompleted = 0,
    kTaskCurrent = 1,
    kTaskFuture = 2,
    kTaskAbandoned = 3,
};
inline constexpr KSNameTable<4> kTaskStatusNames{{"Completed", "Current", "Future", "Abandoned"}};

enum ScenMoveRate : int32_t {
    kMoveRateMax = 0,
    kMoveRateNormal = 1,
};
inline constexpr KSNameTable<2> kMoveRateNames{{"Max", "Normal"}};

enum ScenRouteType : int32_t {
    kRouteQuickest = 0,
    kRouteCovered = 1,
    kRouteAvoidance = 2,
    kRouteSafest = 3,
    kRouteShortest = 4,
    kRouteUnspecified = 5,
};
inline constexpr KSNameTable<6> kRouteTypeNames{
    {"Quickest", "Covered", "Avoidance", "Safest", "Shortest", "Unspecified"}};

enum ScenRateOfFire : int32_t {
    kRateOfFireSlow = 0,
    kRateOfFireNormal = 1,
    kRateOfFireRapid = 2,
};
inline constexpr KSNameTable<3> kRateOfFireNames{{"Slow", "Normal", "Rapid"}};

// The named priorities of a task, highest first. A priority between them shows as the nearest.
class ScenTaskPriority {
public:
    static constexpr int32_t kCount = 5;
    static constexpr KSNameTable<kCount> kNames{{"Max", "High", "Medium", "Low", "Minimum"}};
    static constexpr CKepFloat kMedium = CKepFloat(1);

    // The value of a named priority 0-4; 0 for any other index.
    static CKepFloat GetValue(int32_t index);
    // The index of the nearest named priority, the earlier one on a tie.
    static int32_t FindNearest(CKepFloat priority);
    static const char* GetName(CKepFloat priority) { return kNames[FindNearest(priority)]; }
};

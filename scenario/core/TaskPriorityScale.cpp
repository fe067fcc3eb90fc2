#include "scenario/core/TaskPriorityScale.h"

#include <cstdlib>

int32_t PickNearestOfFive(CKepFloat value) {
    int32_t nearest = 0;
    int64_t nearestDistance = INT64_MAX;
    for (int32_t index = 0; index < static_cast<int32_t>(kTaskPriorityScale.size()); ++index) {
        // In 64 bits, so that a factor far off the scale cannot wrap round to look near.
        const int64_t distance =
            std::llabs(int64_t{value.GetRaw()} - kTaskPriorityScale[static_cast<size_t>(index)].GetRaw());
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}
